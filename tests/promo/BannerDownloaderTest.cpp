// Promo banners against a local server: the rotation of what arrived, the tap, and every way the
// fetch can fail leaving the slots hidden and the menu running.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/Web.h"
#include "promo/BannerDownloader.h"
#include "promo/banerUrl.h"
#include "scenes/PromoBanners.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"

namespace {

const std::string kStem = "/promo/games.varnholt.duel.512x128.google";

class PromoTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        eng::SetUrlOpener(nullptr);
        EngineTest::TearDown();
    }
    // The menu's slots and downloader, fetching from base.
    BannerDownloader* Visit(const std::string& base, long timeoutMs = 3000) {
        BannerDownloader::urlOverride = base;
        BannerDownloader* d = nullptr;
        Scene("Menu" + std::to_string(visits++), [&](eng::Engine& e) {
            eng::Object* canvas = e.CreateObject("Canvas");
            canvas->Add<eng::Canvas>();
            d = AddPromoBanners(
                e, canvas,
                {{{{0, 0}, {0, 0}, {256, 64}}, {{0.5f, 0}, {0, 0}, {256, 64}}, {{1, 0}, {0, 0}, {256, 64}}}});
            d->intervalTime = 1;
            d->timeoutMs = timeoutMs;
        });
        return d;
    }
    // Frames with the web pumped, until done() or about seconds of real time.
    template <class F>
    bool RunUntil(F done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            engine->web().Pump();
            engine->Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    std::vector<eng::Object*> Slots() {
        std::vector<eng::Object*> out;
        for (int i = 0; i < 3; ++i) out.push_back(engine->Find("PromoBanner" + std::to_string(i)));
        return out;
    }
    bool AnySlotShown() {
        for (auto* s : Slots())
            if (s && s->activeSelf()) return true;
        return false;
    }
    // The picture every slot shows, or nullptr when they are hidden or disagree.
    const eng::Picture* Shown() {
        const eng::Picture* p = nullptr;
        for (auto* s : Slots()) {
            if (!s->activeSelf()) return nullptr;
            const eng::Picture* q = s->Get<eng::UIImage>()->picture.get();
            if (p && q != p) return nullptr;
            p = q;
        }
        return p;
    }

    // The heights of the pictures that arrived (each fixture has its own), in any order.
    static std::multiset<int> Heights(const BannerDownloader* d) {
        std::multiset<int> out;
        for (const auto& p : d->bannerSprites) out.insert(p && p->bitmap ? p->bitmap->height : -1);
        return out;
    }

    std::vector<std::string> opened;
    int visits = 0;
};

std::map<std::string, LocalHttpServer::Route> GoodFixtures() {
    return {{kStem + ".txt", {200, "promo=com.example.archery=v2", 0}},
            {kStem + "_1.png", {200, SolidPng(8, 2, 200, 40, 40), 0}},
            {kStem + "_2.png", {200, SolidPng(8, 3, 40, 200, 40), 0}},
            {kStem + "_3.png", {200, SolidPng(8, 4, 40, 40, 200), 0}}};
}

}  // namespace

