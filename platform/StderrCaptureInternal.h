#pragma once
// Standard error caught for a while: the libraries below SDL (ALSA, the window system's client
// libraries) print their own lines there while a device or a display is tried. The game says what
// matters once in its own words; what they said goes to the log instead.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/Log.h"

namespace eng {

class StderrCapture {
public:
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = dup(STDERR_FILENO);
        if (!file_ || saved_ < 0 || dup2(fileno(file_), STDERR_FILENO) < 0) Restore();
    }
    ~StderrCapture() {
        Restore();
        if (file_) std::fclose(file_);
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Gives standard error back and returns what was written to it meanwhile (its start only).
    std::string Finish() {
        Restore();
        std::string text;
        if (!file_) return text;
        std::rewind(file_);
        char buf[kMaxKept];
        size_t n = std::fread(buf, 1, sizeof buf, file_);
        text.assign(buf, n);
        return text;
    }

private:
    static constexpr size_t kMaxKept = 4096;
    void Restore() {
        std::fflush(stderr);
        if (saved_ >= 0) {
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
        }
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

// Each line a library printed, as a diagnostic line of the log headed by who.
inline void LogCaptured(const std::string& who, const std::string& text) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) Log::Line(who + text.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace eng
