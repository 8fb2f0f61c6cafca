/*
 * Turns changes in the match into banners, streak pops and the enemy number on the HUD. Update
 * polls the spawner, the platforms and the player's health, and Learn lets each piece of news into
 * the queue once per match; Update then shows the queue one banner at a time. Kills come by event
 * instead: in one-player matches OnKill counts the streaks and ShowStreak restarts the pop.
 * Animate drives both from their ages in game time.
 */
#include "match/MatchNews.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "duel/EnemyControl.h"
#include "duel/EnemySpawner.h"
#include "duel/PlatformController.h"
#include "duel/PlayerControl.h"
#include "duel/WeaponKinds.h"
#include "localisation/TextKeys.h"
#include "localisation/TextManager.h"
#include "match/GameUIControl.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace {

// In seconds. A banner of 2.4 seconds is fully in at 0.22 and starts to fade at 2.0.
constexpr float kPopIn = 0.22f, kFadeOut = 0.4f;

bool Moving(const eng::Ref<PlatformController>& p) {
    const PlatformController* c = p.get();
    return c && c->move;
}

// The news a new kind of enemy brings; the archers are no news.
bool KindNews(WeaponKind k, MatchNews::News& out) {
    using N = MatchNews::News;
    // out is written only when the answer is true, so a caller must test the result before reading
    // the news.
    switch (k) {
        case WeaponKind::Knife:
            out = N::KnifeThrower;
            return true;
        case WeaponKind::Axe:
            out = N::AxeThrower;
            return true;
        case WeaponKind::Spear:
            out = N::SpearThrower;
            return true;
        case WeaponKind::Bomb:
            out = N::BombThrower;
            return true;
        case WeaponKind::Shuriken:
            out = N::ShurikenThrower;
            return true;
        case WeaponKind::Mace:
            out = N::MaceThrower;
            return true;
        case WeaponKind::Bow:
            return false;
    }
    return false;
}

// Fades a panel and the labels directly below it; labels nested deeper keep their alpha. The
// panel's fill stops at 0.92, so it stays slightly see-through even when the text is at full
// strength.
void SetAlpha(eng::Object* o, float a) {
    if (!o) return;
    if (auto* p = o->Get<eng::UIPanel>()) {
        p->color.a = a * 0.92f;
        p->outline.a = a;
    }
    for (eng::Object* c : o->children())
        if (auto* l = c->Get<eng::UILabel>()) {
            l->color.a = a;
            l->outline.a = a;
        }
}

}  // namespace

const char* MatchNews::TextKey(News n) {
    switch (n) {
        case News::KnifeThrower:
            return TextKeys::NewKnifeThrower;
        case News::AxeThrower:
            return TextKeys::NewAxeThrower;
        case News::SpearThrower:
            return TextKeys::NewSpearThrower;
        case News::BombThrower:
            return TextKeys::NewBombThrower;
        case News::ShurikenThrower:
            return TextKeys::NewShurikenThrower;
        case News::MaceThrower:
            return TextKeys::NewMaceThrower;
        case News::Obstacle:
            return TextKeys::NewObstacle;
        case News::MovingPlatforms:
            return TextKeys::NewMovingPlatforms;
    }
    return "";
}

void MatchNews::Start() {
    // A revive carries on the match it revives, with what it has told; anything else is fresh.
    if (!GameUIControl::isContinue) told = 0;
    if (auto* b = banner.get()) b->SetActive(false);
    if (auto* s = streak.get()) s->SetActive(false);
    // The authored size is kept because OnKill scales from it; scaling the current size would
    // compound with each headshot.
    if (auto* t = headshotText.get()) headshotSize_ = t->size;
    if (auto* p = player.get()) lastHealth_ = p->health;
    // Headshots counted before this scene, as after a revive, must not make its first kill look
    // like one.
    headshotsSeen_ = GameUIControl::headshotsInSession;
    if (!GameUIControl::isMultiplayer) {
        EnemyControl::OnDeath.Add(this, "MatchNewsKill", [this] { OnKill(); });
        // Remembered so that OnDisable removes the listener even if isMultiplayer has changed by
        // then.
        listening_ = true;
    }
}

void MatchNews::OnDisable() {
    if (listening_) EnemyControl::OnDeath.Remove(this, "MatchNewsKill");
    listening_ = false;
}

void MatchNews::Learn(News n) {
    // One bit per enum value: MovingPlatforms has the value 7, so its bit is 0x80. The bit is set
    // on queueing, not on showing, so a condition that holds for many frames queues its news once.
    const uint32_t bit = 1u << static_cast<unsigned>(n);
    if (told & bit) return;
    told |= bit;
    queue_.push_back(n);
}

