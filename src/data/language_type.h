#pragma once

// The game's languages; the number is also the string table's language.
enum eLanguageType {
    LANG_ENG = 0,
    LANG_SIM = 1,
    LANG_TRA = 2,
    LANG_SPA = 3,
    LANG_JAP = 4,
    LANG_KOR = 5,
    LANG_NONE = 6,  // none chosen yet
};

// The language whose string table stands in for a text the current language lacks.
constexpr int kDefaultLanguage = LANG_ENG;
