#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/CommandLine.h"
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
        "25 host Ads SetVideoTrue\n",
        err);
    ASSERT_TRUE(ev) << err;
    ASSERT_EQ(ev->size(), 8u);
    EXPECT_EQ((*ev)[0].kind, ScriptEvent::Down);
    EXPECT_FLOAT_EQ((*ev)[1].x, 250.5f);
    EXPECT_EQ((*ev)[3].kind, ScriptEvent::TouchDown);
    EXPECT_EQ((*ev)[3].touchId, 3);
    EXPECT_EQ((*ev)[5].name, "PauseGame");
    EXPECT_EQ((*ev)[6].op, "VideoEndedGood");
    EXPECT_EQ((*ev)[6].arg, "Coins and more");
    EXPECT_EQ((*ev)[7].arg, "");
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
        {"1 tap " + std::string(5000, 'x') + "\n", "line 1"}};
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
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--input " + d, 1, "cannot read input script"},
        {"--input " + d + "/absent.txt", 1, "cannot read input script"},
        {"--input ''", 2, "--input: empty"},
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
#endif
