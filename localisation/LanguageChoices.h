#pragma once
// The languages the settings panel offers: each choice names its language file and shows the
// language's own name, which stays the same whatever language is loaded.
namespace LanguageChoices {

struct Choice {
    const char* file;
    const char* name;
};

inline constexpr Choice kChoices[] = {
    {"local_en", "English"},   {"local_ar", "العربية"},  {"local_de", "Deutsch"},
    {"local_es", "Español"},   {"local_fr", "Français"}, {"local_it", "Italiano"},
    {"local_pt", "Português"}, {"local_ru", "Русский"},  {"local_tr", "Türkçe"},
};

}  // namespace LanguageChoices
