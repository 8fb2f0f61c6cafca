#include "host/DesktopHost.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>

#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Parse.h"
#include "platform/RenderBackend.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/UI.h"

namespace host {

using namespace eng;

namespace {

// The game's id, from which the store addresses are built.
constexpr const char* kGameId = "com.varnholt.archeryduel";
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
constexpr const char* kDeveloperPage = "https://play.google.com/store/apps/developer?id=Varnholt";
constexpr const char* kRewIntText = "desktop rewarded interstitial";

// The stand-in look: plain greys and one signal colour, so nobody takes it for the game.
const Color kShade = Color(0.05f, 0.06f, 0.08f, 0.82f);
const Color kCard = Color::Hex(0xf4f4f2);
const Color kCardText = Color::Hex(0x24262b);
const Color kSignal = Color::Hex(0xffc629);
const Color kBarBack = Color::Hex(0xc9cbcf);
const Color kBarFill = Color::Hex(0x2f80ed);
const Color kCloseRed = Color::Hex(0xd6453d);
const Color kBannerBack = Color::Hex(0x2b2d33);

constexpr float kBannerHeight = 44;  // reference pixels: well below the bottom of the drawing band
// The lists' card: twelve rows a column, inside the screen's safe margins and lifted so that a
// note above the banner never covers its last rows.
constexpr float kListRowStep = 36;
constexpr float kListCardHeight = 566;
constexpr float kListLift = 40;
constexpr float kBannerWidth = 490;
constexpr float kToastLine = 56;  // a one-line note's height
// Notes: the widest, and their top's distance from the screen's top (the menu's top row ends at
// 99 reference pixels).
constexpr float kToastWidest = 860, kToastTop = 110, kToastPadding = 60;

std::string Trimmed(std::string s, size_t max) {
    if (s.size() > max) s = s.substr(0, max) + "...";
    return s;
}

bool ParseInt(const std::string& s, long lo, long hi, long& out) {
    return ParseInteger(s, lo, hi, out);
}

// "a_b" into its two numbers.
bool ParsePair(const std::string& s, long& a, long& b, long aHi, long bLo, long bHi) {
    auto us = s.find('_');
    return us != std::string::npos && ParseInt(s.substr(0, us), 0, aHi, a) &&
           ParseInt(s.substr(us + 1), bLo, bHi, b);
}

std::string IsoNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// ---- a few UI pieces of the host's own ----

Object* Box(Engine& e, Object* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    return CreateRectObject(e, parent, name, anchor, pos, size);
}

UIPanel* Fill(Object* o, Color c, float radius, bool blocks) {
    auto* p = o->Add<UIPanel>();
    p->color = c;
    p->cornerRadius = radius;
    p->raycastTarget = blocks;
    return p;
}

UILabel* Text(Engine& e, Object* parent, const std::string& name, const std::string& text, Vec2 anchor,
              Vec2 pos, Vec2 size, float fontSize, Color c, bool bold = false) {
    UILabel* l = CreateLabelObject(e, parent, name, text, anchor, pos, size, fontSize, c, bold);
    l->wrap = true;
    return l;
}

Object* Button(Engine& e, Object* parent, const std::string& name, const std::string& caption, Vec2 anchor,
               Vec2 pos, Vec2 size, Color c, std::function<void()> onClick) {
    Object* o = Box(e, parent, name, anchor, pos, size);
    Fill(o, c, size.y / 2, true);
    o->Add<UIButton>()->onClick = std::move(onClick);
    Text(e, o, "Caption", caption, {0.5f, 0.5f}, {0, 0}, size, size.y * 0.42f, Color(1, 1, 1), true);
    return o;
}

// A round face with the player's initial colours: the picture the host "downloads" at sign-in.
Bitmap AvatarPicture() {
    constexpr int n = 96;
    std::vector<unsigned char> px(static_cast<size_t>(n) * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = x + 0.5f - n / 2.0f, dy = y + 0.5f - n / 2.0f;
            float r = std::sqrt(dx * dx + dy * dy);
            unsigned char* p = &px[(static_cast<size_t>(y) * n + x) * 4];
            if (r > n / 2.0f - 1) continue;
            // Sky-blue disc, a pale head and shoulders.
            float head = std::sqrt(dx * dx + (dy + 10) * (dy + 10));
            bool body = dy > 14 && std::fabs(dx) < 30 - (dy - 14) * -0.6f;
            bool skin = head < 18 || body;
            p[0] = skin ? 250 : 70;
            p[1] = skin ? 226 : 150;
            p[2] = skin ? 196 : 230;
            p[3] = 255;
        }
    return Bitmap(n, n, std::move(px));
}

}  // namespace

std::string DesktopUserName() {
    const char* u = std::getenv("USER");
    std::string name = u && *u ? u : "Desktop Player";
    // A name shown in the menu: printable and short.
    std::string out;
    for (unsigned char c : name)
        if (c >= 0x20 && c != 0x7f) out += static_cast<char>(c);
    return Trimmed(out.empty() ? "Desktop Player" : out, 24);
}

std::string DesktopLanguage() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string lang;
        for (const char* p = v; *p && std::isalpha(static_cast<unsigned char>(*p)) && lang.size() < 3; ++p)
            lang += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        if (lang.size() >= 2 && lang != "c" && lang != "posix") return lang;
    }
    return "en";
}

