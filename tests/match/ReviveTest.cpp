// The offer after a death: which panel the ready ads bring, the countdown, the rewarded
// interstitial's check, the video's revive, and what the revived match keeps.
#include <gtest/gtest.h>

#include "economy/SaveKeys.h"
#include "localisation/TextKeys.h"
#include "localisation/TextManager.h"
#include "match/GameUIControl.h"
#include "services/Ads.h"
#include "support/DuelScene.h"

namespace {

class ReviveTest : public DuelSceneTest {
protected:
    GameUIControl* Ui() const { return engine->FindComponent<GameUIControl>(); }
    static bool Shown(const eng::Ref<eng::Object>& o) { return o && o->activeSelf(); }
    static std::string Text(const eng::Ref<eng::UILabel>& l) { return l ? l->text : "<none>"; }
    size_t Calls(const std::string& method, size_t from = 0) const {
        size_t n = 0;
        for (size_t i = from; i < host.calls.size(); ++i) n += host.calls[i].method == method;
        return n;
    }
    size_t Sent(const std::string& method, const std::string& arg) const {
        size_t n = 0;
        for (auto& c : host.calls) n += c.method == method && c.arg.value_or("") == arg;
        return n;
    }
    size_t Event(const std::string& text) const {
        size_t n = 0;
        for (auto& c : host.calls) n += c.method == "callFlurry" && c.arg.value_or("") == text;
        return n;
    }
    // The host reports what is ready; the answers arrive before the next frame.
    void Ready(bool rewInt, bool video) {
        Ads::IHaveRewInt = Ads::IHaveWW = false;
        if (rewInt) engine->PostMessage("Ads", "SetRewIntTrue", "");
        if (video) engine->PostMessage("Ads", "SetVideoTrue", "");
        Step();
    }
    // A real death: two body hits of 60.
    void Die() {
        PlayerControl* p = Player();
        p->TakeDamage({3, 0}, Part(p, "Body"), 60);
        p->TakeDamage({3, 0}, Part(p, "Body"), 60);
    }
    void Kill() { Enemy()->TakeDamage(nullptr, {2, 0}, Part(Enemy(), "Head"), 1); }
};

}  // namespace

TEST_F(ReviveTest, TheReadyAdsChooseThePanelsAndEachCheckFallsBackToAskingAgain) {
    struct Case {
        bool rewInt, video;
        bool revivePanel, videoButton;
        const char* overTitle;
    };
    const Case cases[] = {
        {true, false, true, false, "GAME OVER"},
        {false, true, false, true, "REVIVE"},
        {false, false, false, false, "GAME OVER"},
        {true, true, true, true, "REVIVE"},
    };
    for (const Case& c : cases) {
        LoadMatch();
        Ready(c.rewInt, c.video);
        Die();
        size_t from = host.calls.size();
        Seconds(0.15);
        GameUIControl* ui = Ui();
        EXPECT_TRUE(Shown(ui->gameOverMenu));
        EXPECT_EQ(Shown(ui->GameOverMenuRewInt), c.revivePanel) << c.rewInt << c.video;
        EXPECT_EQ(Text(ui->gameOverMenuRewIntTitle), c.revivePanel ? "REVIVE" : "GAME OVER");
        EXPECT_EQ(Shown(ui->watchVideoButton), c.video);
        EXPECT_EQ(Text(ui->gameOverMenuTitle), c.overTitle);
        // What was not ready is asked for again.
        EXPECT_EQ(Calls("HaveRewInt", from), c.rewInt ? 0u : 1u);
        EXPECT_EQ(Calls("HaveWW", from), c.video ? 0u : 1u);
        if (c.revivePanel) {
            EXPECT_EQ(Text(ui->CountDown), "4");
        }
    }
}

TEST_F(ReviveTest, TheGameOverTitleIsLookedUpAndTheReviveTitlesAreNot) {
    ASSERT_TRUE(TextManager::LoadLanguage("local_de"));
    const std::string gameOver = TextManager::GetText(TextKeys::GameOver);
    ASSERT_NE(gameOver, "GAME OVER");
    for (bool video : {false, true}) {
        LoadMatch();
        Ready(!video, video);
        Die();
        Seconds(0.15);
        EXPECT_EQ(Text(Ui()->gameOverMenuTitle), video ? "REVIVE" : gameOver);
        EXPECT_EQ(Text(Ui()->gameOverMenuRewIntTitle), video ? "GAME OVER" : "REVIVE");
    }
    TextManager::LoadLanguage(std::nullopt);
}

