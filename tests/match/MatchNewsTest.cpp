// The match's news: a banner for the first enemy of each new kind and the first obstacle and moving
// platforms, once per match with its revives, and the streaks of kills and headshots.
#include <gtest/gtest.h>

#include <vector>

#include "match/MatchNews.h"
#include "support/DuelScene.h"

namespace {

using News = MatchNews::News;

class MatchNewsTest : public DuelSceneTest {
protected:
    GameUIControl* Ui() const { return engine->FindComponent<GameUIControl>(); }
    MatchNews* NewsOf() const { return engine->FindComponent<MatchNews>(); }
    // Kills the enemy in front until the enemy number reaches `number`; the player is kept alive
    // through the throwers' fire.
    void KillUpTo(int32_t number, const char* part = "Head") {
        while (EnemySpawner::enemyNumber < number) {
            Player()->health = 100;
            Enemy()->TakeDamage(nullptr, {2, 0}, Part(Enemy(), part), 100);
            Seconds(1.1);
        }
    }
    void DieAndRevive() {
        PlayerControl* p = Player();
        p->TakeDamage({3, 0}, Part(p, "Body"), 100);
        Ui()->WatchVideo();
        Ui()->VideoFinished();
        Step(2);
    }
    // Waits out the banners still queued, then what this scene has shown.
    std::vector<News> Shown() {
        Seconds(4 * MatchNews::kBannerSeconds);
        return NewsOf()->shown;
    }
};

}  // namespace

TEST_F(MatchNewsTest, EachNewKindIsAnnouncedOncePerMatchAcrossItsRevives) {
    LoadMatch();
    // The archers of the first six enemies are no news.
    KillUpTo(5);
    EXPECT_TRUE(NewsOf()->shown.empty());
    KillUpTo(6);
    Step(2);
    ASSERT_TRUE(NewsOf()->banner && NewsOf()->banner->activeSelf());
    EXPECT_EQ(NewsOf()->bannerText->text, "NEW ENEMY: KNIFE THROWER");
    EXPECT_EQ(NewsOf()->enemyNumberDisplay->text, "7");
    EXPECT_EQ(Shown(), (std::vector<News>{News::KnifeThrower}));

    // The revive brings enemy 7, a knife thrower again, behind the first obstacle: only the
    // obstacle is news. Then the axes and the moving platforms, each once.
    DieAndRevive();
    ASSERT_EQ(EnemySpawner::enemyNumber, 7);
    KillUpTo(12);
    EXPECT_EQ(Shown(), (std::vector<News>{News::Obstacle, News::AxeThrower, News::MovingPlatforms}));

    // A second revive has nothing left to tell of these.
    DieAndRevive();
    KillUpTo(14);
    EXPECT_TRUE(Shown().empty());

    // A fresh match tells it all again.
    Ui()->Replay();
    Step(2);
    KillUpTo(6);
    EXPECT_EQ(Shown(), (std::vector<News>{News::KnifeThrower}));
}

TEST_F(MatchNewsTest, StreaksGrowWithKillsAndHeadshotsInARowAndAHitEndsTheKillStreak) {
    LoadMatch();
    EnemyControl::isFrozen = true;  // no enemy shoots: only the hits the cases make
    MatchNews* news = NewsOf();
    const float headshotSize = news->headshotText->size;
    struct Kill {
        const char* part;
        bool playerHitBefore;
        int32_t kills, headshots;
        const char* caption;  // of the streak pop after the kill, "" none shown
    };
    const Kill kills[] = {
        {"Head", false, 1, 1, ""},
        {"Head", false, 2, 2, "HEADSHOTS IN A ROW!"},
        {"Head", false, 3, 3, "HEADSHOTS IN A ROW!"},
        {"Body", false, 4, 0, "KILLS IN A ROW!"},
        {"Head", true, 1, 1, ""},
        {"Body", false, 2, 0, "KILLS IN A ROW!"},
    };
    int n = 0;
    for (const Kill& k : kills) {
        SCOPED_TRACE(++n);
        Seconds(MatchNews::kStreakSeconds);
        ASSERT_FALSE(news->streak->activeSelf());
        if (k.playerHitBefore) {
            Player()->TakeDamage({3, 0}, Part(Player(), "Body"), 10);
            Step();
        }
        Player()->health = 100;
        Step();
        Enemy()->TakeDamage(nullptr, {2, 0}, Part(Enemy(), k.part), 100);
        Step();
        EXPECT_EQ(news->killStreak(), k.kills);
        EXPECT_EQ(news->headshotStreak(), k.headshots);
        EXPECT_EQ(news->streak->activeSelf(), *k.caption != 0);
        if (*k.caption) {
            EXPECT_EQ(news->streakCaption->text, k.caption);
        }
        if (k.headshots > 0) {
            EXPECT_FLOAT_EQ(news->headshotText->size, headshotSize * (1 + 0.15f * (k.headshots - 1)));
        }
        Seconds(1.1);
    }
}