const DesktopHost::Achievement DesktopHost::kAchievementTable[kAchievements] = {
    {"Virtuous", 1},
    {"Soft-hearted Killer", 1},
    {"The Most Precise Warrior", 1},
    {"Warrior", 5},
    {"Good Archer", 20},
    {"Master Archer", 50},
    {"Sharpshooter", 150},
    {"Mega Killer", 200},
    {"Master Killer", 500},
    {"Junior Archer", 10},
    {"Precise Archer", 13},
    {"Best Killer", 15},
    {"Silver Archer", 20},
    {"Gold Archer", 30},
    {"Expert", 20},
    {"Excellent Shooter", 30},
    {"Completed", 10},
    {"Ready Archer", 50},
    {"Full Armed Archer", 100},
    {"Knight Archer", 50},
    {"Perfect Score", 1},
    {"Ice Archer", 80},
    {"The Strongest Stickman", 100},
};

bool ParseAdSupply(const std::string& text, AdSupply& out) {
    if (text == "ready")
        out = AdSupply::Ready;
    else if (text == "none")
        out = AdSupply::None;
    else if (text == "flaky")
        out = AdSupply::Flaky;
    else
        return false;
    return true;
}

DesktopHost::DesktopHost(DesktopOptions opts) : opts_(std::move(opts)), rng_(opts_.seed) {
    if (opts_.dataDir.empty()) opts_.dataDir = Resources::DataDir();
    std::error_code ec;
    std::filesystem::create_directories(opts_.dataDir, ec);
    // Its own store, crash-safe and moved aside when broken, like the game's settings.
    store_ = std::make_unique<Settings>((std::filesystem::path(opts_.dataDir) / kStoreFile).string());
    if (opts_.userName.empty()) opts_.userName = DesktopUserName();
    if (opts_.language.empty()) opts_.language = DesktopLanguage();
    if (opts_.adSeconds < 0) opts_.adSeconds = 0;
}

DesktopHost::~DesktopHost() = default;

// ---- answers ----

void DesktopHost::Answer(double delay, const std::string& object, const std::string& op,
                         const std::string& arg) {
    answers_.push_back({now_ + delay, object, op, arg});
}

bool DesktopHost::Ready() {
    switch (opts_.ads) {
        case AdSupply::Ready:
            return true;
        case AdSupply::None:
            return false;
        case AdSupply::Flaky:
            return (rng_() & 1) != 0;
    }
    return false;
}

