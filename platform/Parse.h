#pragma once
// Whole numbers from outside text (the command line, host messages): decimal digits with an
// optional sign and nothing else, in a given range.
#include <cerrno>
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

}  // namespace eng
