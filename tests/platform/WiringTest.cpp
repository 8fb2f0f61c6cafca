// A component that starts without the scene wiring it needs stops the game with a message that
// names the component, its object and the missing field.
#include <gtest/gtest.h>

#include "platform/Wiring.h"
#include "support/EngineFixture.h"

namespace {

class Needy : public eng::Component {
public:
    eng::Ref<eng::Object> target;
    int started = 0;
    void Start() override {
        REQUIRE_WIRED(target);
        ++started;
    }
};

using WiringTest = EngineTest;

TEST_F(WiringTest, AMissingReferenceStopsTheGameNamingObjectAndField) {
    Needy* wired = nullptr;
    Scene("Wired", [&](eng::Engine& e) {
        wired = e.CreateObject("Holder")->Add<Needy>();
        wired->target = e.CreateObject("Target");
    });
    engine->Frame();
    EXPECT_EQ(wired->started, 1);

    EXPECT_DEATH(
        {
            Scene("Unwired", [](eng::Engine& e) { e.CreateObject("Holder")->Add<Needy>(); });
            engine->Frame();
        },
        "Wiring: .*Needy on \"Holder\" has no target");
}

}  // namespace
