#pragma once
// The languages the settings panel offers: each choice names its language file and shows the
// language's own name, which stays the same whatever language is loaded.
#include <string_view>

namespace LanguageChoices {

struct Choice {
    const char* file;
    const char* name;
    // What separates a number's whole part from its tenths.
    const char* decimalMark = ",";
};

inline constexpr Choice kChoices[] = {
    {"local_en", "English", "."}, {"local_ar", "العربية", "\u066B"}, {"local_de", "Deutsch"},
    {"local_es", "Español"},      {"local_fr", "Français"},          {"local_it", "Italiano"},
    {"local_pt", "Português"},    {"local_ru", "Русский"},           {"local_tr", "Türkçe"},
};

// The decimal mark of a language file; a point for a file that is not offered.
inline const char* DecimalMark(std::string_view file) {
    for (const Choice& c : kChoices)
        if (file == c.file) return c.decimalMark;
    return ".";
}

}  // namespace LanguageChoices
