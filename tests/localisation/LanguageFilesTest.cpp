// Every language file the game ships: it keeps the format strictly, loads, and holds exactly the
// keys that the scenes' labels and the code look up.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "localisation/LanguageChoices.h"
#include "localisation/LanguageFile.h"
#include "localisation/TextKeys.h"
#include "localisation/TextManager.h"
#include "localisation/tx_LOC.h"
#include "platform/ArabicShaper.h"
#include "platform/Render.h"
#include "platform/RenderBackend.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "scenes/Theme.h"
#include "support/MatchScene.h"

namespace {

// Points into the source assets by a path fixed when the test is built, so it does not follow the
// asset folder that the tests switch at run time.
const std::filesystem::path kLanguages = std::filesystem::path(VARNHOLT_SOURCE_ASSETS) / "Languages";

// Opened in binary mode so that the line endings reach the checks exactly as they are stored. A
// file that cannot be opened gives an empty string, not an error.
std::string Read(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Walks from lead byte to lead byte and checks that each is followed by as many continuation bytes
// as it announces.
bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The number of continuation bytes after this lead byte. A byte from 0x80 to 0xBF cannot
        // start a character and falls through to -1, as does one from 0xF8 up.
        const int extra = b < 0x80             ? 0
                          : (b & 0xE0) == 0xC0 ? 1
                          : (b & 0xF0) == 0xE0 ? 2
                          : (b & 0xF8) == 0xF0 ? 3
                                               : -1;
        // A sequence cut off by the end of the string is refused before its bytes are read: a lone
        // 0xC3 has extra 1, and 0 + 1 reaches the size of 1. For a plain ASCII byte the added 1
        // keeps the last character of the string from being taken for a cut-off one.
        if (extra < 0 || i + extra >= s.size() + (extra == 0)) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

// Adds the start-up scene to the match scene fixture, so that the tests can go through all three
// scenes whose labels are translated.
class LanguageFilesTest : public MatchSceneTest {
protected:
    void SetUp() override {
        MatchSceneTest::SetUp();
        RegisterStartupScene(*engine);
    }
    // Bare file names without their folder, the form in which LoadLanguage and the language
    // choices name a file.
    std::set<std::string> Files() {
        std::set<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(kLanguages))
            files.insert(entry.path().filename());
        return files;
    }
    // The keys of every label in the game's scenes, shown or not, and the keys code asks for.
    std::set<std::string> UsedKeys() {
        // Starts with the keys that code looks up, then adds those of the labels. As a set it
        // counts a key shared by several scenes once, which the size comparison with the loaded
        // table relies on.
        std::set<std::string> keys(std::begin(TextKeys::kLookedUpByName),
                                   std::end(TextKeys::kLookedUpByName));
        for (const char* scene : {"Varnholt", "MainMenu", "GameOnePlayer"}) {
            engine->LoadScene(scene);
            // Puts the scene in place right away, so its labels can be searched without running a
            // frame first.
            engine->ApplyPendingScene();
            for (tx_LOC* loc : engine->FindComponents<tx_LOC>()) {
                EXPECT_FALSE(loc->STRING.empty()) << scene << ": " << loc->object().name;
                keys.insert(loc->STRING);
            }
        }
        return keys;
    }
};

}  // namespace