void DesktopHost::AnswerReadiness(const char* op) {
    if (Ready()) Answer(kAnswerDelay, "Ads", op, "");
}

void DesktopHost::Call(const std::string& method, const std::optional<std::string>& argOpt) {
    const std::string arg = argOpt.value_or("");
    if (method == "HaveWW") {
        AnswerReadiness("SetVideoTrue");
    } else if (method == "HaveRewInt") {
        AnswerReadiness("SetRewIntTrue");
    } else if (method == "ShowVideo") {
        StartAd(AdKind::Video, arg);
    } else if (method == "ShowRewInterstitial") {
        StartAd(AdKind::RewInt, arg);
    } else if (method == "ShowInterstitial" || method == "ShowStartInterstital" ||
               method == "ShowInterstitial_NoAdmob") {
        StartAd(AdKind::Interstitial, method);
    } else if (method == "ShowBanner") {
        bannerShown_ = true;
    } else if (method == "HideBanner") {
        bannerShown_ = false;
    } else if (method == "ShowExitPanel") {
        // No exit ad on the desktop: the game shows its own exit menu.
        Answer(0, "Ads", "NoExitPanelAd", "");
    } else if (method == "callFlurry" || method == "FlurryCall" || method == "callFlurry_single") {
        Analytics(method, arg);
    } else if (method == "LogIn") {
        store_->SetInt("signedIn", 1);
        store_->Flush();
        Answer(kSignInDelay, "LeaderBoard", "IsLogIn", opts_.userName);
    } else if (method == "LogOut") {
        store_->SetInt("signedIn", 0);
        store_->Flush();
        Answer(0, "LeaderBoard", "LogOut", opts_.userName);
    } else if (method == "SetIconPath") {
        WritePicture(arg);
    } else if (method == "UnlockAch") {
        long i = 0;
        if (ParseInt(arg, 0, kAchievements - 1, i))
            Unlock(static_cast<int>(i));
        else
            Log::Line("desktop host: UnlockAch with a bad number ignored");
    } else if (method == "IncrementAch") {
        long i = 0, amount = 0;
        if (ParsePair(arg, i, amount, kAchievements - 1, 0, 1000000))
            Increment(static_cast<int>(i), static_cast<int>(amount));
        else
            Log::Line("desktop host: IncrementAch with a bad argument ignored");
    } else if (method == "AddScore") {
        AddScore(arg);
    } else if (method == "ShowAch") {
        ShowList("ACHIEVEMENTS", AchievementList());
    } else if (method == "LeaderboardOpen") {
        ShowList("LEADERBOARD", LeaderboardList());
    } else if (method == "Rate") {
        OpenAddress(std::string(kStorePage) + kGameId, "Rate the game");
    } else if (method == "MoreGames") {
        OpenAddress(kDeveloperPage, "More games");
    } else if (method == "RateOnBack") {
        Toast("Enjoying the duel? Rate it on the store.");
    } else if (method == "Share") {
        Toast("Shared: " + std::string(kStorePage) + kGameId);
    } else if (method == "SetDailyRewardNotif") {
        store_->SetString("dailyRewardNotif", IsoNow());
        store_->Flush();
        Toast("Reminder set: your next daily reward");
    } else {
        Log::Line("desktop host: no such method " + Trimmed(method, 40));
    }
}

// ---- ads ----

void DesktopHost::StartAd(AdKind kind, const std::string& placement) {
    if (ad_.active || list_.active) {
        // One full-screen activity at a time, as on the phone: a second request is not shown.
        Log::Line("desktop host: an ad is requested while another activity covers the game");
        return;
    }
    ad_ = {};
    ad_.active = true;
    ad_.kind = kind;
    ad_.placement = placement;
}

