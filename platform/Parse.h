#pragma once
// Numbers from outside text (the command line, input scripts, host messages): the whole text is
// the number, in a given range. Whole numbers are decimal digits with an optional sign; real
// numbers are also finite, so no infinity or NaN gets past.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace eng {

inline bool ParseInteger(const std::string& s, long lo, long hi, long& out) {
    if (s.empty() || s.size() > 20) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

inline bool ParseReal(const std::string& s, double lo, double hi, double& out) {
    if (s.empty() || s.size() > 64) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(s.c_str(), &end);
    if (errno || *end || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace eng