TEST_F(PromoTest, PicturesThatArriveTakeTurnsInEverySlotAndATapOpensTheStorePage) {
    LocalHttpServer server(GoodFixtures());
    ASSERT_TRUE(server.ok());
    BannerDownloader* d = Visit(server.Url("/promo"));
    ASSERT_TRUE(RunUntil([&] { return Shown() != nullptr; }));
    ASSERT_EQ(Heights(d), (std::multiset<int>{2, 3, 4}));
    EXPECT_EQ(BannerDownloader::appToOpen, "com.example.archery");
    // Every address carries a fresh cache-breaking number.
    for (const auto& r : server.Requests()) EXPECT_NE(r.find("?q="), std::string::npos) << r;

    // Arrival order, each for the interval, then round again.
    for (int turn : {0, 1, 2, 0}) {
        EXPECT_EQ(Shown(), d->bannerSprites[static_cast<size_t>(turn)].get()) << turn;
        engine->RunSeconds(1.0);
    }

    ASSERT_TRUE(engine->Find("PromoBanner1")->Get<banerUrl>()->Call("openHere"));
    EXPECT_EQ(opened,
              std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.example.archery"});
    EXPECT_TRUE(Logged("B0: com.example.archery  MireloVol1_Loc1"));
    ASSERT_EQ(host.Count("callFlurry_single"), 1u);
    EXPECT_EQ(host.calls.back().arg, "Ban0: com.example.archery  MireloVol1_Loc1");
}

TEST_F(PromoTest, TwoPicturesOfThreeAlternateAndAnOldIndexStartsOver) {
    auto fixtures = GoodFixtures();
    fixtures[kStem + "_2.png"] = {404, "gone", 0};
    LocalHttpServer server(fixtures);
    BannerDownloader::bannerIndex = 2;  // left over from a visit that had three
    BannerDownloader* d = Visit(server.Url("/promo"));
    ASSERT_TRUE(RunUntil([&] { return Shown() != nullptr; }));
    ASSERT_EQ(Heights(d), (std::multiset<int>{2, 4}));
    for (int turn : {0, 1, 0}) {
        EXPECT_EQ(Shown(), d->bannerSprites[static_cast<size_t>(turn)].get()) << turn;
        engine->RunSeconds(1.0);
    }
}

TEST_F(PromoTest, FailuresLeaveTheSlotsHiddenAndTheMenuRunning) {
    const std::string notPng = "<html>not a picture</html>";
    const struct {
        const char* what;
        std::map<std::string, LocalHttpServer::Route> routes;
        bool listArrives;
    } cases[] = {
        {"no list", {}, false},
        {"server error", {{kStem + ".txt", {500, "boom", 0}}}, false},
        {"slow server", {{kStem + ".txt", {200, "x=com.example.archery=", 1500}}}, false},
        {"list without an equals sign", {{kStem + ".txt", {200, "com.example.archery", 0}}}, false},
        {"list naming no package id", {{kStem + ".txt", {200, "x=https://evil.example/?a=", 0}}}, false},
        {"list far too large",
         {{kStem + ".txt", {200, "x=com.example.archery=" + std::string(100000, 'x'), 0}}},
         false},
        {"pictures that do not decode",
         {{kStem + ".txt", {200, "x=com.example.archery=", 0}},
          {kStem + "_1.png", {200, notPng, 0}},
          {kStem + "_2.png", {200, "", 0}},
          {kStem + "_3.png", {200, SolidPng(8, 2, 1, 2, 3).substr(0, 30), 0}}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BannerDownloader::appToOpen.clear();
        LocalHttpServer server(c.routes);
        BannerDownloader* d = Visit(server.Url("/promo"), 400);
        // Until the downloader's sequences have ended (the slow fetch by its timeout).
        EXPECT_TRUE(RunUntil([&] { return engine->CoroutineCount() == 0; }, 3));
        EXPECT_EQ(engine->web().Active(), 0u);
        EXPECT_FALSE(AnySlotShown());
        EXPECT_TRUE(d->bannerSprites.empty());
        EXPECT_EQ(BannerDownloader::appToOpen.empty(), !c.listArrives);
    }
    // Nothing listening at all.
    int port = 0;
    {
        LocalHttpServer closed({});
        port = std::stoi(closed.Url().substr(closed.Url().rfind(':') + 1));
    }
    Visit("http://127.0.0.1:" + std::to_string(port) + "/promo", 400);
    EXPECT_TRUE(RunUntil([&] { return engine->CoroutineCount() == 0; }, 3));
    EXPECT_FALSE(AnySlotShown());
    EXPECT_TRUE(opened.empty());
}

TEST_F(PromoTest, AFileFolderServesTheBannersToo) {
    TempDir dir;
    std::filesystem::create_directories(dir.path / "promo");
    for (const auto& [path, route] : GoodFixtures())
        std::ofstream(dir.path.string() + path, std::ios::binary) << route.body;
    // A file address has no query: the cache-breaking number must not be part of the file name.
    BannerDownloader* d = Visit("file://" + dir.path.string() + "/promo");
    ASSERT_TRUE(RunUntil([&] { return Shown() != nullptr; }));
    EXPECT_EQ(Heights(d), (std::multiset<int>{2, 3, 4}));
}

// The banners' pictures are decoded off the game thread: while the decoder is held the menu runs
// on with its slots hidden, and the pictures appear once their decodes are handed over.
TEST_F(PromoTest, FramesGoOnWhileThePicturesDecode) {
    eng::Web web;  // as in a window: nothing waits for a decode
    engine->SetWeb(&web);
    web.HoldDecodes(true);
    LocalHttpServer server(GoodFixtures());
    BannerDownloader* d = Visit(server.Url("/promo"));
    // Every picture's bytes have arrived once the server has answered all four requests.
    EXPECT_TRUE(RunUntil([&] { return server.Requests().size() == 4; }));
    RunUntil([] { return false; }, 0.2);  // time for the bytes to arrive
    EXPECT_EQ(web.Active(), 3u);
    EXPECT_TRUE(d->bannerSprites.empty());
    EXPECT_FALSE(AnySlotShown());
    web.HoldDecodes(false);
    EXPECT_TRUE(RunUntil([&] { return Shown() != nullptr; }));
    EXPECT_EQ(Heights(d), (std::multiset<int>{2, 3, 4}));
    engine->SetWeb(nullptr);
}
