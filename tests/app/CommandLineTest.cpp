#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/CommandLine.h"
#include "economy/SaveKeys.h"
#include "platform/Settings.h"
#include "support/EngineFixture.h"

TEST(CommandLineTest, ParsesEveryOption) {
    std::string err;
    auto cl = ParseCommandLine({"--headless",
                                "--frames",
                                "300",
                                "--seed",
                                "42",
                                "--size",
                                "800x600",
                                "--scene",
                                "Bench",
                                "--data-dir",
                                "/tmp/x",
                                "--screenshot",
                                "s.png",
                                "--input",
                                "in.txt",
                                "--trace",
                                "t.jsonl",
                                "--stats",
                                "--draw-every-frame",
                                "--bench-projectiles",
                                "200",
                                "--enemy-number",
                                "7",
                                "--now",
                                "2026-03-02T23:59:30",
                                "--host",
                                "desktop",
                                "--ads",
                                "flaky",
                                "--ads-seconds",
                                "0.5"},
                               err);
    ASSERT_TRUE(cl) << err;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->frames, 300);
    EXPECT_EQ(cl->seed, 42u);
    EXPECT_EQ(cl->width, 800);
    EXPECT_EQ(cl->height, 600);
    EXPECT_EQ(cl->scene, "Bench");
    EXPECT_EQ(cl->benchProjectiles, 200);
    EXPECT_TRUE(cl->drawEveryFrame);
    EXPECT_EQ(cl->enemyNumber, 7);
    ASSERT_TRUE(cl->now);
    EXPECT_EQ(cl->now->day, 2);
    EXPECT_EQ(cl->now->second, 30);
    EXPECT_EQ(cl->now->weekday, 1);  // a Monday
    EXPECT_EQ(cl->host, "desktop");
    EXPECT_EQ(cl->ads, "flaky");
    EXPECT_FLOAT_EQ(cl->adsSeconds, 0.5f);
}

