/*
 * Sets up nodes in a running scene and compares what they report with values worked out by hand,
 * from child order and life-cycle events to coordinates, text sizes and sprite meshes. The fixture
 * starts an empty scene before a test, so a node added to it enters the running tree at once, and
 * step() then runs frames. A frame drops the reference that create() leaves behind, so a test that
 * reads a node after a step must have it held by a parent, an owner or retain().
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/component.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/scene/text_metrics.h"
#include "engine/scene/texture_2d.h"
#include "engine/testing/engine_fixture.h"
#include "life_cycle_recorder.h"

using namespace engine;
using namespace engine::testing;

namespace {

using Log = std::vector<std::string>;

using Recorder = LifeCycleRecorder<Node>;

class SceneTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runEmptyScene();
    }
    Scene* scene = nullptr;
    Log log;
};

// The smallest PNG header the size reader needs: signature and IHDR with width and height.
std::string pngHeader(uint32_t width, uint32_t height) {
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // The explicit length is needed because the text starts with a zero byte: as a plain C string
    // it would append nothing. The length 0x0d is 13, the two four-byte sizes plus the five bytes
    // after them.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t value : {width, height}) {
        // The highest byte goes first, so the shift runs down from 24: 1860 is 0x744 and comes out
        // as 00 00 07 44.
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xff);
    }
    bytes += std::string("\x08\x06\0\0\0", 5);
    bytes += std::string(4, '\0');  // CRC, not checked for a header read
    return bytes;
}

}  // namespace

TEST_F(SceneTest, ChildrenAreOrderedByZThenArrivalAndReorderingMovesANodeLast) {
    auto name = [](const std::string& n) {
        Node* node = Node::create();
        node->setName(n);
        return node;
    };
    Node* parent = Node::create();
    parent->addChild(name("a"), 1);
    parent->addChild(name("b"), -1);
    parent->addChild(name("c"), 1, 42);
    parent->addChild(name("d"), 0);
    auto names = [&] {
        std::string all;
        for (Node* child : parent->getChildren()) all += child->getName();
        return all;
    };
    EXPECT_EQ(names(), "bdac");
    // The node already has z 1, yet setting it again counts as a new arrival and puts it behind c,
    // so setting an unchanged z is not a no-op.
    parent->getChildByName("a")->setLocalZOrder(1);
    EXPECT_EQ(names(), "bdca");
    EXPECT_EQ(parent->getChildByTag(42)->getName(), "c");
    parent->removeChildByTag(42);
    parent->removeChildByTag(42);  // absent: nothing
    EXPECT_EQ(names(), "bda");
    for (Node* child : parent->getChildren()) parent->removeChild(child);  // the snapshot survives removals
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST_F(SceneTest, AddingAndRemovingRunTheLifeCycleSynchronously) {
    Recorder* parent = Recorder::create("p", &log);
    parent->addChild(Recorder::create("c", &log));
    EXPECT_TRUE(log.empty()) << "nothing runs outside a running tree";
    scene->addChild(parent);
    // A phase runs parent first and ends for the whole subtree before the next begins, so by
    // enterFinished a parent can count on its children having entered.
    EXPECT_EQ(log, (Log{"p:enter", "c:enter", "p:enterFinished", "c:enterFinished"}));
    EXPECT_TRUE(parent->isRunning());
    log.clear();
    // Keeps the node alive through the removal, because it is added again below. Passing false
    // leaves out the cleanup phase, so the log stops at exit.
    parent->retain();
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(log, (Log{"p:exitStarted", "c:exitStarted", "p:exit", "c:exit"}));
    EXPECT_EQ(parent->getParent(), nullptr);
    log.clear();
    scene->addChild(parent);
    // The scene holds the parent again, so the extra reference can go. This time the removal
    // includes cleanup, and the frame drops the references from create(), so both nodes are
    // destroyed before the log is compared.
    parent->release();
    parent->removeFromParent();
    step(1);
    EXPECT_EQ(log, (Log{"p:enter", "c:enter", "p:enterFinished", "c:enterFinished", "p:exitStarted",
                        "c:exitStarted", "p:exit", "c:exit", "p:cleanup", "c:cleanup", "p:destroyed",
                        "c:destroyed"}));
}

TEST_F(SceneTest, ADyingNodeDetachesItsChildrenBeforeReleasingThem) {
    Node* parent = Node::create();
    parent->retain();
    Recorder* first = Recorder::create("first", &log);
    Recorder* second = Recorder::create("second", &log);
    Node* survivor = Node::create();
    survivor->retain();
    parent->addChild(first);
    parent->addChild(second);
    parent->addChild(survivor);
    first->onDestroy = [&] { parent->removeChild(second); };  // finds nothing: already detached
    // After this frame the parent lives on its retain alone and the two recorders on the parent
    // alone, so release() destroys them on the spot, in child order.
    step(1);
    parent->release();
    EXPECT_EQ(log, (Log{"first:destroyed", "second:destroyed"}));
    EXPECT_EQ(survivor->getParent(), nullptr) << "a child kept alive elsewhere is detached cleanly";
    survivor->release();
}

TEST_F(SceneTest, ANodeMayRemoveItselfOrItsParentFromItsOwnUpdate) {
    struct SelfRemover : Node {
        static SelfRemover* create() { return engine::create<SelfRemover>(); }
        void update(float) override {
            ++updates;
            getParent()->removeFromParent();
        }
        int updates = 0;
    };
    Node* holder = Node::create();
    SelfRemover* node = SelfRemover::create();
    holder->addChild(node);
    scene->addChild(holder);
    node->scheduleUpdate();
    // The update removes the holder, which would take this node along; the hold keeps the counter
    // readable afterwards.
    node->retain();
    step(3);
    EXPECT_EQ(node->updates, 1) << "a node that left the tree gets no further update";
    node->release();
}

struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local, world;
};

TEST_F(SceneTest, PointsMapThroughAnchorScaleRotationAndPosition) {
    // The order is anchor, scale, rotation, position. In the last case the anchor of the 2 by 2
    // node is at (1, 1), so (2, 1) becomes (1, 0), scaled (2, 0), turned by 180 degrees (-2, 0),
    // and moved (8, 10).
    const std::vector<TransformCase> cases = {
        {"translation", {10, 20}, {0, 0}, {0, 0}, 1, 1, 0, {1, 2}, {11, 22}},
        {"anchor in the middle", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {20, 10}, {100, 100}},
        {"scale", {0, 0}, {0, 0}, {0, 0}, 2, 3, 0, {1, 1}, {2, 3}},
        {"mirrored x", {50, 0}, {0, 0}, {0, 0}, -1, 1, 0, {10, 0}, {40, 0}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {0, 0}, 1, 1, 90, {1, 0}, {0, -1}},
        {"all together", {10, 10}, {0.5f, 0.5f}, {2, 2}, 2, 2, 180, {2, 1}, {8, 10}},
    };
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        scene->addChild(node);
        Vec2 world = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(world.x, c.world.x, 1e-4f);
        EXPECT_NEAR(world.y, c.world.y, 1e-4f);
        Vec2 back = node->convertToNodeSpace(world);
        EXPECT_NEAR(back.x, c.local.x, 1e-4f);
        EXPECT_NEAR(back.y, c.local.y, 1e-4f);
    }
}

TEST_F(SceneTest, ConversionsFollowTheParentChainAndBoundingBoxesAreAxisAligned) {
    Node* world = Node::create();
    world->setPosition(-200.0f, 0.0f);  // a world layer scrolled sideways
    scene->addChild(world);
    Node* child = Node::create();
    child->setContentSize(Size(10.0f, 20.0f));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(250.0f, 40.0f);
    world->addChild(child);
    // The AR calls measure from the anchor point. It sits at x 250 in a parent shifted by -200,
    // hence 50.
    EXPECT_EQ(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(50.0f, 40.0f));
    EXPECT_EQ(world->convertToNodeSpace(Vec2(50.0f, 40.0f)), Vec2(250.0f, 40.0f));
    EXPECT_EQ(child->convertToNodeSpaceAR(Vec2(50.0f, 40.0f)), Vec2::ZERO);
    // The box is in the parent's space, so the shift plays no part: 250 - 10 / 2 = 245 and 40 - 20
    // / 2 = 30.
    EXPECT_EQ(child->getBoundingBox(), Rect(245.0f, 30.0f, 10.0f, 20.0f));
    // A quarter turn swaps width and height, and as it turns about the central anchor, the middle
    // stays at 250.
    child->setRotation(90.0f);
    Rect turned = child->getBoundingBox();
    EXPECT_NEAR(turned.size.width, 20.0f, 1e-4f);
    EXPECT_NEAR(turned.size.height, 10.0f, 1e-4f);
    EXPECT_NEAR(turned.getMidX(), 250.0f, 1e-4f);
}

// A node that points its position getters at a child (a trail's head) is still placed where it was put.
class HeadOfTrail : public Node {
public:
    bool init() override {
        head = Node::create();
        addChild(head);
        return true;
    }
    void setPosition(const Vec2& position) override { head->setPosition(position); }
    const Vec2& getPosition() const override { return head->getPosition(); }
    Node* head = nullptr;
};

TEST_F(SceneTest, TransformsUseTheStoredPositionNotAnOverriddenGetter) {
    auto* trail = engine::create<HeadOfTrail>();
    scene->addChild(trail);
    trail->setPosition(Vec2(40.0f, 10.0f));
    // If the transform went through the getter, the trail would sit at (40, 10) and its head,
    // offset once more, at (80, 20).
    EXPECT_EQ(trail->convertToWorldSpace(Vec2::ZERO), Vec2::ZERO);
    EXPECT_EQ(trail->head->convertToWorldSpace(Vec2::ZERO), Vec2(40.0f, 10.0f));
}

TEST_F(SceneTest, OpacityAndColourReachChildrenOnlyThroughACascadingParent) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor(Color3B(255, 0, 0));
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);
    // Switching the cascade on also takes in values set earlier. Opacities multiply as fractions
    // of 255: 128 * 128 / 255 = 64.25, shown as 64. Red times the child's white stays red.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_EQ(child->getOpacity(), 128) << "own values stay";
}

TEST_F(SceneTest, TextMetricsCountHalfWidthBelowU1100AndFullWidthAbove) {
    struct Case {
        const char* text;
        float size, outline, width, height;
    };
    // Width is that of the widest line and height is the font size per line, with the outline
    // added on both sides. The two-line text at 10 gives 4 * 5 = 20 by 2 * 10 = 20; "x" with
    // outline 2 gives 5 + 4 = 9 by 10 + 4 = 14. Empty text still takes one line.
    const std::vector<Case> cases = {
        {"abc", 20, 0, 30, 20},
        {"\xe4\xb8\xad\xe6\x96\x87", 20, 0, 40, 20},  // two CJK ideographs
        {"ab\nabcd", 10, 0, 20, 20},
        {"", 10, 0, 0, 10},
        {"x", 10, 2, 9, 14},
        {"\xc3\xa9\xea\xb0\x80", 10, 0, 15, 10},  // e-acute below U+1100, a Hangul syllable above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextMetrics::measure(c.text, "any.ttf", c.size, c.outline), Size(c.width, c.height));
    }
    Label* label = Label::createWithTTF("ab", "simhei.ttf", 20);
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The size follows at once, and the outline outlasts a change of text: "abcd" is 40 wide plus
    // 2 on either side, 44.
    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    EXPECT_EQ(label->getContentSize(), Size(24, 24));
    label->setString("abcd");
    EXPECT_EQ(label->getContentSize(), Size(44, 24));
    EXPECT_EQ(label->getFontName(), "simhei.ttf");
}

TEST_F(SceneTest, SpritesTakeTheirSizeFromThePictureHeaderAndMissingPicturesGiveNull) {
    FileUtils::getInstance()->addMemoryFile("Image/aim.png", pngHeader(8, 1860));
    Sprite* sprite = Sprite::create("Image/aim.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 1860));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(sprite->getTexture()->getSourceName(), "Image/aim.png");
    EXPECT_EQ(Sprite::create("Image/aim.png")->getTexture(), sprite->getTexture()) << "cached by path";
    EXPECT_EQ(Sprite::create("Image/missing.png"), nullptr);
    EXPECT_TRUE(logCapture.contains("Image/missing.png"));
    // Selects the left and lower halves of the picture: u runs from 0 to 4 / 8 = 0.5 and v from
    // 930 / 1860 = 0.5 to 1. The flip below swaps the two v values and leaves u alone.
    sprite->setTextureRect(Rect(0, 930, 4, 930));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 930));
    sprite->setFlippedY(true);
    SpriteQuad quad = sprite->getQuad();
    EXPECT_FLOAT_EQ(quad.tl.u, 0.0f);
    EXPECT_FLOAT_EQ(quad.tr.u, 0.5f);
    EXPECT_FLOAT_EQ(quad.tl.v, 1.0f) << "flipped: the top shows the bottom row";
    EXPECT_FLOAT_EQ(quad.bl.v, 0.5f);
    // Until a mesh is set, this one matches the quad: two triangles on four vertices, where 0 is
    // the lower left corner and 3 the upper right.
    SpriteMesh& mesh = sprite->getPolygon();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.indices.size(), 6u);
    EXPECT_EQ(mesh.vertices[3].position, Vec3(4, 930, 0));
    EXPECT_EQ(mesh.vertices[0].texCoords, quad.bl);
    SpriteMesh strip;
    strip.vertices.resize(6);
    strip.indices = {0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4};
    sprite->setPolygon(strip);
    sprite->getPolygon().vertices[5].position = Vec3(1, 2, 0);  // a bend rewrites positions in place
    // A new region must not rebuild the four-corner mesh over one that was set, or a bend in
    // progress would be lost.
    sprite->setTextureRect(Rect(0, 0, 8, 1860));
    EXPECT_EQ(sprite->getPolygon().vertices.size(), 6u) << "a mesh that was set stays";
    EXPECT_EQ(sprite->getPolygon().vertices[5].position, Vec3(1, 2, 0));
}

TEST_F(SceneTest, LayersFillTheWindowAndComponentsAreFoundByName) {
    EXPECT_EQ(Layer::create()->getContentSize(), Director::getInstance()->getWinSize());
    LayerColor* grey = LayerColor::create(Color4B(0, 0, 0, 160), 1800, 1800);
    EXPECT_EQ(grey->getOpacity(), 160);
    EXPECT_EQ(grey->getContentSize(), Size(1800, 1800));
    EXPECT_EQ(grey->getAnchorPoint(), Vec2::ZERO);
    ExtensionData* data = ExtensionData::create();
    data->setCustomProperty("key,value");
    grey->addComponent(data);
    auto* found = static_cast<ExtensionData*>(grey->getComponent(ExtensionData::NAME));
    ASSERT_EQ(found, data);
    EXPECT_EQ(found->getCustomProperty(), "key,value");
    grey->removeComponent(ExtensionData::NAME);
    EXPECT_EQ(grey->getComponent(ExtensionData::NAME), nullptr);
    EXPECT_NE(scene->getDefaultCamera(), nullptr);
}

TEST_F(SceneTest, UserObjectsAreHeldUntilReplaced) {
    Node* node = Node::create();
    Node* object = Node::create();
    // The node is in no tree, so the frame below would otherwise destroy it. That same frame takes
    // the first reference from object, and the count of 1 left is the node's.
    node->retain();
    node->setUserObject(object);
    step(1);
    EXPECT_EQ(object->getReferenceCount(), 1u);
    EXPECT_EQ(node->getUserObject(), object);
    // Gives up that last reference, so object must not be used from here on.
    node->setUserObject(nullptr);
    node->release();
}