void DesktopHost::EndAd(bool watched) {
    if (!ad_.active) return;
    AdKind kind = ad_.kind;
    std::string placement = ad_.placement;
    ad_ = {};
    if (!watched) return;
    // Posted now, delivered before the game's next frame runs: within the game's 0.95 s check.
    if (kind == AdKind::Video) {
        Answer(0, "Ads", "VideoEndedGood", placement);
        Answer(0, "AdManager", "IzAS_OdgledaoVideo", "");
    } else if (kind == AdKind::RewInt) {
        Answer(0, "Ads", "RewIntEndedGood", kRewIntText);
    }
}

// ---- lists, toasts, addresses ----

void DesktopHost::ShowList(const std::string& title, std::vector<Row> rows) {
    if (ad_.active) return;
    list_.active = true;
    list_.title = title;
    list_.rows = std::move(rows);
}

void DesktopHost::Toast(const std::string& text) {
    toastText_ = text;
    toastPending_ = true;
}

void DesktopHost::OpenAddress(const std::string& url, const std::string& what) {
    if (opts_.openAddresses && OpenUrl(url)) {
        Toast(what + ": opened " + url);
        return;
    }
    Toast(what + ": " + url);
}

void DesktopHost::Analytics(const std::string& method, const std::string& text) {
    // Appended line by line and flushed, so a crash loses at most the line being written.
    const std::string path = (std::filesystem::path(opts_.dataDir) / kAnalyticsFile).string();
    std::FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        Log::Warn("desktop host: cannot write " + path);
        return;
    }
    std::string line = "{\"time\":\"" + IsoNow() + "\",\"method\":\"" + Log::JsonEscape(method) +
                       "\",\"text\":\"" + Log::JsonEscape(text) + "\"}\n";
    std::fputs(line.c_str(), f);
    std::fclose(f);
}

// ---- game services ----

void DesktopHost::WritePicture(const std::string& folder) {
    // Only into a folder that exists: the game makes it before it names it.
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        Log::Line("desktop host: no picture folder at " + Trimmed(folder, 120));
        return;
    }
    std::string error;
    const std::string file = (std::filesystem::path(folder) / (std::string(kPictureName) + ".png")).string();
    if (!WritePng(file, AvatarPicture(), error)) {
        Log::Warn("desktop host: cannot write the player's picture: " + error);
        return;
    }
    Answer(kAnswerDelay, "LeaderBoard", "UpdatePic", kPictureName);
}

int DesktopHost::achievementProgress(int index) const {
    if (index < 0 || index >= kAchievements) return 0;
    return store_->GetInt("ach." + std::to_string(index) + ".progress", 0);
}

bool DesktopHost::achievementUnlocked(int index) const {
    if (index < 0 || index >= kAchievements) return false;
    return store_->GetInt("ach." + std::to_string(index) + ".unlocked", 0) != 0;
}

int32_t DesktopHost::bestScore(int board) const {
    return store_->GetInt("board." + std::to_string(board) + ".best", 0);
}

void DesktopHost::Unlock(int index) {
    if (achievementUnlocked(index)) return;
    store_->SetInt("ach." + std::to_string(index) + ".unlocked", 1);
    store_->Flush();
    Toast(std::string("Achievement unlocked: ") + kAchievementTable[index].title);
}

void DesktopHost::Increment(int index, int amount) {
    const std::string key = "ach." + std::to_string(index) + ".progress";
    const int goal = kAchievementTable[index].goal;
    // Kept at the goal: the count has nowhere further to go and never overflows.
    int64_t now = std::min<int64_t>(goal, static_cast<int64_t>(store_->GetInt(key, 0)) + amount);
    store_->SetInt(key, static_cast<int32_t>(now));
    store_->Flush();
    if (now >= goal) Unlock(index);
}

void DesktopHost::AddScore(const std::string& arg) {
    long score = 0, board = 0;
    if (!ParsePair(arg, score, board, std::numeric_limits<int32_t>::max(), 0, 99)) {
        Log::Line("desktop host: AddScore with a bad argument ignored");
        return;
    }
    const std::string key = "board." + std::to_string(board) + ".best";
    if (score > store_->GetInt(key, 0)) {
        store_->SetInt(key, static_cast<int32_t>(score));
        store_->Flush();
    }
}

