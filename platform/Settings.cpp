#include "platform/Settings.h"

#include <sqlite3.h>

#include <filesystem>
#include <limits>
#include <system_error>

#include "platform/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value ANY) STRICT";
constexpr const char* kSelectAll = "SELECT key, value FROM kv";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// During play a short wait is enough: the game is the only writer, so a lock held elsewhere is a
// stray tool or a dying process, not a peer to queue behind, and a flush must not stall a frame.
constexpr int kBusyTimeoutMs = 200;
// At start the whole run depends on reading the store, so the open waits longer for a lock to go,
// and tries again, before the run gives up on saving.
constexpr int kOpenBusyTimeoutMs = 1000;
constexpr int kOpenAttempts = 3;

// How an attempt to open the file ended. Only a file that SQLite itself calls damaged, or whose kv
// table cannot serve as ours, is moved aside; an I/O or permission failure says nothing about the
// bytes in the file, so those are left where they are.
enum class OpenStatus { Ok, Broken, Unusable };

struct OpenError {
    OpenStatus status = OpenStatus::Ok;
    std::string reason;
};

OpenStatus Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return OpenStatus::Ok;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_ERROR:  // a kv that is a view, lacks the columns or the key constraint
        case SQLITE_MISMATCH:
            return OpenStatus::Broken;
        default:
            return OpenStatus::Unusable;
    }
}

std::string ErrText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

bool Exec(sqlite3* db, const char* sql, OpenError& err) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    err.status = Classify(rc);
    err.reason = std::string(sql) + ": " + ErrText(db, rc);
    return false;
}

std::string FreeBrokenName(const std::string& path) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        std::string candidate = path + ".broken-" + std::to_string(n);
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

struct StmtCloser {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtCloser>;

}  // namespace

Settings::Settings(const std::string& path) : path_(path) {
    Open();
}

Settings::~Settings() {
    // Closing without a flush on purpose: only the game's own flush points make writes durable.
    if (db_) sqlite3_close_v2(db_);
}

// Tries to open path_ and load every value; on failure db_ stays null and values_ empty.
static OpenError TryOpen(const std::string& path, sqlite3** out,
                         std::map<std::string, std::variant<int32_t, std::string>>& values) {
    OpenError err;
    *out = nullptr;
    values.clear();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        err.status = OpenStatus::Unusable;
        err.reason = "open: " + ErrText(db, rc);
        sqlite3_close_v2(db);
        return err;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
    auto fail = [&]() {
        sqlite3_close_v2(db);
        values.clear();
        return err;
    };
    // The first statement reads the header; a hot journal left by a killed flush is rolled back here.
    if (!Exec(db, "PRAGMA journal_mode=DELETE", err)) return fail();
    if (!Exec(db, "PRAGMA synchronous=FULL", err)) return fail();

    // A truncated file can still have a readable first page; the quick check walks every page.
    {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &raw, nullptr);
        Stmt check(raw);
        if (rc == SQLITE_OK) rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) {
            err.status = Classify(rc) == OpenStatus::Ok ? OpenStatus::Broken : Classify(rc);
            err.reason = "quick_check: " + ErrText(db, rc);
            return fail();
        }
        auto first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        std::string verdict = first ? first : "";
        if (verdict != "ok") {
            err.status = OpenStatus::Broken;
            err.reason = "quick_check: " + verdict;
            return fail();
        }
    }

    if (!Exec(db, kCreateTable, err)) return fail();

    {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db, kSelectAll, -1, &raw, nullptr);
        Stmt select(raw);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
                auto k = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
                std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
                switch (sqlite3_column_type(select.get(), 1)) {
                    case SQLITE_INTEGER: {
                        sqlite3_int64 v = sqlite3_column_int64(select.get(), 1);
                        // Only this store writes the file, and it writes 32-bit values; anything
                        // wider came from elsewhere and is not a value the game could have meant.
                        if (v >= std::numeric_limits<int32_t>::min() &&
                            v <= std::numeric_limits<int32_t>::max())
                            values[key] = static_cast<int32_t>(v);
                        break;
                    }
                    case SQLITE_TEXT: {
                        auto t = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 1));
                        values[key] = std::string(t ? t : "",
                                                  static_cast<size_t>(sqlite3_column_bytes(select.get(), 1)));
                        break;
                    }
                    default:
                        break;  // reals, blobs and nulls have no place in this store
                }
            }
        }
        if (rc != SQLITE_DONE) {
            err.status = Classify(rc) == OpenStatus::Ok ? OpenStatus::Broken : Classify(rc);
            err.reason = std::string(kSelectAll) + ": " + ErrText(db, rc);
            return fail();
        }
    }

    // Preparing the upsert proves now, not at the first flush, that the key is a real primary key.
    {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db, kUpsert, -1, &raw, nullptr);
        Stmt upsert(raw);
        if (rc != SQLITE_OK) {
            err.status = Classify(rc);
            err.reason = "upsert: " + ErrText(db, rc);
            return fail();
        }
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    *out = db;
    return err;
}

