/*
 * Keeps the current language in step across the data tables, the widget fonts and the stored
 * settings. Create picks the starting language and hands it to ChangeLanguageType, which updates
 * that state and then sends the change event. SetStringWithLocalize fills a label and also records
 * on it, as a property, the key and arguments its text came from, so the text can be built again
 * in another language.
 */
#include "ui/localize_manager.h"

#include <vector>

#include "common/custom_events.h"
#include "data/data_center.h"
#include "engine/app/application.h"
#include "engine/app/director.h"
#include "engine/base/string_utils.h"
#include "engine/events/event_dispatcher.h"
#include "engine/jni/java_bridge.h"
#include "engine/scene/component.h"
#include "engine/storage/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "ui/localized_format.h"

LocalizeManager* LocalizeManager::s_Instance = nullptr;

namespace {

const char kLanguageKey[] = "Language";
// The app's activity class, which answers the region query.
const char kActivityClass[] = "org/kestrel/cpp/AppActivity";

struct LanguageRow {
    const char* code;
    const char* font;
};

// By language number.
const LanguageRow kLanguages[] = {
    {"eng", "UI/Font/generalFont.ttf"},
    {"sim", "UI/Font/generalFont.ttf"},
    {"tra", "UI_TraChn/Font/generalFont.ttf"},
    {"spa", "UI_Spa/Font/generalFont.ttf"},
    {"jap", ""},
    {"kor", ""},
};

// LANG_NONE is the excluded upper bound as well as the mark for no language, so a number that
// passes can index kLanguages.
bool IsLanguage(int language) {
    return language >= LANG_ENG && language < LANG_NONE;
}

// The language of the device's setting; Chinese is told apart by the region.
int DeviceLanguage() {
    engine::Application* app = engine::Application::getInstance();
    engine::LanguageType device = app ? app->getCurrentLanguage() : engine::LanguageType::ENGLISH;
    switch (device) {
        case engine::LanguageType::CHINESE: {
            std::string region = LocalizeManager::GetCurLocation();
            // "CN" gives simplified Chinese; another region such as "TW", or an unknown one, gives
            // traditional.
            return region == "cn" || region == "CN" ? LANG_SIM : LANG_TRA;
        }
        case engine::LanguageType::SPANISH:
            return LANG_SPA;
        // The other device languages start in English, even where kLanguages has a row for them.
        default:
            return LANG_ENG;
    }
}

// One filled-in argument: its type letter and value as the localise property writes them, and the value.
struct TypedArg {
    std::string propertyText;
    LocalizedArg value;
};

// Tries the pointers in the order int, float, string. An int of 5 gives the property text "|i|5"
// and an Int value; with no pointer set, out stays untouched and the result is false.
bool PickArg(int* i, float* f, std::string* s, TypedArg& out) {
    if (i) {
        out = {"|i|" + engine::StringUtils::toString(*i), LocalizedArg::Int(*i)};
    } else if (f) {
        out = {"|f|" + engine::StringUtils::toString(*f), LocalizedArg::Float(*f)};
    } else if (s) {
        out = {"|s|" + *s, LocalizedArg::String(*s)};
    } else {
        return false;
    }
    return true;
}

}  // namespace

LocalizeManager* LocalizeManager::GetInstance() {
    if (!s_Instance) s_Instance = new LocalizeManager();
    return s_Instance;
}

bool LocalizeManager::Create() {
    // LANG_NONE as the fallback value marks a first start, when nothing is stored yet.
    int language = engine::UserDefault::getInstance()->getIntegerForKey(kLanguageKey, LANG_NONE);
    if (language == LANG_NONE) language = DeviceLanguage();
    ChangeLanguageType(language);
    return true;
}

std::string LocalizeManager::GetLanguageResSuffix(int language) {
    return IsLanguage(language) ? kLanguages[language].code : "";
}

std::string LocalizeManager::GetCurLocation() {
    return engine::JavaBridge::callStaticString(kActivityClass, "GetLocalRegion", "()Ljava/lang/String;");
}