std::vector<DesktopHost::Row> DesktopHost::AchievementList() const {
    std::vector<Row> rows;
    for (int i = 0; i < kAchievements; ++i) {
        const Achievement& a = kAchievementTable[i];
        std::string state = achievementUnlocked(i) ? "DONE"
                            : a.goal > 1
                                ? std::to_string(achievementProgress(i)) + " / " + std::to_string(a.goal)
                                : "locked";
        rows.push_back({a.title, state});
    }
    return rows;
}

std::vector<DesktopHost::Row> DesktopHost::LeaderboardList() const {
    std::string who = store_->GetInt("signedIn", 0) ? opts_.userName : "(not signed in)";
    return {{"Highscore board: all match scores", ""}, {"1.  " + who, std::to_string(bestScore(0))}};
}

// ---- the frame ----

void DesktopHost::BeginFrame(Engine& e) {
    now_ = e.time.unscaledTime;
    if (!started_) {
        started_ = true;
        // What the phone's activity says as the game starts.
        Answer(0, "Ads", "SetLanguage", opts_.language);
        Answer(kLoadingDelay, "LevelAsyncLoading", "nastaviContinueIzAS", "");
    }
    if (ad_.active) {
        if (ad_.started < 0) ad_.started = now_;
        ad_.elapsed = now_ - ad_.started;
        if (e.input.BackPressed())
            EndAd(false);
        else if (ad_.elapsed >= opts_.adSeconds)
            EndAd(true);
    } else if (list_.active && e.input.BackPressed()) {
        list_.active = false;
    }
    if (toastPending_) {
        toastPending_ = false;
        toastUntil_ = now_ + kToastSeconds;
    }
    if (!toastText_.empty() && now_ >= toastUntil_) toastText_.clear();

    // Due answers, in the order they were given.
    std::vector<struct Answer> due, later;
    for (auto& a : answers_) (a.due <= now_ + 1e-9 ? due : later).push_back(std::move(a));
    answers_ = std::move(later);
    for (auto& a : due) e.PostMessage(a.object, a.op, a.arg);
    Sync(e);
}

