// The text table: loading, lookups, the start-up choice, language switches through the menu, and
// labels that translate when they become visible.
#include <fstream>

#include "economy/SaveKeys.h"
#include "frontend/UIControl.h"
#include "localisation/ClassWideValues.h"
#include "localisation/TextManager.h"
#include "localisation/tx_LOC.h"
#include "platform/ArabicShaper.h"
#include "platform/Draw.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "support/EngineFixture.h"

namespace {

const std::string kArabicText = "\u064A\u064E\u0648\u0652\u0645 3";  // "day 3", with two harakat

class TextManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        savedAssets = eng::Resources::AssetDir();
        std::filesystem::create_directories(assets.path / "Languages");
        eng::Resources::SetAssetDir(assets.path.string());
        Write("local_t1",
              "msgid \"PLAY\"\nmsgstr \"SPIELEN\"\n\nmsgid \"SPIN\"\nmsgstr \"DREHEN\"\n\n"
              "msgid \"EMPTY\"\nmsgstr \"\"\n\n");
        Write("local_t2", "msgid \"PLAY\"\nmsgstr \"JOUER\"\n\n");
        Write("local_ar", "msgid \"DAY\"\nmsgstr \"" + kArabicText + "\"\n\n");
        Write("local_broken", "msgid \"PLAY\"\nmsgstr \"A\"\n\nmsgid \"PLAY\"\nmsgstr \"B\"\n\n");
        // 300 MB that cost no disk: refused by its size, never read.
        Write("local_huge", "msgid \"PLAY\"\nmsgstr \"RIESIG\"\n\n");
        std::filesystem::resize_file(assets / "Languages/local_huge", 300u << 20);
        ResetTable();
    }
    void TearDown() override {
        ResetTable();
        eng::Resources::SetAssetDir(savedAssets);
        EngineTest::TearDown();
    }
    static void ResetTable() { localisation::ResetClassWideValues(); }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(assets / ("Languages/" + name), std::ios::binary) << text;
    }
    std::string Used() const { return settings->GetString(SaveKeys::UsedLanguage, "(absent)"); }

    // A menu with its main area and settings panel, each holding a translated label.
    struct Menu {
        UIControl* control = nullptr;
        eng::Object *main = nullptr, *settingsPanel = nullptr;
        eng::UILabel *play = nullptr, *choice = nullptr, *spin = nullptr;
    };
    eng::UILabel* KeyedLabel(eng::Object* parent, const std::string& key, const std::string& sceneText) {
        eng::Object* o = engine->CreateObject(key, parent);
        auto* label = o->Add<eng::UILabel>();
        label->text = sceneText;
        o->Add<tx_LOC>()->STRING = key;
        return label;
    }
    Menu BuildMenu() {
        Menu m;
        Scene("Menu", [&](eng::Engine& e) {
            m.control = e.CreateObject("UIControl")->Add<UIControl>();
            m.main = e.CreateObject("MainMenu");
            m.settingsPanel = e.CreateObject("Settings");
            m.play = KeyedLabel(m.main, "PLAY", "PLAY");
            m.choice = KeyedLabel(m.settingsPanel, "PLAY", "PLAY");
            m.spin = e.CreateObject("SpinCaption", m.main)->Add<eng::UILabel>();
            m.control->mainMenu = m.main;
            m.control->settingsMenu = m.settingsPanel;
            m.control->spinTextToTranslate = m.spin;
        });
        return m;
    }

    TempDir assets;
    std::string savedAssets;
};

}  // namespace

