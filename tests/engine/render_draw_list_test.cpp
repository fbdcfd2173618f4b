// The draw list: draw order, hidden subtrees, transforms, the clip stack of clipping nodes, the stencil's
// life cycle and render-texture passes.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/action_interval.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/render/clipping_node.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_texture.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/testing/engine_fixture.h"

using namespace engine;
using engine::testing::step;

namespace {

// Runs an empty scene with frame capture on. Tests add nodes to it, step a frame and inspect the
// draw list the Director kept, so no picture is compared.
class DrawListTest : public engine::testing::EngineFixture {
protected:
    // The picture must be registered before any sprite is created from it. The one frame stepped
    // here puts the scene on stage, so nodes that tests add to it enter at once.
    void SetUp() override {
        EngineFixture::SetUp();
        addPicture("red.png", 10, 20);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->setCaptureEnabled(true);
        step(1);
    }

    // Registers an opaque white picture, every byte 255, as a memory file. Only its name and size
    // matter to the tests.
    static void addPicture(const std::string& path, int width, int height) {
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 255);
        std::vector<unsigned char> png = encodePng(width, height, pixels.data());
        Data data;
        data.copy(png.data(), png.size());
        FileUtils::getInstance()->addMemoryFile(path, data);
    }

    // Without a parent the new sprite is held by the autorelease pool alone, so the caller has to
    // add it to a node before frames are stepped.
    static Sprite* sprite(const std::string& name, int z = 0, Node* parent = nullptr) {
        Sprite* node = Sprite::create("red.png");
        node->setName(name);
        if (parent) parent->addChild(node, z);
        return node;
    }

    // The names of the drawn nodes, in draw order.
    static std::vector<std::string> drawnNames(const std::vector<DrawCommand>& commands) {
        std::vector<std::string> names;
        for (const DrawCommand& command : commands) names.push_back(command.node->getName());
        return names;
    }

    // Returns the Director's own list, not a copy, so read it before stepping another frame.
    static const DrawList& frame() {
        step(1);
        return Director::getInstance()->getLastFrameDrawList();
    }

    // Finds the first command whose node has this name, or null. The pointer leads into the list
    // and lasts only as long as the list is left unchanged.
    static const DrawCommand* commandOf(const DrawList& list, const std::string& name) {
        for (const DrawCommand& command : list.commands) {
            if (command.node->getName() == name) return &command;
        }
        return nullptr;
    }

    Scene* scene = nullptr;
};

}  // namespace

TEST_F(DrawListTest, CommandsFollowDrawOrderAndSkipHiddenSubtrees) {
    Sprite* parent = sprite("parent", 0, scene);
    sprite("above", 2, parent);
    sprite("below", -1, parent);
    sprite("level", 0, parent);
    sprite("deepBelow", -5, parent);
    Sprite* hidden = sprite("hidden", 1, parent);
    sprite("insideHidden", 0, hidden);
    // Hiding the parent is enough: "insideHidden" stays visible itself and must still be missing
    // from the list.
    hidden->setVisible(false);
    sprite("sibling", 0, scene);
    Node* plain = Node::create();
    scene->addChild(plain, -1);
    sprite("underPlain", 0, plain);

    const DrawList& list = frame();
    // Children with a negative z come before their parent, lowest first, and the others after it:
    // -5, -1, the parent, 0, 2. The plain node at z -1 puts its child ahead of everything, but
    // gets no command of its own.
    EXPECT_EQ(drawnNames(list.commands), (std::vector<std::string>{"underPlain", "deepBelow", "below",
                                                                   "parent", "level", "above", "sibling"}));
    EXPECT_TRUE(list.cleared);
    EXPECT_EQ(list.size, Size(720.0f, 1280.0f));
    EXPECT_EQ(list.pixelsWide, 720);
}

