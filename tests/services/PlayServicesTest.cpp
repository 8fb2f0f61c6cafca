// What the game-services layer sends to the host for each game event.
#include "services/Achievement.h"
#include "services/GPGSIds.h"
#include "services/PlayServicesScript.h"
#include "support/EngineFixture.h"

namespace {

class PlayServicesTest : public EngineTest {
protected:
    std::vector<std::string> Sent() const {
        std::vector<std::string> out;
        for (auto& c : host.calls) out.push_back(c.method + " " + c.arg.value_or("<none>"));
        return out;
    }
};

TEST_F(PlayServicesTest, EventsSendTheirAchievementNumbersAndTheScore) {
    // Unlocks need this object in the scene, under exactly this name; the next test shows what
    // happens without it.
    Scene("S", [](eng::Engine& e) { e.CreateObject(Achievement::objectName)->Add<Achievement>(); });
    PlayServicesScript::IncrementHeadshots();
    PlayServicesScript::Report50LegHitsInOneSesion();
    PlayServicesScript::IncrementGreenSet13Kills(4);
    PlayServicesScript::IncrementUsedItems();
    PlayServicesScript::IncrementIce80Times();
    PlayServicesScript::Kill100EnemiesInOneSession();
    PlayServicesScript::ReportScore(47);
    // Seven events make fourteen messages, since one event can advance several achievements. An
    // increment's argument is the number, an underscore and the amount, so 4 kills give "10_4"; a
    // score of 47 goes out as "47_0". The order is checked as well.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"IncrementAch 3_1", "IncrementAch 4_1", "IncrementAch 5_1",
                                                "IncrementAch 6_1", "IncrementAch 7_1", "IncrementAch 8_1",
                                                "UnlockAch 0", "IncrementAch 10_4", "IncrementAch 16_1",
                                                "IncrementAch 17_1", "IncrementAch 18_1", "IncrementAch 21_1",
                                                "UnlockAch 20", "AddScore 47_0"}));
    // The numbers name the rows of the identifier table.
    EXPECT_EQ(PlayServicesScript::IdOf(0), GPGSIds::achievement_virtuous);
    EXPECT_EQ(PlayServicesScript::IdOf(10), GPGSIds::achievement_precise_archer);
    EXPECT_EQ(PlayServicesScript::IdOf(20), GPGSIds::achievement_perfect_score);
    // The leaderboard shares the table with the achievements, as row 23. A number past it gives an
    // empty identifier instead of failing.
    EXPECT_EQ(PlayServicesScript::IdOf(23), GPGSIds::leaderboard_highscore_leaderboard);
    EXPECT_EQ(PlayServicesScript::IdOf(24), "");
}

TEST_F(PlayServicesTest, AnUnlockWithoutTheAdsObjectIsLoggedAndNotSent) {
    // An empty scene, so the unlock finds no object to go through: it must leave a log line and
    // make no host call.
    Scene("S", [](eng::Engine&) {});
    PlayServicesScript::Report120StomchHitsInOneSesion();
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(Logged("Achievement 2 not unlocked"));
    // Increments need no scene object.
    PlayServicesScript::IncrementUseShield50Times();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"IncrementAch 19_1"}));
}

}  // namespace