TEST_F(TextManagerTest, LookupsFollowWhatWasLoaded) {
    EXPECT_EQ(TextManager::GetText("PLAY"), "PLAY");  // nothing loaded yet
    ASSERT_TRUE(TextManager::LoadLanguage("local_t1"));
    EXPECT_EQ(TextManager::GetText("PLAY"), "SPIELEN");
    EXPECT_EQ(TextManager::GetText("EMPTY"), "EMPTY");
    EXPECT_EQ(TextManager::GetText("NEVER LOADED"), "NEVER LOADED");
    EXPECT_FALSE(TextManager::isArabic);
    EXPECT_EQ(Used(), "local_t1");
    EXPECT_EQ(settings->PendingCount(), 0u);

    // A missing file and a broken one leave the table as it was.
    EXPECT_FALSE(TextManager::LoadLanguage("local_none"));
    EXPECT_TRUE(Logged("chck2"));
    EXPECT_FALSE(TextManager::LoadLanguage("local_broken"));
    EXPECT_TRUE(Logged("Languages/local_broken cannot be loaded: line 4"));
    EXPECT_FALSE(TextManager::LoadLanguage("local_huge"));
    EXPECT_TRUE(Logged("Languages/local_huge cannot be loaded: larger than 1048576 bytes"));
    EXPECT_FALSE(TextManager::LoadLanguage("../Languages/local_t2"));
    EXPECT_EQ(TextManager::GetText("PLAY"), "SPIELEN");
    EXPECT_EQ(Used(), "local_t1");

    ASSERT_TRUE(TextManager::LoadLanguage("local_ar"));
    EXPECT_TRUE(TextManager::isArabic);
    EXPECT_EQ(TextManager::GetText("PLAY"), "PLAY");  // the table is rebuilt, not merged

    // No file at all drops the table.
    EXPECT_FALSE(TextManager::LoadLanguage(std::nullopt));
    EXPECT_TRUE(Logged("chck1"));
    EXPECT_FALSE(TextManager::textTable);
    EXPECT_EQ(TextManager::GetText("DAY"), "DAY");
}

TEST_F(TextManagerTest, StartUpLoadsTheLanguageUsedLastTime) {
    const struct {
        const char* stored;  // nullptr: never stored
        bool loaded;
        const char* storedAfter;
    } cases[] = {
        {nullptr, false, "local_en"},  // the very first run loads nothing
        {"", false, "local_en"},
        {"local_t2", true, "local_t2"},
        {"local_none", false, "local_en"},
        {"local_broken", false, "local_en"},
        {"local_huge", false, "local_en"},  // refused by its size, like a broken file
        {"/etc/passwd", false, "local_en"},
    };
    for (const auto& c : cases) {
        ResetTable();
        settings = std::make_unique<eng::Settings>("");
        engine->SetSettings(settings.get());
        if (c.stored) settings->SetString(SaveKeys::UsedLanguage, c.stored);
        TextManager::Init();
        EXPECT_EQ(TextManager::setLng, c.loaded) << (c.stored ? c.stored : "(absent)");
        EXPECT_EQ(Used(), c.storedAfter);
        EXPECT_EQ(TextManager::GetText("PLAY"), c.loaded ? "JOUER" : "PLAY");
    }
}

TEST_F(TextManagerTest, ASwitchRetranslatesTheMenusAndSurvivesARestart) {
    TempDir data;
    settings = std::make_unique<eng::Settings>(data / "settings.db");
    engine->SetSettings(settings.get());
    Menu m = BuildMenu();
    TextManager::Init();  // first run: the scene text stays
    EXPECT_EQ(m.play->text, "PLAY");

    m.settingsPanel->SetActive(true);
    TextManager::SetLanguage("local_t1");
    EXPECT_TRUE(TextManager::setLng);
    EXPECT_TRUE(m.main->activeSelf());
    EXPECT_TRUE(m.settingsPanel->activeSelf());  // it was showing, so it shows again
    EXPECT_EQ(m.play->text, "SPIELEN");
    EXPECT_EQ(m.choice->text, "SPIELEN");
    EXPECT_EQ(m.spin->text, "DREHEN");

    // A closed settings panel stays closed; a failed switch falls back to English and still
    // brings the menu back.
    m.settingsPanel->SetActive(false);
    TextManager::SetLanguage("local_none");
    EXPECT_FALSE(TextManager::setLng);
    EXPECT_EQ(Used(), "local_en");
    EXPECT_TRUE(m.main->activeSelf());
    EXPECT_FALSE(m.settingsPanel->activeSelf());

    TextManager::SetLanguage("local_t2");
    // Restart: a new process reads the same store.
    engine.reset();
    settings.reset();
    ResetTable();
    settings = std::make_unique<eng::Settings>(data / "settings.db");
    engine = std::make_unique<eng::Engine>(eng::Engine::Options{});
    engine->SetSettings(settings.get());
    TextManager::Init();
    EXPECT_TRUE(TextManager::setLng);
    m = BuildMenu();
    EXPECT_EQ(m.play->text, "JOUER");
}