TEST_F(DrawListTest, CommandsCarryWorldTransformAndDisplayedAppearance) {
    Node* holder = Node::create();
    holder->setPosition(100.0f, 50.0f);
    holder->setScale(2.0f);
    // Opacity reaches the children only with cascading on; the picture keeps its full opacity, so
    // the holder's 128 is what should be displayed.
    holder->setCascadeOpacityEnabled(true);
    holder->setOpacity(128);
    scene->addChild(holder);
    Sprite* picture = sprite("picture", 0, holder);
    picture->setPosition(10.0f, 0.0f);
    picture->setFlippedX(true);
    picture->setColor(Color3B(10, 20, 30));
    Label* text = Label::createWithTTF("Hi", "simhei.ttf", 20.0f);
    text->setName("text");
    text->enableOutline(Color4B(0, 0, 0, 255), 2);
    text->setHorizontalAlignment(Label::HAlignment::CENTER);
    scene->addChild(text);
    LayerColor* backdrop = LayerColor::create(Color4B(0, 0, 0, 160), 30.0f, 40.0f);
    backdrop->setName("backdrop");
    scene->addChild(backdrop);

    const DrawList& list = frame();
    const DrawCommand* drawn = commandOf(list, "picture");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->kind, DrawCommandKind::SPRITE);
    // The sprite's centre (its anchor) lands at holder + 2 x (10, 0).
    Vec2 centre = drawn->transform.transformPoint(Vec2(5.0f, 10.0f));
    EXPECT_FLOAT_EQ(centre.x, 120.0f);
    EXPECT_FLOAT_EQ(centre.y, 50.0f);
    // The size stays in the node's own units; the holder's scale of 2 is found only in the
    // transform.
    EXPECT_EQ(drawn->contentSize, Size(10.0f, 20.0f));
    EXPECT_EQ(drawn->opacity, 128);
    EXPECT_EQ(drawn->color, Color3B(10, 20, 30));
    EXPECT_EQ(drawn->texture.source, Texture2D::Source::FILE);
    EXPECT_EQ(drawn->texture.name, "red.png");
    EXPECT_EQ(drawn->textureRect, Rect(0.0f, 0.0f, 10.0f, 20.0f));
    // Flipping travels as a flag beside the texture rectangle, which stays as it was.
    EXPECT_TRUE(drawn->flippedX);

    const DrawCommand* label = commandOf(list, "text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->kind, DrawCommandKind::TEXT);
    EXPECT_EQ(label->text, "Hi");
    EXPECT_EQ(label->font, "simhei.ttf");
    EXPECT_EQ(label->fontSize, 20.0f);
    EXPECT_EQ(label->outlineSize, 2);
    EXPECT_EQ(label->alignment, TextAlignment::CENTER);

    const DrawCommand* rect = commandOf(list, "backdrop");
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->kind, DrawCommandKind::COLOR_RECT);
    // The alpha of the layer's colour ends up as the opacity of the command.
    EXPECT_EQ(rect->opacity, 160);
    EXPECT_EQ(rect->contentSize, Size(30.0f, 40.0f));
}

TEST_F(DrawListTest, ReplacedPolygonIsDrawnAsMesh) {
    Sprite* strip = sprite("strip", 0, scene);
    // A copy of the sprite's mesh, at first a rectangle of four corners and two triangles. Editing
    // it changes nothing until it is handed back with `setPolygon`.
    SpriteMesh mesh = strip->getPolygon();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.indices.size(), 6u);
    mesh.vertices[3].position.x += 5.0f;
    strip->setPolygon(mesh);
    const DrawCommand* drawn = commandOf(frame(), "strip");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->kind, DrawCommandKind::MESH);
    // The corner was at the picture's right edge, so 10 + 5 = 15.
    EXPECT_FLOAT_EQ(drawn->mesh.vertices[3].position.x, 15.0f);
}

// The sprite is visible and in the scene, so an empty list can only come from capture being off.
TEST_F(DrawListTest, NoCaptureNoList) {
    sprite("one", 0, scene);
    Director::getInstance()->setCaptureEnabled(false);
    step(1);
    EXPECT_TRUE(Director::getInstance()->getLastFrameDrawList().commands.empty());
}

