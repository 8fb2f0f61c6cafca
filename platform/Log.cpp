#include "platform/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace eng {
namespace {
struct LogState {
    FILE* trace = nullptr;
    bool quiet = false;
    bool verbose = false;
    std::vector<std::string> history;
    FILE* file = nullptr;
    std::string filePath;
    size_t fileBytes = 0, fileMax = 0;
};
LogState& S() {
    static LogState s;
    return s;
}

// Opened for appending, closed in processes the game starts (a browser opening an address).
FILE* AppendTo(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "ae");
    if (f) std::setvbuf(f, nullptr, _IOLBF, 1 << 12);
    return f;
}

// The current file becomes the older one and a fresh one starts.
void Rotate(LogState& s) {
    if (s.file) std::fclose(s.file);
    std::error_code ec;
    std::filesystem::rename(s.filePath, s.filePath + ".1", ec);
    if (ec) std::filesystem::remove(s.filePath, ec);  // bounded even where it cannot be renamed
    s.file = AppendTo(s.filePath);
    s.fileBytes = 0;
}

void WriteFileLine(LogState& s, const std::string& text, bool warning) {
    if (!s.file) return;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char head[64];
    std::strftime(head, sizeof head, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::string line = head;
    line += " frame " + std::to_string(detail::logFrame) + (warning ? " warning: " : ": ");
    // One line a line, whatever the text holds, and never a runaway one.
    const size_t keep = std::min(text.size(), Log::kMaxFileLine);
    for (size_t i = 0; i < keep; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        line += c < 0x20 && c != '\t' ? ' ' : static_cast<char>(c);
    }
    if (keep < text.size()) line += "...";
    line += '\n';
    if (s.fileBytes > 0 && s.fileBytes + line.size() > s.fileMax) Rotate(s);
    if (!s.file) return;
    std::fputs(line.c_str(), s.file);
    s.fileBytes += line.size();
}

void Record(const std::string& text, bool warning) {
    auto& s = S();
    if (!s.quiet && (warning || s.verbose)) std::fprintf(stderr, "%s\n", text.c_str());
    s.history.push_back(text);
    if (s.history.size() > 10000) s.history.erase(s.history.begin(), s.history.begin() + 5000);
    WriteFileLine(s, text, warning);
}
}  // namespace

namespace {

// The length of the well-formed UTF-8 sequence at s[i], or 0 when there is none; then *bad is the
// length of its maximal ill-formed part (at least 1), which is replaced as one character.
size_t Utf8Sequence(const std::string& s, size_t i, size_t* bad) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
    if (b < 0x80)
        return 1;
    else if (b >= 0xC2 && b <= 0xDF)
        n = 2;
    else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;  // no overlong forms
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
    } else {
        *bad = 1;
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        const bool ok = i + k < s.size() && (k == 1 ? at(i + k) >= lo && at(i + k) <= hi
                                                    : at(i + k) >= 0x80 && at(i + k) <= 0xBF);
        if (!ok) {
            *bad = k;
            return 0;
        }
    }
    return n;
}

}  // namespace

std::string Log::JsonEscape(const std::string& s) {
    std::string out;
    out.reserve(s.size() + 2);
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            // JSON text is UTF-8: bytes that are not (a Latin-1 name from a host, a cut sequence)
            // become the replacement character, so that every line still parses.
            size_t bad = 0;
            const size_t n = Utf8Sequence(s, i, &bad);
            if (n) {
                out.append(s, i, n);
                i += n;
            } else {
                out += "\\ufffd";
                i += bad;
            }
            continue;
        }
        ++i;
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
    Record(text, false);
    Trace("log", {{"text", text}});
}

void Log::Warn(const std::string& text) {
    Record(text, true);
    Trace("log", {{"text", text}, {"warning", true}});
}

void Log::Trace(const std::string& kind, std::initializer_list<std::pair<const char*, TraceValue>> fields) {
    auto& s = S();
    if (!s.trace) return;
    std::string line =
        "{\"frame\":" + std::to_string(detail::logFrame) + ",\"kind\":\"" + JsonEscape(kind) + "\"";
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

bool Log::OpenFile(const std::string& path, size_t maxBytes) {
    CloseFile();
    auto& s = S();
    s.filePath = path;
    s.fileMax = maxBytes;
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    s.fileBytes = ec ? 0 : static_cast<size_t>(size);
    s.file = AppendTo(path);
    if (s.file && s.fileBytes >= s.fileMax) Rotate(s);
    return s.file != nullptr;
}

void Log::CloseFile() {
    auto& s = S();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.filePath.clear();
    s.fileBytes = 0;
}

void Log::SetQuiet(bool q) {
    S().quiet = q;
}
void Log::SetVerbose(bool v) {
    S().verbose = v;
}
const std::vector<std::string>& Log::History() {
    return S().history;
}
void Log::ClearHistory() {
    S().history.clear();
}

}  // namespace eng
