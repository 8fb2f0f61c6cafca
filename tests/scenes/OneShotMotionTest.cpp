// A one-shot motion runs its time on the real clock once a start, placing its parts each frame, and
// rests at its end.
#include <vector>

#include "scenes/OneShotMotion.h"
#include "support/EngineFixture.h"

namespace {

class Probe : public OneShotMotion {
public:
    Probe() : OneShotMotion(0.5f) {}
    std::vector<float> placed;
    void Update() override { Advance(); }
    void Go(bool go) { go ? Play() : Stop(); }
    using OneShotMotion::Playing;
    using OneShotMotion::Progress;

private:
    void Place() override { placed.push_back(Progress()); }
};

}  // namespace

TEST_F(EngineTest, AOneShotMotionRunsItsTimeOnRealTimeAndRestsAtItsEnd) {
    Scene("S", [](eng::Engine& e) { e.CreateObject("P")->Add<Probe>(); });
    Probe* p = engine->FindComponent<Probe>();
    engine->Frames(3);
    EXPECT_TRUE(p->placed.empty()) << "at rest until started";
    EXPECT_FALSE(p->Playing());

    engine->time.timeScale = 0;  // a paused game does not hold it
    p->Go(true);
    ASSERT_EQ(p->placed.size(), 1u);
    EXPECT_EQ(p->placed[0], 0) << "the first frame is placed at once";
    engine->Frames(29);
    EXPECT_TRUE(p->Playing());
    engine->Frames(1);
    EXPECT_FALSE(p->Playing());
    ASSERT_EQ(p->placed.size(), 31u);
    EXPECT_NEAR(p->placed[15], 0.5f, 1e-5f);
    EXPECT_EQ(p->placed.back(), 1) << "it ends exactly at its end";
    engine->Frames(10);
    EXPECT_EQ(p->placed.size(), 31u) << "nothing placed once it has ended";

    // Stopped halfway, it leaves its parts and places nothing more; a new start begins from 0.
    p->Go(true);
    engine->Frames(10);
    p->Go(false);
    const size_t stopped = p->placed.size();
    engine->Frames(10);
    EXPECT_EQ(p->placed.size(), stopped);
    EXPECT_EQ(p->Progress(), 1);
    p->Go(true);
    EXPECT_EQ(p->placed.back(), 0);
}
