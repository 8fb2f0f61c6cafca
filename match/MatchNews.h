#pragma once
// What changed in the match, told as it happens: a short banner for the first enemy of each new
// kind and for the first obstacle and moving platforms (once each per match, a revive included),
// a growing pop for kill streaks and headshots in a row, and the number of the enemy in front on
// the HUD.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Object.h"
#include "platform/Render.h"
#include "platform/UI.h"

class PlatformController;
class PlayerControl;

class MatchNews : public eng::Component {
public:
    enum class News : uint8_t {
        KnifeThrower,
        AxeThrower,
        SpearThrower,
        BombThrower,
        ShurikenThrower,
        MaceThrower,
        Obstacle,
        MovingPlatforms
    };
    // The banner's text key for each piece of news.
    static const char* TextKey(News n);

    // The news already told in this match: a revive keeps it, a fresh match starts it empty.
    static inline uint32_t told = 0;

    // How long a banner shows (game seconds, so a pause holds it), and the streak pop.
    static constexpr float kBannerSeconds = 2.4f;
    static constexpr float kStreakSeconds = 1.3f;

    // ---- scene references ----
    eng::Ref<eng::Object> banner;
    eng::Ref<eng::UILabel> bannerText;
    eng::Ref<eng::Object> streak;
    eng::Ref<eng::UILabel> streakCount, streakCaption;
    eng::Ref<eng::UILabel> enemyNumberDisplay;
    eng::Ref<PlatformController> obstacle, playerPlatform, enemyPlatform;
    eng::Ref<PlayerControl> player;
    eng::Ref<eng::TextRenderer> headshotText;
    // The streak's count warms as it grows: two, three to four, five and more.
    eng::Color streakColors[3];

    // Every banner this scene has shown, in order.
    std::vector<News> shown;
    int32_t killStreak() const { return killStreak_; }
    int32_t headshotStreak() const { return headshotStreak_; }

    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Learn(News n);
    void OnKill();
    void ShowStreak(int32_t count, bool headshots);
    void Animate();
    std::deque<News> queue_;
    float bannerAge_ = kBannerSeconds, streakAge_ = kStreakSeconds;
    float streakScale_ = 1;
    int32_t lastNumber_ = -1;
    int32_t killStreak_ = 0, headshotStreak_ = 0;
    int32_t headshotsSeen_ = 0;
    int lastHealth_ = 0;
    float headshotSize_ = 0;
    bool listening_ = false;
};
