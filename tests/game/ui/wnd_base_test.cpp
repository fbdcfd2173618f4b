/*
 * Loads a layout with one widget of each kind and checks how the window base class fills texts,
 * fonts and pictures from each widget's localise property. The property is a list of key and name
 * pairs; the key picks what is set and the name is looked up in the string tables of the current
 * language. The pairs are applied while the window is created, and applied texts are remembered so
 * that a language change can render them again. Further tests cover key parsing, widget search,
 * the registered window table and the parts that show and hide a node.
 */
#include <string>
#include <vector>

#include "common/custom_events.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scene/layer.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_atlas.h"
#include "engine/ui/text_bm_font.h"
#include "engine/ui/text_field.h"
#include "ui/base_part.h"
#include "window_test_support.h"

using namespace engine::ui;

namespace {

// One node of each kind with the localise property under test.
const char kLayout[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Layout version="1">
  <Node type="Layout" name="root" size="480,900">
    <Node type="Text" name="TextThenFont" text="layout" font="layout.ttf" prop="t1,Hello,f,FontKey"/>
    <Node type="Text" name="FontOnly" text="layout" font="layout.ttf" prop="f,FontKey"/>
    <Node type="Text" name="FontZero" text="layout" font="layout.ttf" prop="f,0"/>
    <Node type="Text" name="FontWithoutText" text="layout" font="layout.ttf" prop="f,NoSuchKey"/>
    <Node type="Text" name="Formatted" text="layout" prop="t1f,Format|i|5|s|abc"/>
    <Node type="Text" name="FormatMismatch" text="layout" prop="t1f,Format|s|abc|i|5"/>
    <Node type="Text" name="UnknownType" text="layout" font="layout.ttf" prop="t1f,Format|x|5"/>
    <Node type="Button" name="Button" title="layout" titleFont="layout.ttf" prop="t1,Hello,f,FontKey,i1,PicA,i2,PicB,I3,PicC"/>
    <Node type="Button" name="CutButton" title="layout" prop="t1,Hello,i1"/>
    <Node type="Button" name="FormattedButton" title="layout" prop="T1F,Format|i|7|s|x"/>
    <Node type="CheckBox" name="Check" prop="i,PicA,i2,PicB,i3,PicC"/>
    <Node type="ImageView" name="Image" prop="i1,PicA,i1,PicB"/>
    <Node type="ImageView" name="ImageSecond" image="layout.png" prop="i2,PicB"/>
    <Node type="TextField" name="Field" prop="t2,Hello,f,FontKey"/>
    <Node type="TextBMFont" name="Rank" text="layout" fnt="layout.fnt" prop="t1,Hello,t2,FntKey"/>
    <Node type="TextAtlas" name="Digits" text="123" prop="t1,Hello"/>
    <Node type="LoadingBar" name="Bar" prop="i1,PicA"/>
    <Node type="Slider" name="Slider" prop="i1,PicA,i2,PicB,i3,PicC"/>
    <Node type="Layout" name="Panel" prop="i1,PicA,i2,PicB"/>
    <Node type="ListView" name="List" size="100,100" prop="i1,PicB"/>
    <Node type="Node" name="Holder" prop="t1,Hello">
      <Node type="Text" name="Deep" text="layout" prop="T,Hello"/>
    </Node>
  </Node>
</Layout>)";

// The Spanish table has no font or picture rows. Names such as "PicA" and "FontKey" are still
// found while Spanish is set, so a row missing there is taken from this table.
const char kEnglish[] = R"(<S id="Hello" value="Hello"/><S id="FontKey" value="Fonts/key.ttf"/>)"
                        R"(<S id="Format" value="%d and %s"/><S id="PicA" value="UI/a.png"/>)"
                        R"(<S id="PicB" value="UI/b.png"/><S id="PicC" value="UI/c.png"/>)"
                        R"(<S id="FntKey" value="UI/rank.fnt"/><S id="Count" value="%d left"/>)";
const char kSpanish[] = R"(<S id="Hello" value="Hola"/><S id="Format" value="%d y %s"/>)"
                        R"(<S id="Count" value="quedan %d"/>)";

// The general font of the current language, expected wherever a text does not end up with a font
// of its own.
const char kSpanishFont[] = "UI_Spa/Font/generalFont.ttf";

class WndBaseTest : public WindowTest {
protected:
    // Order matters: the layout file, both tables and the language must be ready before the window
    // is created, because creation applies the localise pairs. The window is put under no parent,
    // so without the retain the autorelease pool would free it.
    void SetUp() override {
        WindowTest::SetUp();
        SetFile("UI/Test.csb", kLayout);
        SetStrings("Eng", kEnglish);
        SetStrings("Spa", kSpanish);
        LocalizeManager::GetInstance()->ChangeLanguageType(LANG_SPA);
        m_pWnd = RecordingWnd::create(WND_NONE, "UI/Test.csb");
        ASSERT_NE(nullptr, m_pWnd);
        m_pWnd->retain();
    }
    // The pointer is null when creation failed, or when a test has already released the window
    // itself.
    void TearDown() override {
        if (m_pWnd) m_pWnd->release();
        WindowTest::TearDown();
    }

