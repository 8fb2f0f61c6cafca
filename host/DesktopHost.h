#pragma once
// The desktop host: plays the phone activity's part, so that every ad, reward, revive, sign-in,
// leaderboard and achievement flow of the game runs on a computer without any network. It
// answers the game's calls with messages to the named game objects between frames, draws clearly
// marked stand-in ads and lists over the game, and keeps its own small store beside the game's
// settings.
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/Object.h"

namespace eng {
class Settings;
class UILabel;
class UIImage;
}  // namespace eng

namespace host {

enum class AdSupply { Ready, None, Flaky };

struct DesktopOptions {
    AdSupply ads = AdSupply::Ready;
    float adSeconds = 5;        // length of a stand-in ad; 0 finishes it on the next frame
    uint64_t seed = 1;          // readiness of the flaky supply
    std::string dataDir;        // the host's store and the analytics file live here
    bool openAddresses = true;  // false: addresses are only shown, never opened
    std::string userName;       // empty: the desktop's user
    std::string language;       // empty: from the desktop's locale
};

// The desktop's user name (printable, short) and the language of its locale ("en" when none
// says), which the host answers with unless told other ones.
std::string DesktopUserName();
std::string DesktopLanguage();

// Parses "ready", "none" or "flaky".
bool ParseAdSupply(const std::string& text, AdSupply& out);

class DesktopHost : public eng::HostBridge {
public:
    // Seconds of the host's own delays, on real time.
    // Readiness. Shorter than the game's look after a death's refresh (0.12 s): the 10 s poll
    // clears both flags, and a slower answer made a death just after a poll end in a plain game
    // over although the supply is "ready".
    static constexpr double kAnswerDelay = 0.05;
    static constexpr double kSignInDelay = 0.8;   // the sign-in answer
    static constexpr double kLoadingDelay = 1.0;  // the loading screen may go on
    static constexpr double kToastSeconds = 2.5;
    static constexpr int kAchievements = 23;
    static constexpr const char* kPictureName = "desktop_player";
    static constexpr const char* kStoreFile = "desktop-host.db";
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";

    explicit DesktopHost(DesktopOptions opts);
    ~DesktopHost() override;

    void Call(const std::string& method, const std::optional<std::string>& arg) override;
    const char* name() const override { return "desktop"; }
    void BeginFrame(eng::Engine& engine) override;
    bool holdsGame() const override { return ad_.active || list_.active; }

    // What a player sees, for tests.
    bool adShowing() const { return ad_.active; }
    bool listShowing() const { return list_.active; }
    bool bannerShowing() const { return bannerShown_; }
    const std::string& toast() const { return toastText_; }
    int achievementProgress(int index) const;
    bool achievementUnlocked(int index) const;
    int32_t bestScore(int board) const;

    struct Achievement {
        const char* title;
        int goal;  // 1: unlocked at once
    };
    static const Achievement kAchievementTable[kAchievements];

private:
    enum class AdKind { Video, RewInt, Interstitial };
    struct Answer {
        double due;
        std::string object, op, arg;
    };
    struct AdState {
        bool active = false;
        AdKind kind = AdKind::Interstitial;
        std::string placement;
        double started = -1;  // real time of the first frame shown; < 0 until then
        double elapsed = 0;
    };
    // One line of a list: what, and where it stands.
    struct Row {
        std::string name, state;
    };
    struct ListState {
        bool active = false;
        std::string title;
        std::vector<Row> rows;
    };

    void Answer(double delay, const std::string& object, const std::string& op, const std::string& arg);
    void AnswerReadiness(const char* op);
    bool Ready();
    void StartAd(AdKind kind, const std::string& placement);
    void EndAd(bool watched);
    void ShowList(const std::string& title, std::vector<Row> rows);
    void Toast(const std::string& text);
    void Analytics(const std::string& method, const std::string& text);
    void OpenAddress(const std::string& url, const std::string& what);
    void WritePicture(const std::string& folder);
    void Unlock(int index);
    void Increment(int index, int amount);
    void AddScore(const std::string& arg);
    std::vector<Row> AchievementList() const;
    std::vector<Row> LeaderboardList() const;

    // The drawn part, rebuilt when a scene change has taken it away.
    void BuildOverlay(eng::Engine& e);
    void Sync(eng::Engine& e);

    DesktopOptions opts_;
    std::unique_ptr<eng::Settings> store_;
    std::mt19937_64 rng_;
    std::vector<struct Answer> answers_;
    double now_ = 0;  // real time of the current frame
    bool started_ = false;
    AdState ad_;
    ListState list_;
    bool bannerShown_ = false;
    std::string toastText_;
    double toastUntil_ = 0;
    bool toastPending_ = false;

    eng::Ref<eng::Object> overlay_, adPanel_, listPanel_, banner_, toastPanel_;
    eng::Ref<eng::UILabel> adTitle_, adPays_, listTitle_, toastLabel_;
    // The list's cells, in two columns.
    static constexpr int kListRows = 12;
    std::vector<eng::Ref<eng::UILabel>> listNames_, listStates_;
    eng::Ref<eng::UIImage> adBar_;
};

}  // namespace host
