// The stored settings against a real SQLite file in a temporary folder. The crafted broken files
// and the lock held by a second connection need SQLite directly, as the store itself does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/Settings.h"

namespace fs = std::filesystem;
using eng::Log;
using eng::Settings;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "settings-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        file_ = (dir_ / "prefs.db").string();
        Log::SetQuiet(true);
        Log::ClearHistory();
    }
    void TearDown() override {
        Log::SetQuiet(false);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::vector<std::string> BrokenFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir_)) {
            std::string name = e.path().filename().string();
            if (name.find(".broken-") != std::string::npos) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteAll(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    static void RunSql(const std::string& file, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        char* err = nullptr;
        int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(db);
    }

    fs::path dir_;
    std::string file_;
};

TEST_F(SettingsTest, ValuesSurviveReopenWithTheirTypes) {
    const std::string utf8 = "\xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9 \xE2\x9C\x93";
    const std::string withNul("a\0b", 3);
    {
        Settings s(file_);
        s.SetInt("coins", 400);
        s.SetInt("min", std::numeric_limits<int32_t>::min());
        s.SetInt("max", std::numeric_limits<int32_t>::max());
        s.SetInt("Coins", -7);  // keys are case-sensitive
        s.SetString("empty", "");
        s.SetString("utf8", utf8);
        s.SetString("nul", withNul);
        s.SetString("intThenString", "x");  // each key holds one type: the last write decides
        s.SetInt("stringThenInt", 1);
        ASSERT_TRUE(s.Flush());
        s.SetInt("intThenString", 5);
        s.SetString("stringThenInt", "now text");
        s.SetInt("coins", 380);
        ASSERT_TRUE(s.Flush());
        EXPECT_EQ(s.PendingCount(), 0u);
    }
    Settings s(file_);
    EXPECT_EQ(s.GetInt("coins", 400), 380);
    EXPECT_EQ(s.GetInt("Coins"), -7);
    EXPECT_EQ(s.GetInt("min"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(s.GetInt("max"), std::numeric_limits<int32_t>::max());
    EXPECT_TRUE(s.HasKey("empty"));
    EXPECT_EQ(s.GetString("empty", "default"), "");
    EXPECT_EQ(s.GetString("utf8"), utf8);
    EXPECT_EQ(s.GetString("nul"), withNul);
    EXPECT_EQ(s.GetInt("intThenString", -1), 5);
    EXPECT_EQ(s.GetString("intThenString", "gone"), "gone");
    EXPECT_EQ(s.GetString("stringThenInt"), "now text");
    EXPECT_EQ(s.GetInt("stringThenInt", -1), -1);
    EXPECT_FALSE(s.HasKey("coinS"));
    EXPECT_EQ(s.GetInt("absent"), 0);
    EXPECT_EQ(s.GetString("absent"), "");
    EXPECT_TRUE(BrokenFiles().empty());
    EXPECT_TRUE(Log::History().empty());
}

TEST_F(SettingsTest, OnlyFlushedWritesSurviveAReopen) {
    {
        Settings s(file_);
        s.SetInt("flushed", 1);
        s.SetString("name", "first");
        ASSERT_TRUE(s.Flush());
        s.SetInt("flushed", 2);
        s.SetInt("late", 3);
        s.SetInt("late", 4);
        s.SetString("name", "second");
        // Visible at once within the run, but only pending on disk.
        EXPECT_EQ(s.GetInt("flushed"), 2);
        EXPECT_EQ(s.GetInt("late"), 4);
        EXPECT_EQ(s.PendingCount(), 3u);
    }
    Settings s(file_);
    EXPECT_EQ(s.GetInt("flushed"), 1);
    EXPECT_EQ(s.GetString("name"), "first");
    EXPECT_FALSE(s.HasKey("late"));
    EXPECT_EQ(s.PendingCount(), 0u);
}

TEST_F(SettingsTest, MissingParentFoldersAreCreated) {
    const std::string deep = (dir_ / "a" / "b" / "c" / "prefs.db").string();
    {
        Settings s(deep);
        s.SetInt("k", 9);
        ASSERT_TRUE(s.Flush());
    }
    EXPECT_TRUE(fs::exists(deep));
    EXPECT_EQ(Settings(deep).GetInt("k"), 9);
}

TEST_F(SettingsTest, FailedFlushKeepsEverythingPendingAndWritesNothing) {
    {
        Settings s(file_);
        s.SetInt("a", 1);
        ASSERT_TRUE(s.Flush());
    }
    Settings s(file_);
    s.SetInt("a", 2);
    s.SetInt("b", 2);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const size_t logged = Log::History().size();
    EXPECT_FALSE(s.Flush());
    EXPECT_EQ(Log::History().size(), logged + 1);
    EXPECT_EQ(s.PendingCount(), 2u);
    EXPECT_EQ(s.GetInt("a"), 2);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_EQ(Settings(file_).GetInt("a"), 1);  // all or nothing
    ASSERT_TRUE(s.Flush());
    Settings reopened(file_);
    EXPECT_EQ(reopened.GetInt("a"), 2);
    EXPECT_EQ(reopened.GetInt("b"), 2);
}

// Each case leaves at the store's path a file the store cannot use as it is.
struct BrokenCase {
    const char* name;
    void (*make)(const std::string& file);
};
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

void MakeGarbage(const std::string& file) {
    std::mt19937 rng(7);
    std::string bytes(6000, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng());
    std::ofstream(file, std::ios::binary) << bytes;
}

void MakeTextFile(const std::string& file) {
    std::ofstream(file) << "coins=400\nbestScore=12\n";
}

// A real store cut short: the first page survives, the table pages do not.
void MakeTruncated(const std::string& file) {
    {
        Settings s(file);
        for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(50, 'x'));
        ASSERT_TRUE(s.Flush());
    }
    auto size = fs::file_size(file);
    ASSERT_GT(size, 3 * 4096u);
    fs::resize_file(file, size / 2);
}

void MakeHeaderOnly(const std::string& file) {
    {
        Settings s(file);
        s.SetInt("coins", 5);
        ASSERT_TRUE(s.Flush());
    }
    fs::resize_file(file, 60);
}

// Only the key index is damaged: the table itself still reads, so the damage shows on a full check
// or at the next flush, and a store that missed it could never flush again.
void MakeIndexDamaged(const std::string& file) {
    {
        Settings s(file);
        s.SetInt("coins", 5);
        ASSERT_TRUE(s.Flush());
    }
    ASSERT_EQ(fs::file_size(file), 3 * 4096u);  // schema, table, index
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(2 * 4096);
    std::mt19937 rng(3);
    for (int i = 0; i < 4096; ++i) f.put(static_cast<char>(rng()));
}

void MakeWrongColumns(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(a, b); INSERT INTO kv VALUES('coins', 5)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

void MakeKeyNotUnique(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE kv(key TEXT, value ANY) STRICT", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

void MakeView(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE VIEW kv AS SELECT 'coins' AS key, 5 AS value", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

class BrokenFileTest : public SettingsTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenFileTest, IsMovedAsideAndKeptAndTheStoreStartsEmpty) {
    // An earlier casualty already holds the first name; it must not be touched.
    WriteAll(file_ + ".broken-1", "older");
    GetParam().make(file_);
    if (HasFatalFailure()) return;
    const std::string original = ReadAll(file_);
    Log::ClearHistory();
    {
        Settings s(file_);
        EXPECT_FALSE(s.HasKey("coins"));
        EXPECT_EQ(s.GetInt("coins", 400), 400);
        ASSERT_EQ(Log::History().size(), 1u);
        EXPECT_NE(Log::History()[0].find(file_ + ".broken-2"), std::string::npos) << Log::History()[0];
        s.SetInt("coins", 123);
        EXPECT_TRUE(s.Flush());
    }
    EXPECT_EQ(ReadAll(file_ + ".broken-1"), "older");
    EXPECT_EQ(ReadAll(file_ + ".broken-2"), original);

    // The fresh store is a good one: no further moves, no further lines.
    Settings again(file_);
    EXPECT_EQ(again.GetInt("coins"), 123);
    EXPECT_EQ(Log::History().size(), 1u);
    EXPECT_EQ(BrokenFiles(), (std::vector<std::string>{"prefs.db.broken-1", "prefs.db.broken-2"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenFileTest,
    ::testing::Values(BrokenCase{"Garbage", MakeGarbage}, BrokenCase{"Text", MakeTextFile},
                      BrokenCase{"Truncated", MakeTruncated}, BrokenCase{"HeaderOnly", MakeHeaderOnly},
                      BrokenCase{"IndexDamaged", MakeIndexDamaged},
                      BrokenCase{"WrongColumns", MakeWrongColumns},
                      BrokenCase{"KeyNotUnique", MakeKeyNotUnique}, BrokenCase{"View", MakeView}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, UsableDatabasesAreNotMovedAside) {
    // An empty file is an empty database, and a missing kv table is simply created.
    WriteAll(file_, "");
    EXPECT_TRUE(Settings(file_).Flush());
    const std::string other = (dir_ / "other.db").string();
    RunSql(other, "CREATE TABLE unrelated(x); INSERT INTO unrelated VALUES(1)");
    {
        Settings s(other);
        s.SetInt("coins", 3);
        EXPECT_TRUE(s.Flush());
    }
    EXPECT_EQ(Settings(other).GetInt("coins"), 3);
    EXPECT_TRUE(BrokenFiles().empty());
    EXPECT_TRUE(Log::History().empty());
}

// The child rewrites every key with its generation number in one flush after another until it is
// killed at a random moment; whatever the moment, the file must hold one complete generation.
constexpr int kKeys = 24;

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) about "x" + std::to_string(k).
std::string Key(char kind, int k) {
    std::string key(1, kind);
    key += std::to_string(k);
    return key;
}

// Lengths change with the generation so pages split and merge under the flush.
std::string Payload(int gen, int k) {
    std::string text = std::to_string(gen);
    text.append(static_cast<size_t>((gen * 37 + k) % 700), '.');
    return text;
}

[[noreturn]] void FlushForever(const std::string& file, int readyFd) {
    Log::SetQuiet(true);
    Settings s(file);
    int gen = s.GetInt("gen", 0);
    bool told = false;
    for (;;) {
        ++gen;
        s.SetInt("gen", gen);
        for (int k = 0; k < kKeys; ++k) {
            s.SetInt(Key('i', k), gen * 1000 + k);
            s.SetString(Key('s', k), Payload(gen, k));
        }
        if (!s.Flush()) _exit(3);
        if (!told) {
            char c = 1;
            if (write(readyFd, &c, 1) != 1) _exit(4);
            told = true;
        }
    }
}

::testing::AssertionResult OneCompleteGeneration(const Settings& s, int* genOut) {
    const int gen = s.GetInt("gen", -1);
    if (gen < 1) return ::testing::AssertionFailure() << "no generation stored";
    for (int k = 0; k < kKeys; ++k) {
        const int i = s.GetInt(Key('i', k), -1);
        const std::string str = s.GetString(Key('s', k), "?");
        const std::string want = Payload(gen, k);
        if (i != gen * 1000 + k || str != want)
            return ::testing::AssertionFailure() << "generation " << gen << " but key " << k << " holds " << i
                                                 << " / " << str.substr(0, 12);
    }
    *genOut = gen;
    return ::testing::AssertionSuccess();
}

TEST_F(SettingsTest, KilledWhileFlushingLeavesOneCompleteFlush) {
    std::mt19937 rng(20240101);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int lastGen = 0;
    for (int round = 0; round < 40; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            FlushForever(file_, fds[1]);
        }
        close(fds[1]);
        char c = 0;
        // Wait for one flush of this round so every round makes progress, then kill at random.
        const bool ready = read(fds[0], &c, 1) == 1;
        close(fds[0]);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(ready) << "child ended early with status " << status;
        ASSERT_TRUE(WIFSIGNALED(status))
            << "round " << round << ": child exited with " << WEXITSTATUS(status);

        Settings s(file_);
        int gen = 0;
        ASSERT_TRUE(OneCompleteGeneration(s, &gen)) << "round " << round;
        EXPECT_GT(gen, lastGen) << "round " << round;
        lastGen = gen;
        ASSERT_TRUE(BrokenFiles().empty()) << "round " << round;
    }
    EXPECT_TRUE(Log::History().empty());
}

}  // namespace

// Another process holding the store at start: a lock that goes within the open's waits is waited
// for, so the run reads the real values; one that stays leaves the run on defaults, and such a run
// never writes the file, not even once the lock has gone.
TEST_F(SettingsTest, ALockedStoreIsWaitedForAndNeverOverwrittenByARunOnDefaults) {
    {
        Settings s(file_);
        s.SetInt("coins", 1234);
        ASSERT_TRUE(s.Flush());
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    });
    {
        Settings waited(file_);
        release.join();
        EXPECT_EQ(waited.GetInt("coins", 400), 1234);
        EXPECT_TRUE(waited.CanSave());
    }

    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    Settings locked(file_);
    EXPECT_EQ(locked.GetInt("coins", 400), 400);
    EXPECT_FALSE(locked.CanSave());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    locked.SetInt("coins", 420);
    EXPECT_FALSE(locked.Flush());
    EXPECT_FALSE(locked.Flush());
    size_t refusals = 0;
    for (auto& l : Log::History()) refusals += l.find("refused") != std::string::npos;
    EXPECT_EQ(refusals, 1u);
    EXPECT_EQ(Settings(file_).GetInt("coins"), 1234);
}

// A flush that fails (here a lock; a full disk alike) is reported until one succeeds again.
TEST_F(SettingsTest, CanSaveFollowsTheLastFlush) {
    Settings s(file_);
    EXPECT_TRUE(s.CanSave());
    s.SetInt("a", 1);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(s.Flush());
    EXPECT_FALSE(s.CanSave());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(s.Flush());
    EXPECT_TRUE(s.CanSave());
    EXPECT_TRUE(Settings("").CanSave());
}