TEST(CommandLineTest, RejectsUnknownFlagsAndBadValues) {
    const std::vector<std::vector<std::string>> bad = {{"--fly"},
                                                       {"--frames"},
                                                       {"--frames", "ten"},
                                                       {"--frames", "-1"},
                                                       {"--size", "800"},
                                                       {"--size", "0x600"},
                                                       {"--size", "800x600x2"},
                                                       {"--seed", "1.5"},
                                                       {"--enemy-number", "0"},
                                                       {"--host", "android-please"},
                                                       {"--ads", "Ready"},
                                                       {"--ads-seconds", "-1"},
                                                       {"--ads-seconds", "nan"},
                                                       {"--ads-seconds", "601"},
                                                       {"--scene", ""},
                                                       {"--bench-projectiles", "10001"},
                                                       {"--input", ""},
                                                       {"--record", ""},
                                                       {"--frame-lengths", "0"},
                                                       {"--host-language", "EN"},
                                                       {"--host-language", "e"},
                                                       {"--host-user", std::string(33, 'x')},
                                                       {"--host-user", "a\nb"},
                                                       {"--now"},
                                                       {"--now", "2026-02-29T10:00:00"},
                                                       {"--now", "2026-03-02 10:00:00"},
                                                       {"--now", "2026-3-2T10:00:00"},
                                                       {"--now", "2026-03-02T24:00:00"},
                                                       {"--now", "+026-03-02T10:00:00"}};
    for (auto& args : bad) {
        std::string err;
        EXPECT_FALSE(ParseCommandLine(args, err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}

TEST(InputScriptTest, ParsesEventsAndComments) {
    std::string err;
    auto ev = ParseInputScript(
        "# a comment\n"
        "10 down 300 200\n"
        "11 move 250.5 180   # pull back\n"
        "\n"
        "20 up\n"
        "21 touch 3 down 900 400\n"
        "22 key back\n"
        "23 tap PauseGame\n"
        "24 host Ads VideoEndedGood Coins and more\n"
        "25 host Ads SetVideoTrue\n"
        "26 length 0.1\n"
        "26 size 800 600\n"
        "27 quit\n",
        err);
    ASSERT_TRUE(ev) << err;
    ASSERT_EQ(ev->size(), 11u);
    EXPECT_EQ((*ev)[0].kind, ScriptEvent::Down);
    EXPECT_FLOAT_EQ((*ev)[1].x, 250.5f);
    EXPECT_EQ((*ev)[3].kind, ScriptEvent::TouchDown);
    EXPECT_EQ((*ev)[3].touchId, 3);
    EXPECT_EQ((*ev)[5].name, "PauseGame");
    EXPECT_EQ((*ev)[6].op, "VideoEndedGood");
    EXPECT_EQ((*ev)[6].arg, "Coins and more");
    EXPECT_EQ((*ev)[7].arg, "");
    // The longest frame the engine lets pass, as a recording writes it (0.1f exactly).
    EXPECT_EQ((*ev)[8].kind, ScriptEvent::Length);
    EXPECT_EQ((*ev)[8].x, 0.1f);
    EXPECT_EQ((*ev)[9].width, 800);
    EXPECT_EQ((*ev)[9].height, 600);
    EXPECT_EQ((*ev)[10].kind, ScriptEvent::Quit);
}

TEST(InputScriptTest, RecordingHeaderGivesOnlyTheRunsOptionsAndItsStoredValues) {
    const RecordingHeader h = ParseRecordingHeader(
        "# varnholt recording\n"
        "# version 9.9\n"
        "# seed 5\n"
        "# trace /tmp/overwritten.jsonl\n"  // never an option naming a file
        "# data-dir /home\n"
        "# host-user Ann Lee\n"
        "# data existing\n"
        "# stored coins int 120\n"
        "# stored PlayerName text Ann Lee \n"
        "# stored coins int 99999999999\n"  // not an int32: left out
        "# stored bad float 1.5\n"
        "0 down 1 2\n"
        "# seed 6\n");  // after the first event: not the header
    EXPECT_EQ(h.version, "9.9");
    EXPECT_EQ(h.options, (std::vector<std::string>{"--seed", "5", "--host-user", "Ann Lee"}));
    EXPECT_FALSE(h.fresh);
    ASSERT_EQ(h.stored.size(), 2u);
    EXPECT_EQ(h.stored[0].key, "coins");
    EXPECT_EQ(h.stored[0].number, 120);
    EXPECT_TRUE(h.stored[1].isText);
    EXPECT_EQ(h.stored[1].text, "Ann Lee ");
}

TEST(InputScriptTest, KeysAndPadsParseToTheirControls) {
    std::string err;
    auto ev = ParseInputScript(
        "1 key left down\n"
        "2 key lshift up\n"
        "3 pad 1 button dpdown down\n"
        "4 pad 0 axis lefty -0.25\n"
        "5 pad 0 axis trigger 1\n"
        "6 pad 1 gone\n",
        err);
    ASSERT_TRUE(ev) << err;
    ASSERT_EQ(ev->size(), 6u);
    EXPECT_EQ((*ev)[0].kind, ScriptEvent::Key);
    EXPECT_EQ((*ev)[0].key, eng::Key::Left);
    EXPECT_TRUE((*ev)[0].pressed);
    EXPECT_EQ((*ev)[1].key, eng::Key::LeftShift);
    EXPECT_FALSE((*ev)[1].pressed);
    EXPECT_EQ((*ev)[2].kind, ScriptEvent::PadButton);
    EXPECT_EQ((*ev)[2].pad, 1);
    EXPECT_EQ((*ev)[2].button, eng::PadButton::DpadDown);
    EXPECT_EQ((*ev)[3].axis, eng::PadAxis::LeftY);
    EXPECT_FLOAT_EQ((*ev)[3].x, -0.25f);
    EXPECT_EQ((*ev)[4].axis, eng::PadAxis::RightTrigger);
    EXPECT_EQ((*ev)[5].kind, ScriptEvent::PadGone);
}

TEST(InputScriptTest, CoordinatesAtTheBoundsAreAccepted) {
    std::string err;
    auto ev = ParseInputScript("1 down 100000 -100000\n2 move 1e3 -0.5\n", err);
    ASSERT_TRUE(ev) << err;
    EXPECT_FLOAT_EQ((*ev)[0].y, -100000);
    EXPECT_FLOAT_EQ((*ev)[1].x, 1000);
}

TEST(InputScriptTest, BadLineNamesItsNumber) {
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"1 down 1 2\n2 dwon 3 4\n", "line 2"},
        {"x down 1 2\n", "line 1"},
        {"1 down 1\n", "line 1"},
        {"\n\n5 touch a down 1 2\n", "line 3"},
        {"1 key home\n", "line 1"},
        {"1 key left\n", "line 1"},
        {"1 key left held\n", "line 1"},
        {"1 pad 2 button a down\n", "line 1"},
        {"1 pad -1 gone\n", "line 1"},
        {"1 pad 0 button x down\n", "line 1"},
        {"1 pad 0 axis leftx 1.5\n", "line 1"},
        {"1 pad 0 axis trigger -0.5\n", "line 1"},
        {"1 pad 0 axis leftx nan\n", "line 1"},
        {"1 pad 0 axis rightx 0\n", "line 1"},
        {"1 pad 0\n", "line 1"},
        {"1 up now\n", "line 1"},
        {"1 host Ads\n", "line 1"},
        // Numbers that are no place on a screen.
        {"1 down inf 2\n", "line 1"},
        {"1 down 2 nan\n", "line 1"},
        {"1 down 1 2\n2 move 1e39 2\n", "line 2"},
        {"1 move -100001 0\n", "line 1"},
        {"1 touch 1 down 3 -inf\n", "line 1"},
        {"1 down 0x1p200 0\n", "line 1"},
        // A NUL byte anywhere in a line.
        {std::string("1 up\n2 down 1 2\0\n", 17), "line 2"},
        {std::string("1 host Ads SetLanguage e\0n\n", 27), "line 1"},
        {std::string("\0# comment\n", 11), "line 1"},
        {"1 tap " + std::string(5000, 'x') + "\n", "line 1"},
        // Frame lengths: seconds from 0 to the engine's longest frame; screen sizes within bounds.
        {"1 length\n", "line 1"},
        {"1 length -0.001\n", "line 1"},
        {"1 length 0.2\n", "line 1"},
        {"1 length nan\n", "line 1"},
        {"1 length 0.01 0.02\n", "line 1"},
        {"1 size 800\n", "line 1"},
        {"1 size 15 600\n", "line 1"},
        {"1 size 800 16385\n", "line 1"},
        {"1 quit now\n", "line 1"}};
    for (auto& [text, where] : bad) {
        std::string err;
        EXPECT_FALSE(ParseInputScript(text, err)) << text;
        EXPECT_NE(err.find(where), std::string::npos) << err;
    }
}

#ifdef VARNHOLT_EXE
namespace {
int RunGame(const std::string& args, std::string* out = nullptr) {
    std::string cmd = std::string(VARNHOLT_EXE) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    std::string all;
    while (fgets(buf, sizeof buf, p)) all += buf;
    int st = pclose(p);
    if (out) *out = all;
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}
}  // namespace

TEST(ExecutableTest, ErrorsExitWithStatusAndMessage) {
    TempDir dir;
    std::string out;
    EXPECT_EQ(RunGame("--bogus", &out), 2);
    EXPECT_NE(out.find("usage"), std::string::npos);
    EXPECT_EQ(RunGame("--frames many", &out), 2);
    std::ofstream(dir / "in.txt") << "1 down 10 10\n2 sideways\n";
    EXPECT_EQ(
        RunGame("--headless --frames 3 --data-dir " + dir.path.string() + " --input " + (dir / "in.txt"),
                &out),
        2);
    EXPECT_NE(out.find("line 2"), std::string::npos) << out;
    EXPECT_EQ(RunGame("--headless --frames 2 --scene NoSuchScene --data-dir " + dir.path.string(), &out), 2);
    EXPECT_EQ(RunGame("--help", &out), 0);
}

TEST(ExecutableTest, MissingFontOrAssetIsNamedAndExitsOne) {
    TempDir dir;
    std::string out;
    std::filesystem::create_directories(dir.path / "assets" / "Sounds");
    std::ofstream(dir / "assets/fonts.txt") << "regular /nonexistent/Missing-Font.ttf\n";
    std::string env = "VARNHOLT_ASSET_DIR=" + (dir / "assets") + " ";
    std::string cmd = env + VARNHOLT_EXE + " --headless --frames 2 --data-dir " + dir.path.string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    int st = pclose(p);
    EXPECT_EQ(WEXITSTATUS(st), 1);
    EXPECT_NE(out.find("Missing-Font.ttf"), std::string::npos) << out;
    // With the fonts found, the first missing sound is named.
    std::filesystem::remove(dir / "assets/fonts.txt");
    out.clear();
    p = popen(cmd.c_str(), "r");
    while (fgets(buf, sizeof buf, p)) out += buf;
    st = pclose(p);
    EXPECT_EQ(WEXITSTATUS(st), 1);
    EXPECT_NE(out.find("music.wav"), std::string::npos) << out;
}

// Every file and value on the command line is checked before the first frame: bad values exit 2,
// files that cannot be read or written exit 1, each with a line that names the problem.
TEST(ExecutableTest, CommandLineFilesAndValuesFailAtStartWithTheirStatus) {
    TempDir dir;
    const std::string d = dir.path.string();
    std::ofstream(dir / "inf.txt") << "1 down inf 200\n";
    // Sparse: a script far larger than any recorded run, refused by its size before it is read.
    std::ofstream(dir / "huge.txt").close();
    std::filesystem::resize_file(dir / "huge.txt", 65ull << 20);
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--input " + d, 1, "cannot read input script"},
        {"--input " + d + "/absent.txt", 1, "cannot read input script"},
        {"--input " + (dir / "huge.txt"), 1, "is larger than 64 MB"},
        {"--input ''", 2, "--input: empty"},
        {"--record ''", 2, "--record: empty"},
        {"--replay " + d + "/absent.txt", 1, "cannot read input script"},
        {"--replay " + (dir / "inf.txt") + " --input " + (dir / "inf.txt"), 2, "give it or --input"},
        {"--trace ''", 2, "--trace: empty"},
        {"--screenshot ''", 2, "--screenshot: empty"},
        {"--data-dir ''", 2, "--data-dir: empty"},
        {"--screenshot " + d + "/no/such/folder/s.png", 1, "cannot write screenshot"},
        {"--screenshot " + d, 1, "cannot write screenshot"},
        {"--trace " + d + "/no/such/folder/t.jsonl", 1, "cannot write trace"},
        {"--data-dir /proc/varnholt-cannot-be-made", 1, "cannot use data folder"},
        {"--bench-projectiles 20000 --scene Bench", 2, "bad value for --bench-projectiles"},
        {"--scene GameOnePlayer --seed 1 --input " + (dir / "inf.txt"), 2, "line 1"},
    };
    for (const Case& c : cases) {
        std::string out;
        const std::string trace = dir / "run.jsonl";
        std::filesystem::remove(trace);
        // The trace goes first on the line, so a run that got as far as a scene would show one.
        bool traced = c.args.find("--trace") == std::string::npos;
        std::string args = "--headless --frames 30 " + std::string(traced ? "--trace " + trace + " " : "") +
                           (c.args.find("--data-dir") == std::string::npos ? "--data-dir " + d + " " : "") +
                           c.args;
        EXPECT_EQ(RunGame(args, &out), c.status) << c.args << "\n" << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.args << "\n" << out;
        std::ifstream t(trace);
        std::string all((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
        EXPECT_EQ(all.find("\"kind\":\"scene\""), std::string::npos) << c.args;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "s.png"));
}

// Each shipped sound is named when missing and stops the start, like the music and the fonts.
TEST(ExecutableTest, AnyMissingSoundClipIsNamedAndExitsOne) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "assets");
    std::filesystem::copy(std::string(VARNHOLT_BUILD_ASSETS) + "/Sounds", dir / "assets/Sounds",
                          std::filesystem::copy_options::recursive);
    for (const char* clip : {"headshotSound.wav", "drawBowSound.wav", "timerTickSound.wav"}) {
        std::filesystem::path p = dir.path / "assets/Sounds" / clip;
        std::filesystem::rename(p, dir / "aside.wav");
        std::string out;
        std::string cmd = "VARNHOLT_ASSET_DIR=" + (dir / "assets") + " " + VARNHOLT_EXE +
                          " --headless --frames 2 --data-dir " + dir.path.string() + " 2>&1";
        FILE* f = popen(cmd.c_str(), "r");
        char buf[512];
        while (fgets(buf, sizeof buf, f)) out += buf;
        int st = pclose(f);
        EXPECT_EQ(WEXITSTATUS(st), 1) << clip;
        EXPECT_NE(out.find(clip), std::string::npos) << out;
        std::filesystem::rename(dir / "aside.wav", p);
    }
}

