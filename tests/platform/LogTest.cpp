#include <gtest/gtest.h>

#include <cmath>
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