TEST_F(ReviveTest, TheCountdownShowsFourToOneAndStartsTheAdAfterThreePointTwoSecondsUnlessCancelled) {
    LoadMatch();
    Ready(true, false);
    Die();
    Seconds(0.12);
    Step();
    GameUIControl* ui = Ui();
    ASSERT_TRUE(Shown(ui->GameOverMenuRewInt));
    // Each value stands 0.8 s of game time; the ad is asked for when 0 shows.
    // The ring around the number drains with the same countdown, from full to empty; the card
    // shows what a revive keeps.
    EXPECT_EQ(Text(ui->reviveScoreDisplay), std::to_string(GameUIControl::score));
    EXPECT_EQ(Text(ui->reviveCoinsDisplay), std::to_string(ui->coins));
    eng::Object* drain =
        ui->GameOverMenuRewInt->FindChild("Card")->FindChild("CountDownRing")->FindChild("Drain");
    ASSERT_TRUE(drain);
    const double opened = engine->time.time;
    const float total = GameUIControl::kCountDownFrom * GameUIControl::kCountDownStep;
    std::string seen;
    while (Calls("ShowRewInterstitial") == 0 && engine->time.time - opened < 5) {
        if (seen.empty() || seen.back() != Text(ui->CountDown).back()) seen += Text(ui->CountDown);
        Step();
        const float elapsed = static_cast<float>(engine->time.time - opened);
        EXPECT_NEAR(drain->Get<eng::UIImage>()->fillAmount, std::max(0.0f, 1 - elapsed / total),
                    2.5f / 60 / total)
            << elapsed;
    }
    EXPECT_EQ(seen, "4321");
    EXPECT_NEAR(engine->time.time - opened, 3.2, 1.5 / 60);
    EXPECT_EQ(Text(ui->CountDown), "0");
    EXPECT_NEAR(drain->Get<eng::UIImage>()->fillAmount, 0, 1e-4);

    // Cancelled during the countdown: no ad, the game-over panel stays.
    LoadMatch();
    Ready(true, false);
    Die();
    Seconds(1.5);
    ASSERT_TRUE(Shown(Ui()->GameOverMenuRewInt));
    host.calls.clear();
    ui = Ui();
    ui->CancelRewInt();
    Seconds(3);
    EXPECT_FALSE(Shown(ui->GameOverMenuRewInt));
    EXPECT_TRUE(Shown(ui->gameOverMenu));
    EXPECT_EQ(Calls("ShowRewInterstitial"), 0u);
    EXPECT_EQ(Event("CancelRewInt***ForContinue"), 1u);

    // The ad gone by the end of the countdown (a refresh found none): the offer closes on the
    // game-over panel instead of standing at 0.
    LoadMatch();
    Ready(true, false);
    Die();
    Seconds(1.5);
    ui = Ui();
    ASSERT_TRUE(Shown(ui->GameOverMenuRewInt));
    Ads::IHaveRewInt = false;
    host.calls.clear();
    Seconds(2.5);
    EXPECT_EQ(Calls("ShowRewInterstitial"), 0u);
    EXPECT_FALSE(Shown(ui->GameOverMenuRewInt));
    EXPECT_TRUE(Shown(ui->gameOverMenu));
}

// A refresh (the 10 s poll's or any other) clears both flags as it asks, and the host answers a
// little later, or never once the ad has gone.
TEST_F(ReviveTest, AReadyAdIsNotLostToARefreshInFlightAfterTheDeathOrAtTheCountdownsEnd) {
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "answered" : "never answered");
        LoadMatch();
        Ready(true, true);
        Ads::HaveWW();
        Ads::HaveRewInt();
        Die();
        Seconds(0.15);  // past the usual look after a death
        GameUIControl* ui = Ui();
        EXPECT_FALSE(Shown(ui->gameOverMenu));
        EXPECT_FALSE(Shown(ui->GameOverMenuRewInt));
        if (answered) {
            engine->PostMessage("Ads", "SetRewIntTrue", "");
            engine->PostMessage("Ads", "SetVideoTrue", "");
            Step(2);
        } else {
            Seconds(Ads::kAnswerWaitSeconds - 0.1);  // the answer is no longer due
        }
        EXPECT_TRUE(Shown(ui->gameOverMenu));
        EXPECT_EQ(Shown(ui->GameOverMenuRewInt), answered);
        EXPECT_EQ(Shown(ui->watchVideoButton), answered);
        EXPECT_EQ(Text(ui->gameOverMenuTitle), answered ? "REVIVE" : "GAME OVER");
    }

    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "countdown, answered" : "countdown, never answered");
        LoadMatch();
        Ready(true, false);
        Die();
        Seconds(3.15);  // the ad starts 3.32 s after the death
        GameUIControl* ui = Ui();
        ASSERT_TRUE(Shown(ui->GameOverMenuRewInt));
        Ads::HaveRewInt();
        host.calls.clear();
        Seconds(0.25);
        EXPECT_EQ(Calls("ShowRewInterstitial"), 0u);
        if (answered) {
            engine->PostMessage("Ads", "SetRewIntTrue", "");
            Step(2);
        } else {
            Seconds(Ads::kAnswerWaitSeconds);
        }
        EXPECT_EQ(Calls("ShowRewInterstitial"), answered ? 1u : 0u);
        EXPECT_EQ(Shown(ui->GameOverMenuRewInt), answered);
        EXPECT_TRUE(Shown(ui->gameOverMenu));
    }
}

