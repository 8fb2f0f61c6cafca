#include "platform/Log.h"

#include <cmath>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {
struct LogState {
    FILE* trace = nullptr;
    bool quiet = false;
    long frame = 0;
    std::vector<std::string> history;
};
LogState& S() {
    static LogState s;
    return s;
}
}  // namespace

std::string Log::JsonEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

std::string TraceValue::Json() const {
    switch (kind_) {
        case Kind::Text: {
            std::string out(1, '"');
            out += Log::JsonEscape(text_);
            out += '"';
            return out;
        }
        case Kind::Bool:
            return bool_ ? "true" : "false";
        case Kind::Number:
            break;
    }
    if (!std::isfinite(number_)) return "null";
    char buf[32];
    // Whole numbers print without a fraction; others keep enough digits to read back the same.
    if (number_ == std::floor(number_) && std::fabs(number_) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", number_);
    else
        std::snprintf(buf, sizeof buf, "%.9g", number_);
    return buf;
}

void Log::Line(const std::string& text) {
    auto& s = S();
    if (!s.quiet) std::fprintf(stderr, "%s\n", text.c_str());
    s.history.push_back(text);
    if (s.history.size() > 10000) s.history.erase(s.history.begin(), s.history.begin() + 5000);
    Trace("log", {{"text", text}});
}

void Log::Trace(const std::string& kind, std::initializer_list<std::pair<const char*, TraceValue>> fields) {
    auto& s = S();
    if (!s.trace) return;
    std::string line = "{\"frame\":" + std::to_string(s.frame) + ",\"kind\":\"" + JsonEscape(kind) + "\"";
    for (auto& [k, v] : fields) line += ",\"" + JsonEscape(k) + "\":" + v.Json();
    line += "}\n";
    std::fputs(line.c_str(), s.trace);
}

bool Log::OpenTrace(const std::string& path) {
    CloseTrace();
    S().trace = std::fopen(path.c_str(), "w");
    // Line by line, so a reader (or a crash) never meets half an event.
    if (S().trace) std::setvbuf(S().trace, nullptr, _IOLBF, 1 << 16);
    return S().trace != nullptr;
}

void Log::CloseTrace() {
    if (S().trace) std::fclose(S().trace);
    S().trace = nullptr;
}

void Log::SetQuiet(bool q) {
    S().quiet = q;
}
void Log::SetFrame(long frame) {
    S().frame = frame;
}
const std::vector<std::string>& Log::History() {
    return S().history;
}
void Log::ClearHistory() {
    S().history.clear();
}

}  // namespace eng
