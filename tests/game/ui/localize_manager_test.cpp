/*
 * Checks how the language is chosen, stored and announced, and how texts are rendered so that they
 * can be rendered again in another language. The manager, the "Language" entry in UserDefault and
 * the string table are shared state, while a listener counts the change events in m_nChanges. A
 * localized text carries a property with its key and values, and the last two tests exercise the
 * functions that fill a format and read such a value back.
 */
#include <string>
#include <vector>

#include "common/custom_events.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/jni/fake_java.h"
#include "engine/scene/component.h"
#include "engine/storage/user_default.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/text_field.h"
#include "ui/localized_format.h"
#include "ui_test_support.h"

using engine::FakeJava;
using engine::LanguageType;

namespace {

class LocalizeManagerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_pListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            EVENT_LANGUAGE_CHANGE, [this](engine::EventCustom*) { ++m_nChanges; });
    }
    void TearDown() override {
        // The listener's lambda holds the fixture pointer, so it has to go before the fixture
        // does; a later language change would otherwise write into a destroyed object.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pListener);
        UiTest::TearDown();
    }

    // Installs a fake static Java method that takes nothing and returns a String. The region is
    // captured by value because the method is called after this function has returned. Without
    // this call the method is absent, which is the null region in the cases.
    static void ReportRegion(const std::string& region) {
        FakeJava::registerStatic("org/kestrel/cpp/AppActivity", "GetLocalRegion", "()Ljava/lang/String;",
                                 [region](const std::vector<FakeJava::Value>&) { return region; });
    }

    static std::string PropertyOf(engine::Node* node) {
        auto* data = static_cast<engine::ExtensionData*>(node->getComponent(engine::ExtensionData::NAME));
        return data ? data->getCustomProperty() : "<none>";
    }

    LocalizeManager* Manager() { return LocalizeManager::GetInstance(); }

    engine::EventListener* m_pListener = nullptr;
    int m_nChanges = 0;
};

