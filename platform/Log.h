#pragma once
// The engine log and the optional JSON-lines trace that tests and bug reports read. Diagnostic
// lines go to the trace and to the log file in the data folder (on standard error only when
// verbose); warnings, which the player has to act on, are also printed to standard error.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace eng {
namespace detail {
inline long logFrame = 0;  // see Log::SetFrame
}

// One value of a trace event: a string, a number or a boolean, written as the JSON value of
// that type so that readers need not parse numbers out of strings.
class TraceValue {
public:
    TraceValue(const std::string& s) : kind_(Kind::Text), text_(s) {}
    TraceValue(const char* s) : kind_(Kind::Text), text_(s ? s : "") {}
    TraceValue(bool b) : kind_(Kind::Bool), bool_(b) {}
    TraceValue(int n) : kind_(Kind::Number), number_(n) {}
    TraceValue(long n) : kind_(Kind::Number), number_(static_cast<double>(n)) {}
    TraceValue(long long n) : kind_(Kind::Number), number_(static_cast<double>(n)) {}
    TraceValue(unsigned long n) : kind_(Kind::Number), number_(static_cast<double>(n)) {}
    TraceValue(float n) : kind_(Kind::Number), number_(n) {}
    TraceValue(double n) : kind_(Kind::Number), number_(n) {}
    // The value as JSON text; a number that is not finite has no JSON form and is written null.
    std::string Json() const;

private:
    enum class Kind { Text, Bool, Number } kind_;
    std::string text_;
    bool bool_ = false;
    double number_ = 0;
};

class Log {
public:
    // A diagnostic line: written to the log file and traced as kind "log"; printed to standard
    // error only when verbose (and not quiet).
    static void Line(const std::string& text);
    // A warning or error the player has to act on (progress that cannot be saved, say): like a
    // diagnostic line, and printed to standard error unless quiet.
    static void Warn(const std::string& text);
    // A trace event with extra fields; written only while a trace file is open.
    static void Trace(const std::string& kind,
                      std::initializer_list<std::pair<const char*, TraceValue>> fields);
    static bool OpenTrace(const std::string& path);
    static void CloseTrace();
    // Quiet: nothing on standard error at all (tests, benchmarks). Verbose: diagnostic lines too.
    static void SetQuiet(bool q);
    static void SetVerbose(bool v);
    // The log file: appended to; once it holds maxBytes it becomes path + ".1" (replacing the one
    // before) and a new one starts, so the two never hold much more than twice maxBytes.
    static bool OpenFile(const std::string& path, size_t maxBytes = kMaxFileBytes);
    static void CloseFile();
    static constexpr size_t kMaxFileBytes = 1 << 20;
    // Longer lines are cut to this in the file (the trace keeps them whole).
    static constexpr size_t kMaxFileLine = 4096;
    // The frame that lines logged from now on belong to (set at least once a frame).
    static void SetFrame(long frame) { detail::logFrame = frame; }
    // Lines logged so far (kept for tests; cleared with ClearHistory).
    static const std::vector<std::string>& History();
    static void ClearHistory();
    // The text of a JSON string: quotes, backslashes and control characters escaped, and bytes that
    // are not UTF-8 replaced (one U+FFFD for each ill-formed part), so the result is always valid.
    static std::string JsonEscape(const std::string& s);
    static const char* Bool(bool b) { return b ? "True" : "False"; }
};

}  // namespace eng
