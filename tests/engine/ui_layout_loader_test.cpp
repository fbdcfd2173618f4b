/*
 * Checks that layout files become trees of typed widgets, and that broken files give null and a
 * log line instead. Layouts come either from sample.csb in the fixtures folder or from short texts
 * registered as memory files, and both go through LayoutLoader::load. The tests then look nodes up
 * by name and compare their properties, so the expected names and numbers must be kept in step
 * with the sample. Pictures have to be registered before a load, since sprites and some widgets
 * take their size from them. Later tests cover the layout pass, the cache of loaded files and
 * touches on a loaded window.
 */
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/sprite.h"
#include "engine/testing/test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/list_view.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_atlas.h"
#include "engine/ui/text_bm_font.h"
#include "engine/ui/text_field.h"
#include "ui_test_support.h"

using engine::Color3B;
using engine::Color4B;
using engine::Node;
using engine::Size;
using engine::Vec2;
namespace ui = engine::ui;
namespace t = engine::testing;

namespace {

// The cast gives null if the named node is of another type, so a result that is not null proves
// the node's class as well as its presence.
template <class W>
W* find(Node* root, const std::string& name) {
    return dynamic_cast<W*>(t::findNodeByName(root, name));
}

class LayoutLoaderTest : public ui_test::UiTest {
protected:
    // The base fixture is set up first, and the search root and pictures must be in place before a
    // test loads anything.
    void SetUp() override {
        UiTest::SetUp();
        // With this root the bare name "sample.csb" is found in the fixtures' ui folder.
        engine::FileUtils::getInstance()->setSearchRoots({std::string(IDLE_TEST_FIXTURES_DIR) + "/ui"});
        // The sizes turn up again in the tests: a sprite showing ok.png is expected to be 150 by
        // 60, and the loading bar 200 by 20.
        ui_test::addPicture("pictures/ok.png", 150, 60);
        ui_test::addPicture("pictures/bar.png", 200, 20);
        ui_test::addPicture("pictures/frame.png", 32, 32);
    }

    // Registering a path again replaces its text, which the cache test relies on. Frame lists are
    // added this way too.
    void addLayout(const std::string& path, const std::string& text) {
        engine::FileUtils::getInstance()->addMemoryFile(path, text);
    }
};

TEST_F(LayoutLoaderTest, TheSampleBuildsTypedWidgetsWithTheirProperties) {
    Node* root = ui::LayoutLoader::load("sample.csb");
    ASSERT_NE(root, nullptr);
    // The description names the node's type, which tells a plain Node or a PageView from other
    // classes without a cast.
    EXPECT_EQ(root->getDescription(), "Layout");
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(480.0f, 900.0f));