TEST_F(ReviveTest, ARewardedInterstitialRevivesOnlyWhenReportedBeforeTheCheckAfterItsRequest) {
    for (bool inTime : {true, false}) {
        LoadMatch();
        Ready(true, false);
        Die();
        while (Calls("ShowRewInterstitial") == 0) Step();
        const long loads = engine->sceneLoads();
        // Reported half-way to the check, or just after it.
        Seconds(inTime ? 0.5 : 1.0);
        engine->PostMessage("Ads", "RewIntEndedGood", inTime ? "seen" : "late");
        Seconds(inTime ? 0.5 : 0.1);
        EXPECT_EQ(engine->sceneLoads() > loads, inTime);
        EXPECT_EQ(GameUIControl::isContinue, inTime);
        EXPECT_EQ(Event("WatchedRewInt***ForContinue"), inTime ? 1u : 0u);
        if (!inTime) {
            EXPECT_FALSE(Shown(Ui()->GameOverMenuRewInt));
        }
        GameUIControl::isContinue = GameUIControl::didContinue = false;
        host.calls.clear();
    }
}

TEST_F(ReviveTest, AVideoReviveKeepsTheMatchBringsTheNextEnemyAtOnceAndTheNextDeathOffersAgain) {
    LoadMatch();
    Ready(false, true);
    for (int i = 0; i < 3; ++i) {
        Kill();
        Seconds(1.1);
    }
    GameUIControl::legHitsInSession = 7;
    GameUIControl::headshotsInSession = 3;
    const int32_t enemyNumber = EnemySpawner::enemyNumber;
    Die();
    Seconds(0.15);
    ASSERT_TRUE(Shown(Ui()->watchVideoButton));
    Ui()->WatchVideo();
    EXPECT_FALSE(Shown(Ui()->watchVideoButton));
    ASSERT_EQ(host.calls.back().method, "ShowVideo");
    EXPECT_EQ(host.calls.back().arg, "Continue");
    engine->PostMessage("Ads", "VideoEndedGood", "Continue");
    Step(2);  // the reload, then the new scene's set-up

    EXPECT_TRUE(GameUIControl::isContinue && GameUIControl::didContinue);
    EXPECT_EQ(Event("WatchedVideo***ForContinue"), 1u);
    EXPECT_EQ(GameUIControl::score, 3);
    EXPECT_EQ(Text(Ui()->scoreDisplay), "3");
    EXPECT_EQ(GameUIControl::legHitsInSession, 7);
    EXPECT_EQ(GameUIControl::headshotsInSession, 3);
    EXPECT_EQ(EnemySpawner::enemyNumber, enemyNumber + 1);  // the next enemy is there already
    EXPECT_EQ(Player()->health, 100);
    EXPECT_FALSE(Shown(Ui()->gameOverMenu));

    // The second death makes the same offer.
    Ready(false, true);
    Die();
    Seconds(0.15);
    EXPECT_TRUE(Shown(Ui()->watchVideoButton));
    EXPECT_EQ(Text(Ui()->gameOverMenuTitle), "REVIVE");
}

