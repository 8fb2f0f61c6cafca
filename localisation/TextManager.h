#pragma once
// The one text table of the run: every player-visible word is looked up here by its key. The
// table is filled from the language file the player chose (or used last time), whose name the
// stored settings keep under "UsedLanguage".
#include <optional>
#include <string>

#include "localisation/LanguageFile.h"

class TextManager {
public:
    // Language files live under this folder of the game's text resources.
    static constexpr const char* kFolder = "Languages/";
    static constexpr const char* kEnglish = "local_en";
    static constexpr const char* kArabic = "local_ar";

    // Empty until the first successful load; dropped when a load names no file at all.
    static inline std::optional<LanguageTable> textTable;
    // A language file has been loaded; labels translate only while this holds.
    static inline bool setLng = false;
    // The last file found was the Arabic one: labels shape their text.
    static inline bool isArabic = false;
    // The settings panel was showing when a language switch began.
    static inline bool wasSettingsActive = false;

    // Once a run, from the first main menu: loads the language used last time. The very first run
    // loads nothing, so the scenes keep their own text until the player chooses or restarts.
    static void Init();
    // No file name (nullopt) drops the table. False when the file is missing or breaks the
    // format; the table then stays as it was.
    static bool LoadLanguage(const std::optional<std::string>& filename);
    // A language choice of the settings panel.
    static void SetLanguage(const std::string& lang);
    // The text under key, or the key itself when there is none (no table, no entry, empty text).
    static std::string GetText(const std::string& key);
    // The text under key with its "{0}" replaced by the number (a label shows its digits in the
    // language's own style).
    static std::string GetText(const std::string& key, long long number);

private:
    static void FinishLoading();
};