    auto* backdrop = find<ui::Layout>(root, "Backdrop");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->isTouchEnabled());
    EXPECT_FALSE(backdrop->isSwallowTouches());

    auto* dialog = find<ui::Layout>(root, "Dialog");
    ASSERT_NE(dialog, nullptr);
    // The dialog starts hidden, so a test that wants to touch it has to show it first.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->isTouchEnabled());
    EXPECT_TRUE(dialog->isClippingEnabled());
    EXPECT_EQ(dialog->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(dialog->getBackGroundColorOpacity(), 160);
    EXPECT_EQ(find<ui::ImageView>(root, "Frame")->getContentSize(), Size(400.0f, 260.0f));

    auto* desc = find<ui::Text>(root, "Desc");
    ASSERT_NE(desc, nullptr);
    // The entities in the file have been turned back into plain characters, which makes this text
    // 17 characters long.
    EXPECT_EQ(desc->getString(), "Hello & <welcome>");
    EXPECT_EQ(desc->getFontName(), "fonts/plain.ttf");
    EXPECT_FLOAT_EQ(desc->getFontSize(), 22.0f);
    EXPECT_EQ(desc->getTextColor(), Color4B(255, 200, 100, 255));
    EXPECT_EQ(desc->getTextHorizontalAlignment(), engine::Label::HAlignment::CENTER);
    // 17 characters at 11 points each, half of the font size 22, make the text 187 wide and 22
    // high.
    EXPECT_EQ(desc->getContentSize(), Size(17 * 11.0f, 22.0f));
    EXPECT_EQ(desc->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(ui_test::propertyOf(desc), "t1,Key_Desc");
    EXPECT_FALSE(desc->isTouchEnabled());

    auto* ok = find<ui::Button>(root, "OkBtn");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->isTouchEnabled());
    EXPECT_TRUE(ok->getNormalTexture().isLoaded());
    EXPECT_EQ(ok->getPressedTexture().getPath(), "pictures/ok2.png");
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_EQ(ok->getTitleColor(), Color3B(1, 2, 3));
    EXPECT_EQ(ui_test::propertyOf(ok), "<none>");

    auto* no = find<ui::Button>(root, "NoBtn");
    ASSERT_NE(no, nullptr);
    // A picture that cannot be loaded does not stop the load: the button keeps the path it was
    // given and only reports the texture as not loaded.
    EXPECT_EQ(no->getNormalTexture().getPath(), "pictures/missing.png");
    EXPECT_FALSE(no->getNormalTexture().isLoaded());
    EXPECT_EQ(no->getContentSize(), Size(150.0f, 60.0f));
    EXPECT_FALSE(no->isEnabled());
    // Asks the button itself for its child, so a node named "Text" elsewhere in the tree cannot be
    // taken for it.
    auto* noText = dynamic_cast<ui::Text*>(no->getChildByName("Text"));
    ASSERT_NE(noText, nullptr);
    EXPECT_EQ(ui_test::propertyOf(noText), "t1,Key_No,f,0");
    EXPECT_EQ(noText->getOutlineSize(), 2);

    Node* holder = t::findNodeByName(root, "Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->getDescription(), "Node");
    EXPECT_EQ(holder->getTag(), 12);
    EXPECT_FLOAT_EQ(holder->getScaleY(), 0.5f);
    auto* pic = find<engine::Sprite>(root, "Pic");
    ASSERT_NE(pic, nullptr);
    EXPECT_EQ(pic->getContentSize(), Size(150.0f, 60.0f));
    auto* lost = find<engine::Sprite>(root, "Lost");
    ASSERT_NE(lost, nullptr);
    // A sprite whose picture is missing still takes its place in the tree, only without a texture.
    EXPECT_EQ(lost->getTexture(), nullptr);

    auto* bar = find<ui::LoadingBar>(root, "Bar");
    EXPECT_EQ(bar->getPercent(), 100.0f);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(bar->getContentSize(), Size(200.0f, 20.0f));
    auto* volume = find<ui::Slider>(root, "Volume");
    EXPECT_EQ(volume->getPercent(), 40);
    EXPECT_TRUE(volume->isTouchEnabled());
    EXPECT_TRUE(find<ui::CheckBox>(root, "Check")->isSelected());
    auto* input = find<ui::TextField>(root, "Input");
    EXPECT_EQ(input->getString(), "abcdef");
    EXPECT_TRUE(input->isPasswordEnabled());
    EXPECT_EQ(input->getContentSize(), Size(200.0f, 40.0f));
    EXPECT_EQ(find<ui::TextAtlas>(root, "Digits")->getContentSize(), Size(30.0f, 16.0f));
    EXPECT_EQ(find<ui::TextBMFont>(root, "Rank")->getFntFile(), "fonts/rank.fnt");
    EXPECT_EQ(t::findNodeByName(root, "Pages")->getDescription(), "PageView");

    auto* scroll = find<ui::ScrollView>(root, "Scroll");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), Size(200.0f, 600.0f));
    // The container is 600 high and starts 300 below the view's bottom edge, the place at which a
    // view 300 high shows the top of its content.
    EXPECT_FLOAT_EQ(scroll->getInnerContainerPosition().y, -300.0f);
    EXPECT_FALSE(scroll->isScrollBarEnabled());
    EXPECT_TRUE(scroll->isClippingEnabled());
    // Children given to a scroll view in the file belong to its inner container, otherwise they
    // would not move when it scrolls.
    EXPECT_EQ(t::findNodeByName(root, "Far")->getParent(), scroll->getInnerContainer());

    auto* list = find<ui::ListView>(root, "List");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isTouchEnabled());
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 4.0f);
    // Asserted and not just expected, because the next line asks for the second item.
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0.0f, 196.0f));
}