// Compares keys in both directions: a key the game uses must be in every file, and a key in a file
// must be used somewhere. Adding a label therefore means adding its key to all the languages.
TEST_F(LanguageFilesTest, EveryShippedFileLoadsAndHoldsExactlyTheKeysTheGameUses) {
    const std::set<std::string> used = UsedKeys();
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kLanguages))
        files.insert(entry.path().filename());
    ASSERT_TRUE(files.count(TextManager::kEnglish));
    ASSERT_TRUE(files.count(TextManager::kArabic));
    // A lower bound, so a further language needs no change here.
    EXPECT_GE(files.size(), 8u);

    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string text = Read(kLanguages / name);
        ASSERT_TRUE(ValidUtf8(text));
        // Stricter than the reader: entry after entry of a key line, a text line and one empty
        // line, so that no entry depends on the reader's continuation rules.
        const auto lines = LanguageFile::SplitLines(text);
        // Has to stop the test when it fails, because the loop reads three lines at a time: with 7
        // lines the last round would read past the end.
        ASSERT_EQ(lines.size() % 3, 0u);
        std::set<std::string> keys;
        for (size_t i = 0; i < lines.size(); i += 3) {
            EXPECT_EQ(lines[i].rfind("msgid \"", 0), 0u) << "line " << i + 1;
            EXPECT_EQ(lines[i + 1].rfind("msgstr \"", 0), 0u) << "line " << i + 2;
            EXPECT_EQ(lines[i + 2], "") << "line " << i + 3;
            // The prefix and the two quotes alone make 9 characters, so anything longer has at
            // least one character of text.
            EXPECT_GT(lines[i + 1].size(), 9u) << "empty text, line " << i + 2;
            EXPECT_EQ(lines[i].back(), '"');
            EXPECT_EQ(lines[i + 1].back(), '"');
            // Cuts the 7 characters of the prefix and the closing quote: a line with the key Play
            // is 12 long, and 12 - 8 leaves its 4 letters.
            keys.insert(lines[i].substr(7, lines[i].size() - 8));
        }
        for (const auto& k : used) EXPECT_TRUE(keys.count(k)) << "missing key \"" << k << "\"";
        for (const auto& k : keys) EXPECT_TRUE(used.count(k)) << "key no scene uses: \"" << k << "\"";
        if (name == TextManager::kArabic) {
            // The shaper hides harakat; the file should not need it to.
            for (const char* mark :
                 {"\u064B", "\u064C", "\u064D", "\u064E", "\u064F", "\u0650", "\u0651", "\u0652"})
                EXPECT_EQ(text.find(mark), std::string::npos);
        }

        // The asset folder is shared by the whole process. It is put back before the next
        // assertion that can leave the test, so a failure there does not carry over into other
        // tests.
        const std::string saved = eng::Resources::AssetDir();
        eng::Resources::SetAssetDir(VARNHOLT_SOURCE_ASSETS);
        EXPECT_TRUE(TextManager::LoadLanguage(name));
        eng::Resources::SetAssetDir(saved);
        ASSERT_TRUE(TextManager::textTable);
        // The strict format was checked on the raw lines; this shows that the game's own loader
        // ends up with the same number of entries.
        EXPECT_EQ(TextManager::textTable->size(), used.size());
    }
}

// Goes through every screen size, language and scene, and checks each label for three things: how
// far it was shrunk, the smallest readable size, and its width against its box.
TEST_F(LanguageFilesTest, EveryTranslatedLabelFitsItsBoxAtEveryShippedSize) {
    // Measured in the fonts the game draws with.
    const std::string savedAssets = eng::Resources::AssetDir();
    // The font paths are process-wide like the asset folder. Both are changed only while the
    // backend is created and put back before the assertion on it.
    const eng::FontPaths savedFonts = eng::RenderBackend::fontPaths();
    eng::Resources::SetAssetDir(VARNHOLT_SOURCE_ASSETS);
    eng::RenderBackend::ApplyFontList();
    std::string error;
    auto backend = eng::RenderBackend::Create(true, 1024, 768, "fit", error);
    eng::RenderBackend::SetFontPaths(savedFonts);
    eng::Resources::SetAssetDir(savedAssets);
    ASSERT_TRUE(backend) << error;
    // The engine gets a plain pointer while this test owns the backend, so it has to be taken away
    // again before the backend goes out of scope at the end.
    engine->SetRenderBackend(backend.get());
    const std::string saved = eng::Resources::AssetDir();
    eng::Resources::SetAssetDir(VARNHOLT_SOURCE_ASSETS);
    struct Size {
        int w, h;
    };
    // From 4:3 at 1024 by 768, a ratio of 1.33, to 2.37 at 2560 by 1080.
    for (Size screen : {Size{1024, 768}, Size{1280, 720}, Size{2340, 1080}, Size{2560, 1080}})
        for (const std::string& language : Files()) {
            SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h));
            // Engine and backend must agree on the size: the canvas scale and the boxes come from
            // the engine, the text widths from the backend.
            engine->SetScreenSize(screen.w, screen.h);
            backend->Resize(screen.w, screen.h);
            ASSERT_TRUE(TextManager::LoadLanguage(language));
            for (const char* scene : {"Varnholt", "MainMenu", "GameOnePlayer"}) {
                engine->LoadScene(scene);
                engine->ApplyPendingScene();
                for (tx_LOC* loc : engine->FindComponents<tx_LOC>()) {
                    auto* label = loc->GetComponent<eng::UILabel>();
                    auto* rect = loc->GetComponent<eng::UIRect>();
                    // Text in the world (the headshot, the tutorial hint) has no box to fit.
                    if (!label && loc->GetComponent<eng::TextRenderer>()) continue;
                    ASSERT_TRUE(label && rect) << loc->object().name;
                    // What the label shows once it is enabled in this language.
                    label->text = TextManager::GetText(loc->STRING);
                    // Shaping replaces letters by their joined forms, which differ in width, so
                    // the shaped text has to be measured and not the one from the file.
                    if (TextManager::isArabic)
                        label->text = eng::ShapeArabic(label->text, {.easternDigits = true});
                    auto* canvas = loc->object().GetInParent<eng::Canvas>();
                    ASSERT_TRUE(canvas);
                    // Turns the label's font size into screen pixels. With a font size of 40 and a
                    // scale of 1.5 the full size is 60, so the fitted size may not go below 30.
                    const float scale = canvas->ScaleFactor();
                    const eng::Rect r = rect->ScreenRect();
                    const float size = label->FittedSize(r, scale);
                    // Shrunk, but still readable: never more than to half of the size it was made for.
                    EXPECT_GE(size, label->fontSize * scale * 0.5f)
                        << language << " " << scene << " \"" << loc->STRING << "\" in " << loc->object().name;
                    // Never below the readable floor, and inside its box: broken onto lines if need be.
                    EXPECT_GE(size, eng::TextSizeFloor(screen.w, screen.h) - 0.01f)
                        << language << " " << scene << " \"" << loc->STRING << "\" in " << loc->object().name;
                    // A label broken onto lines is measured as a block wrapped at the width of its
                    // box, any other as a single line. One pixel of tolerance is allowed below.
                    const float width = label->broken()
                                            ? backend->MeasureBlock(label->text, size, label->bold, r.w).x
                                            : backend->MeasureText(label->text, size, label->bold);
                    EXPECT_LE(width, r.w + 1)
                        << language << " " << scene << " \"" << loc->STRING << "\" in " << loc->object().name;
                }
            }
        }
    eng::Resources::SetAssetDir(saved);
    engine->SetRenderBackend(nullptr);
}