TEST(ExecutableTest, HeadlessRunWritesScreenshotAndTrace) {
    TempDir dir;
    std::string out;
    std::ofstream(dir / "in.txt") << "2 tap DropCrate\n5 host Nobody Hello there\n";
    int rc = RunGame("--headless --frames 10 --seed 3 --scene Sandbox --data-dir " + dir.path.string() +
                         " --screenshot " + (dir / "s.png") + " --trace " + (dir / "t.jsonl") + " --input " +
                         (dir / "in.txt"),
                     &out);
    ASSERT_EQ(rc, 0) << out;
    EXPECT_TRUE(std::filesystem::file_size(dir / "s.png") > 1000);
    std::ifstream t(dir / "t.jsonl");
    std::string all((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"kind\":\"scene\",\"name\":\"Sandbox\""), std::string::npos);
    EXPECT_NE(all.find("\"kind\":\"tap\",\"name\":\"DropCrate\""), std::string::npos);
    EXPECT_NE(all.find("Nobody"), std::string::npos);  // the undeliverable host message is logged
}

// Taps work from the very first frames, each is traced on the frame it happens with its point as
// numbers, and the panels it opens are traced as they are shown.
TEST(ExecutableTest, TapsOnTheFirstFramesAreTracedOnTheirFrameAndPanelsAsShown) {
    for (int first : {0, 1}) {
        TempDir dir;
        std::string out;
        std::ofstream(dir / "in.txt") << first << " tap PauseGame\n";
        int rc =
            RunGame("--headless --frames 6 --seed 1 --scene GameOnePlayer --data-dir " + dir.path.string() +
                        " --trace " + (dir / "t.jsonl") + " --input " + (dir / "in.txt"),
                    &out);
        ASSERT_EQ(rc, 0) << out;
        std::ifstream t(dir / "t.jsonl");
        std::string all((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
        std::string tap =
            "{\"frame\":" + std::to_string(first) + ",\"kind\":\"tap\",\"name\":\"PauseGame\",\"x\":";
        EXPECT_NE(all.find(tap), std::string::npos) << all;
        EXPECT_NE(all.find("\"kind\":\"panel\",\"name\":\"PauseMenu\",\"shown\":true"), std::string::npos)
            << all;
        // Panels hidden while their scene is built are not news.
        EXPECT_EQ(all.find("\"shown\":false"), std::string::npos) << all;
    }
}
namespace {
std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Runs the game with its standard error kept apart from its standard output.
int RunGameApart(const std::string& env, const std::string& args, const TempDir& dir, std::string& err) {
    const std::string errFile = dir / "stderr.txt";
    int st = std::system((env + " " + VARNHOLT_EXE + " " + args + " >/dev/null 2>" + errFile).c_str());
    err = ReadAll(errFile);
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}
// A game in the background, its output in a file.
pid_t StartGame(const std::vector<std::string>& args, const std::string& outFile) {
    pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::fopen(outFile.c_str(), "w");
        if (out) {
            dup2(fileno(out), STDOUT_FILENO);
            dup2(fileno(out), STDERR_FILENO);
        }
        // A cross-built game's command starts with its emulator: one word after another.
        std::vector<std::string> words;
        std::istringstream command(VARNHOLT_EXE);
        for (std::string w; command >> w;) words.push_back(w);
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}
// Waits (a bound against a hang, not a speed goal) until done() holds; false if it never did.
template <class Done>
bool WaitUntil(Done done, double seconds = 60) {
    for (int i = 0; i < seconds * 100; ++i) {
        if (done()) return true;
        usleep(10000);
    }
    return done();
}
// Waits for the game to end, its exit status in status; if it has not ended within WaitUntil's
// bound, it is killed (so that no game outlives its test) and the answer is false.
bool WaitForExit(pid_t game, int& status) {
    status = 0;
    if (WaitUntil([&] { return waitpid(game, &status, WNOHANG) == game; })) return true;
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
    return false;
}
}  // namespace

// Quiet on the terminal: the diagnostic lines go to the log file in the data folder (and the
// trace), --verbose prints them too, and a warning the player must act on is always printed.
TEST(ExecutableTest, DiagnosticLinesGoToTheLogFileAndOnlyWarningsToTheTerminal) {
    TempDir dir;
    const std::string d = dir.path.string();
    std::ofstream(dir / "menu.txt") << "3 tap AdClose\n";
    const std::string args =
        "--headless --host desktop --ads-seconds 0 --scene MainMenu --frames 400 "
        "--now 2026-03-05T10:00:00 --input " +
        (dir / "menu.txt") + " --data-dir " + d;
    std::string err;
    ASSERT_EQ(RunGameApart("", args, dir, err), 0) << err;
    EXPECT_EQ(err, "");
    std::string log = ReadAll(dir / "varnholt.log");
    for (const char* line : {": Wednesday\n", ": folder found\n", ": Prodje li provera UI    2\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

    ASSERT_EQ(RunGameApart("", args + " --verbose", dir, err), 0) << err;
    EXPECT_NE(err.find("folder found\n"), std::string::npos) << err;
    EXPECT_NE(err.find("Prodje li provera UI    2\n"), std::string::npos) << err;

    // Progress the game cannot read is the player's business: it is told without --verbose.
    std::ofstream(dir / "settings.db", std::ios::trunc) << "not a database at all";
    ASSERT_EQ(RunGameApart("", args, dir, err), 0) << err;
    EXPECT_NE(err.find("is not a readable database"), std::string::npos) << err;
    EXPECT_EQ(err.find("folder found"), std::string::npos) << err;
}

// A run with a window needs a display: without one it says so in one line and exits 1 instead of
// running unseen.
TEST(ExecutableTest, AWindowedRunWithoutADisplaySaysSoAndExitsOne) {
    TempDir dir;
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR",
                            "SDL_VIDEODRIVER=no-such-driver"}) {
        std::string err;
        EXPECT_EQ(RunGameApart(env, "--frames 2 --data-dir " + dir.path.string(), dir, err), 1) << env;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << env << "\n" << err;
        EXPECT_NE(err.find("no display found"), std::string::npos) << env << "\n" << err;
        EXPECT_NE(err.find("--headless runs the game without one"), std::string::npos) << err;
    }
}

// Two games on one data folder would each write back a stale copy of the stored values: the
// second one says that the game is running with that folder and exits 1, headless too.
TEST(ExecutableTest, ASecondGameOnTheSameDataFolderSaysSoAndExitsOne) {
    TempDir dir;
    const std::string d = dir.path.string();
    const std::string out = dir / "first.txt", trace = dir / "first.jsonl";
    pid_t first = StartGame({"--headless", "--scene", "MainMenu", "--data-dir", d, "--trace", trace}, out);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(WaitUntil([&] { return ReadAll(trace).find("\"kind\":\"scene\"") != std::string::npos; }));
    std::string err;
    EXPECT_EQ(RunGameApart("", "--headless --frames 2 --data-dir " + d, dir, err), 1);
    EXPECT_EQ(err, "varnholt: the game is already running with the data folder " + d + " (process " +
                       std::to_string(first) + ")\n");
    kill(first, SIGKILL);  // as a crash would end it
    waitpid(first, nullptr, 0);
    // Its lock went with it.
    EXPECT_EQ(RunGameApart("", "--headless --frames 2 --data-dir " + d, dir, err), 0) << err;
}

// A value the game changed without a flush of its own (the menu's "rated", set as the rate card's
// button is pressed) is stored however the run ends: the quit card, the window closed, the frames
// run out, a stop signal.
TEST(ExecutableTest, AChangeNotYetFlushedIsStoredHoweverTheRunEnds) {
    const std::string toRate = "400 tap AdClose\n440 tap CollectReward\n500 tap ShowRateMenu\n520 tap Rate\n";
    struct Case {
        const char* how;
        std::string script;
        bool signal;
    };
    const Case cases[] = {
        {"the frames run out", toRate, false},
        {"the back key and the quit card", toRate + "540 key back\n570 tap QuitApp\n", false},
        {"the window closed", toRate + "540 quit\n", false},
        {"a stop signal", toRate, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        const std::string trace = dir / "t.jsonl";
        std::ofstream(dir / "in.txt") << c.script;
        std::vector<std::string> args = {
            "--headless",          "--host",     "desktop",         "--seed",  "3",   "--now",
            "2026-03-01T12:00:00", "--data-dir", dir.path.string(), "--trace", trace, "--input",
            dir / "in.txt"};
        if (!c.signal) args.insert(args.end(), {"--frames", "900"});
        pid_t game = StartGame(args, dir / "out.txt");
        ASSERT_GT(game, 0);
        if (c.signal) {
            // The tap is traced as it is fed and answered a frame later: wait for the card to close,
            // which comes after the answer's write.
            ASSERT_TRUE(WaitUntil([&] {
                return ReadAll(trace).find("\"name\":\"RateMenu\",\"shown\":false") != std::string::npos;
            }));
            kill(game, SIGTERM);
        }
        int status = 0;
        ASSERT_TRUE(WaitForExit(game, status));
        const std::string all = ReadAll(trace);
        ASSERT_NE(all.find("\"kind\":\"tap\",\"name\":\"Rate\""), std::string::npos) << all;
        if (c.script.find("QuitApp") != std::string::npos) {
            ASSERT_NE(all.find("\"name\":\"QuitApp\""), std::string::npos);
        }
        EXPECT_EQ(eng::Settings(dir / "settings.db").GetInt(SaveKeys::rated), SaveKeys::yes);
    }
}

// SIGTERM and SIGINT stop a headless run as a normal quit does: the match leaves its scene (and
// stores the coins), and the process ends by the signal, as a shell expects.
TEST(ExecutableTest, TermAndIntStopAHeadlessRunAsANormalQuit) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        TempDir dir;
        const std::string d = dir.path.string();
        const std::string trace = dir / "t.jsonl";
        // Paused at once, the match stores nothing until it is left.
        std::ofstream(dir / "pause.txt") << "1 tap PauseGame\n";
        pid_t game = StartGame({"--headless", "--scene", "GameOnePlayer", "--data-dir", d, "--trace", trace,
                                "--input", dir / "pause.txt"},
                               dir / "out.txt");
        ASSERT_GT(game, 0);
        ASSERT_TRUE(
            WaitUntil([&] { return ReadAll(trace).find("\"name\":\"PauseMenu\"") != std::string::npos; }));
        EXPECT_FALSE(eng::Settings(dir / "settings.db").HasKey("coins"));
        kill(game, sig);
        int status = 0;
        ASSERT_TRUE(WaitForExit(game, status)) << "the run went on after the signal";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
        EXPECT_TRUE(eng::Settings(dir / "settings.db").HasKey("coins"));
        EXPECT_NE(ReadAll(dir / "varnholt.log").find("stopped by signal " + std::to_string(sig)),
                  std::string::npos);
        EXPECT_EQ(ReadAll(dir / "out.txt"), "");
    }
}
#endif
