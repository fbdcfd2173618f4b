#pragma once

#include <string>

#include "data/language_type.h"

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
class TextField;
}  // namespace ui
}  // namespace engine

// The current language: picked from the device language on the first start, kept in the stored settings
// afterwards, with the font file of each language. Texts set through SetStringWithLocalize carry a localise
// property, so the windows render them again when the language changes.
class LocalizeManager {
public:
    static LocalizeManager* GetInstance();

    // Takes the stored language, or on the first start the device's; always true.
    bool Create();

    int GetCurLanguageType() const { return m_nCurLanguage; }
    static int GetDefualtLanguageType() { return kDefaultLanguage; }
    // The language's code ("eng", "sim", ...); "" outside 0-5.
    static std::string GetLanguageResSuffix(int language);
    // The current language's font file; "" means the widgets' default font.
    const std::string& GetCurFontName() const { return m_strCurFont; }
    // The device region the Java side reports ("CN", "TW", ...); "" when it cannot tell.
    static std::string GetCurLocation();

    // Switches to a language of 0-5 other than the current one, stores it and tells every listener.
    void ChangeLanguageType(int language);

    // Gives the widget (a button its title) the current font when it has another one.
    void UpdateWidgetsFont(engine::ui::Text* text);
    void UpdateWidgetsFont(engine::ui::TextField* field);
    void UpdateWidgetsFont(engine::ui::Button* button);
    // The same for node and every descendant.
    void UpdateAllFont(engine::Node* node);

    // Stores property as the node's localise property.
    static void AddRuntimeLocalizeProp(engine::Node* node, std::string& property);
    // Sets the label to the string key's text, filled with up to two arguments (for each, the first of the
    // int, float and string pointers that is set), and stores the matching localise property.
    void SetStringWithLocalize(engine::ui::Text* text, std::string& key, int* i1 = nullptr,
                               float* f1 = nullptr, std::string* s1 = nullptr, int* i2 = nullptr,
                               float* f2 = nullptr, std::string* s2 = nullptr);

    // Back to the state before Create, for tests.
    void ResetForTest();

private:
    LocalizeManager() = default;

    static LocalizeManager* s_Instance;

    int m_nCurLanguage = LANG_NONE;
    std::string m_strCurFont;
};
