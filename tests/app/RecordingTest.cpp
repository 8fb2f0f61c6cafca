// Recordings (--record) and their replays (--replay): a run whose frames have real lengths replays
// headless frame for frame, a recording cut short replays up to its last written frame, and a
// recording that cannot be written leaves the run going.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/CommandLine.h"
#include "platform/Settings.h"
#include "support/EngineFixture.h"

#ifdef VARNHOLT_EXE
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Shell(const std::string& command, std::string* out = nullptr) {
    FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[512];
    std::string all;
    while (fgets(buf, sizeof buf, p)) all += buf;
    if (out) *out = all;
    const int st = pclose(p);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

int RunGame(const std::string& args, std::string* out = nullptr) {
    return Shell(std::string(VARNHOLT_EXE) + " " + args, out);
}

// Every stored value of a data folder, one "key=value" a line.
std::string StoredValues(const std::string& dataDir) {
    eng::Settings s(dataDir + "/settings.db");
    std::string out;
    for (const auto& e : s.Entries())
        out += e.key + "=" + (e.isText ? e.text : std::to_string(e.number)) + "\n";
    return out;
}

// A match: the same pull every 100 frames takes the first enemies' heads; a pause and a resume by
// tap, a host answer from the script.
std::string MatchScript() {
    std::string s = "# a match\n";
    for (int f = 130; f < 1400; f += 100)
        s += std::to_string(f) + " down 400 360\n" + std::to_string(f + 5) + " move 380 350\n" +
             std::to_string(f + 20) + " move 220 270\n" + std::to_string(f + 30) + " up\n";
    return s + "700 tap PauseGame\n720 tap ResumeGame\n725 host Ads SetVideoTrue\n";
}

size_t Count(const std::string& all, const std::string& what) {
    size_t n = 0;
    for (size_t at = all.find(what); at != std::string::npos; at = all.find(what, at + 1)) ++n;
    return n;
}

const char* kMatch = "--scene GameOnePlayer --host recording --size 1024x768 ";

}  // namespace

// Frames of random real lengths (the headless stand-in for a window's) are recorded with the input
// and replayed: the same trace, the same stored values and the same last frame.
TEST(RecordingTest, ARunWithRealFrameLengthsReplaysHeadlessToTheSameEnd) {
    TempDir dir;
    std::ofstream(dir / "in.txt") << MatchScript();
    std::string out;
    // A seed whose match is still on when the script pauses and resumes it: on a seed from the
    // clock the player could fall first, and a tap on a card that is not shown is only logged.
    ASSERT_EQ(RunGame(std::string("--headless --frames 1500 --frame-lengths 11 --seed 2 ") + kMatch +
                          "--input " + (dir / "in.txt") + " --record " + (dir / "rec.txt") + " --data-dir " +
                          (dir / "a") + " --trace " + (dir / "a.jsonl") + " --screenshot " + (dir / "a.png"),
                      &out),
              0)
        << out;
    const std::string rec = ReadAll(dir / "rec.txt");
    // A header the replay takes its options from, each frame's length, the tap as a tap (not the
    // press it makes), the script's host answer and the end.
    for (const char* line :
         {"# seed ", "# now ", "# size 1024x768\n", "# scene GameOnePlayer\n", "# version ", "\n0 length ",
          "\n700 tap PauseGame\n", "\n725 host Ads SetVideoTrue\n", "\n1499 quit\n"})
        EXPECT_NE(rec.find(line), std::string::npos) << line;
    EXPECT_EQ(Count(rec, " length "), 1500u);
    EXPECT_EQ(rec.find("\n701 up\n"), std::string::npos);

    ASSERT_EQ(RunGame("--headless --replay " + (dir / "rec.txt") + " --data-dir " + (dir / "b") +
                          " --trace " + (dir / "b.jsonl") + " --screenshot " + (dir / "b.png"),
                      &out),
              0)
        << out;
    const std::string a = ReadAll(dir / "a.jsonl"), b = ReadAll(dir / "b.jsonl");
    EXPECT_GE(Count(a, "\"kind\":\"hit\",\"fighter\":\"enemy\""), 3u);  // it is a match, with kills
    EXPECT_EQ(a, b);
    EXPECT_NE(StoredValues(dir / "a"), "");
    EXPECT_EQ(StoredValues(dir / "a"), StoredValues(dir / "b"));
    EXPECT_EQ(ReadAll(dir / "a.png"), ReadAll(dir / "b.png"));

    // Without its lengths the same input ends elsewhere: the lengths are what makes it the same.
    std::string fixed = rec;
    for (size_t at; (at = fixed.find(" length ")) != std::string::npos;) {
        const size_t start = fixed.rfind('\n', at) + 1;
        fixed.erase(start, fixed.find('\n', at) + 1 - start);
    }
    std::ofstream(dir / "fixed.txt") << fixed;
    ASSERT_EQ(RunGame("--headless --replay " + (dir / "fixed.txt") + " --data-dir " + (dir / "c") +
                      " --trace " + (dir / "c.jsonl")),
              0);
    EXPECT_NE(ReadAll(dir / "c.jsonl"), a);
}

