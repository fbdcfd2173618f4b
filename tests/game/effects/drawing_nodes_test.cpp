// The two drawing nodes: the bending strip of a sprite, and the scrolling tiles of a clipped picture.

#include <cmath>
#include <vector>

#include "effects/bend_sprite.h"
#include "effects/running_wrap_node.h"
#include "effects_test_support.h"
#include "engine/render/clipping_node.h"
#include "engine/scene/layer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame_cache.h"

using namespace engine;

namespace {

using DrawingNodesTest = EffectsTest;

// Pictures: effects/atlas.png is 32 x 16; the frame b.png of effects/frames.plist is its 8 x 16 strip at x 8.
TEST_F(DrawingNodesTest, ABendSpriteIsAStripOfRowsFromTheBottomOfThePictureToItsTop) {
    // Four segments need five rows of two vertices, so 10 vertices, and two triangles per segment,
    // so 24 indices.
    BendSprite* stalk = BendSprite::create("effects/atlas.png", 4, 2.0f);
    ASSERT_NE(stalk, nullptr);
    EXPECT_EQ(stalk->getAnchorPoint(), Vec2::ZERO);
    const SpriteMesh& mesh = stalk->getPolygon();
    ASSERT_EQ(mesh.vertices.size(), 10u);
    ASSERT_EQ(mesh.indices.size(), 24u);
    SpriteQuad quad = stalk->getQuad();
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        const MeshVertex& left = mesh.vertices[2 * i];
        const MeshVertex& right = mesh.vertices[2 * i + 1];
        // The 32-pixel width is centred on x = 0 and the 16-pixel height starts at y = 0 in steps
        // of 4, so the node's origin is the middle of the strip's foot.
        EXPECT_FLOAT_EQ(left.position.x, -16);
        EXPECT_FLOAT_EQ(right.position.x, 16);
        EXPECT_FLOAT_EQ(left.position.y, 4.0f * i);
        EXPECT_FLOAT_EQ(left.texCoords.u, quad.tl.u);
        EXPECT_FLOAT_EQ(right.texCoords.u, quad.br.u);
        // Rows count from the bottom while v counts from the picture's top, so the share is
        // reversed: row 0 takes the bottom edge, row 1 lies at 0.75 and row 4 takes the top edge.
        EXPECT_FLOAT_EQ(left.texCoords.v, quad.tl.v + (quad.br.v - quad.tl.v) * (1.0f - i / 4.0f));
        EXPECT_EQ(left.color, Color4B::WHITE);
    }
    // Segment i uses vertices 2i to 2i + 3 and splits along the same diagonal each time; the
    // second six indices are the first six plus 2.
    EXPECT_EQ(std::vector<unsigned short>(mesh.indices.begin(), mesh.indices.begin() + 12),
              (std::vector<unsigned short>{0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4}));

    // Unbent, the strip is its rest pose.
    stalk->SetBendRotation(0);
    for (size_t k = 0; k < mesh.vertices.size(); ++k) {
        EXPECT_FLOAT_EQ(stalk->getPolygon().vertices[k].position.x,
                        stalk->GetRestPose().vertices[k].position.x);
        EXPECT_FLOAT_EQ(stalk->getPolygon().vertices[k].position.y,
                        stalk->GetRestPose().vertices[k].position.y);
    }
}

TEST_F(DrawingNodesTest, BendingTurnsEachRowByTheEaseInShareOfTheAngle) {
    BendSprite* stalk = BendSprite::create("effects/atlas.png", 4, 2.0f);
    ASSERT_NE(stalk, nullptr);
    stalk->SetBendRotation(40);
    EXPECT_FLOAT_EQ(stalk->GetBendRotation(), 40);
    // Top to bottom: 40, 40 x (1 - 1/16), 40 x (1 - 1/4), 40 x (1 - 9/16), 0; clockwise.
    const float expected[] = {0.0f, 17.5f, 30.0f, 37.5f, 40.0f};
    for (int i = 0; i <= 4; ++i) {
        SCOPED_TRACE(i);
        for (int side = 0; side < 2; ++side) {
            const Vec3& rest = stalk->GetRestPose().vertices[2 * i + side].position;
            const Vec3& bent = stalk->getPolygon().vertices[2 * i + side].position;
            // The formula below turns counterclockwise for a positive angle, so the sign is
            // flipped to make a positive bend clockwise. Each vertex turns about the origin, the
            // middle of the foot, which therefore stays in place.
            float radians = -expected[i] * static_cast<float>(M_PI) / 180.0f;
            EXPECT_NEAR(bent.x, rest.x * std::cos(radians) - rest.y * std::sin(radians), 1e-4f);
            EXPECT_NEAR(bent.y, rest.x * std::sin(radians) + rest.y * std::cos(radians), 1e-4f);
        }
    }
    // Turning clockwise moves the top row to the right.
    EXPECT_GT(stalk->getPolygon().vertices[8].position.x, stalk->GetRestPose().vertices[8].position.x);
    // Bending moves positions only; the part of the picture each vertex shows stays the same.
    EXPECT_EQ(stalk->getPolygon().vertices[9].texCoords.u, stalk->GetRestPose().vertices[9].texCoords.u);
}