void MatchNews::Update() {
    const int32_t number = EnemySpawner::enemyNumber;
    // lastNumber_ starts at -1, so enemy 0 already counts as a change and the HUD is filled on the
    // first Update.
    if (number != lastNumber_) {
        lastNumber_ = number;
        // The scene's own enemy is number 0, the first one brought in number 1: the HUD counts the
        // enemy in front from 1.
        if (auto* l = enemyNumberDisplay.get()) l->text = std::to_string(int64_t(number) + 1);
        News n;
        if (KindNews(EnemySpawner::KindFor(number), n)) Learn(n);
    }
    if (const PlatformController* o = obstacle.get(); o && o->object().activeSelf()) Learn(News::Obstacle);
    if (Moving(playerPlatform) || Moving(enemyPlatform)) Learn(News::MovingPlatforms);

    // A hit on the player ends the streak of kills.
    if (auto* p = player.get()) {
        // Only a drop in health counts; a heal just moves the baseline up. The headshot streak is
        // left alone here and ends at the next kill without a headshot.
        if (p->health < lastHealth_) killStreak_ = 0;
        lastHealth_ = p->health;
    }

    // The age starts at its full length, so the first news shows at once. Later news waits until
    // the banner before it has run out.
    if (bannerAge_ >= kBannerSeconds && !queue_.empty()) {
        const News n = queue_.front();
        queue_.pop_front();
        shown.push_back(n);
        bannerAge_ = 0;
        if (auto* l = bannerText.get()) l->text = TextManager::GetText(TextKey(n));
        if (auto* b = banner.get()) b->SetActive(true);
        eng::Log::Trace("news", {{"banner", TextKey(n)}, {"enemy", int64_t(number)}});
    }
    Animate();
}

void MatchNews::Animate() {
    const float dt = engine().time.deltaTime;
    if (auto* b = banner.get(); b && b->activeSelf()) {
        bannerAge_ += dt;
        const float in = std::min(1.0f, bannerAge_ / kPopIn);
        const float out = std::clamp((kBannerSeconds - bannerAge_) / kFadeOut, 0.0f, 1.0f);
        // Eases out from 0.7 to full size: halfway through the pop-in the scale is 0.7 + 0.3 *
        // 0.75 = 0.925.
        if (auto* r = b->Get<eng::UIRect>()) r->scale = 0.7f + 0.3f * (1 - (1 - in) * (1 - in));
        SetAlpha(b, std::min(in, out));
        if (bannerAge_ >= kBannerSeconds) b->SetActive(false);
    }
    if (auto* s = streak.get(); s && s->activeSelf()) {
        streakAge_ += dt;
        const float in = std::min(1.0f, streakAge_ / kPopIn);
        const float out = std::clamp((kStreakSeconds - streakAge_) / kFadeOut, 0.0f, 1.0f);
        // Pops past its size and settles; a longer streak pops bigger.
        const float pop = 1 + 0.25f * std::sin(in * 3.14159f);
        // Halfway through the pop-in the sine is near 1, so a streak scale of 1 shows as 1.25
        // before it settles back.
        if (auto* r = s->Get<eng::UIRect>()) r->scale = streakScale_ * pop;
        SetAlpha(s, std::min(in * 2, out));
        if (streakAge_ >= kStreakSeconds) s->SetActive(false);
    }
}

void MatchNews::OnKill() {
    ++killStreak_;
    // The event carries no cause of death, so a headshot is read from the session counter having
    // risen since the last kill. The counter must go up before OnDeath fires, or the headshot is
    // credited to the next kill.
    const bool headshot = GameUIControl::headshotsInSession > headshotsSeen_;
    headshotsSeen_ = GameUIControl::headshotsInSession;
    // The first headshot keeps the text's own size, the second makes it 1.15 times as large, and
    // from the fifth on the cap of 1.6 holds.
    headshotStreak_ = headshot ? headshotStreak_ + 1 : 0;
    // The headshot's own text grows with each headshot in a row.
    if (auto* t = headshotText.get(); t && headshotSize_ > 0)
        t->size = headshotSize_ * std::min(1.6f, 1 + 0.15f * std::max(0, headshotStreak_ - 1));
    // Headshots win over kills: three kills of which the last two were headshots show x2 for
    // headshots, not x3 for kills.
    if (headshotStreak_ >= 2)
        ShowStreak(headshotStreak_, true);
    else if (killStreak_ >= 2)
        ShowStreak(killStreak_, false);
}

void MatchNews::ShowStreak(int32_t count, bool headshots) {
    if (auto* l = streakCount.get()) {
        l->text = std::string("x").append(std::to_string(count));
        // Warmer with the streak: cream, then gold, then flame.
        l->color = streakColors[count >= 5 ? 2 : count >= 3 ? 1 : 0];
    }
    if (auto* l = streakCaption.get())
        l->text = TextManager::GetText(headshots ? TextKeys::HeadshotsInARow : TextKeys::KillsInARow);
    // OnKill passes counts from 2 up, so the scale starts at 1, is 1.3 for five and stays at 1.5
    // from seven on.
    streakScale_ = std::min(1.5f, 1 + 0.1f * (count - 2));
    streakAge_ = 0;
    if (auto* s = streak.get()) s->SetActive(true);
}