// A window under a virtual display, where frames last what they take: recorded, then replayed
// headless to the same trace, but for the lines of the sound device and the display (a window has
// them, a headless run has none).
TEST(RecordingTest, AWindowRunUnderAVirtualDisplayReplaysHeadless) {
    const std::string exe = VARNHOLT_EXE;
    if (exe.find(' ') != std::string::npos) GTEST_SKIP() << "the game runs under an emulator here";
    if (Shell("command -v xvfb-run") != 0) GTEST_SKIP() << "no xvfb-run (tools/setup-deps.sh installs it)";
    if (Shell("xvfb-run -a true") != 0) GTEST_SKIP() << "the virtual display does not start here";
    TempDir dir;
    std::ofstream(dir / "in.txt") << MatchScript();
    std::string out;
    // SDL's driver for the tests is the dummy one: the window needs the virtual display's. The
    // display's own client libraries keep a few allocations to the end, which a sanitized build's
    // leak check would count as the game's.
    ASSERT_EQ(Shell("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " +
                        exe + " --frames 600 " + kMatch + "--input " + (dir / "in.txt") + " --record " +
                        (dir / "rec.txt") + " --data-dir " + (dir / "a") + " --trace " + (dir / "a.jsonl"),
                    &out),
              0)
        << out;
    EXPECT_EQ(Count(ReadAll(dir / "rec.txt"), " length "), 600u);
    ASSERT_EQ(RunGame("--headless --replay " + (dir / "rec.txt") + " --data-dir " + (dir / "b") +
                      " --trace " + (dir / "b.jsonl")),
              0);
    auto gameLines = [](const std::string& all) {
        std::istringstream in(all);
        std::string line, out;
        while (std::getline(in, line))
            if (line.find("\"text\":\"Audio: ") == std::string::npos &&
                line.find("\"text\":\"video: ") == std::string::npos)
                out += line + "\n";
        return out;
    };
    const std::string a = gameLines(ReadAll(dir / "a.jsonl"));
    EXPECT_GE(Count(a, "\"kind\":\"hit\""), 3u);
    EXPECT_EQ(a, gameLines(ReadAll(dir / "b.jsonl")));
    EXPECT_EQ(StoredValues(dir / "a"), StoredValues(dir / "b"));
}

// Killed outright, a recording keeps what it had written, every few seconds. Its
// replay runs up to its last written frame and ends there as the run would have.
TEST(RecordingTest, ARecordingCutByKillReplaysUpToItsLastWrittenFrame) {
    TempDir dir;
    std::ofstream(dir / "in.txt") << MatchScript();
    const std::string args = std::string("--headless --frame-lengths 5 --seed 9 --now 2026-05-05T10:00:00 ") +
                             kMatch + "--input " + (dir / "in.txt");
    const std::string pidFile = dir / "pid";
    ASSERT_EQ(
        std::system(("sh -c '" + std::string(VARNHOLT_EXE) + " " + args + " --record " + (dir / "rec.txt") +
                     " --data-dir " + (dir / "a") + " >/dev/null 2>&1 & echo $! > " + pidFile + "'")
                        .c_str()),
        0);
    long pid = 0;
    std::istringstream(ReadAll(pidFile)) >> pid;
    ASSERT_GT(pid, 0);
    // Until a flush after the header has written frames (the game runs far faster than real time).
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadAll(dir / "rec.txt").find(" length ") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    while (::kill(static_cast<pid_t>(pid), 0) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string rec = ReadAll(dir / "rec.txt");
    ASSERT_NE(rec.find(" length "), std::string::npos);
    // A write the kill cut leaves part of a line: the replay leaves it out with the frame it began.
    std::string whole = rec.substr(0, rec.rfind('\n') + 1);
    whole.resize(whole.find('\n', whole.rfind(" length ")) + 1);
    EXPECT_EQ(rec.find(" quit\n"), std::string::npos);
    std::string err;
    auto events = ParseInputScript(whole, err);
    ASSERT_TRUE(events) << err;
    ASSERT_FALSE(events->empty());
    const long frames = events->back().frame + 1;
    ASSERT_GT(frames, 60);

    // The replay ends at the last written frame, where a run of that many frames ends.
    ASSERT_EQ(RunGame("--headless --replay " + (dir / "rec.txt") + " --data-dir " + (dir / "b") +
                      " --trace " + (dir / "b.jsonl")),
              0);
    ASSERT_EQ(RunGame(args + " --frames " + std::to_string(frames) + " --data-dir " + (dir / "c") +
                      " --trace " + (dir / "c.jsonl")),
              0);
    const std::string b = ReadAll(dir / "b.jsonl");
    EXPECT_NE(b.find("\"kind\":\"hit\""), std::string::npos);
    EXPECT_EQ(b, ReadAll(dir / "c.jsonl"));
    EXPECT_EQ(StoredValues(dir / "b"), StoredValues(dir / "c"));
}

// A recording that cannot be written is said at start and the game runs on; a script recorded by
// another version of the game is warned about once.
TEST(RecordingTest, AnUnwritableRecordingIsSaidAndAnotherVersionsIsWarnedOnce) {
    TempDir dir;
    std::string out;
    EXPECT_EQ(RunGame("--headless --frames 5 --scene MainMenu --data-dir " + (dir / "a") + " --trace " +
                          (dir / "a.jsonl") + " --record " + (dir / "no/such/folder/rec.txt"),
                      &out),
              0);
    EXPECT_NE(out.find("cannot write the recording"), std::string::npos) << out;
    EXPECT_NE(ReadAll(dir / "a.jsonl").find("\"kind\":\"scene\",\"name\":\"MainMenu\""), std::string::npos);

    std::ofstream(dir / "old.txt") << "# varnholt recording\n# version 0.0.1\n# scene MainMenu\n0 down 1 1\n"
                                      "1 up\n2 down 5 5\n3 up\n9 quit\n";
    ASSERT_EQ(RunGame("--headless --replay " + (dir / "old.txt") + " --data-dir " + (dir / "b"), &out), 0);
    EXPECT_EQ(Count(out, "recorded by version 0.0.1"), 1u) << out;
}
#endif