TEST_F(DrawingNodesTest, ABendSpriteIsMadeFromAFileAFrameNameOrAFrameAndNotFromWhatIsMissing) {
    // The sheet must be in the cache before either frame is looked up by name.
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("effects/frames.plist"));
    BendSprite* byName = BendSprite::createWithSpriteFrameName("b.png", 2, 1.0f);
    ASSERT_NE(byName, nullptr);
    // Two segments give three rows, so vertex 5 is the right end of the top row, at the frame's
    // height of 16. Half the frame's width of 8 gives the -4 below.
    EXPECT_FLOAT_EQ(byName->getPolygon().vertices[5].position.y, 16);
    EXPECT_FLOAT_EQ(byName->getPolygon().vertices[0].position.x, -4);
    EXPECT_NE(BendSprite::createWithSpriteFrame(
                  SpriteFrameCache::getInstance()->getSpriteFrameByName("c.png"), 3, 1.0f),
              nullptr);
    EXPECT_EQ(BendSprite::create("effects/none.png", 4, 2.0f), nullptr);
    EXPECT_EQ(BendSprite::createWithSpriteFrameName("none.png", 4, 2.0f), nullptr);
    EXPECT_EQ(BendSprite::createWithSpriteFrame(nullptr, 4, 2.0f), nullptr);
    // A segment count of 0 is raised to 1 instead of being refused, which also avoids dividing the
    // height by zero.
    EXPECT_EQ(BendSprite::create("effects/atlas.png", 0, 2.0f)->GetSegments(), 1);
}

// Tiles are anchored on their starting edge along the scroll axis, so a position is where the tile
// begins. The list keeps the order of GetTiles, and comparing it checks that order too.
std::vector<float> TileStarts(const RunningWrapNode* node, bool horizontal) {
    std::vector<float> starts;
    for (const Sprite* tile : node->GetTiles())
        starts.push_back(horizontal ? tile->getPositionX() : tile->getPositionY());
    return starts;
}

TEST_F(DrawingNodesTest, AWrapNodeFillsItsClipWithTilesAndScrollsThemRoundEndlessly) {
    Sprite* tile = Sprite::create("effects/atlas.png");
    RunningWrapNode* right = RunningWrapNode::create(tile, 32.0f, true, Size(96, 16));
    ASSERT_NE(right, nullptr);
    scene->addChild(right);
    // A 96-pixel clip needs three 32-pixel tiles, plus two more. The row starts one tile before
    // the clip, so there is always a picture to slide in.
    const std::vector<float> start = {-32, 0, 32, 64, 96};
    EXPECT_EQ(TileStarts(right, true), start);
    for (const Sprite* piece : right->GetTiles()) {
        // The sprite passed in serves as a pattern for the pieces, which is why the same one can
        // be used again for the second node.
        EXPECT_EQ(piece->getSpriteFrame(), tile->getSpriteFrame());
        EXPECT_EQ(piece->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_TRUE(piece->getTexture()->isAntiAlias());
    }
    // At a speed of 32, one step moves half a pixel, so a full tile takes 64 steps.
    step(16);  // 8 px
    EXPECT_EQ(TileStarts(right, true), (std::vector<float>{-24, 8, 40, 72, 104}));
    step(48);  // 32 px in all: the picture looks as at the start
    EXPECT_EQ(TileStarts(right, true), start);
    step(64 * 3);
    EXPECT_EQ(TileStarts(right, true), start);

    // Scrolling down: tiles stacked from -16, the one leaving the bottom goes on top.
    RunningWrapNode* down = RunningWrapNode::create(tile, -16.0f, false, Size(32, 48));
    ASSERT_NE(down, nullptr);
    scene->addChild(down);
    const std::vector<float> stack = {-16, 0, 16, 32, 48};
    EXPECT_EQ(TileStarts(down, false), stack);
    EXPECT_EQ(down->GetTiles().front()->getAnchorPoint(), Vec2(0.5f, 0));
    // 64 steps at speed -16 move the stack by 16 pixels, one tile height, so the wrapped positions
    // match the start.
    step(64);
    EXPECT_EQ(TileStarts(down, false), stack);
    step(32);
    // Half a tile further, the lowest tile at -24 is already out of sight but not yet moved up.
    // The top one covers 40 to 56, past the clip's edge at 48, so no gap shows.
    EXPECT_EQ(TileStarts(down, false), (std::vector<float>{-24, -8, 8, 24, 40}));
}

TEST_F(DrawingNodesTest, AWrapNodeClipsToAColourLayerThatFollowsItsSize) {
    Sprite* tile = Sprite::create("effects/atlas.png");
    RunningWrapNode* ray = RunningWrapNode::create(tile, 10.0f, false, Size(8, 60));
    ASSERT_NE(ray, nullptr);
    EXPECT_EQ(ray->getContentSize(), Size(8, 60));
    ClippingNode* clip = ray->GetClippingNode();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getParent(), ray);
    EXPECT_EQ(clip->getAnchorPoint(), Vec2(0.5f, 0));
    auto* stencil = dynamic_cast<LayerColor*>(clip->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getContentSize(), Size(8, 60));
    EXPECT_EQ(stencil->getColor(), Color3B(255, 0, 0));
    EXPECT_EQ(stencil->getOpacity(), 255);
    // 60 / 16 + 2 is 5.75, so a sixth tile is added to reach it.
    EXPECT_EQ(ray->GetTiles().size(), 6u);  // while below 60 / 16 + 2
    // The stencil decides what is visible, so it has to take the new size along with the node;
    // otherwise the clip would stay 60 high.
    ray->setContentSize(Size(8, 120));
    EXPECT_EQ(stencil->getContentSize(), Size(8, 120));

    EXPECT_EQ(RunningWrapNode::create(nullptr, 10.0f, true, Size(10, 10)), nullptr);
    Sprite* flat = Sprite::create("effects/atlas.png");
    // With a width of 0 no number of tiles could fill a horizontal clip, so create returns null,
    // as it does for a null tile.
    flat->setTextureRect(Rect(0, 0, 0, 16));
    EXPECT_EQ(RunningWrapNode::create(flat, 10.0f, true, Size(10, 10)), nullptr);
}

}  // namespace