void DesktopHost::BuildOverlay(Engine& e) {
    Object* root = e.CreateObject("HostOverlay");
    root->keepOnLoad = true;
    auto* canvas = root->Add<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 1;
    canvas->sortOrder = 1000;
    canvas->hostLayer = true;
    overlay_ = root;

    // The stand-in ad: a shade over everything that takes every touch, and a card.
    Object* ad = Box(e, root, "AdOverlay", {0.5f, 0.5f}, {0, 0}, {0, 0});
    ad->Get<UIRect>()->Stretch();
    Fill(ad, kShade, 0, true);
    Object* card = Box(e, ad, "AdCard", {0.5f, 0.5f}, {0, 0}, {700, 450});
    Fill(card, kCard, 18, true);
    Object* badge = Box(e, card, "AdBadge", {0, 1}, {22, -22}, {64, 34});
    Fill(badge, kSignal, 8, false);
    Text(e, badge, "Caption", "AD", {0.5f, 0.5f}, {0, 0}, {64, 34}, 20, kCardText, true);
    adTitle_ = Text(e, card, "AdTitle", "", {0.5f, 1}, {0, -70}, {620, 60}, 40, kCardText, true);
    adPays_ = Text(e, card, "AdPays", "", {0.5f, 1}, {0, -140}, {620, 70}, 26, kCardText.WithAlpha(0.75f));
    Object* barBack = Box(e, card, "AdProgress", {0.5f, 0}, {0, 206}, {560, 22});
    Fill(barBack, kBarBack, 11, false);
    Object* bar = Box(e, barBack, "AdProgressFill", {0.5f, 0.5f}, {0, 0}, {560, 22});
    bar->Get<UIRect>()->Stretch();
    auto* fill = bar->Add<UIImage>();
    fill->color = kBarFill;
    fill->fillMethod = UIImage::Fill::Horizontal;
    fill->fillAmount = 0;
    fill->cornerRadius = 11;  // the round ends of its track
    fill->raycastTarget = false;
    adBar_ = fill;
    // Two lines high, one sentence a line: at the readable size the note takes two, and a break
    // where the width ran out left its last word alone.
    Text(e, card, "AdNote", "Stand-in ad of the desktop host.\nNothing is shown or sent anywhere.", {0.5f, 0},
         {0, 124}, {620, 56}, 18, kCardText.WithAlpha(0.55f));
    // The two buttons, 40 apart, centred on the card together.
    Button(e, card, "AdClose", "CLOSE", {0.5f, 0}, {-160, 40}, {220, 64}, kCloseRed,
           [this] { EndAd(false); });
    Button(e, card, "AdFinish", "WATCH TO END", {0.5f, 0}, {130, 40}, {280, 64}, kBarFill,
           [this] { EndAd(true); });
    adPanel_ = ad;

    // Achievements and leaderboard: the same shade, a list and a close control.
    Object* list = Box(e, root, "ListOverlay", {0.5f, 0.5f}, {0, 0}, {0, 0});
    list->Get<UIRect>()->Stretch();
    Fill(list, kShade, 0, true);
    // The card keeps above the notes along the bottom edge, so a note never covers the last rows.
    Object* lcard = Box(e, list, "ListCard", {0.5f, 0.5f}, {0, kListLift}, {880, kListCardHeight});
    Fill(lcard, kCard, 18, true);
    listTitle_ = Text(e, lcard, "ListTitle", "", {0.5f, 1}, {0, -44}, {600, 50}, 34, kCardText, true);
    listNames_.clear();
    listStates_.clear();
    // A rule between the two columns, so a state at the end of the left one never reads as the
    // start of the right one's name.
    Object* rule = Box(e, lcard, "ListRule", {0.5f, 1}, {0, -100}, {2, kListRowStep * kListRows});
    Fill(rule, kBarBack, 0, false);
    for (int i = 0; i < 2 * kListRows; ++i) {
        // Two columns of a name and its state, a gutter of 60 between them; one line a row, wide
        // enough for the longest name at the readable size, which gets smaller rather than
        // spilling into the next row.
        float x = (i / kListRows == 0 ? -220.0f : 220.0f), y = -100.0f - kListRowStep * (i % kListRows);
        UILabel* name = Text(e, lcard, "ListName", "", {0.5f, 1}, {x - 55, y}, {270, 36}, 19, kCardText);
        name->align = TextAlign::Left;
        name->wrap = false;
        name->maxLines = 1;
        UILabel* state =
            Text(e, lcard, "ListState", "", {0.5f, 1}, {x + 140, y}, {100, 36}, 19, kBarFill, true);
        state->align = TextAlign::Right;
        state->wrap = false;
        listNames_.push_back(name);
        listStates_.push_back(state);
    }
    Button(e, lcard, "OverlayClose", "X", {1, 1}, {-44, -44}, {60, 60}, kCloseRed,
           [this] { list_.active = false; });
    listPanel_ = list;

    // The banner sits on the bottom edge, below the band in which the match's drawing begins, and
    // in the corner, clear of the match's power-up buttons in the middle.
    Object* banner = Box(e, root, "Banner", {0, 0}, {12, 0}, {kBannerWidth, kBannerHeight});
    banner->Get<UIRect>()->pivot = {0, 0};
    Fill(banner, kBannerBack, 6, false);
    Object* bb = Box(e, banner, "BannerBadge", {0, 0.5f}, {30, 0}, {44, 26});
    Fill(bb, kSignal, 6, false);
    Text(e, bb, "Caption", "AD", {0.5f, 0.5f}, {0, 0}, {44, 26}, 15, kCardText, true);
    // Wide enough for its line at the readable size: a narrower one broke the line in two and its
    // second half hung below the screen's edge.
    UILabel* bannerText = Text(e, banner, "BannerText", "Stand-in banner of the desktop host", {0.5f, 0.5f},
                               {36, 0}, {kBannerWidth - 90, 40}, 17, Color(1, 1, 1, 0.9f));
    bannerText->wrap = false;  // one line
    banner_ = banner;

    // Notes hang under the top row of counters and buttons, over the menu's title, and are only as
    // wide as their text: down by the banner they covered the menu's promo row. A note too long
    // for one line (one with an address) breaks after its words, and its panel grows to two lines
    // for it (Sync).
    Object* toast = Box(e, root, "Toast", {0.5f, 1}, {0, -kToastTop}, {kToastWidest, kToastLine});
    toast->Get<UIRect>()->pivot = {0.5f, 1};
    // Opaque: the menu's title showed through a translucent one and crossed its letters.
    Fill(toast, Color(0.1f, 0.1f, 0.12f, 1), 28, false);
    toastLabel_ = Text(e, toast, "ToastText", "", {0.5f, 0.5f}, {0, 0}, {830, 80}, 22, Color(1, 1, 1));
    toastLabel_->wrap = false;  // broken between words, at most two lines
    toastPanel_ = toast;
}