// Comparing the sets catches both a shipped file that the panel does not offer and a choice
// without a file.
TEST_F(LanguageFilesTest, TheSettingsPanelOffersEveryShippedLanguageAndSwitchesTheMenu) {
    std::set<std::string> offered;
    for (const auto& c : LanguageChoices::kChoices) offered.insert(c.file);
    EXPECT_EQ(offered, Files());

    const std::string saved = eng::Resources::AssetDir();
    eng::Resources::SetAssetDir(VARNHOLT_SOURCE_ASSETS);
    // A run after one that chose Italian: the first menu shows it everywhere at once.
    settings->SetString("UsedLanguage", "local_it");
    engine->LoadScene("MainMenu");
    engine->ApplyPendingScene();
    Step();
    EXPECT_EQ(engine->Find("PlayTwoPlayers")->FindChild("Caption")->Get<eng::UILabel>()->text,
              "DUE GIOCATORI");
    EXPECT_EQ(engine->Find("DailyReward")->FindDescendant("Title")->Get<eng::UILabel>()->text,
              "PREMIO GIORNALIERO");
    Tap("CollectReward");
    Tap("ShowSettings");
    // The buttons carry the name of their language file, which is also the value stored in the
    // settings.
    Tap("local_de");
    EXPECT_EQ(settings->GetString("UsedLanguage"), "local_de");
    // No scene is loaded between the tap and this check, so labels already on screen have to
    // change in place, also those outside the settings panel.
    EXPECT_EQ(engine->Find("PlayOnePlayer")->FindChild("Caption")->Get<eng::UILabel>()->text, "EIN SPIELER");
    // Kept and used again after the switch to Arabic, so changing the language must not rebuild
    // the panel.
    eng::Object* settingsPanel = engine->Find("SettingsMenu");
    EXPECT_TRUE(settingsPanel->activeSelf());
    EXPECT_EQ(settingsPanel->FindDescendant("LanguageCaption")->Get<eng::UILabel>()->text, "SPRACHE");
    // The choice in use is marked; the one before is not any more.
    auto face = [&](const char* file) { return engine->Find(file)->Get<eng::UIPanel>()->color; };
    // The language in use has the green face, the others the blue one.
    EXPECT_EQ(face("local_de"), theme::Green().face);
    EXPECT_EQ(face("local_en"), theme::Blue().face);

    Tap("local_ar");
    // The label holds the shaped text, so the expected word goes through the shaper with the same
    // digit option.
    EXPECT_EQ(settingsPanel->FindDescendant("LanguageCaption")->Get<eng::UILabel>()->text,
              eng::ShapeArabic("\u0627\u0644\u0644\u063A\u0629", {.easternDigits = true}));
    eng::Resources::SetAssetDir(saved);
}