TEST_F(LocalizeManagerTest, FirstStartTakesTheDeviceLanguageAndStoresIt) {
    struct Case {
        LanguageType device;
        const char* region;  // null: the Java side has no region method
        int language;
        const char* font;
    };
    // The region decides only between the two Chinese choices: "CN" in either letter case gives
    // LANG_SIM, while "TW" or no region method gives LANG_TRA. French and Japanese fall back to
    // LANG_ENG.
    const Case cases[] = {
        {LanguageType::ENGLISH, nullptr, LANG_ENG, "UI/Font/generalFont.ttf"},
        {LanguageType::CHINESE, "TW", LANG_TRA, "UI_TraChn/Font/generalFont.ttf"},
        {LanguageType::CHINESE, "CN", LANG_SIM, "UI/Font/generalFont.ttf"},
        {LanguageType::CHINESE, "cn", LANG_SIM, "UI/Font/generalFont.ttf"},
        {LanguageType::CHINESE, nullptr, LANG_TRA, "UI_TraChn/Font/generalFont.ttf"},
        {LanguageType::SPANISH, nullptr, LANG_SPA, "UI_Spa/Font/generalFont.ttf"},
        {LanguageType::FRENCH, nullptr, LANG_ENG, "UI/Font/generalFont.ttf"},
        {LanguageType::JAPANESE, nullptr, LANG_ENG, "UI/Font/generalFont.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.device)) + " " + (c.region ? c.region : "-"));
        // The language stored by the case before would win over the device, so storage, Java
        // methods and manager are all reset before Create runs again.
        engine::UserDefault::getInstance()->resetForTest();
        FakeJava::reset();
        if (c.region) ReportRegion(c.region);
        Manager()->ResetForTest();
        engine::Application::setCurrentLanguageForTest(c.device);
        m_nChanges = 0;

        EXPECT_TRUE(Manager()->Create());
        EXPECT_EQ(c.language, Manager()->GetCurLanguageType());
        EXPECT_EQ(c.font, Manager()->GetCurFontName());
        // The default of -1 makes a missing entry fail, so the chosen language must really have
        // been written.
        EXPECT_EQ(c.language, engine::UserDefault::getInstance()->getIntegerForKey("Language", -1));
        EXPECT_EQ(1, m_nChanges);
    }
}

// The device says Spanish, but the entry stored before Create is LANG_KOR and is taken.
TEST_F(LocalizeManagerTest, AStoredChoiceWinsOverTheDevice) {
    engine::UserDefault::getInstance()->setIntegerForKey("Language", LANG_KOR);
    engine::Application::setCurrentLanguageForTest(LanguageType::SPANISH);
    Manager()->Create();
    EXPECT_EQ(LANG_KOR, Manager()->GetCurLanguageType());
    EXPECT_EQ("", Manager()->GetCurFontName());  // the widgets' own font
    EXPECT_EQ("kor", LocalizeManager::GetLanguageResSuffix(LANG_KOR));
}

TEST_F(LocalizeManagerTest, OnlyARealChangeIsStoredAndAnnounced) {
    Manager()->ChangeLanguageType(LANG_SPA);
    ASSERT_EQ(1, m_nChanges);
    // LANG_NONE, -1 and the language already in use are each ignored: the current language, the
    // stored entry and the event count stay as the first change left them.
    for (int language : {int(LANG_NONE), -1, int(LANG_SPA)}) {
        Manager()->ChangeLanguageType(language);
        EXPECT_EQ(LANG_SPA, Manager()->GetCurLanguageType()) << language;
    }
    EXPECT_EQ(1, m_nChanges);
    EXPECT_EQ(LANG_SPA, engine::UserDefault::getInstance()->getIntegerForKey("Language"));
}

// "Hello" exists in both tables and comes from the Spanish one. "Only" is missing there, so the
// lookup falls back to English instead of failing.
TEST_F(LocalizeManagerTest, TextsFromTheTableFollowTheCurrentLanguage) {
    SetStrings("Eng", R"(<S id="Hello" value="Hello"/><S id="Only" value="English only"/>)");
    SetStrings("Spa", R"(<S id="Hello" value="Hola"/>)");
    Manager()->ChangeLanguageType(LANG_SPA);
    EXPECT_EQ("Hola", DataCenter::GetInstance()->GetStringResInfo("Hello"));
    EXPECT_EQ("English only", DataCenter::GetInstance()->GetStringResInfo("Only"));
}

TEST_F(LocalizeManagerTest, SetStringWithLocalizeStoresWhatRendersTheTextAgain) {
    // The strings exist only in English while the current language is Spanish, so the texts come
    // through the fallback, yet the font is the Spanish one.
    SetStrings("Eng", R"(<S id="Plain" value="Plain text"/><S id="Count" value="%d of %s"/>)"
                      R"(<S id="Time" value="%.2fs"/>)");
    Manager()->ChangeLanguageType(LANG_SPA);
    int five = 5;
    float half = 0.5f;
    std::string abc = "abc";
    std::string plain = "Plain", count = "Count", time = "Time";
    struct Case {
        std::string* key;
        int* i1;
        float* f1;
        std::string* s2;
        const char* text;
        const char* property;
    };
    // A plain key is stored as "t1,Key". With values the tag is "t1f" and each value follows as a
    // type letter and its text: 5 and "abc" for "%d of %s" show "5 of abc" and store
    // "Count|i|5|s|abc".
    const Case cases[] = {
        {&plain, nullptr, nullptr, nullptr, "Plain text", "t1,Plain"},
        {&count, &five, nullptr, &abc, "5 of abc", "t1f,Count|i|5|s|abc"},
        {&time, nullptr, &half, nullptr, "0.50s", "t1f,Time|f|0.5"},
        // A second argument without a first is not used.
        {&plain, nullptr, nullptr, &abc, "Plain text", "t1,Plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        auto* text = engine::ui::Text::create("", "old.ttf", 20);
        // The values go in by pointer, null meaning not given. The fifth argument is the first
        // text value and the eighth the second.
        Manager()->SetStringWithLocalize(text, *c.key, c.i1, c.f1, nullptr, nullptr, nullptr, c.s2);
        EXPECT_EQ(c.text, text->getString());
        EXPECT_EQ(c.property, PropertyOf(text));
        EXPECT_EQ("UI_Spa/Font/generalFont.ttf", text->getFontName());
    }
}

// Comma and bar separate the parts of the stored property, so a name containing one could not be
// read back correctly. The text is still shown, but no property is kept for it.
TEST_F(LocalizeManagerTest, ATextArgumentWithASeparatorIsShownButNotStored) {
    SetStrings("Eng", R"(<S id="Name" value="Hi %s"/>)");
    std::string key = "Name";
    for (std::string name : {"a,b", "a|b"}) {
        auto* text = engine::ui::Text::create();
        std::string earlier = "t1,Other";
        // An older property is put on first to show that it is removed; if it stayed, a later
        // refresh would render "Other" over the name.
        LocalizeManager::AddRuntimeLocalizeProp(text, earlier);
        Manager()->SetStringWithLocalize(text, key, nullptr, nullptr, &name);
        EXPECT_EQ("Hi " + name, text->getString());
        EXPECT_EQ("", PropertyOf(text)) << name;
    }
}

TEST_F(LocalizeManagerTest, UpdateAllFontReachesTextsButtonsAndFieldsBelow) {
    Manager()->ChangeLanguageType(LANG_TRA);
    auto* root = engine::Node::create();
    auto* text = engine::ui::Text::create("a", "x.ttf", 20);
    auto* button = engine::ui::Button::create();
    auto* field = engine::ui::TextField::create("p", "x.ttf", 20);
    button->setTitleFontName("x.ttf");
    // The text hangs below the button rather than the root, so the update has to go on through a
    // button's children after setting the button's own title font.
    root->addChild(button);
    button->addChild(text);
    root->addChild(field);
    Manager()->UpdateAllFont(root);
    for (const std::string& font : {text->getFontName(), button->getTitleFontName(), field->getFontName()})
        EXPECT_EQ("UI_TraChn/Font/generalFont.ttf", font);
}

// A printf-style call with values that do not fit its format is undefined behaviour, so the format
// is checked against the values first. On a mismatch the whole format comes back untouched: "%d
// %d" with one value is not half filled.
TEST(LocalizedFormatTest, FillsOnlyAFormatThatMatchesTheValues) {
    using A = LocalizedArg;
    struct Case {
        const char* format;
        std::vector<A> args;
        const char* expected;
    };
    // Flags, width, precision and "ll" are accepted, and "%%" uses up no value. Refused are a
    // wrong type, too few or too many values, "%n", a width taken from the arguments, and the "h"
    // and "L" lengths.
    const Case cases[] = {
        {"%d/%d", {A::Int(3), A::Int(10)}, "3/10"},
        {"%05d %s", {A::Int(42), A::String("x")}, "00042 x"},
        {"%lld coins", {A::Int(7)}, "7 coins"},
        {"%.2fs", {A::Float(1.5)}, "1.50s"},
        {"100%% %d", {A::Int(1)}, "100% 1"},
        {"plain", {}, "plain"},
        // mismatches come back unfilled
        {"%s", {A::Int(3)}, "%s"},
        {"%d", {A::String("x")}, "%d"},
        {"%d %d", {A::Int(1)}, "%d %d"},
        {"%d", {A::Int(1), A::Int(2)}, "%d"},
        {"no conversion", {A::Int(1)}, "no conversion"},
        {"%n", {A::Int(1)}, "%n"},
        {"%*d", {A::Int(1)}, "%*d"},
        {"%hd", {A::Int(1)}, "%hd"},
        {"%Lf", {A::Float(1)}, "%Lf"},
        {"cut %", {}, "cut %"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, FormatLocalizedText(c.format, c.args)) << c.format;
}

// The same key and args serve for several parses, so a successful parse must replace the old
// values: args[0] is 5 after the first and 2.5 after the second. A final "s|" counts as a text
// value with nothing in it. An unknown type letter or a letter without a value makes the parse
// fail.
TEST(LocalizedFormatTest, ReadsTheFormattedPairValue) {
    std::string key;
    std::vector<LocalizedArg> args;
    ASSERT_TRUE(ParseLocalizedFormatValue("Key|i|5|s|abc", key, args));
    EXPECT_EQ("Key", key);
    ASSERT_EQ(2u, args.size());
    EXPECT_EQ(5, args[0].i);
    EXPECT_EQ("abc", args[1].s);
    ASSERT_TRUE(ParseLocalizedFormatValue("Key|f|2.5|s|", key, args));
    EXPECT_DOUBLE_EQ(2.5, args[0].f);
    EXPECT_EQ("", args[1].s);
    EXPECT_FALSE(ParseLocalizedFormatValue("Key|x|5", key, args));
    EXPECT_FALSE(ParseLocalizedFormatValue("Key|i", key, args));
}

}  // namespace