TEST_F(ReviveTest, AContinueVideoRevivesOnlyTheOfferThatAskedForIt) {
    // Each case ends with the host reporting a watched "Continue" video; only the first one had
    // asked for it.
    struct Case {
        const char* what;
        bool die, takeOffer, replayFirst;
        bool revives;
    };
    const Case cases[] = {
        {"offer taken", true, true, false, true},
        {"in a live match", false, false, false, false},
        {"offer shown, not taken", true, false, false, false},
        {"late, after a replay", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadMatch();
        Ready(false, true);
        if (c.die) {
            Die();
            Seconds(0.15);
            ASSERT_TRUE(Shown(Ui()->watchVideoButton));
        }
        if (c.takeOffer) Ui()->WatchVideo();
        if (c.replayFirst) {
            Ui()->Replay();
            Step(2);
        }
        const long loads = engine->sceneLoads();
        const int32_t enemyNumber = EnemySpawner::enemyNumber;
        host.calls.clear();
        engine->PostMessage("Ads", "VideoEndedGood", "Continue");
        Step(2);
        EXPECT_EQ(engine->sceneLoads() > loads, c.revives);
        EXPECT_EQ(GameUIControl::isContinue, c.revives);
        EXPECT_EQ(Event("WatchedVideo***ForContinue"), c.revives ? 1u : 0u);
        // The living enemy stays where it is unless a revive brought the next one.
        EXPECT_EQ(EnemySpawner::enemyNumber, enemyNumber + (c.revives ? 1 : 0));
        GameUIControl::isContinue = GameUIControl::didContinue = false;
    }
}

TEST_F(ReviveTest, ADeathReportsOnlyTheKillsAndHeadshotsSinceTheLastDeathToTheLeaderboardAndAchievements) {
    // Fault of the original: each death after a revive reported the whole match again.
    struct Case {
        int bow, arrow;
        const char* killsAch;  // the achievement that adds the kills, "" none
        const char* headsAch;  // the one that adds the headshots, "" none
    };
    const Case cases[] = {{0, 0, "9", ""}, {2, 2, "10", "14"}, {4, 3, "", "15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bow) + "/" + std::to_string(c.arrow));
        settings->SetInt(SaveKeys::usedBow, c.bow);
        settings->SetInt(SaveKeys::usedArrow, c.arrow);
        settings->SetInt(SaveKeys::ScoreForLeaderboard, 10);
        LoadMatch();
        // Kills, the first heads of them headshots, then the death; what the death reports to
        // the achievements that add the match's kills and headshots.
        auto killThenDie = [&](int kills, int heads) {
            for (int i = 0; i < kills; ++i) {
                Enemy()->TakeDamage(nullptr, {2, 0}, Part(Enemy(), i < heads ? "Head" : "Body"), 100);
                Seconds(1.1);
            }
            host.calls.clear();
            Die();
            std::vector<std::string> got;
            for (auto& call : host.calls) {
                if (call.method != "IncrementAch") continue;
                const std::string arg = call.arg.value_or("");
                const int number = std::stoi(arg.substr(0, arg.find('_')));
                if (number >= 9 && number <= 15) got.push_back(arg);
            }
            return got;
        };
        auto expect = [&](int kills, int heads) {
            std::vector<std::string> v;
            if (*c.killsAch) v.push_back(std::string(c.killsAch) + "_" + std::to_string(kills));
            if (*c.headsAch) v.push_back(std::string(c.headsAch) + "_" + std::to_string(heads));
            return v;
        };
        EXPECT_EQ(killThenDie(2, 1), expect(2, 1));
        EXPECT_EQ(settings->GetInt(SaveKeys::ScoreForLeaderboard), 12);
        Ui()->WatchVideo();
        Ui()->VideoFinished();
        Step(2);
        EXPECT_EQ(killThenDie(3, 2), expect(3, 2));
        EXPECT_EQ(GameUIControl::score, 5);
        EXPECT_EQ(GameUIControl::headshotsInSession, 3);
        EXPECT_EQ(settings->GetInt(SaveKeys::ScoreForLeaderboard), 15);
        EXPECT_EQ(Sent("AddScore", "15_0"), 1u);
        // A fresh match starts its own count.
        Ui()->Replay();
        Step(2);
        EXPECT_EQ(killThenDie(1, 0), expect(1, 0));
        EXPECT_EQ(settings->GetInt(SaveKeys::ScoreForLeaderboard), 16);
    }
}

// Once the card has decided, its video button follows the video: one that comes later is offered,
// one whose refresh goes unanswered (it has gone) is taken off with the card's title.
TEST_F(ReviveTest, TheCardsVideoButtonFollowsAVideoThatComesOrGoesAfterTheCardShows) {
    LoadMatch();
    Ready(false, false);
    Die();
    Seconds(0.5);
    GameUIControl* ui = Ui();
    ASSERT_TRUE(Shown(ui->gameOverMenu));
    EXPECT_FALSE(Shown(ui->watchVideoButton));
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Step(2);
    EXPECT_TRUE(Shown(ui->watchVideoButton));
    EXPECT_EQ(Text(ui->gameOverMenuTitle), "REVIVE");
    // A refresh answered at once leaves the offer standing on every frame.
    Ads::HaveWW();
    EXPECT_TRUE(Shown(ui->watchVideoButton));
    engine->PostMessage("Ads", "SetVideoTrue", "");
    Step(2);
    EXPECT_TRUE(Shown(ui->watchVideoButton));
    // One never answered takes it off once the answer is no longer due.
    Ads::HaveWW();
    Seconds(Ads::kAnswerWaitSeconds + 0.1);
    EXPECT_FALSE(Shown(ui->watchVideoButton));
    EXPECT_EQ(Text(ui->gameOverMenuTitle), "GAME OVER");
}
