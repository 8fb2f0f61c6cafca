// Stored values of any SQLite type under any key the game reads: the store opens, every integer
// read keeps to its key's range, sums saturate, "lastSpinTime" decodes or fails cleanly, and the
// menu and the match start and run on whatever the file holds.
//
// Input: records of [key byte][type byte][payload]: the key byte picks one of the game's keys (or,
// past them, a key spelt by the next byte); the type is integer (8 bytes), real (8 bytes), text or
// blob (a length byte, then the bytes) or null.
#include <sqlite3.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "FuzzGame.h"
#include "economy/Catalogue.h"
#include "economy/SaveKeys.h"
#include "economy/SavedValues.h"

namespace {

std::vector<std::string> GameKeys() {
    using namespace SaveKeys;
    std::vector<std::string> keys = {coins,
                                     bestScore,
                                     soundOn,
                                     usedBow,
                                     usedArrow,
                                     usedFreeHealth,
                                     usedFreeShield,
                                     usedFreeFreeze,
                                     currentReward,
                                     firstStartEver,
                                     rated,
                                     LogInLeader,
                                     ScoreForLeaderboard,
                                     AdCountKill,
                                     AdCountHead,
                                     IsSelectLang,
                                     lastCollect,
                                     lastSpinTime,
                                     UsedLanguage,
                                     Language,
                                     PlayerName};
    for (int i = 0; i < kCatalogueRanks + 1; ++i) {
        keys.push_back(BowOwnedKey(i));
        keys.push_back(ArrowOwnedKey(i));
    }
    return keys;
}

std::string StorePath() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::exists("/dev/shm", ec)
                                    ? std::filesystem::path("/dev/shm")
                                    : std::filesystem::temp_directory_path();
    return (dir / ("varnholt-fuzz-" + std::to_string(::getpid()) + ".db")).string();
}

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    bool Has(size_t n) const { return size - at >= n; }
    uint8_t Byte() { return data[at++]; }
    // A number from the next bytes (as many as there are, zeros after).
    template <class T>
    T Take() {
        T v{};
        size_t n = std::min(sizeof v, size - at);
        std::memcpy(&v, data + at, n);
        at += n;
        return v;
    }
    std::string Bytes(size_t n) {
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

// Writes the records straight through SQLite, as another tool (or a damaged build) might have.
void WriteStore(const std::string& path, Reader& in, const std::vector<std::string>& keys) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) std::abort();
    sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value ANY) STRICT", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)", -1, &put, nullptr);
    while (in.Has(2)) {
        const uint8_t k = in.Byte(), type = in.Byte();
        std::string key;
        if (k < keys.size()) {
            key = keys[k];
        } else if (in.Has(1)) {
            size_t n = std::min<size_t>(in.Byte() % 16, in.size - in.at);
            key = in.Bytes(n);
        }
        sqlite3_reset(put);
        sqlite3_bind_text(put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        switch (type % 5) {
            case 0:
                sqlite3_bind_int64(put, 2, in.Take<int64_t>());
                break;
            case 1:
                sqlite3_bind_double(put, 2, in.Take<double>());
                break;
            case 2:
            case 3: {
                size_t n = in.Has(1) ? std::min<size_t>(in.Byte(), in.size - in.at) : 0;
                std::string bytes = in.Bytes(n);
                if (type % 5 == 2)
                    sqlite3_bind_text(put, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
                else
                    sqlite3_bind_blob(put, 2, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default:
                sqlite3_bind_null(put, 2);
                break;
        }
        sqlite3_step(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> keys = GameKeys();
    static const std::string path = StorePath();
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path + "-journal", ec);
    Reader in{data, size};
    const char* scene = in.Has(1) ? kFuzzScenes[in.Byte() % 3] : kFuzzScenes[1];
    WriteStore(path, in, keys);

    eng::Settings store(path);
    for (const std::string& key : keys) {
        const SavedValues::Range range = SavedValues::RangeOf(key);
        const int32_t v = SavedValues::ReadInt(store, key, 17);
        FUZZ_CHECK(range.Holds(v) || v == 17);
        const int32_t sum = SavedValues::Add(v, std::numeric_limits<int32_t>::max());
        FUZZ_CHECK(sum >= 0 && sum <= SavedValues::kMaxAmount);
    }
    DateTimeCode::DecodeResult spin = DateTimeCode::Decode(store.GetString(SaveKeys::lastSpinTime));
    FUZZ_CHECK(spin ? DateTimeCode::IsValid(*spin.time) : !spin.error.empty());

    RunFuzzGame(store, scene, [](eng::Engine& engine) { engine.Frames(30); });
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path + "-journal", ec);
    return 0;
}