TEST_F(DrawListTest, ClipStackSurroundsClippedCommands) {
    LayerColor* stencil = LayerColor::create(Color4B(255, 0, 0, 255), 50.0f, 60.0f);
    stencil->setName("stencil");
    stencil->setPosition(5.0f, 0.0f);
    ClippingNode* outer = ClippingNode::create(stencil);
    outer->setPosition(100.0f, 200.0f);
    outer->setInverted(true);
    // Differs from the default of 1.0 that the inner node keeps, so the two clips can be told
    // apart.
    outer->setAlphaThreshold(0.0f);
    scene->addChild(outer);
    sprite("clipped", 0, outer);
    ClippingNode* inner = ClippingNode::create(LayerColor::create(Color4B(255, 255, 255, 255), 10.0f, 10.0f));
    outer->addChild(inner);
    sprite("doublyClipped", 0, inner);
    sprite("free", 0, scene);

    const DrawList& list = frame();
    // Stencils are missing here because their commands are kept with the clip.
    EXPECT_EQ(drawnNames(list.commands), (std::vector<std::string>{"clipped", "doublyClipped", "free"}));
    ASSERT_EQ(list.clips.size(), 2u);
    const DrawClip& clip = list.clips[0];
    EXPECT_EQ(clip.clipper, outer);
    EXPECT_EQ(clip.stencil, stencil);
    EXPECT_TRUE(clip.inverted);
    EXPECT_EQ(clip.alphaThreshold, 0.0f);
    // The stencil's rectangle in world space: its own offset (5, 0) plus the clipping node's (100,
    // 200), with the layer's size.
    EXPECT_EQ(clip.rect, Rect(105.0f, 200.0f, 50.0f, 60.0f));
    ASSERT_EQ(clip.stencilCommands.size(), 1u);
    EXPECT_EQ(clip.stencilCommands[0].kind, DrawCommandKind::COLOR_RECT);
    EXPECT_FALSE(list.clips[1].inverted);
    EXPECT_EQ(list.clips[1].alphaThreshold, 1.0f);

    // A command names its clips by index into the list's `clips`, outermost first, so the doubly
    // clipped sprite has both 0 and 1.
    EXPECT_EQ(list.commands[0].clips, (std::vector<int>{0}));
    EXPECT_EQ(list.commands[1].clips, (std::vector<int>{0, 1}));
    EXPECT_TRUE(list.commands[2].clips.empty());
}