TEST_F(TextManagerTest, LabelsShapeOnlyWhileArabicIsLoaded) {
    eng::Object* box = nullptr;
    eng::UILabel *day = nullptr, *missing = nullptr;
    Scene("Labels", [&](eng::Engine& e) {
        box = e.CreateObject("Box");
        day = KeyedLabel(box, "DAY", "DAY");
        missing = KeyedLabel(box, "Level 12", "Level 12");
        e.CreateObject("NoLabel", box)->Add<tx_LOC>()->STRING = "DAY";
    });
    auto reshow = [&] {
        box->SetActive(false);
        box->SetActive(true);
    };
    ASSERT_TRUE(TextManager::LoadLanguage("local_ar"));
    TextManager::setLng = false;  // as after a failed switch: labels keep their text
    reshow();
    EXPECT_EQ(day->text, "DAY");

    TextManager::setLng = true;
    reshow();
    const std::string shaped =
        eng::ShapeArabic(kArabicText, {.keepDiacritics = false, .easternDigits = true});
    EXPECT_EQ(day->text, shaped);
    EXPECT_EQ(shaped.find("\u064E"), std::string::npos);  // no harakat
    EXPECT_NE(shaped.find("\u0663"), std::string::npos);  // Eastern Arabic three
    EXPECT_EQ(missing->text, eng::ShapeArabic("Level 12", {.easternDigits = true}));
    EXPECT_TRUE(Logged("no label on NoLabel"));

    // The label draws what it was given: shaped text is not shaped a second time.
    eng::DrawList dl;
    day->DrawUI(dl, {0, 0, 400, 60}, 1);
    ASSERT_FALSE(dl.commands().empty());
    EXPECT_EQ(dl.commands().back().text.text, shaped);

    ASSERT_TRUE(TextManager::LoadLanguage("local_t1"));
    reshow();
    EXPECT_EQ(missing->text, "Level 12");
}

// While Arabic is loaded every number shown reads in Eastern digits: a label's price or timer
// (no Arabic letters to shape) as much as its translated words; other languages keep theirs.
TEST_F(TextManagerTest, ArabicShowsEveryNumberInEasternDigits) {
    eng::Object* o = engine->CreateObject("Price");
    auto* label = o->Add<eng::UILabel>();
    const auto drawn = [&](const std::string& text) {
        label->text = text;
        eng::DrawList dl;
        label->DrawUI(dl, {0, 0, 400, 40}, 1);
        for (const auto& c : dl.commands())
            if (!c.text.text.empty()) return c.text.text;
        return std::string();
    };
    ASSERT_TRUE(TextManager::LoadLanguage("local_ar"));
    EXPECT_EQ(drawn("x150"), "x\u0661\u0665\u0660");
    EXPECT_EQ(drawn("23:59"), "\u0662\u0663:\u0665\u0669");
    EXPECT_EQ(eng::ShownDigits("800"), "\u0668\u0660\u0660");  // the wheel's sectors
    ASSERT_TRUE(TextManager::LoadLanguage("local_t1"));
    EXPECT_EQ(drawn("x150"), "x150");
    EXPECT_EQ(eng::ShownDigits("800"), "800");
}
