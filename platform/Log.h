#pragma once
// The engine log and the optional JSON-lines trace that tests and bug reports read.
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace eng {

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
    // A diagnostic line: printed to standard error (unless quiet) and traced as kind "log".
    static void Line(const std::string& text);
    // A trace event with extra fields; written only while a trace file is open.
    static void Trace(const std::string& kind,
                      std::initializer_list<std::pair<const char*, TraceValue>> fields);
    static bool OpenTrace(const std::string& path);
    static void CloseTrace();
    static void SetQuiet(bool q);
    static void SetFrame(long frame);
    // Lines logged so far (kept for tests; cleared with ClearHistory).
    static const std::vector<std::string>& History();
    static void ClearHistory();
    // The text of a JSON string: quotes, backslashes and control characters escaped, and bytes that
    // are not UTF-8 replaced (one U+FFFD for each ill-formed part), so the result is always valid.
    static std::string JsonEscape(const std::string& s);
    static const char* Bool(bool b) { return b ? "True" : "False"; }
};

}  // namespace eng
