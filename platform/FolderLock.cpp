#include "platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/Parse.h"

namespace eng {

FolderLock::Result FolderLock::Acquire(const std::string& folder, std::unique_ptr<FolderLock>& out,
                                       std::string& error) {
    out.reset();
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // Closed on exec: a process the game starts (the browser that opens an address) must not
    // inherit the lock and keep the folder locked after the game is gone.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error = path + ": " + std::strerror(errno);
        return Result::Failed;
    }
    // flock belongs to the open file: a second open of the same file, in this process or
    // another, is refused while the first holds it.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int why = errno;
        if (why == EWOULDBLOCK) {
            // The holder wrote its process number; a few bytes are read, and only digits used.
            char buf[24] = {};
            ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
            long pid = 0;
            std::string text(buf, n > 0 ? static_cast<size_t>(n) : 0);
            while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
            error = ParseInteger(text, 1, 0x7fffffffL, pid) ? "process " + std::to_string(pid) : "";
            ::close(fd);
            return Result::Busy;
        }
        error = path + ": " + std::strerror(why);
        ::close(fd);
        return Result::Failed;
    }
    // Who holds it, for the message of a second start; the lock does not depend on it.
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
    out.reset(new FolderLock(fd));
    return Result::Held;
}

FolderLock::~FolderLock() {
    // No process number is left behind for nobody; after a crash the stale one is harmless.
    if (::ftruncate(fd_, 0) != 0) {
    }
    ::close(fd_);  // closing the last descriptor of the open file releases the lock
}

}  // namespace eng
