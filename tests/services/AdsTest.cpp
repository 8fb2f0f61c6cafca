#include <gtest/gtest.h>

#include "services/AdManager.h"
#include "services/Ads.h"
#include "support/EngineFixture.h"

namespace {

class AdsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Scene("A", [](eng::Engine& e) { Ads::EnsureExists(e); });
    }
};

}  // namespace

TEST_F(AdsTest, SendsExactlyTheHostMethodsWithTheirArguments) {
    Ads::HaveWW();
    Ads::HaveRewInt();
    Ads::ShowBanner("DOWN");
    Ads::ShowInterstitial();
    Ads::RateOnBack();
    Ads::FlurryCall("RateOnBack");
    AdManager::FlurryStackedEvent("WatchedVideo", "ForContinue");
    AdManager::FlurryStackedEvent("BowBought", "");
    using R = eng::RecordingHost::Record;
    std::vector<R> want{{"HaveWW", ""},
                        {"HaveRewInt", ""},
                        {"ShowBanner", "DOWN"},
                        {"ShowInterstitial", {}},
                        {"RateOnBack", {}},
                        {"FlurryCall", "RateOnBack"},
                        {"callFlurry", "WatchedVideo***ForContinue"},
                        {"callFlurry", "BowBought***"}};
    ASSERT_EQ(host.calls.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(host.calls[i].method, want[i].method) << i;
        EXPECT_EQ(host.calls[i].arg, want[i].arg) << want[i].method;
    }
}

TEST_F(AdsTest, HostAnswersByNameSetReadinessUntilTheNextQuestion) {
    engine->PostMessage("Ads", "SetVideoTrue", "");
    engine->PostMessage("Ads", "SetRewIntTrue", "ignored");
    engine->Frame();
    EXPECT_TRUE(Ads::IHaveWW);
    EXPECT_TRUE(Ads::IHaveRewInt);
    EXPECT_TRUE(AdManager::isVideoAvailable);
    EXPECT_TRUE(AdManager::isRewIntAvailable);
    // Asking again clears the flag until the host answers once more.
    Ads::HaveWW();
    EXPECT_FALSE(Ads::IHaveWW);
    EXPECT_FALSE(AdManager::isVideoAvailable);
    EXPECT_TRUE(Ads::IHaveRewInt);
}

TEST_F(AdsTest, TheAdsObjectIsMadeOnceAndSurvivesSceneLoads) {
    Ads* first = Ads::EnsureExists(*engine);
    Scene("B", [](eng::Engine& e) { Ads::EnsureExists(e); });
    engine->Frame();
    EXPECT_EQ(engine->FindAll("Ads").size(), 1u);
    EXPECT_EQ(Ads::EnsureExists(*engine), first);
    engine->PostMessage("Ads", "SetVideoTrue", "");
    engine->Frame();
    EXPECT_TRUE(Ads::IHaveWW);
}
