#include "localisation/TextManager.h"

#include "economy/SaveKeys.h"
#include "frontend/UIControl.h"
#include "localisation/TextKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/UI.h"

namespace {

void ShowMenus(bool settings, bool main) {
    UIControl* menu = UIControl::Instance;
    if (!menu) return;
    if (auto* s = menu->settingsMenu.get()) s->SetActive(settings);
    if (auto* m = menu->mainMenu.get()) m->SetActive(main);
}

}  // namespace

void TextManager::Init() {
    eng::Settings& store = eng::Engine::Get().settings();
    const std::string used = store.GetString(SaveKeys::UsedLanguage, SaveKeys::UsedLanguageDefault);
    if (!used.empty()) {
        if (LoadLanguage(used)) {
            setLng = true;
            return;
        }
        setLng = false;
    }
    store.SetString(SaveKeys::UsedLanguage, SaveKeys::UsedLanguageFallback);
}

bool TextManager::LoadLanguage(const std::optional<std::string>& filename) {
    if (!filename) {
        eng::Log::Line("chck1");
        textTable.reset();
        eng::SetEasternDigits(false);
        return false;
    }
    const std::string path = std::string(kFolder) + *filename;
    // The size is checked before the file is read: a file far larger than any of ours is
    // refused like a broken one, without ever being held.
    std::string refused;
    std::optional<std::string> text = eng::Resources::LoadText(path, LanguageFile::kMaxBytes, &refused);
    if (!text && !refused.empty()) {
        eng::Log::Line(path + " cannot be loaded: " + refused);
        return false;
    }
    if (!text) {
        eng::Log::Line("chck2");
        return false;
    }
    // A broken file is refused whole, before the table is touched, so the language shown so far
    // stays readable.
    LanguageTable parsed;
    std::string error;
    if (!LanguageFile::Parse(*text, parsed, error)) {
        eng::Log::Line(path + " cannot be loaded: " + error);
        return false;
    }
    isArabic = *filename == kArabic;
    eng::SetEasternDigits(isArabic);
    textTable = std::move(parsed);
    // Set before the menus come back, so the labels they re-enable translate even on the first
    // switch of a run, when no language had been loaded yet.
    setLng = true;
    // Kept before the menus come back too, so whatever they show about the language in use
    // already sees the new one.
    eng::Settings& store = eng::Engine::Get().settings();
    store.SetString(SaveKeys::UsedLanguage, *filename);
    store.Flush();
    FinishLoading();
    return true;
}

void TextManager::FinishLoading() {
    ShowMenus(wasSettingsActive, true);
    // The spin caption takes the text as it stands; the label shapes Arabic when it draws.
    if (UIControl* menu = UIControl::Instance) {
        if (auto* caption = menu->spinTextToTranslate.get()) caption->text = GetText(TextKeys::Spin);
        menu->ShowPlayerName();
    }
}

void TextManager::SetLanguage(const std::string& lang) {
    UIControl* menu = UIControl::Instance;
    wasSettingsActive = menu && menu->settingsMenu && menu->settingsMenu->activeSelf();
    // Hiding and showing the menus again re-enables every label in them, which is how the shown
    // labels pick up the new language.
    ShowMenus(false, false);
    if (LoadLanguage(lang)) {
        setLng = true;
        return;
    }
    setLng = false;
    eng::Engine::Get().settings().SetString(SaveKeys::UsedLanguage, SaveKeys::UsedLanguageFallback);
    FinishLoading();
}

std::string TextManager::GetText(const std::string& key, long long number) {
    std::string text = GetText(key);
    const size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(number));
    return text;
}

std::string TextManager::GetText(const std::string& key) {
    if (!textTable) return key;
    auto it = textTable->find(key);
    if (it == textTable->end() || it->second.empty()) return key;
    return it->second;
}
