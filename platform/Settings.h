#pragma once
// Stored settings: 32-bit integers and strings under case-sensitive keys, kept in SQLite.
// Writes are visible at once; Flush writes every pending change in one transaction.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>

struct sqlite3;

namespace eng {

class Settings {
public:
    // Opens (or creates) the store in the given file. A file that is not a readable database is
    // moved aside to "<file>.broken-<n>" (kept, never deleted), the store starts empty, and one
    // line saying so goes to the log. An empty path keeps everything in memory.
    explicit Settings(const std::string& path = "");
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    void SetInt(const std::string& key, int32_t value);
    std::string GetString(const std::string& key, const std::string& def = "") const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    // Writes all pending changes; all or nothing. Returns false (and logs) on failure.
    bool Flush();
    size_t PendingCount() const { return pending_.size(); }
    const std::string& path() const { return path_; }

private:
    using Value = std::variant<int32_t, std::string>;
    void Open();
    std::string path_;
    sqlite3* db_ = nullptr;
    std::map<std::string, Value> values_;
    std::map<std::string, Value> pending_;
};

}  // namespace eng
