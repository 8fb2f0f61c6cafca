// Menus with the keyboard and a pad: a ring moves between the buttons a tap could press now, in
// reading order and by direction, and Enter (or A) taps the one it is on.
#include "platform/UI.h"
#include "support/MatchScene.h"

using eng::Key;

namespace {

class MenuFocusTest : public MatchSceneTest {
protected:
    void SetUp() override {
        MatchSceneTest::SetUp();
        UIControl::alreadyStarted = true;
        engine->LoadScene("MainMenu");
        engine->ApplyPendingScene();
        StepSeconds(1);
    }
    void Press(Key k) {
        engine->input.KeyEvent(k, true);
        Step();
        engine->input.KeyEvent(k, false);
        Step();
    }
    std::string FocusedName() const {
        eng::UIButton* b = eng::Canvas::Focused();
        return eng::Canvas::FocusShown() && b ? b->object().name : "<none>";
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (eng::UIButton* b : eng::Canvas::Focusable(*engine)) out.push_back(b->object().name);
        return out;
    }
};

}  // namespace

TEST_F(MenuFocusTest, TheMainMenuRingStartsOnPlayAndMovesByDirection) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"PlayOnePlayer", "ShowSettings", "ToggleMusic", "ShowShop",
                                                 "LogIn", "ShowSpinMenu", "GoToAch", "GoToLeaderBoard",
                                                 "ShowRateMenu", "PlayTwoPlayers", "PlayTutorial"}));
    EXPECT_EQ(FocusedName(), "<none>") << "no ring until a key asks for it";
    // The first press only shows the ring; then each arrow goes to the nearest button that way.
    const std::pair<Key, const char*> moves[] = {{Key::Down, "PlayOnePlayer"},  {Key::Down, "PlayTwoPlayers"},
                                                 {Key::Down, "PlayTutorial"},   {Key::Down, "PlayTutorial"},
                                                 {Key::Left, "ShowSpinMenu"},   {Key::Up, "ShowShop"},
                                                 {Key::Right, "PlayOnePlayer"}, {Key::Up, "LogIn"},
                                                 {Key::Up, "ShowSettings"},     {Key::Right, "ToggleMusic"}};
    for (auto& [key, expected] : moves) {
        Press(key);
        EXPECT_EQ(FocusedName(), expected);
    }
    // The pointer hides the ring; a key shows it again where it was.
    Tap("ToggleMusic");
    EXPECT_EQ(FocusedName(), "<none>");
    Press(Key::Left);
    EXPECT_EQ(FocusedName(), "ToggleMusic");
}

TEST_F(MenuFocusTest, APadsAPressesTheFocusedButtonAndTheOpenedPanelTakesTheRing) {
    auto pad = [this](eng::PadButton b) {
        engine->input.PadButtonEvent(1, b, true);
        Step();
        engine->input.PadButtonEvent(1, b, false);
        Step();
    };
    pad(eng::PadButton::DpadDown);
    pad(eng::PadButton::DpadLeft);
    pad(eng::PadButton::DpadUp);
    ASSERT_EQ(FocusedName(), "ShowShop");
    pad(eng::PadButton::A);
    StepSeconds(0.5);
    ASSERT_TRUE(Shown(UIControl::Instance->shopPanel));
    // Only the shop's own buttons are reachable now, its close button first.
    const std::vector<std::string> shop = Names();
    ASSERT_FALSE(shop.empty());
    EXPECT_EQ(shop.front(), "HideShop");
    for (const std::string& n : shop)
        EXPECT_TRUE(n == "HideShop" || n.starts_with("SwitchTabs") || n.starts_with("BuyOrUse") ||
                    n == "ChooseBetweenVideos")
            << n;
    EXPECT_EQ(FocusedName(), "HideShop");
    Press(Key::Down);
    Press(Key::Down);
    EXPECT_EQ(FocusedName(), "BuyOrUseBow0");
    // Enter presses it as a tap would; the back key closes the shop and the ring returns to the menu.
    Press(Key::Enter);
    Back();
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(UIControl::Instance->shopPanel));
    EXPECT_EQ(FocusedName(), "PlayOnePlayer");
}

TEST_F(MenuFocusTest, TheControlsCardOpensFromTheSettingsAndTheBackKeyClosesBoth) {
    Tap("ShowSettings");
    StepSeconds(0.5);
    Tap("ShowControls");
    StepSeconds(0.5);
    eng::Object* card = engine->Find("ControlsMenu");
    ASSERT_TRUE(card);
    EXPECT_TRUE(card->activeInHierarchy());
    // Over the settings, only its close button is within reach.
    EXPECT_EQ(Names(), std::vector<std::string>{"HideControls"});
    Back();
    EXPECT_FALSE(card->activeInHierarchy());
    EXPECT_FALSE(UIControl::Instance->settingsMenu->activeSelf());
}
