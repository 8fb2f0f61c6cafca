// The screenshot sweep: every screen of the layout table at every shipped size, drawn and saved as
// a PNG, for a person to look at. It runs only when VARNHOLT_SWEEP_DIR names the folder to write
// into (tools/screen-sweep.sh sets it); VARNHOLT_SWEEP_LANGUAGES may list the language files
// (default: English, Arabic, German, Russian) and VARNHOLT_SWEEP_SCREENS the screens' names.
// Beside the pictures, sheets/NAME.png shows a screen's sizes side by side, a row a language.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "support/EveryScreen.h"

namespace {

std::vector<std::string> Words(const char* list, std::vector<std::string> fallback) {
    if (!list || !*list) return fallback;
    std::vector<std::string> out;
    std::istringstream in(list);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

class ScreenSweep : public every::ScreenTest {
protected:
    static constexpr int kCellHeight = 400, kGap = 8;
    // The frame just drawn, shrunk to kCellHeight high (each cell pixel the mean of the screen
    // pixels under it), into the sheet with its top left corner at (x, y).
    void Paste(eng::Bitmap& sheet, int x, int y) {
        const int w = backend().width(), h = backend().height();
        const int cw = w * kCellHeight / h;
        eng::Color c;
        for (int j = 0; j < kCellHeight; ++j)
            for (int i = 0; i < cw; ++i) {
                const int x0 = i * w / cw, x1 = std::max(x0 + 1, (i + 1) * w / cw);
                const int y0 = j * h / kCellHeight, y1 = std::max(y0 + 1, (j + 1) * h / kCellHeight);
                float sum[3] = {0, 0, 0};
                for (int v = y0; v < y1; ++v)
                    for (int u = x0; u < x1; ++u) {
                        backend().ReadPixel(u, h - 1 - v, c);
                        sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                    }
                const float n = float((x1 - x0) * (y1 - y0));
                unsigned char* px = &sheet.rgba[(size_t(y + j) * sheet.width + (x + i)) * 4];
                for (int k = 0; k < 3; ++k)
                    px[k] = static_cast<unsigned char>(std::clamp(sum[k] / n, 0.0f, 1.0f) * 255 + 0.5f);
                px[3] = 255;
            }
    }
};

}  // namespace

TEST_F(ScreenSweep, SavesEveryScreenAsAPicture) {
    const char* dir = std::getenv("VARNHOLT_SWEEP_DIR");
    if (!dir || !*dir) GTEST_SKIP() << "VARNHOLT_SWEEP_DIR is not set";
    const std::filesystem::path out(dir);
    std::filesystem::create_directories(out);
    const std::vector<std::string> languages =
        Words(std::getenv("VARNHOLT_SWEEP_LANGUAGES"), {"local_en", "local_ar", "local_de", "local_ru"});
    const std::vector<std::string> wanted = Words(std::getenv("VARNHOLT_SWEEP_SCREENS"), {});
    std::filesystem::create_directories(out / "sheets");
    int sheetWidth = kGap;
    for (every::Size size : every::kSizes) sheetWidth += size.w * kCellHeight / size.h + kGap;
    int saved = 0;
    for (const every::Screen& s : every::Screens()) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), s.name) == wanted.end()) continue;
        const int rows = static_cast<int>(languages.size());
        eng::Bitmap sheet(
            sheetWidth, kGap + rows * (kCellHeight + kGap),
            std::vector<unsigned char>(size_t(sheetWidth) * (kGap + rows * (kCellHeight + kGap)) * 4, 255));
        ForEachCase(
            s,
            [&](const every::Case& c) {
                StepDrawn();
                const std::string file = std::string(s.name) + "-" + std::to_string(c.size.w) + "x" +
                                         std::to_string(c.size.h) + "-" + c.language + ".png";
                EXPECT_TRUE(backend().SaveScreenshot((out / file).string())) << file;
                ++saved;
                int x = kGap;
                for (every::Size size : every::kSizes) {
                    if (size.w == c.size.w && size.h == c.size.h) break;
                    x += size.w * kCellHeight / size.h + kGap;
                }
                const int row = static_cast<int>(std::find(languages.begin(), languages.end(), c.language) -
                                                 languages.begin());
                Paste(sheet, x, kGap + row * (kCellHeight + kGap));
            },
            languages);
        std::string error;
        EXPECT_TRUE(eng::WritePng((out / "sheets" / (std::string(s.name) + ".png")).string(), sheet, error))
            << error;
    }
    std::printf("screen sweep: %d pictures in %s\n", saved, dir);
}
