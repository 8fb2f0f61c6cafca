#pragma once
// The engine log and the optional JSON-lines trace that tests and bug reports read.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class Log {
public:
    // A diagnostic line: printed to standard error (unless quiet) and traced as kind "log".
    static void Line(const std::string& text);
    // A trace event with extra string fields; written only while a trace file is open.
    static void Trace(const std::string& kind,
                      std::initializer_list<std::pair<const char*, std::string>> fields);
    static bool OpenTrace(const std::string& path);
    static void CloseTrace();
    static void SetQuiet(bool q);
    static void SetFrame(long frame);
    // Lines logged so far (kept for tests; cleared with ClearHistory).
    static const std::vector<std::string>& History();
    static void ClearHistory();
    static std::string JsonEscape(const std::string& s);
    static const char* Bool(bool b) { return b ? "True" : "False"; }
};

}  // namespace eng
