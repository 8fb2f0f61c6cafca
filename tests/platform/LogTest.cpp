#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/Log.h"
#include "support/EngineFixture.h"

using eng::Log;

// JSON text is UTF-8: well-formed sequences pass unchanged, and each ill-formed part of a text
// (a Latin-1 byte, a cut or overlong sequence, a surrogate, past U+10FFFF) becomes one U+FFFD.
TEST(LogTest, JsonTextKeepsUtf8AndReplacesBytesThatAreNot) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"J\xc3\xa9r\xc3\xb4me \xe2\x82\xac \xf0\x9f\x8f\xb9",
         "J\xc3\xa9r\xc3\xb4me \xe2\x82\xac \xf0\x9f\x8f\xb9"},
        {"\xef\xbf\xbd\xf4\x8f\xbf\xbf", "\xef\xbf\xbd\xf4\x8f\xbf\xbf"},  // U+FFFD itself, U+10FFFF
        {"J\xe9r\xf4me", "J\\ufffdr\\ufffdme"},
        {"\xff\xfe", "\\ufffd\\ufffd"},
        {"\xc0\xaf|\xe0\x80\xaf", "\\ufffd\\ufffd|\\ufffd\\ufffd\\ufffd"},  // overlong
        {"\xed\xa0\x80", "\\ufffd\\ufffd\\ufffd"},                          // a surrogate
        {"\xf4\x90\x80\x80", "\\ufffd\\ufffd\\ufffd\\ufffd"},               // past U+10FFFF
        {"\xe2\x82\"x", "\\ufffd\\\"x"},  // a cut sequence is one character; the quote is kept
        {"a\xf0\x9f\x8f", "a\\ufffd"},    // cut at the end
        {"\x80\xbf", "\\ufffd\\ufffd"},   // lone continuation bytes
    };
    for (const auto& c : cases) EXPECT_EQ(Log::JsonEscape(c.in), c.out) << c.in;

    TempDir dir;
    ASSERT_TRUE(Log::OpenTrace(dir / "t.jsonl"));
    Log::SetFrame(1);
    Log::Trace("answer", {{"arg",
                           "Sp\xe9"
                           "cial"}});
    Log::CloseTrace();
    std::ifstream in(dir / "t.jsonl");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "{\"frame\":1,\"kind\":\"answer\",\"arg\":\"Sp\\ufffdcial\"}");
}

TEST(LogTest, TraceWritesStringsNumbersAndBooleansAsTheirJsonTypes) {
    TempDir dir;
    ASSERT_TRUE(Log::OpenTrace(dir / "t.jsonl"));
    Log::SetFrame(7);
    Log::Trace("probe", {{"text", "say \"hi\"\n"},
                         {"whole", 640.0f},
                         {"part", 0.25},
                         {"count", 3},
                         {"yes", true},
                         {"no", false},
                         {"bad", std::numeric_limits<double>::quiet_NaN()},
                         {"huge", std::numeric_limits<float>::infinity()}});
    Log::CloseTrace();
    std::ifstream in(dir / "t.jsonl");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line,
              "{\"frame\":7,\"kind\":\"probe\",\"text\":\"say \\\"hi\\\"\\n\",\"whole\":640,\"part\":0.25,"
              "\"count\":3,\"yes\":true,\"no\":false,\"bad\":null,\"huge\":null}");
}

namespace {
// What fn wrote to standard error.
template <class Fn>
std::string StandardErrorOf(const TempDir& dir, Fn fn) {
    const std::string path = dir / "stderr.txt";
    std::fflush(stderr);
    int saved = dup(STDERR_FILENO);
    FILE* f = std::fopen(path.c_str(), "w");
    dup2(fileno(f), STDERR_FILENO);
    fn();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(f);
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
std::string FileText(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

// A shipped game is quiet: its diagnostic lines go to the log file (and the trace), only warnings
// the player must act on reach the terminal, and --verbose prints the rest too.
TEST(LogTest, DiagnosticLinesGoToTheFileAndWarningsAlsoToStandardError) {
    TempDir dir;
    ASSERT_TRUE(Log::OpenFile(dir / "game.log"));
    ASSERT_TRUE(Log::OpenTrace(dir / "t.jsonl"));
    Log::SetQuiet(false);
    std::string err = StandardErrorOf(dir, [] {
        Log::Line("Prodje li provera UI    2");
        Log::Warn("Settings: flush failed");
        Log::SetVerbose(true);
        Log::Line("TICK 1");
        Log::SetVerbose(false);
        Log::Line("TICK 2");
    });
    Log::SetQuiet(true);
    Log::CloseFile();
    Log::CloseTrace();
    EXPECT_EQ(err, "Settings: flush failed\nTICK 1\n");
    std::string file = FileText(dir / "game.log");
    size_t a = file.find(": Prodje li provera UI    2\n"),
           b = file.find(" warning: Settings: flush failed\n"), c = file.find(": TICK 1\n"),
           d = file.find(": TICK 2\n");
    ASSERT_NE(d, std::string::npos) << file;
    EXPECT_TRUE(a < b && b < c && c < d) << file;
    std::string trace = FileText(dir / "t.jsonl");
    EXPECT_NE(trace.find("\"text\":\"TICK 2\""), std::string::npos);
    EXPECT_NE(trace.find("\"text\":\"Settings: flush failed\",\"warning\":true"), std::string::npos);
}

TEST(LogTest, TheFileIsRotatedIntoOneOlderFileAndStaysBounded) {
    TempDir dir;
    const std::string path = dir / "game.log";
    constexpr size_t kMax = 2000;
    ASSERT_TRUE(Log::OpenFile(path, kMax));
    for (int i = 0; i < 300; ++i) Log::Line("line " + std::to_string(i) + std::string(30, '.'));
    Log::CloseFile();
    EXPECT_LE(std::filesystem::file_size(path), kMax);
    EXPECT_LE(std::filesystem::file_size(path + ".1"), kMax);
    EXPECT_GT(std::filesystem::file_size(path + ".1"), kMax / 2);
    EXPECT_FALSE(std::filesystem::exists(path + ".2"));
    EXPECT_NE(FileText(path).find(": line 299."), std::string::npos);
    EXPECT_EQ(FileText(path).find(": line 0."), std::string::npos);

    // The next run appends, and a file already full is rotated before it is written to.
    const size_t before = std::filesystem::file_size(path);
    ASSERT_TRUE(Log::OpenFile(path, kMax));
    Log::Line("next run");
    Log::CloseFile();
    EXPECT_GT(std::filesystem::file_size(path), before);
    ASSERT_TRUE(Log::OpenFile(path, before));
    Log::Line("after a full file");
    Log::CloseFile();
    EXPECT_NE(FileText(path + ".1").find(": next run\n"), std::string::npos);
    EXPECT_EQ(FileText(path).find(": line 299."), std::string::npos);

    // Whatever a line holds, it is one line of bounded length in the file.
    std::filesystem::remove(path);
    ASSERT_TRUE(Log::OpenFile(path, 1 << 20));
    Log::Line("LogOut :  " + std::string(100000, 'n') + "\nforged line\r");
    Log::CloseFile();
    std::string text = FileText(path);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    EXPECT_LT(text.size(), Log::kMaxFileLine + 100);
}