void DesktopHost::Sync(Engine& e) {
    bool wanted = ad_.active || list_.active || bannerShown_ || !toastText_.empty();
    if (!overlay_) {
        if (!wanted) return;
        BuildOverlay(e);
    }
    if (ad_.active) {
        const char* title = ad_.kind == AdKind::Video    ? "Rewarded video"
                            : ad_.kind == AdKind::RewInt ? "Rewarded interstitial"
                                                         : "Interstitial";
        std::string pays = ad_.kind == AdKind::Video
                               ? "Watched to the end, it pays for: " + Trimmed(ad_.placement, 40)
                           : ad_.kind == AdKind::RewInt ? "Watched to the end, the game gives its reward"
                                                        : "Pays for nothing; close it when you like";
        adTitle_->text = title;
        adPays_->text = pays;
        float k = opts_.adSeconds > 0 ? static_cast<float>(ad_.elapsed / opts_.adSeconds) : 1;
        adBar_->fillAmount = std::clamp(k, 0.0f, 1.0f);
    }
    adPanel_->SetActive(ad_.active);
    if (list_.active) {
        listTitle_->text = list_.title;
        for (size_t i = 0; i < listNames_.size(); ++i) {
            const bool used = i < list_.rows.size();
            listNames_[i]->text = used ? list_.rows[i].name : "";
            listStates_[i]->text = used ? list_.rows[i].state : "";
        }
    }
    listPanel_->SetActive(list_.active && !ad_.active);
    banner_->SetActive(bannerShown_);
    toastLabel_->text = toastText_;
    if (!toastText_.empty()) {
        auto* box = toastLabel_->object().Get<UIRect>();
        const eng::Rect r = box->ScreenRect();
        auto* panel = toastPanel_->Get<UIRect>();
        if (r.h > 0) {
            const float scale = r.h / box->sizeDelta.y;
            // As wide as the text on one line, up to the widest; a longer one breaks.
            if (RenderBackend* backend = e.backend()) {
                const float text =
                    backend->MeasureText(toastText_, toastLabel_->fontSize * scale, false) / scale;
                panel->sizeDelta.x = std::clamp(text + kToastPadding, 2 * kToastPadding, kToastWidest);
                box->sizeDelta.x = panel->sizeDelta.x - 30;
            }
            toastLabel_->FittedSize(box->ScreenRect(), scale);
        }
        panel->sizeDelta.y = toastLabel_->broken() ? 2 * kToastLine - 28 : kToastLine;
    }
    toastPanel_->SetActive(!toastText_.empty());
}

}  // namespace host