void LocalizeManager::ChangeLanguageType(int language) {
    // Choosing the current language again sends no event, so listeners do not refresh for nothing.
    if (language == m_nCurLanguage || !IsLanguage(language)) return;
    m_nCurLanguage = language;
    DataCenter::SetCurLanguage(language);
    m_strCurFont = kLanguages[language].font;
    engine::UserDefault::getInstance()->setIntegerForKey(kLanguageKey, language);
    // Sent last, so a listener that asks for the language, its font or its texts already gets the
    // new ones.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_LANGUAGE_CHANGE);
}

void LocalizeManager::UpdateWidgetsFont(engine::ui::Text* text) {
    if (text && text->getFontName() != m_strCurFont) text->setFontName(m_strCurFont);
}

void LocalizeManager::UpdateWidgetsFont(engine::ui::TextField* field) {
    if (field && field->getFontName() != m_strCurFont) field->setFontName(m_strCurFont);
}

void LocalizeManager::UpdateWidgetsFont(engine::ui::Button* button) {
    if (button && button->getTitleFontName() != m_strCurFont) button->setTitleFontName(m_strCurFont);
}

// Walks the tree depth first. The children are visited whatever type the node itself has, so
// labels inside plain containers and inside buttons are reached too.
void LocalizeManager::UpdateAllFont(engine::Node* node) {
    if (!node) return;
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) {
        UpdateWidgetsFont(text);
    } else if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
        UpdateWidgetsFont(button);
    } else if (auto* field = dynamic_cast<engine::ui::TextField*>(node)) {
        UpdateWidgetsFont(field);
    }
    for (engine::Node* child : node->getChildren()) UpdateAllFont(child);
}

void LocalizeManager::AddRuntimeLocalizeProp(engine::Node* node, std::string& property) {
    if (!node) return;
    // The cast relies on the component under this name being an ExtensionData; a node without one
    // gets it below.
    auto* data = static_cast<engine::ExtensionData*>(node->getComponent(engine::ExtensionData::NAME));
    if (!data) {
        data = engine::ExtensionData::create();
        node->addComponent(data);
    }
    data->setCustomProperty(property);
}

void LocalizeManager::SetStringWithLocalize(engine::ui::Text* text, std::string& key, int* i1, float* f1,
                                            std::string* s1, int* i2, float* f2, std::string* s2) {
    if (!text) return;
    UpdateWidgetsFont(text);
    const std::string& format = DataCenter::GetInstance()->GetStringResInfo(key);
    std::vector<TypedArg> args(2);
    // Without a first argument the second is not looked at. The text is then set as it stands,
    // without the formatter, so a "%%" in it stays two signs.
    if (!PickArg(i1, f1, s1, args[0])) {
        std::string property = "t1," + key;
        AddRuntimeLocalizeProp(text, property);
        text->setString(format);
        return;
    }
    if (!PickArg(i2, f2, s2, args[1])) args.pop_back();

    // For key "Gold" with an int 5 and a text "x" the property becomes "t1f,Gold|i|5|s|x"; the
    // part after the comma is the form ParseLocalizedFormatValue reads.
    std::string property = "t1f," + key;
    std::vector<LocalizedArg> values;
    bool storable = true;
    for (const TypedArg& arg : args) {
        property += arg.propertyText;
        values.push_back(arg.value);
        // A text argument holding a separator of the property could not be read back from it.
        if (arg.value.type == LocalizedArg::STRING && arg.value.s.find_first_of(",|") != std::string::npos)
            storable = false;
    }
    // The label shows the filled text even when its arguments cannot be stored; only the property
    // is left out then.
    text->setString(FormatLocalizedText(format, values));
    if (storable) {
        AddRuntimeLocalizeProp(text, property);
    } else if (text->getComponent(engine::ExtensionData::NAME)) {
        // An earlier property would bring back an older text at the next language change.
        std::string none;
        AddRuntimeLocalizeProp(text, none);
    }
}

// The setting in UserDefault is kept, so a later Create takes the stored language again.
void LocalizeManager::ResetForTest() {
    m_nCurLanguage = LANG_NONE;
    DataCenter::SetCurLanguage(LANG_NONE);
    m_strCurFont.clear();
}
