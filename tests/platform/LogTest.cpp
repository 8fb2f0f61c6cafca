#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "platform/Log.h"
#include "support/EngineFixture.h"

using eng::Log;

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
