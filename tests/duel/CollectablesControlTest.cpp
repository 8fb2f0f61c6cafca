#include <gtest/gtest.h>

#include <cmath>

#include "duel/CollectablesControl.h"
#include "match/GameUIControl.h"
#include "support/EngineFixture.h"

namespace {

class CollectablesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameUIControl::isTutorial = GameUIControl::isMultiplayer = false;
    }
    void TearDown() override {
        GameUIControl::isTutorial = GameUIControl::isMultiplayer = false;
        EngineTest::TearDown();
    }
    void Build() {
        Scene("C", [this](eng::Engine& e) {
            eng::Object* o = e.CreateObject("Collectables");
            o->SetLocalPosition({1, 2, 0});
            cc = o->Add<CollectablesControl>();
            for (auto [ref, name] : {std::pair{&cc->shieldCollectable, "ShieldCollectable"},
                                     std::pair{&cc->healthCollectable, "HealthCollectable"},
                                     std::pair{&cc->freezeCollectable, "FreezeCollectable"}}) {
                eng::Object* c = e.CreateObject(name);
                c->SetActive(false);
                *ref = c;
            }
        });
    }
    int Shown() const {
        int n = 0;
        for (auto* r : {&cc->shieldCollectable, &cc->healthCollectable, &cc->freezeCollectable})
            n += (*r)->activeSelf();
        return n;
    }
    CollectablesControl* cc = nullptr;
};

}  // namespace

TEST_F(CollectablesTest, OffersComeAtFiveSecondsThenEveryTwelveAndLastTen) {
    Build();
    std::vector<double> starts, ends;
    bool was = false;
    int shownOffers = 0;
    while (engine->time.time < 60) {
        engine->Frame();
        if (cc->collectableActive && !was) {
            starts.push_back(engine->time.time);
            shownOffers += Shown();
        }
        if (!cc->collectableActive && was) ends.push_back(engine->time.time);
        EXPECT_LE(Shown(), 1);
        if (!cc->collectableActive) {
            EXPECT_EQ(Shown(), 0);
        }
        for (auto* r : {&cc->shieldCollectable, &cc->healthCollectable, &cc->freezeCollectable})
            if ((*r)->activeSelf()) {
                EXPECT_LE(std::fabs((*r)->position().x - 1), 2.0f);
                EXPECT_FLOAT_EQ((*r)->position().y, 2);
            }
        was = cc->collectableActive;
    }
    ASSERT_EQ(starts.size(), 5u);  // 5, 17, 29, 41, 53
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i], 5 + 12.0 * i, 0.02) << i;
        if (i < ends.size()) {
            EXPECT_NEAR(ends[i] - starts[i], 10, 0.02) << i;
        }
    }
    EXPECT_GT(shownOffers, 0);  // the seed shows at least one of the five
}

TEST_F(CollectablesTest, NothingIsOfferedDuringTheTutorialOrInTwoPlayerMatches) {
    for (bool tutorial : {true, false}) {
        GameUIControl::isTutorial = tutorial;
        GameUIControl::isMultiplayer = !tutorial;
        Build();
        engine->RunSeconds(30);
        EXPECT_FALSE(cc->collectableActive) << tutorial;
        EXPECT_EQ(Shown(), 0) << tutorial;
        EXPECT_EQ(cc->IsInvoking("SpawnCollectable"), tutorial) << tutorial;
    }
}
