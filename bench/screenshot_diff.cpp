// Compares two screenshots pixel by pixel: how many pixels differ by more than a tolerance in any
// channel, the largest difference, and optionally a picture of where they differ (differing
// pixels white on the first screenshot darkened). Exit status 0 when none differ beyond it.
//   screenshot_diff BEFORE.png AFTER.png [TOLERANCE 0..255, default 8] [DIFF.png]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Image.h"
#include "platform/Web.h"

namespace {

bool Load(const char* path, eng::WebResult& out) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string error;
    if (!in || !eng::DecodePng(ss.str(), 16384, out, error)) {
        std::fprintf(stderr, "screenshot_diff: %s: %s\n", path,
                     error.empty() ? "cannot read" : error.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screenshot_diff BEFORE.png AFTER.png [TOLERANCE] [DIFF.png]\n");
        return 2;
    }
    int tolerance = argc > 3 ? std::atoi(argv[3]) : 8;
    eng::WebResult a, b;
    if (!Load(argv[1], a) || !Load(argv[2], b)) return 2;
    if (a.width != b.width || a.height != b.height) {
        std::printf("sizes differ: %dx%d and %dx%d\n", a.width, a.height, b.width, b.height);
        return 1;
    }
    long differing = 0;
    int largest = 0;
    std::vector<unsigned char> diff(a.rgba.size());
    for (size_t p = 0; p + 3 < a.rgba.size(); p += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(a.rgba[p + k] - b.rgba[p + k]));
        largest = std::max(largest, d);
        bool off = d > tolerance;
        differing += off;
        for (int k = 0; k < 3; ++k) diff[p + k] = off ? 255 : static_cast<unsigned char>(a.rgba[p + k] / 4);
        diff[p + 3] = 255;
    }
    long total = static_cast<long>(a.width) * a.height;
    std::printf("%ld of %ld pixels (%.3f %%) differ by more than %d; largest difference %d\n", differing,
                total, 100.0 * static_cast<double>(differing) / static_cast<double>(total), tolerance,
                largest);
    if (argc > 4) {
        std::string error;
        if (!eng::WritePng(argv[4], eng::Bitmap(a.width, a.height, diff), error))
            std::fprintf(stderr, "screenshot_diff: %s\n", error.c_str());
    }
    return differing ? 1 : 0;
}