// The test never loads the frame list itself, so the sprite can find its frame only if the loader
// reads the list named in plist first.
TEST_F(LayoutLoaderTest, ASpriteMayShowAFrameOfAListLoadedFirstAndClonesKeepIt) {
    ui_test::addPicture("pictures/frames.png", 32, 16);
    // Describes one frame of 12 by 14 inside a sheet of 32 by 16. The texture is named without a
    // folder and is found beside the list, in pictures.
    addLayout("pictures/frames.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>f.png</key><dict><key>frame</key><string>{{0,0},{12,14}}</string></dict>
  </dict>
  <key>metadata</key><dict><key>textureFileName</key><string>frames.png</string></dict>
</dict></plist>)");
    addLayout("UI/frame.csb", R"(<Layout><Node type="Layout" name="Root">
  <Node type="Sprite" name="Icon" frame="f.png" plist="pictures/frames.plist"/>
</Node></Layout>)");
    auto* root = dynamic_cast<ui::Layout*>(ui::LayoutLoader::load("UI/frame.csb"));
    ASSERT_NE(root, nullptr);
    auto* icon = find<engine::Sprite>(root, "Icon");
    ASSERT_NE(icon, nullptr);
    // The size is the frame's and not the 32 by 16 of the whole sheet.
    EXPECT_EQ(icon->getContentSize(), Size(12.0f, 14.0f));
    // Searching from the clone's root finds the copied sprite, which must be a different node
    // showing the same frame.
    auto* copy = find<engine::Sprite>(root->clone(), "Icon");
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, icon);
    EXPECT_EQ(copy->getContentSize(), Size(12.0f, 14.0f));
    EXPECT_EQ(copy->getSpriteFrame(), icon->getSpriteFrame());
}

TEST_F(LayoutLoaderTest, UnknownAttributesAndBadValuesAreSkippedWithALogLine) {
    // Unknown attributes, bad values and lost pictures are no reason to give up: the tree is still
    // returned.
    ASSERT_NE(ui::LayoutLoader::load("sample.csb"), nullptr);
    // A log line names the file, the node's type, its name and the problem, so that a mistake can
    // be found in a large layout.
    EXPECT_TRUE(logCapture.contains("sample.csb: Button \"OkBtn\": unknown attribute sparkle ignored"));
    EXPECT_TRUE(logCapture.contains("sample.csb: Button \"NoBtn\": bad rotation=\"bad\" ignored"));
    EXPECT_TRUE(logCapture.contains("sample.csb: Sprite \"Lost\": picture could not be loaded"));
}

TEST_F(LayoutLoaderTest, TheLayoutPassAppliesPercentsThenEdgesFromTheParentSize) {
    Node* root = ui::LayoutLoader::load("sample.csb");
    ASSERT_NE(root, nullptr);
    // The file's root is 900 high. Giving it another height first makes positions that were just
    // copied from the file differ from those worked out again.
    root->setContentSize(Size(480.0f, 800.0f));
    ui::LayoutLoader::doLayout(root);
    // The pass takes the root's size as given and does not put the file's size back.
    EXPECT_EQ(root->getContentSize(), Size(480.0f, 800.0f));
    EXPECT_EQ(t::findNodeByName(root, "Backdrop")->getContentSize(), Size(480.0f, 800.0f));
    // Half of 480 and half of 800; with the height from the file y would be 450.
    EXPECT_EQ(t::findNodeByName(root, "Dialog")->getPosition(), Vec2(240.0f, 400.0f));
    EXPECT_EQ(t::findNodeByName(root, "TopBar")->getPosition(), Vec2(75.0f, 710.0f));
    // Nodes without rules keep their places.
    EXPECT_EQ(t::findNodeByName(root, "Holder")->getPosition(), Vec2(20.0f, 30.0f));
    EXPECT_EQ(t::findNodeByName(root, "OkBtn")->getPosition(), Vec2(100.0f, 50.0f));
}

