/*
 * Checks what cloning a widget tree carries over, once for a tree loaded from layout markup and
 * once for one built in code. The first test registers the markup as an in-memory file, loads it,
 * changes the result at run time, then compares the clone with the markup's values node by node.
 * The second clones a panel that never came from markup. Between them they pin a difference: a
 * plain node is copied when the markup declared it and left out when code added it.
 */
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/sprite.h"
#include "engine/testing/test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/layout_node_info.h"
#include "engine/ui/text.h"
#include "ui_test_support.h"

using engine::Color3B;
using engine::Color4B;
using engine::ExtensionData;
using engine::Node;
using engine::Size;
using engine::Vec2;
namespace ui = engine::ui;
namespace t = engine::testing;

namespace {

class WidgetCloneTest : public ui_test::UiTest {};

TEST_F(WidgetCloneTest, ACloneCopiesTheTreeWithNamesPropertiesAndCustomProperty) {
    // The attributes hold distinctive values, such as unequal x and y scales, so one that the
    // clone drops or mixes up shows as a mismatch below.
    engine::FileUtils::getInstance()->addMemoryFile("UI/part.csb", std::string(R"(<Layout version="1">
  <Node type="Layout" name="Part" size="200,100" prop="i1,PartBg" opacity="128" color="10,20,30">
    <Node type="Button" name="Btn" pos="50,50" size="80,40" tag="7" z="3" scale="2,3" rotation="15" skew="5,6"
          visible="false" enabled="false" swallow="false" normal="UI/n.png" title="Go" titleSize="18"
          prop="t1,Common_Go">
      <Node type="Text" name="Text" text="inside" font="UI/Font/a.ttf" fontSize="22" outlineColor="9,92,170,255"
            outlineSize="1" prop="t1,Inner"/>
    </Node>
    <Node type="Node" name="Holder" pos="10,10">
      <Node type="Text" name="Deep" text="deep"/>
    </Node>
  </Node>
</Layout>)"));
    Node* loaded = ui::LayoutLoader::load("UI/part.csb");
    auto* part = dynamic_cast<ui::Layout*>(loaded);
    ASSERT_NE(part, nullptr);
    // What the game adds at run time is not part of the template.
    part->getChildByName("Holder")->addChild(engine::Sprite::create());
    // Neither addition may reach the clone. The loaded part now has three children against the two
    // expected in its copy, and Holder has two against one.
    part->addChild(Node::create());
    int calls = 0;
    auto* button = static_cast<ui::Button*>(part->getChildByName("Btn"));
    button->addClickEventListener([&](engine::Ref*) { ++calls; });

    auto* copy = dynamic_cast<ui::Layout*>(part->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getName(), "Part");
    EXPECT_EQ(ui_test::propertyOf(copy), "i1,PartBg");
    EXPECT_EQ(copy->getOpacity(), 128);
    EXPECT_EQ(copy->getColor(), Color3B(10, 20, 30));
    ASSERT_EQ(copy->getChildrenCount(), 2);

    auto* btn = dynamic_cast<ui::Button*>(copy->getChildByName("Btn"));
    ASSERT_NE(btn, nullptr);
    EXPECT_NE(btn, button);
    EXPECT_EQ(btn->getTag(), 7);
    EXPECT_EQ(btn->getLocalZOrder(), 3);
    EXPECT_EQ(btn->getPosition(), Vec2(50.0f, 50.0f));
    EXPECT_EQ(btn->getContentSize(), Size(80.0f, 40.0f));
    EXPECT_FLOAT_EQ(btn->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(btn->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(btn->getRotation(), 15.0f);
    EXPECT_FLOAT_EQ(btn->getSkewY(), 6.0f);
    EXPECT_FALSE(btn->isVisible());
    EXPECT_FALSE(btn->isEnabled());
    // The markup says nothing about touch, so the button's default of true is expected. Being
    // disabled is a separate flag and must not turn touch off.
    EXPECT_TRUE(btn->isTouchEnabled());
    EXPECT_FALSE(btn->isSwallowTouches());
    EXPECT_EQ(btn->getNormalTexture().getPath(), "UI/n.png");
    EXPECT_EQ(btn->getTitleText(), "Go");
    EXPECT_FLOAT_EQ(btn->getTitleFontSize(), 18.0f);
    EXPECT_EQ(ui_test::propertyOf(btn), "t1,Common_Go");

    auto* text = dynamic_cast<ui::Text*>(btn->getChildByName("Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "inside");
    EXPECT_EQ(text->getFontName(), "UI/Font/a.ttf");
    EXPECT_EQ(text->getOutlineColor(), Color4B(9, 92, 170, 255));
    EXPECT_EQ(text->getOutlineSize(), 1);
    // The markup gives this text no size, so both sides are measured. Equal sizes show that the
    // font size, which is not compared directly, reached the copy too.
    EXPECT_EQ(text->getContentSize(),
              static_cast<ui::Text*>(button->getChildByName("Text"))->getContentSize());
    EXPECT_EQ(ui_test::propertyOf(text), "t1,Inner");

    Node* holder = copy->getChildByName("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getDescription(), "Node");
    EXPECT_EQ(holder->getPosition(), Vec2(10.0f, 10.0f));
    ASSERT_EQ(holder->getChildrenCount(), 1);
    EXPECT_EQ(holder->getChildren().at(0)->getName(), "Deep");

    // No callback came along, and the copy's property is its own.
    btn->setEnabled(true);
    btn->setVisible(true);
    // A dispatched ENDED raises the click callback as well, so a listener carried over from the
    // source button would leave calls at 1.
    btn->dispatchTouchEventForTest(ui::Widget::TouchEventType::ENDED, Vec2::ZERO);
    EXPECT_EQ(calls, 0);
    // Writing through the copy's component and then reading the source shows that the two widgets
    // do not share one component.
    static_cast<ExtensionData*>(btn->getComponent(ExtensionData::NAME))->setCustomProperty("t1,Changed");
    EXPECT_EQ(ui_test::propertyOf(button), "t1,Common_Go");
}

// The label is a widget and comes along, while the bare node beside it does not, so two children
// become one. No extension data was attached to the panel, and cloning must not add any.
TEST_F(WidgetCloneTest, ACloneOfACodeMadeWidgetCopiesWidgetChildrenOnly) {
    ui::Layout* panel = ui::Layout::create();
    panel->setName("TalkBg");
    panel->setContentSize(Size(120.0f, 40.0f));
    panel->setClippingEnabled(true);
    panel->setBackGroundImage("UI/bubble.png");
    ui::Text* label = ui::Text::create("hi", "", 20.0f);
    label->setName("Text");
    panel->addChild(label);
    panel->addChild(Node::create());
    auto* copy = static_cast<ui::Layout*>(panel->clone());
    EXPECT_EQ(copy->getChildrenCount(), 1);
    EXPECT_TRUE(copy->isClippingEnabled());
    EXPECT_EQ(copy->getBackGroundImage().getPath(), "UI/bubble.png");
    EXPECT_EQ(static_cast<ui::Text*>(copy->getChildByName("Text"))->getString(), "hi");
    EXPECT_EQ(ui_test::propertyOf(copy), "<none>");
}

}  // namespace
