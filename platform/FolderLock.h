#pragma once
// The lock that keeps a data folder to one running game. Two games on one folder would each run
// on the copy of the stored values they read at start and write it back over the other's. The
// system holds the lock for the process, not the file: it goes when the process ends, however it
// ends, so a crash leaves no stale lock behind, only the lock file, which the next start reuses.
#include <memory>
#include <string>

namespace eng {

class FolderLock {
public:
    enum class Result {
        Held,    // this process holds the folder now
        Busy,    // another running process holds it
        Failed,  // no lock could be made there (a folder that cannot be written to, say)
    };
    static constexpr const char* kFileName = "varnholt.lock";

    // Takes the lock of folder. Busy says which process holds it in error when it can tell;
    // Failed says why in error.
    static Result Acquire(const std::string& folder, std::unique_ptr<FolderLock>& out, std::string& error);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    explicit FolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace eng