    template <class T>
    T* Widget(const std::string& name) {
        // Gives null both for a missing name and for a widget of another kind; the callers use the
        // result unchecked, so the name and kind must match the layout.
        return dynamic_cast<T*>(WndBase::GetWidgetByName(m_pWnd, name));
    }

    RecordingWnd* m_pWnd = nullptr;
};

TEST_F(WndBaseTest, InitLoadsTheLayoutOverAHiddenGreyLayer) {
    EXPECT_EQ(WND_NONE, m_pWnd->GetWndType());
    // Id 0, since this window was made directly and the manager hands out ids only to the windows
    // it creates.
    EXPECT_EQ(0, m_pWnd->GetWndID());
    ASSERT_EQ(2, m_pWnd->getChildrenCount());
    // The grey layer comes first among the children, so it is drawn behind the layout.
    auto* grey = dynamic_cast<engine::LayerColor*>(m_pWnd->childrenInOrder()[0]);
    ASSERT_NE(nullptr, grey);
    EXPECT_FALSE(grey->isVisible());
    EXPECT_EQ(160, grey->getOpacity());
    EXPECT_EQ(engine::Size(1800, 1800), grey->getContentSize());
    EXPECT_EQ(m_pWnd->GetRoot(), m_pWnd->childrenInOrder()[1]);
    // The layout file says 480 by 900; loading resizes the root to the visible area.
    EXPECT_EQ(engine::Director::getInstance()->getVisibleSize(), m_pWnd->GetRoot()->getContentSize());

    m_pWnd->SetGreyLayerVisible(true);
    EXPECT_TRUE(grey->isVisible());
    // A layout name that finds no file makes creation fail, while an empty name is allowed and
    // gives a window without a root.
    EXPECT_EQ(nullptr, RecordingWnd::create(WND_NONE, "UI/Missing.csb"));
    RecordingWnd* bare = RecordingWnd::create(WND_NONE);
    ASSERT_NE(nullptr, bare);
    EXPECT_EQ(nullptr, bare->GetRoot());
}

TEST_F(WndBaseTest, EachWidgetKindTakesItsLocalisePairs) {
    EXPECT_EQ("Hola", Widget<Text>("TextThenFont")->getString());
    EXPECT_EQ(kSpanishFont, Widget<Text>("TextThenFont")->getFontName());  // only the first pair counts
    EXPECT_EQ("layout", Widget<Text>("FontOnly")->getString());
    // Here "f" is the first pair, so it counts: the font is replaced and the layout's text is left
    // alone.
    EXPECT_EQ("Fonts/key.ttf", Widget<Text>("FontOnly")->getFontName());
    EXPECT_EQ(kSpanishFont, Widget<Text>("FontZero")->getFontName());
    // No table has "NoSuchKey", so the language's general font is used in place of the one named
    // in the layout.
    EXPECT_EQ(kSpanishFont, Widget<Text>("FontWithoutText")->getFontName());
    // The part after the name lists arguments as kind and value: "i|5" and "s|abc" fill "%d y %s"
    // in that order.
    EXPECT_EQ("5 y abc", Widget<Text>("Formatted")->getString());
    // The same arguments in the wrong order: a string meets "%d", so nothing is filled in and the
    // bare format is shown.
    EXPECT_EQ("%d y %s", Widget<Text>("FormatMismatch")->getString());
    // "x" is no argument kind, so the whole pair is dropped and both text and font stay as the
    // layout has them.
    EXPECT_EQ("layout", Widget<Text>("UnknownType")->getString());
    EXPECT_EQ("layout.ttf", Widget<Text>("UnknownType")->getFontName());

    auto* button = Widget<Button>("Button");
    EXPECT_EQ("Hola", button->getTitleText());
    // A button goes through all its pairs, as the three pictures below show, yet its "f" pair does
    // not decide the font: the title has the general font, not "Fonts/key.ttf".
    EXPECT_EQ(kSpanishFont, button->getTitleFontName());
    EXPECT_EQ("UI/a.png", button->getNormalTexture().getPath());
    EXPECT_EQ("UI/b.png", button->getPressedTexture().getPath());
    EXPECT_EQ("UI/c.png", button->getDisabledTexture().getPath());
    // The list ends in "i1" with no name after it. The complete pair before it still applies and
    // the cut one sets no picture.
    EXPECT_EQ("Hola", Widget<Button>("CutButton")->getTitleText());
    EXPECT_EQ("", Widget<Button>("CutButton")->getNormalTexture().getPath());
    EXPECT_EQ("7 y x", Widget<Button>("FormattedButton")->getTitleText());

    auto* check = Widget<CheckBox>("Check");
    // "i" without a number means the same as "i1", the normal picture.
    EXPECT_EQ("UI/a.png", check->getBackGroundTexture().getPath());
    EXPECT_EQ("UI/b.png", check->getBackGroundSelectedTexture().getPath());
    EXPECT_EQ("UI/c.png", check->getBackGroundDisabledTexture().getPath());
    EXPECT_EQ("UI/a.png", Widget<ImageView>("Image")->getTexture().getPath());  // first pair only
    // An image view has a single picture, so "i2" changes nothing and the layout's picture stays.
    EXPECT_EQ("layout.png", Widget<ImageView>("ImageSecond")->getTexture().getPath());

    auto* field = Widget<TextField>("Field");
    // In a text field the second text key sets the placeholder, and the "f" pair is followed,
    // unlike on a button.
    EXPECT_EQ("Hola", field->getPlaceHolder());
    EXPECT_EQ("Fonts/key.ttf", field->getFontName());
    EXPECT_EQ("Hola", Widget<TextBMFont>("Rank")->getString());
    // For a bitmap font text, "t2" names the font file and not a second text.
    EXPECT_EQ("UI/rank.fnt", Widget<TextBMFont>("Rank")->getFntFile());
    // An atlas text keeps its layout string although its property names one.
    EXPECT_EQ("123", Widget<TextAtlas>("Digits")->getString());
    EXPECT_EQ("UI/a.png", Widget<LoadingBar>("Bar")->getTexture().getPath());

    auto* slider = Widget<Slider>("Slider");
    EXPECT_EQ("UI/a.png", slider->getBarTexture().getPath());
    EXPECT_EQ("UI/b.png", slider->getProgressBarTexture().getPath());
    EXPECT_EQ("UI/c.png", slider->getBallNormalTexture().getPath());
    // A layout has one background, set by "i1"; the "i2" pair that follows does not replace it.
    EXPECT_EQ("UI/a.png", Widget<Layout>("Panel")->getBackGroundImage().getPath());
    EXPECT_EQ("UI/b.png", Widget<ListView>("List")->getBackGroundImage().getPath());
    // The parent is a plain node that can show no text itself; the walk still goes on to its
    // children.
    EXPECT_EQ("Hola", Widget<Text>("Deep")->getString());
}

TEST_F(WndBaseTest, ALanguageChangeRendersStoredTextsAgainButNotTextsSetInCode) {
    m_pWnd->RegisterLocalizeEvent();
    m_pWnd->RegisterLocalizeEvent();  // a second registration adds no second listener
    auto* deep = Widget<Text>("Deep");
    auto* counted = Widget<Text>("TextThenFont");
    std::string key = "Count";
    int five = 5;
    // This replaces the key remembered for the widget, so later changes render "Count" and no
    // longer "Hello". The number is passed by pointer and remembered too: "quedan 5" becomes "5
    // left".
    LocalizeManager::GetInstance()->SetStringWithLocalize(counted, key, &five);
    ASSERT_EQ("quedan 5", counted->getString());
    auto* inCode = Widget<Text>("FontOnly");
    // Setting the string directly leaves no key behind, so there is nothing to render again.
    inCode->setString("set in code");

    // The control case: the same layout without registration, which must keep its Spanish text. No
    // frame runs before it is checked, so it needs no retain.
    RecordingWnd* unregistered = RecordingWnd::create(WND_NONE, "UI/Test.csb");
    LocalizeManager::GetInstance()->ChangeLanguageType(LANG_ENG);
    EXPECT_EQ("Hello", deep->getString());
    EXPECT_EQ("5 left", counted->getString());
    EXPECT_EQ("UI/Font/generalFont.ttf", counted->getFontName());
    EXPECT_EQ("set in code", inCode->getString());
    EXPECT_EQ("Hola", dynamic_cast<Text*>(WndBase::GetWidgetByName(unregistered, "Deep"))->getString());

    // A window that is gone hears nothing more.
    m_pWnd->release();
    m_pWnd = nullptr;
    LocalizeManager::GetInstance()->ChangeLanguageType(LANG_SPA);
}

TEST_F(WndBaseTest, KeysAreReadByTheirCaseVariants) {
    struct Case {
        const char* key;
        int img, text, font;
    };
    // Each reader answers 0 for a key that is not of its kind, otherwise the key's number, with a
    // missing number read as 1. A formatted text adds 1000, so "t1f" gives 1001. The match is
    // exact apart from letter case: "i4" and "T1F " with its trailing space are no keys.
    const Case cases[] = {
        {"i", 1, 0, 0},  {"I1", 1, 0, 0}, {"i2", 2, 0, 0},     {"I3", 3, 0, 0},     {"T", 0, 1, 0},
        {"t2", 0, 2, 0}, {"T3", 0, 3, 0}, {"t1f", 0, 1001, 0}, {"T1f", 0, 1001, 0}, {"t1F", 0, 1001, 0},
        {"F1", 0, 0, 1}, {"f", 0, 0, 1},  {"x", 0, 0, 0},      {"i4", 0, 0, 0},     {"T1F ", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.img, WndBase::IsLocalizedImgKey(c.key)) << c.key;
        EXPECT_EQ(c.text, WndBase::IsLocalizedTextKey(c.key)) << c.key;
        EXPECT_EQ(c.font, WndBase::IsLocalizedFontKey(c.key)) << c.key;
    }
}

TEST_F(WndBaseTest, WidgetSearchIsPreOrderFromTheNodeItself) {
    EXPECT_EQ(m_pWnd->GetRoot(), WndBase::GetWidgetByName(m_pWnd->GetRoot(), "root"));
    auto* holder = WndBase::GetWidgetByName(m_pWnd, "Holder");
    auto* twin = engine::Node::create();
    twin->setName("Deep");
    // The twin sits one level higher than the node under "Holder", so a search level by level
    // would find it first. Going down each branch before the next one finds the nested node.
    m_pWnd->GetRoot()->addChild(twin);  // later in child order than the one under Holder
    EXPECT_EQ(holder->childrenInOrder()[0], WndBase::GetWidgetByName(m_pWnd, "Deep"));
    EXPECT_EQ(nullptr, WndBase::GetWidgetByName(m_pWnd, "Nothing"));
    EXPECT_EQ(nullptr, WndBase::GetWidgetByName(nullptr, "root"));
}

TEST_F(WndBaseTest, ARegisteredRowGivesItsWindowTypeLayoutGreyAlphaAndLanguageFollowing) {
    // One registered row and what is expected of its window; the first four fields go straight
    // into the table.
    struct Case {
        int type;
        const char* layout;
        int greyAlpha;
        bool localize;
        const char* textAfterChange;  // null: the window is not made
    };
    const Case cases[] = {
        {WND_SOCIAL, "UI/Test.csb", 90, true, "Hello"},
        {WND_FUNC, "UI/Test.csb", 200, false, "Hola"},
        {WND_ANGEL_PRIZE, "UI/Missing.csb", 160, true, nullptr},
    };
    std::vector<WndSpec> table;
    for (const Case& c : cases)
        table.push_back({c.type, c.layout, c.greyAlpha, c.localize, &MakeWnd<RecordingWnd>});
    Manager()->RegisterWindows(table);

    for (const Case& c : cases) {
        if (!c.textAfterChange) {
            // The layout file is missing, so the window cannot be made and the caller gets -1 in
            // place of an id.
            EXPECT_EQ(-1, Manager()->ShowWndByType(c.type)) << c.type;
            continue;
        }
        ASSERT_GE(Manager()->ShowWndByType(c.type), 0) << c.type;
        WndBase* window = Manager()->GetWndByType(c.type);
        EXPECT_EQ(c.type, window->GetWndType());
        EXPECT_EQ(c.greyAlpha, window->GetGreyLayer()->getOpacity()) << c.type;
        ASSERT_NE(nullptr, window->FindWidget<Text>("Deep"));
        // Spanish is still set here, so both windows begin with the same text, whatever their
        // language flag says.
        EXPECT_EQ("Hola", window->FindWidget<Text>("Deep")->getString());
        EXPECT_EQ(nullptr, window->FindWidget<Button>("Deep")) << "a widget of another kind";
    }
    LocalizeManager::GetInstance()->ChangeLanguageType(LANG_ENG);
    for (const Case& c : cases) {
        if (!c.textAfterChange) continue;
        // Only the row with the flag set was registered for language changes; the other window
        // keeps "Hola" although it has the same layout.
        EXPECT_EQ(c.textAfterChange, Manager()->GetWndByType(c.type)->FindWidget<Text>("Deep")->getString())
            << c.type;
    }

    Manager()->ResetForTest();
    EXPECT_EQ(nullptr, Manager()->GetWndSpec(WND_SOCIAL)) << "a reset forgets the registered tables";
}

// The smallest usable part: it gives the tests a way to set the root that the base class shows and
// hides. The root is set after creation, so nothing run during creation may rely on it.
class TestPart : public BasePart {
public:
    static TestPart* create(engine::Node* root) {
        TestPart* part = engine::create<TestPart>();
        part->m_pRoot = root;
        return part;
    }
    bool init() { return true; }
};

TEST_F(WndBaseTest, APartShowsAndHidesItsRoot) {
    auto* panel = WndBase::GetWidgetByName(m_pWnd, "Panel");
    TestPart* part = TestPart::create(panel);
    // Hidden first, because the panel starts out visible and a show alone would prove nothing.
    part->OnHide();
    EXPECT_FALSE(part->IsVisible());
    part->OnShow();
    EXPECT_TRUE(panel->isVisible());
    // A part that defines no sub-parts answers null for an index.
    EXPECT_EQ(nullptr, part->GetSubPart(0));
    TestPart::create(nullptr)->OnShow();  // nothing to show
}

}  // namespace
