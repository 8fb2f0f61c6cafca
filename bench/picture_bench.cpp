// Large pictures arriving in the menu, as in a window (nothing waits for a decode): three promo
// banners alone, and with them the player's picture sent 10 and 50 times over (UpdatePic), each
// picture 4096 x 4096. The
// counter "worst_frame_ms" is the longest frame (updates and the web pump) from the first request
// until every picture is in; "peak_rss_mb" is the process's peak so far, so run one case at a time
// (--benchmark_filter) to read it for that case.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Web.h"
#include "promo/BannerDownloader.h"
#include "scenes/ClassWideValues.h"
#include "scenes/Scenes.h"
#include "services/HostMessages.h"
#include "services/LeaderBoard.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path dir =
        fs::temp_directory_path() / ("varnholt-picture-bench-" + std::to_string(getpid()));
    return dir;
}

// A 4096 x 4096 gradient, which compresses to well under the fetch caps.
void WriteBigPicture(const fs::path& path) {
    constexpr int kSide = 4096;
    std::vector<unsigned char> px(size_t{kSide} * kSide * 4);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            unsigned char* p = &px[(size_t{static_cast<unsigned>(y)} * kSide + static_cast<unsigned>(x)) * 4];
            p[0] = static_cast<unsigned char>(x / 16);
            p[1] = static_cast<unsigned char>(y / 16);
            p[2] = static_cast<unsigned char>(((x / 64 + y / 64) & 1) * 200);
            p[3] = 255;
        }
    std::string error;
    if (!eng::WritePng(path.string(), eng::Bitmap(kSide, kSide, std::move(px)), error))
        std::fprintf(stderr, "picture_bench: %s\n", error.c_str());
}

void Fixtures() {
    static bool made = false;
    if (made) return;
    made = true;
    fs::create_directories(Folder() / LeaderBoard::kIconFolder);
    fs::create_directories(Folder() / "promo");
    WriteBigPicture(Folder() / LeaderBoard::kIconFolder / "big.png");
    FILE* list = std::fopen((Folder() / "promo" / "games.varnholt.duel.512x128.google.txt").c_str(), "w");
    if (list) {
        std::fputs("promo=com.example.archery=v2", list);
        std::fclose(list);
    }
    for (int n = 1; n <= 3; ++n)
        fs::copy_file(
            Folder() / LeaderBoard::kIconFolder / "big.png",
            Folder() / "promo" / ("games.varnholt.duel.512x128.google_" + std::to_string(n) + ".png"),
            fs::copy_options::overwrite_existing);
}

double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// The menu, with start (the requests) run in its first frame, then frames until done() holds;
// the longest of those frames goes into the counters.
void RunMenu(benchmark::State& state, const std::function<void(eng::Engine&)>& start,
             const std::function<bool()>& done) {
    eng::Log::SetQuiet(true);
    Fixtures();
    eng::Resources::SetDataDir(Folder().string());
    double worst = 0;

    for (auto _ : state) {
        ResetGameClassWideValues();
        // The menu's banners come from the fixtures' folder, never from the web.
        BannerDownloader::urlOverride = "file://" + (Folder() / "promo").string();
        eng::Web web;  // as in a window
        {
            eng::Engine engine(eng::Engine::Options{});
            engine.SetWeb(&web);
            engine.random.Seed(7);
            AllowHostMessages(engine);
            RegisterAllScenes(engine);
            engine.LoadScene("MainMenu");
            engine.ApplyPendingScene();
            start(engine);
            using Clock = std::chrono::steady_clock;
            const auto limit = Clock::now() + std::chrono::seconds(60);

            while ((!done() || web.Active() > 0) && Clock::now() < limit) {
                const auto t0 = Clock::now();
                web.Pump();
                engine.Frame();
                worst = std::max(worst, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            engine.SetWeb(nullptr);
        }
    }
    ResetGameClassWideValues();
    eng::Resources::SetDataDir("");
    state.counters["worst_frame_ms"] = worst;
    state.counters["peak_rss_mb"] = PeakRssMb();
}

}  // namespace

static void BM_UpdatePicFlood(benchmark::State& state) {
    const int messages = static_cast<int>(state.range(0));
    RunMenu(
        state,
        [messages](eng::Engine& e) {
            for (int i = 0; i < messages; ++i) e.PostMessage("LeaderBoard", "UpdatePic", "big");
        },
        [] { return LeaderBoard::ImgCharacter != nullptr && BannerDownloader::didFinishDownload; });
}
BENCHMARK(BM_UpdatePicFlood)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_PromoPictures(benchmark::State& state) {
    RunMenu(
        state, [](eng::Engine&) {}, [] { return BannerDownloader::didFinishDownload; });
}
BENCHMARK(BM_PromoPictures)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    return 0;
}
