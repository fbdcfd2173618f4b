/*
 * Checks the rules particular to each kind of widget: its defaults, how it arrives at its content
 * size, and how it limits the values it is given. Most tests create a widget and read it straight
 * back without a frame. The slider and check box are added to the running scene first, because
 * they are driven by simulated touches. Expected text sizes rest on the test measure, in which a
 * Latin character is half the font size wide and a CJK character the full size.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/testing/test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/page_view.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_atlas.h"
#include "engine/ui/text_bm_font.h"
#include "engine/ui/text_field.h"
#include "ui_test_support.h"

using engine::Color4B;
using engine::Size;
using engine::Vec2;
namespace ui = engine::ui;
namespace t = engine::testing;

namespace {

class WidgetKindsTest : public ui_test::UiTest {};

// One table row per kind, so a new widget kind needs a row here. Layout and the kinds built for
// holding content anchor at the bottom left, the others at the middle. PageView is the exception
// among the scrolling kinds, with touch off by default.
TEST_F(WidgetKindsTest, EveryKindReportsItsNameAnchorAndTouchDefault) {
    struct Case {
        std::function<ui::Widget*()> make;
        const char* description;
        Vec2 anchor;
        bool touch;
    };
    const Vec2 middle = Vec2::ANCHOR_MIDDLE;
    const Vec2 corner = Vec2::ANCHOR_BOTTOM_LEFT;
    const std::vector<Case> cases = {
        {[] { return ui::Button::create(); }, "Button", middle, true},
        {[] { return ui::CheckBox::create(); }, "CheckBox", middle, true},
        {[] { return ui::ImageView::create(); }, "ImageView", middle, false},
        {[] { return ui::Text::create(); }, "Text", middle, false},
        {[] { return ui::TextAtlas::create(); }, "TextAtlas", middle, false},
        {[] { return ui::TextBMFont::create(); }, "TextBMFont", middle, false},
        {[] { return ui::LoadingBar::create(); }, "LoadingBar", middle, false},
        {[] { return ui::Slider::create(); }, "Slider", middle, true},
        {[] { return ui::TextField::create(); }, "TextField", middle, true},
        {[] { return ui::Layout::create(); }, "Layout", corner, false},
        {[] { return ui::ListView::create(); }, "ListView", corner, true},
        {[] { return ui::PageView::create(); }, "PageView", corner, false},
        {[] { return ui::ScrollView::create(); }, "ScrollView", corner, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ui::Widget* widget = c.make();
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->getDescription(), c.description);
        EXPECT_EQ(widget->getAnchorPoint(), c.anchor);
        EXPECT_EQ(widget->isTouchEnabled(), c.touch);
        EXPECT_TRUE(widget->isSwallowTouches());
        EXPECT_TRUE(widget->isCascadeOpacityEnabled());
        // Cloning a bare instance must give the same kind back. A kind that inherits its parent's
        // way of creating the copy would report the parent's description here.
        ui::Widget* copy = widget->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getDescription(), c.description);
    }
}

// NaN needs a case of its own because its comparisons are all false, so it can slip through an
// ordinary clamp. Infinity is simply past the end and becomes 100.
TEST_F(WidgetKindsTest, LoadingBarPercentIsClampedAndNaNIsZero) {
    const std::vector<std::pair<float, float>> cases = {{-5.0f, 0.0f},
                                                        {0.0f, 0.0f},
                                                        {42.5f, 42.5f},
                                                        {100.0f, 100.0f},
                                                        {180.0f, 100.0f},
                                                        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
                                                        {std::numeric_limits<float>::infinity(), 100.0f}};
    ui::LoadingBar* bar = ui::LoadingBar::create();
    for (const auto& [percent, expected] : cases) {
        bar->setPercent(percent);
        EXPECT_EQ(bar->getPercent(), expected) << "set " << percent;
    }
}

// Adds a slider of known extent and records the percent at each event, so a test can compare both
// the values and the number of events.
class SliderTest : public WidgetKindsTest {
protected:
    void SetUp() override {
        WidgetKindsTest::SetUp();
        changes.clear();
        // Covers x 100..300 at y 200.
        slider = ui::Slider::create();
        slider->setContentSize(Size(200.0f, 20.0f));
        slider->setPosition(Vec2(200.0f, 200.0f));
        // The listener reads the percent from the slider itself, so the new value must already be
        // stored when the event is raised.
        slider->addEventListener([this](engine::Ref*, ui::Slider::EventType type) {
            EXPECT_EQ(type, ui::Slider::EventType::ON_PERCENTAGE_CHANGED);
            changes.push_back(slider->getPercent());
        });
        scene->addChild(slider);
    }

    ui::Slider* slider = nullptr;
    std::vector<int> changes;
};

// Only dragging raises the event. A listener that calls setPercent therefore does not trigger
// itself again.
TEST_F(SliderTest, SetPercentClampsAndNeverRaisesTheEvent) {
    slider->setPercent(140);
    EXPECT_EQ(slider->getPercent(), 100);
    slider->setPercent(-3);
    EXPECT_EQ(slider->getPercent(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, DragsSetThePercentFromTheFingerAndRaiseOnlyChanges) {
    // The percent is the finger's distance from the left edge over the width: (150 - 100) / 200
    // gives 25. The press alone already sets it, before any move.
    t::touchBegin(1, 150, 200);
    t::touchMove(1, 150, 205);  // same percent: no event
    t::touchMove(1, 250, 200);
    t::touchMove(1, 400, 200);  // past the end: 100
    // The finger is still past the right end, so the percent stays at 100 and no further event is
    // expected.
    t::touchMove(1, 420, 200);
    t::touchEnd(1, 420, 200);
    EXPECT_EQ(changes, (std::vector<int>{25, 75, 100}));

    // The slider already stands at 100, and 130 clamps to 100, so neither call is a change. Only
    // the drag to 60 adds an entry.
    slider->simulateDragToPercent(100);
    slider->simulateDragToPercent(130);
    slider->simulateDragToPercent(60);
    EXPECT_EQ(changes, (std::vector<int>{25, 75, 100, 60}));
}

TEST_F(WidgetKindsTest, AutoSizedTextFollowsItsMeasureAndAFixedOneKeepsItsArea) {
    // Three Latin characters at 10 each give a width of 30. The font file does not exist, yet the
    // text is still measured and keeps the name it was given.
    ui::Text* text = ui::Text::create("abc", "nonexistent.ttf", 20.0f);
    EXPECT_EQ(text->getContentSize(), Size(30.0f, 20.0f));
    // The widest line decides: two CJK characters at 20 each make 40, against 10 for "a". Two
    // lines of 20 make the height 40.
    text->setString("a\n\xe6\x97\xa5\xe6\x9c\xac");  // "a", then two CJK characters
    EXPECT_EQ(text->getContentSize(), Size(40.0f, 40.0f));
    // An outline of 2 is added on both sides, so each dimension grows by 4.
    text->enableOutline(Color4B(1, 2, 3, 255), 2);
    EXPECT_EQ(text->getContentSize(), Size(44.0f, 44.0f));
    text->disableEffect();
    text->setFontSize(10.0f);
    EXPECT_EQ(text->getContentSize(), Size(20.0f, 20.0f));
    // While auto-size is on the measured size wins, but the requested size is remembered. It takes
    // effect once auto-size is turned off below, and later changes of the string leave it alone.
    text->setContentSize(Size(300.0f, 50.0f));
    EXPECT_EQ(text->getContentSize(), Size(20.0f, 20.0f));
    EXPECT_EQ(text->getFontName(), "nonexistent.ttf");

    text->setAutoSize(false);
    EXPECT_EQ(text->getContentSize(), Size(300.0f, 50.0f));
    text->setString("a much longer text than before");
    EXPECT_EQ(text->getContentSize(), Size(300.0f, 50.0f));
    text->setFontName("");
    EXPECT_EQ(text->getFontName(), "");
}

TEST_F(WidgetKindsTest, PicturesGiveTheSizeUnlessScale9OrMissing) {
    ui_test::addPicture("UI/badge.png", 64, 32);
    ui::ImageView* image = ui::ImageView::create("UI/badge.png");
    EXPECT_TRUE(image->getTexture().isLoaded());
    EXPECT_EQ(image->getContentSize(), Size(64.0f, 32.0f));
    // The loaded picture's size wins for now, but the request is kept: switching scale-9 on
    // reveals 33 x 25 without setting it again.
    image->setContentSize(Size(33.0f, 25.0f));
    EXPECT_EQ(image->getContentSize(), Size(64.0f, 32.0f));
    image->setScale9Enabled(true);
    EXPECT_EQ(image->getContentSize(), Size(33.0f, 25.0f));

    ui::ImageView* missing = ui::ImageView::create("UI/none.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getTexture().getPath(), "UI/none.png");
    EXPECT_FALSE(missing->getTexture().isLoaded());
    // With no loaded picture there is no size to follow, so the requested one applies even without
    // scale-9.
    missing->setContentSize(Size(10.0f, 20.0f));
    EXPECT_EQ(missing->getContentSize(), Size(10.0f, 20.0f));

    // The normal picture alone gives the button its size. The missing pressed picture keeps its
    // path and merely reports that it is not loaded.
    ui::Button* button = ui::Button::create("UI/badge.png", "UI/none.png");
    EXPECT_EQ(button->getContentSize(), Size(64.0f, 32.0f));
    EXPECT_EQ(button->getPressedTexture().getPath(), "UI/none.png");
    EXPECT_FALSE(button->getPressedTexture().isLoaded());
    button->setScale9Enabled(true);
    button->setContentSize(Size(150.0f, 60.0f));
    EXPECT_EQ(button->getContentSize(), Size(150.0f, 60.0f));
}

TEST_F(WidgetKindsTest, ACheckBoxTogglesOnlyWhenReleasedOverIt) {
    ui::CheckBox* box = ui::CheckBox::create();
    box->setContentSize(Size(40.0f, 40.0f));
    box->setPosition(Vec2(100.0f, 100.0f));
    scene->addChild(box);
    t::tap(100, 100);
    EXPECT_TRUE(box->isSelected());
    // The press lands on the box, which covers 80 to 120 on both axes, but the release does not,
    // so the selection stays as it was.
    t::touchBegin(1, 100, 100);
    t::touchEnd(1, 300, 300);
    EXPECT_TRUE(box->isSelected());
    t::tap(110, 110);
    EXPECT_FALSE(box->isSelected());
}

TEST_F(WidgetKindsTest, ATextFieldKeepsAtMostItsMaximumLengthInCodePoints) {
    ui::TextField* field = ui::TextField::create("Name?", "", 20.0f);
    // The literal is split because a, b and c are hex digits and would otherwise be read as part
    // of the last \x escape.
    field->setString(
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"
        "abc");
    EXPECT_EQ(field->getString(),
              "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"
              "abc");
    // Lowering the limit cuts text that is already there. The string is 12 bytes but 6 code
    // points, and counting bytes would have cut inside the second character.
    field->setMaxLength(4);
    EXPECT_EQ(field->getString(),
              "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"
              "a");
    field->setString("abcdefgh");
    EXPECT_EQ(field->getString(), "abcd");
    EXPECT_EQ(field->getPlaceHolder(), "Name?");
}

TEST_F(WidgetKindsTest, CharacterMapAndBitmapFontTextsAreSizedByTheirCells) {
    ui::TextAtlas* atlas = ui::TextAtlas::create();
    // Four characters in cells of 14 x 22 give 56 x 22. The sizes come from the arguments, as the
    // picture itself is not registered.
    atlas->setProperty("1234", "UI/digits.png", 14, 22, "0");
    EXPECT_EQ(atlas->getContentSize(), Size(56.0f, 22.0f));

    engine::FileUtils::getInstance()->addMemoryFile(
        "UI/rank.fnt", std::string("info face=\"rank\" size=40\ncommon lineHeight=32 base=26\n"));
    ui::TextBMFont* rank = ui::TextBMFont::create("12", "UI/rank.fnt");
    EXPECT_FLOAT_EQ(rank->getLineHeight(), 32.0f);
    // The height is the lineHeight of 32 from the file, not its size of 40. Two digits at half
    // that height, 16 each, make the width 32.
    EXPECT_EQ(rank->getContentSize(), Size(32.0f, 32.0f));
    rank->setFntFile("UI/missing.fnt");
    // Without a readable font file the text falls back to a line height of 20, so it still has a
    // size, and the path asked for is kept.
    EXPECT_EQ(rank->getContentSize(), Size(20.0f, 20.0f));
    EXPECT_EQ(rank->getFntFile(), "UI/missing.fnt");
}

}  // namespace