TEST_F(DrawListTest, StencilSharesTheClippingNodesLifeCycle) {
    Node* stencil = Node::create();
    ClippingNode* clipper = ClippingNode::create(stencil);
    EXPECT_EQ(stencil->getReferenceCount(), 2);  // the pool's and the clipping node's
    // Outside the tree only the pool holds the clipping node, and this reference keeps it alive
    // through the frames below.
    clipper->retain();
    stencil->runAction(ScaleTo::create(1.0f, 3.0f));
    step(5);
    EXPECT_EQ(stencil->getScale(), 1.0f);  // out of the tree: held

    scene->addChild(clipper);
    // From here the scene holds it, so the test's reference can go.
    clipper->release();
    EXPECT_TRUE(stencil->isRunning());
    step(30);
    // Thirty frames are half of the one-second action, so the scale is half-way from 1 to 3.
    EXPECT_NEAR(stencil->getScale(), 2.0f, 0.01f);

    // The scene's reference is the last one, so the node would be destroyed on removal without
    // this.
    clipper->retain();
    // Removal without clean-up only pauses the stencil's action, which goes on from the held scale
    // once the node is added again.
    clipper->removeFromParentAndCleanup(false);
    EXPECT_FALSE(stencil->isRunning());
    float held = stencil->getScale();
    step(5);
    EXPECT_EQ(stencil->getScale(), held);
    scene->addChild(clipper);
    clipper->release();
    step(5);
    EXPECT_GT(stencil->getScale(), held);

    // A stencil put in while running enters at once; the one it replaces leaves.
    Node* next = Node::create();
    // Keeps the old stencil readable after the clipping node drops it. The count of 1 below is
    // this reference, so nothing else still holds the stencil.
    stencil->retain();
    clipper->setStencil(next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_FALSE(stencil->isRunning());
    EXPECT_EQ(stencil->getReferenceCount(), 1);
    stencil->release();

    clipper->removeFromParent();  // with clean-up: the stencil's actions stop too
    // No frame has run since `next` was created, so the pool still holds it and it can be read
    // although its clipping node may be gone.
    EXPECT_FALSE(next->isRunning());
}

TEST_F(DrawListTest, RenderTexturePassesRecordTheirListsIntoTheTexture) {
    RenderTexture* target = RenderTexture::create(100, 50);
    ASSERT_NE(target, nullptr);
    scene->addChild(target);  // kept alive; its own sprite is drawn in frames too
    // Window points to pixels at twice the size.
    target->setKeepMatrix(true);
    // Maps 360 x 640 points onto 720 x 1280 pixels, which doubles both coordinates.
    target->setVirtualViewport(Vec2::ZERO, Rect(0.0f, 0.0f, 360.0f, 640.0f),
                               Rect(0.0f, 0.0f, 720.0f, 1280.0f));
    Node* cell = Node::create();  // never in the scene
    // Nothing else keeps the cell, which has to last through several passes and a frame.
    cell->retain();
    cell->setPosition(10.0f, 5.0f);
    Sprite* base = sprite("base", 0, cell);
    base->setColor(Color3B(166, 166, 166));

    // What is visited between the begin call and `end()` is recorded for the texture, not for the
    // frame.
    target->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    cell->visit();
    target->end();
    const DrawList& pass = target->getLastDrawList();
    EXPECT_TRUE(pass.cleared);
    EXPECT_EQ(pass.clearColor.a, 0.0f);
    EXPECT_EQ(pass.pixelsWide, 100);
    ASSERT_EQ(pass.commands.size(), 1u);
    EXPECT_EQ(pass.commands[0].color, Color3B(166, 166, 166));
    Vec2 centre = pass.commands[0].transform.transformPoint(Vec2(5.0f, 10.0f));
    // The sprite's centre lies on the cell's origin, (10, 5), and the viewport doubles that to
    // (20, 10).
    EXPECT_FLOAT_EQ(centre.x, 20.0f);
    EXPECT_FLOAT_EQ(centre.y, 10.0f);

    // Passes without a clear add to the picture; a clear starts it again.
    target->begin();
    sprite("tower", 0, cell);
    cell->visit();
    target->end();
    EXPECT_FALSE(target->getLastDrawList().cleared);
    // The second visit draws the whole cell again, "base" as well as "tower". The list holds this
    // pass alone, while the texture's content now counts two passes.
    EXPECT_EQ(target->getLastDrawList().commands.size(), 2u);
    ASSERT_NE(target->getTexture()->getRenderedContent(), nullptr);
    EXPECT_EQ(target->getTexture()->getRenderedContent()->passes.size(), 2u);

    // A sprite of the texture carries the picture as it was when the frame was captured.
    Sprite* shown = Sprite::createWithTexture(target->getTexture());
    shown->setName("shown");
    shown->setFlippedY(true);
    scene->addChild(shown);
    const DrawList& list = frame();
    const DrawCommand* drawn = commandOf(list, "shown");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->texture.source, Texture2D::Source::RENDER_TEXTURE);
    ASSERT_NE(drawn->texture.rendered, nullptr);
    EXPECT_EQ(drawn->texture.rendered->passes.size(), 2u);

    // A clear throws away the earlier passes, so the texture is back to one.
    target->beginWithClear(1.0f, 1.0f, 1.0f, 1.0f);
    target->end();
    EXPECT_EQ(target->getTexture()->getRenderedContent()->passes.size(), 1u);
    // The captured command keeps its own two passes, so drawing into the texture later does not
    // alter a frame already recorded. No frame was stepped in between, so `drawn` still points
    // into the current list.
    EXPECT_EQ(drawn->texture.rendered->passes.size(), 2u);

    // Nothing records outside a pass.
    target->end();
    // Still the empty list of the clearing pass, which visited nothing; the extra `end()` leaves
    // it in place.
    EXPECT_EQ(target->getLastDrawList().commands.size(), 0u);
    cell->release();
}

TEST_F(DrawListTest, RenderPassInsideAFrameGoesToTheTexture) {
    RenderTexture* target = RenderTexture::create(32, 32);
    // Neither the target nor the cell is in the scene, and the drawer holds plain pointers to
    // them, so the test owns a reference to each until the checks are done.
    target->retain();
    Node* cell = Node::create();
    sprite("cellPicture", 0, cell);
    // Opens a render-texture pass from inside its own draw call, while the frame is being
    // recorded.
    struct Drawer : Node {
        RenderTexture* target = nullptr;
        Node* cell = nullptr;
        // The frame's recorder is left unused, so the drawer adds no command to the frame itself.
        void draw(DrawRecorder&) override {
            target->beginWithClear(0, 0, 0, 0);
            cell->visit();
            target->end();
        }
    };
    auto* drawer = engine::create<Drawer>();
    drawer->target = target;
    drawer->cell = cell;
    scene->addChild(drawer);
    sprite("after", 0, scene);
    cell->retain();
    const DrawList& list = frame();
    // "after" comes later in the same frame, so its presence shows that recording went back to the
    // frame's list once the pass had ended.
    EXPECT_EQ(drawnNames(list.commands), (std::vector<std::string>{"after"}));
    EXPECT_EQ(drawnNames(target->getLastDrawList().commands), (std::vector<std::string>{"cellPicture"}));
    cell->release();
    target->release();
}
