/*
 * Checks the draw commands that widgets produce, without looking at rendered pixels. Each test
 * registers pictures of known size, puts widgets into the running scene, and calls frame() to run
 * one captured frame. It then compares the commands by index, so the order in which widgets are
 * drawn is part of what is tested.
 */
#include <string>
#include <vector>

#include "engine/testing/test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

using engine::Color3B;
using engine::Color4B;
using engine::DrawCommand;
using engine::DrawCommandKind;
using engine::Rect;
using engine::Size;
using engine::Vec2;
namespace ui = engine::ui;
namespace t = engine::testing;

namespace {

class WidgetDrawTest : public ui_test::UiTest {
protected:
    // Capture is switched on before the step, so the list returned is that of the frame just run.
    // The result is a reference to the director's list, so read it before running another frame.
    const engine::DrawList& frame() {
        engine::Director::getInstance()->setCaptureEnabled(true);
        t::step(1);
        return engine::Director::getInstance()->getLastFrameDrawList();
    }
};

TEST_F(WidgetDrawTest, WidgetsDrawTheirPicturesAndTextsInsideTheirLayoutsClip) {
    ui_test::addPicture("UI/bg.png", 10, 10);
    ui_test::addPicture("UI/bar.png", 200, 20);
    ui::Layout* panel = ui::Layout::create();
    panel->setContentSize(Size(300.0f, 200.0f));
    panel->setPosition(Vec2(10.0f, 20.0f));
    panel->setBackGroundColor(Color3B(0, 0, 0));
    panel->setBackGroundColorOpacity(160);
    panel->setClippingEnabled(true);
    scene->addChild(panel);
    ui::ImageView* image = ui::ImageView::create("UI/bg.png");
    // With scale-9 on, the size set next replaces the picture's own 10 x 10, which is why the
    // drawn quad is expected to be 40 x 30.
    image->setScale9Enabled(true);
    image->setContentSize(Size(40.0f, 30.0f));
    panel->addChild(image);
    ui::Text* text = ui::Text::create("Hi", "fonts/a.ttf", 20.0f);
    text->enableOutline(Color4B(1, 2, 3, 255), 2);
    panel->addChild(text);
    ui::LoadingBar* bar = ui::LoadingBar::create("UI/bar.png", 25.0f);
    bar->setDirection(ui::LoadingBar::Direction::RIGHT);
    panel->addChild(bar);
    // This picture is not registered. The widget still exists but adds no command, so four
    // children and the backdrop are not what is counted: backdrop, image, text and bar make four.
    ui::ImageView* missing = ui::ImageView::create("UI/none.png");
    panel->addChild(missing);

    const engine::DrawList& list = frame();
    ASSERT_EQ(list.commands.size(), 4u);
    ASSERT_EQ(list.clips.size(), 1u);
    // The clip is in scene coordinates: a layout is anchored at its bottom left corner, so its
    // position (10, 20) is the corner of the rectangle.
    EXPECT_EQ(list.clips[0].rect, Rect(10.0f, 20.0f, 300.0f, 200.0f));

    const DrawCommand& backdrop = list.commands[0];
    EXPECT_EQ(backdrop.kind, DrawCommandKind::COLOR_RECT);
    EXPECT_EQ(backdrop.opacity, 160);
    EXPECT_EQ(backdrop.color, Color3B(0, 0, 0));

    const DrawCommand& picture = list.commands[1];
    EXPECT_EQ(picture.kind, DrawCommandKind::SPRITE);
    EXPECT_EQ(picture.texture.name, "UI/bg.png");
    // The quad is in the widget's own space, so it starts at (0, 0) despite the panel's offset.
    EXPECT_EQ(picture.quadRect, Rect(0.0f, 0.0f, 40.0f, 30.0f));
    // The number is an index into list.clips, here the panel's rectangle.
    EXPECT_EQ(picture.clips, std::vector<int>{0});

    const DrawCommand& words = list.commands[2];
    EXPECT_EQ(words.kind, DrawCommandKind::TEXT);
    EXPECT_EQ(words.text, "Hi");
    EXPECT_EQ(words.font, "fonts/a.ttf");
    EXPECT_EQ(words.outlineSize, 2);
    EXPECT_EQ(words.contentSize, text->getContentSize());

    // A quarter of the bar, from its right end.
    const DrawCommand& filled = list.commands[3];
    // 25 percent of 200 is 50, so the quad spans x 150 to 200. The texture rectangle has to match
    // it, or the picture would be squeezed instead of cut.
    EXPECT_EQ(filled.quadRect, Rect(150.0f, 0.0f, 50.0f, 20.0f));
    EXPECT_EQ(filled.textureRect, Rect(150.0f, 0.0f, 50.0f, 20.0f));
}

TEST_F(WidgetDrawTest, AButtonDrawsThePictureOfItsStateAndItsTitleAtTheMiddle) {
    ui_test::addPicture("UI/n.png", 100, 40);
    ui_test::addPicture("UI/d.png", 100, 40);
    ui::Button* button = ui::Button::create("UI/n.png", "", "UI/d.png");
    button->setTitleText("OK");
    button->setTitleFontSize(20.0f);
    button->setEnabled(false);
    scene->addChild(button);
    const engine::DrawList& list = frame();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].texture.name, "UI/d.png");
    EXPECT_EQ(list.commands[1].text, "OK");
    // The button sits at the origin with a middle anchor, so its centre is (0, 0). "OK" at size 20
    // measures 20 x 20, which centred there starts at (-10, -10).
    EXPECT_EQ(list.commands[1].getBounds(), Rect(-10.0f, -10.0f, 20.0f, 20.0f));
}

}  // namespace