// A fault anywhere in the file, even in a nested node, makes the whole load return null and not a
// partial tree.
TEST_F(LayoutLoaderTest, LoadsFailWithALogLineOnBrokenFilesAndUnknownTypes) {
    struct Case {
        const char* name;
        const char* text;  // null: no such file
        const char* logged;
    };
    // The third text only has to occur somewhere in the log. A missing and an empty file are
    // expected to give the same message.
    const std::vector<Case> cases = {
        {"missing file", nullptr, "missing or empty file"},
        {"empty file", "", "missing or empty file"},
        {"broken XML", "<Layout version=\"1\"><Node type=\"Layout\">", "malformed XML"},
        {"other root", "<Root><Node type=\"Layout\"/></Root>", "the root element is not <Layout>"},
        {"no node", "<Layout version=\"1\"/>", "must hold exactly one <Node>"},
        {"two nodes", "<Layout><Node type=\"Layout\"/><Node type=\"Layout\"/></Layout>",
         "exactly one <Node>"},
        {"other element", "<Layout><Node type=\"Layout\"><Widget/></Node></Layout>",
         "unexpected element <Widget>"},
        {"missing type", "<Layout><Node type=\"Layout\"><Node name=\"x\"/></Node></Layout>", "has no type"},
        {"unknown type", "<Layout><Node type=\"Layout\"><Node type=\"TextButton\"/></Node></Layout>",
         "unknown node type \"TextButton\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged for an earlier case could satisfy a later one, as with the
        // two cases that expect "missing or empty file".
        logCapture.clear();
        // Building the path from the case's name gives each case a file of its own, so the cache
        // cannot answer with an earlier one.
        std::string path = std::string("UI/") + c.name + ".csb";
        // A null text registers nothing, while an empty one registers a file without content.
        if (c.text) addLayout(path, c.text);
        EXPECT_EQ(ui::LayoutLoader::load(path), nullptr);
        EXPECT_TRUE(logCapture.contains(c.logged));
    }
}

TEST_F(LayoutLoaderTest, EachLoadBuildsAFreshTreeFromTheCachedFileUntilTheDirectorResets) {
    addLayout("UI/one.csb", "<Layout><Node type=\"Text\" name=\"A\" text=\"first\"/></Layout>");
    Node* first = ui::LayoutLoader::load("UI/one.csb");
    // The new text is registered, but the path has already been loaded once, so the next load
    // still builds from the old content.
    addLayout("UI/one.csb", "<Layout><Node type=\"Text\" name=\"A\" text=\"second\"/></Layout>");
    Node* second = ui::LayoutLoader::load("UI/one.csb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Only the file is cached and not the tree: callers get separate nodes and can change one
    // without affecting the other.
    EXPECT_NE(first, second);
    EXPECT_EQ(static_cast<ui::Text*>(second)->getString(), "first");
    // The reset drops the cached file but not the registered text, so the load after it reads
    // "second". The nodes loaded earlier are not used again from here on.
    engine::Director::getInstance()->resetForTest();
    EXPECT_EQ(static_cast<ui::Text*>(ui::LayoutLoader::load("UI/one.csb"))->getString(), "second");
}

TEST_F(LayoutLoaderTest, ALoadedWindowTakesTouchesThroughItsWidgets) {
    Node* root = ui::LayoutLoader::load("sample.csb");
    ASSERT_NE(root, nullptr);
    // Touches are sent through the scene, so the loaded tree has to be part of it.
    scene->addChild(root);
    auto* dialog = find<ui::Layout>(root, "Dialog");
    dialog->setVisible(true);
    int clicks = 0;
    find<ui::Button>(root, "OkBtn")->addClickEventListener([&](engine::Ref*) { ++clicks; });
    // The dialog's bottom-left corner is at (40, 320); the button's centre at (140, 370).
    t::tap(140, 370);
    // The tap meets the button because its position in the dialog, (100, 50), added to the
    // dialog's corner at (40, 320) gives (140, 370).
    EXPECT_EQ(clicks, 1);
    dialog->setVisible(false);
    // The same point is tapped again. The button itself has not changed, but its hidden parent
    // keeps the touch from it.
    t::tap(140, 370);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