void Settings::Open() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);

    OpenError err;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        err = TryOpen(path_, &db_, values_);
        if (err.status != OpenStatus::Unusable) break;
    }
    if (err.status == OpenStatus::Ok) return;
    if (err.status == OpenStatus::Unusable) {
        // This run starts on defaults: writing them later would overwrite the player's real
        // progress the moment the file became usable, so this run never writes it.
        Log::Warn("Settings: cannot open " + path_ + ": " + err.reason +
                  "; keeping values in memory only, and this run will not write the file");
        return;
    }

    std::string aside = FreeBrokenName(path_);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::Warn("Settings: " + path_ + " is not a readable database (" + err.reason +
                  ") and could not be moved aside to " + aside + ": " + ec.message() +
                  "; keeping values in memory only");
        return;
    }
    // A journal belongs to the file it was written for: keep it beside that file, where SQLite would
    // look for it, and out of the way of the fresh database.
    std::error_code jec;
    if (fs::exists(path_ + "-journal", jec)) fs::rename(path_ + "-journal", aside + "-journal", jec);

    OpenError again = TryOpen(path_, &db_, values_);
    if (again.status == OpenStatus::Ok) {
        Log::Warn("Settings: " + path_ + " is not a readable database (" + err.reason + "); moved it to " +
                  aside + " and started empty");
    } else {
        Log::Warn("Settings: " + path_ + " is not a readable database (" + err.reason + "); moved it to " +
                  aside + " but a fresh one failed too (" + again.reason +
                  "); keeping values in memory only");
    }
}

int32_t Settings::GetInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = std::get_if<int32_t>(&it->second)) return *v;
    return def;
}

std::vector<Settings::Entry> Settings::Entries() const {
    std::vector<Entry> out;
    for (const auto& [key, value] : values_) {
        Entry e;
        e.key = key;
        if (const auto* text = std::get_if<std::string>(&value)) {
            e.isText = true;
            e.text = *text;
        } else {
            e.number = std::get<int32_t>(value);
        }
        out.push_back(std::move(e));
    }
    return out;
}

void Settings::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    pending_[key] = value;
}

std::string Settings::GetString(const std::string& key, const std::string& def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto v = std::get_if<std::string>(&it->second)) return *v;
    return def;
}

void Settings::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    pending_[key] = value;
}

bool Settings::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

bool Settings::Flush() {
    if (pending_.empty()) return true;
    if (path_.empty()) {
        pending_.clear();
        return true;
    }
    if (!db_) {
        if (!unavailableLogged_)
            Log::Warn("Settings: flush of " + std::to_string(pending_.size()) + " values to " + path_ +
                      " refused: the file could not be read at start, so it is left as it was");
        unavailableLogged_ = true;
        lastFlushFailed_ = true;
        return false;
    }

    std::string failure;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        failure = "BEGIN IMMEDIATE: " + ErrText(db_, rc);
    } else {
        sqlite3_stmt* raw = nullptr;
        rc = sqlite3_prepare_v2(db_, kUpsert, -1, &raw, nullptr);
        Stmt upsert(raw);
        if (rc != SQLITE_OK) failure = "upsert: " + ErrText(db_, rc);
        for (auto it = pending_.begin(); failure.empty() && it != pending_.end(); ++it) {
            sqlite3_reset(upsert.get());
            sqlite3_bind_text(upsert.get(), 1, it->first.data(), static_cast<int>(it->first.size()),
                              SQLITE_STATIC);
            if (auto i = std::get_if<int32_t>(&it->second)) {
                sqlite3_bind_int64(upsert.get(), 2, *i);
            } else {
                const std::string& s = std::get<std::string>(it->second);
                sqlite3_bind_text(upsert.get(), 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
            rc = sqlite3_step(upsert.get());
            if (rc != SQLITE_DONE) failure = "write of \"" + it->first + "\": " + ErrText(db_, rc);
        }
        upsert.reset();
        if (failure.empty()) {
            rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) failure = "COMMIT: " + ErrText(db_, rc);
        }
        // A failed COMMIT may leave the transaction open (busy); never leave it half-way.
        if (!failure.empty() && !sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    lastFlushFailed_ = !failure.empty();
    if (!failure.empty()) {
        // The pending set stays, so the next flush writes these values again.
        Log::Warn("Settings: flush of " + std::to_string(pending_.size()) + " values to " + path_ +
                  " failed: " + failure);
        return false;
    }
    pending_.clear();
    Resources::PersistData();
    return true;
}

}  // namespace eng
