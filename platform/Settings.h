#pragma once
// Stored settings: 32-bit integers and strings under case-sensitive keys, kept in SQLite.
// Writes are visible at once; Flush writes every pending change in one transaction.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/Resources.h"

struct sqlite3;

namespace eng {

class Settings {
public:
    // Opens (or creates) the store in the given file. A file that is not a readable database is
    // moved aside to "<file>.broken-<n>" (kept, never deleted), the store starts empty, and one
    // line saying so goes to the log. A file that stays locked or cannot be opened through a few
    // waits is left alone: the run keeps its values in memory and never writes that file. An
    // empty path keeps everything in memory.
    explicit Settings(const std::string& path = "");
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    void SetInt(const std::string& key, int32_t value);
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    // Every value held, in key order: an integer, or a text (then isText).
    struct Entry {
        std::string key;
        bool isText = false;
        int32_t number = 0;
        std::string text;
    };
    std::vector<Entry> Entries() const;
    // Writes all pending changes; all or nothing. Returns false (and logs) on failure.
    bool Flush();
    size_t PendingCount() const { return pending_.size(); }
    // False while progress is not reaching the file: it could not be opened at start, or the
    // last flush failed (a full disk, a lock), or the browser refused the page its storage. Always
    // true for a store kept in memory on purpose.
    bool CanSave() const {
        return path_.empty() || (db_ && !lastFlushFailed_ && !Resources::PersistFailed());
    }
    const std::string& path() const { return path_; }

private:
    using Value = std::variant<int32_t, std::string>;
    void Open();
    std::string path_;
    sqlite3* db_ = nullptr;
    bool unavailableLogged_ = false;
    bool lastFlushFailed_ = false;
    std::map<std::string, Value> values_;
    std::map<std::string, Value> pending_;
};

}  // namespace eng
