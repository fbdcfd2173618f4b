/*
 * Checks how a Thing behaves through its collider shapes: collisions, ray hits, its bounds on the
 * screen and in the world, shape ownership, ids and flags. MakeThing attaches shapes to a new
 * thing and places it; collision and ray tests then query it outside the scene, since its own
 * position, scale and turn are enough. Tests of bounds and registration add it to a sub-layer of
 * the running battle scene first. New shapes and things start out owned by the autorelease pool,
 * so one needed past a pool drain must have another holder.
 */
#include <cmath>
#include <vector>

#include "world/collider_shape.h"
#include "world/thing.h"
#include "world_test_support.h"

using engine::Rect;
using engine::Vec2;

namespace {

// A plain thing holding the given shapes, placed and turned as asked.
Thing* MakeThing(const std::vector<ColliderShape*>& shapes, Vec2 at = Vec2::ZERO, Vec2 scale = Vec2(1, 1),
                 float degrees = 0) {
    Thing* thing = engine::create<Thing>();
    // List order matters: a shape's place here is the index that hits report.
    for (ColliderShape* shape : shapes) thing->AddCollider(shape);
    thing->setPosition(at);
    thing->setScale(scale.x, scale.y);
    thing->setRotation(degrees);
    return thing;
}

ColliderShape* Circle(float x, float y, float r) {
    return ColliderCircle::Create(Vec2(x, y), r);
}
// A box of the given size centred on (x, y).
ColliderShape* Box(float x, float y, float w, float h) {
    // Rect takes a corner, so half the size is subtracted: Box(100, 0, 10, 10) starts at (95, -5).
    return ColliderBox::Create(Rect(x - w / 2, y - h / 2, w, h));
}

struct sPairCase {
    const char* name;
    std::vector<ColliderShape*> a;
    Vec2 aAt, aScale;
    float aDegrees;
    std::vector<ColliderShape*> b;
    Vec2 bAt;
    bool hit;
};

}  // namespace

class ThingTest : public WorldTest {};

// Scale and turn by numbers: x scale 2 turns radius 10 into 20, and 20 + 5 covers a distance of
// 24; y scale 2 leaves it 10, and 10 + 5 falls short of 16. Offsets scale on both axes, so a
// centre at (0, 10) moves to (0, 20). A turn of 90 degrees is clockwise: offset (10, 0) becomes
// (0, -10), which puts the circle of a thing at (50, 50) on (50, 40).
TEST_F(ThingTest, ShapePairsTouchByPlacement) {
    const Vec2 one(1, 1);
    // The shapes of all rows are made before the loop starts and have only the pool as owner until
    // MakeThing attaches them, so the pool must not be drained inside the loop.
    const sPairCase cases[] = {
        {"circles at the sum of radii touch",
         {Circle(0, 0, 10)},
         {0, 0},
         one,
         0,
         {Circle(0, 0, 5)},
         {15, 0},
         true},
        {"circles a hair farther miss",
         {Circle(0, 0, 10)},
         {0, 0},
         one,
         0,
         {Circle(0, 0, 5)},
         {15.01f, 0},
         false},
        {"x scale 2 doubles the radius",
         {Circle(0, 0, 10)},
         {0, 0},
         {2, 1},
         0,
         {Circle(0, 0, 5)},
         {24, 0},
         true},
        {"y scale keeps the radius",
         {Circle(0, 0, 10)},
         {0, 0},
         {1, 2},
         0,
         {Circle(0, 0, 5)},
         {0, 16},
         false},
        {"y scale moves an off-centre circle up",
         {Circle(0, 10, 2)},
         {0, 0},
         {1, 2},
         0,
         {Circle(0, 0, 1)},
         {0, 20},
         true},
        {"a circle turns with its thing",
         {Circle(10, 0, 1)},
         {50, 50},
         one,
         90,
         {Circle(0, 0, 0.5f)},
         {50, 40},
         true},
        {"and leaves its unturned place",
         {Circle(10, 0, 1)},
         {50, 50},
         one,
         90,
         {Circle(0, 0, 0.5f)},
         {60, 50},
         false},
        {"a turned box reaches 50 above",
         {Box(0, 0, 100, 10)},
         {0, 0},
         one,
         90,
         {Circle(0, 0, 1)},
         {0, 50.5f},
         true},
        {"an unturned box does not",
         {Box(0, 0, 100, 10)},
         {0, 0},
         one,
         0,
         {Circle(0, 0, 1)},
         {0, 50.5f},
         false},
        {"unturned boxes apart by less than the skins are rejected",
         {Box(0, 0, 10, 10)},
         {0, 0},
         one,
         0,
         {Box(0, 0, 10, 10)},
         {10.015f, 0},
         false},
        {"turned boxes within the skins touch",
         {Box(0, 0, 10, 10)},
         {0, 0},
         one,
         90,
         {Box(0, 0, 10, 10)},
         {10.015f, 0},
         true},
        {"turned boxes past the skins miss",
         {Box(0, 0, 10, 10)},
         {0, 0},
         one,
         90,
         {Box(0, 0, 10, 10)},
         {10.05f, 0},
         false},
        {"box and circle", {Box(0, 0, 20, 20)}, {0, 0}, one, 0, {Circle(0, 0, 6)}, {15, 0}, true},
        {"circle and box", {Circle(0, 0, 6)}, {15, 0}, one, 0, {Box(0, 0, 20, 20)}, {0, 0}, true},
        {"circle beside a box", {Circle(0, 0, 4)}, {15, 0}, one, 0, {Box(0, 0, 20, 20)}, {0, 0}, false},
        {"a thing without shapes never collides", {}, {0, 0}, one, 0, {Circle(0, 0, 50)}, {0, 0}, false},
    };
    for (const sPairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Thing* a = MakeThing(c.a, c.aAt, c.aScale, c.aDegrees);
        Thing* b = MakeThing(c.b, c.bAt);
        // Both orders are asked, because a mixed pair such as box and circle must give the same
        // answer whichever comes first. Null means no contact details are wanted.
        EXPECT_EQ(ColliderShape::ColliderThing(a, b, nullptr) != 0, c.hit);
        EXPECT_EQ(ColliderShape::ColliderThing(b, a, nullptr) != 0, c.hit);
    }
}

TEST_F(ThingTest, NormalsPointFromTheFirstShapeAndTheFirstHittingPairIsReported) {
    Thing* box = MakeThing({Box(0, 0, 20, 20)});
    Thing* circle = MakeThing({Circle(0, 0, 6)}, Vec2(15, 0));
    ColliderInfo info;
    ASSERT_TRUE(ColliderShape::ColliderThing(box, circle, &info));
    EXPECT_FLOAT_EQ(info.m_vecNormal.x, 1);
    EXPECT_FLOAT_EQ(info.m_vecNormalReverse.x, -1);
    // Swapping the arguments flips the normal, as it points from the first thing to the second;
    // the same info is overwritten.
    ASSERT_TRUE(ColliderShape::ColliderThing(circle, box, &info));
    EXPECT_FLOAT_EQ(info.m_vecNormal.x, -1);

    // Both circles lie at negative x, so the normal has to come from their relative position and
    // not from the sign of a coordinate.
    Thing* left = MakeThing({Circle(0, 0, 3)}, Vec2(-20, 0));
    ASSERT_TRUE(ColliderShape::ColliderThing(left, MakeThing({Circle(0, 0, 3)}, Vec2(-15, 0)), &info));
    EXPECT_FLOAT_EQ(info.m_vecNormal.x, 1);

    // A: a miss, then a hit; B: a miss, a hit, another hit.
    Thing* a = MakeThing({Circle(100, 0, 1), Circle(0, 0, 2), Circle(2, 0, 1)});
    // A's shape 1 touches B's shapes 1 and 2, and so does A's shape 2, for example at distance 1
    // with radii 2 + 1. Of these pairs the earliest in both lists, (1, 1), is the one reported.
    Thing* b = MakeThing({Circle(-100, 0, 1), Circle(1, 0, 1), Circle(0, 0, 1)});
    ASSERT_TRUE(ColliderShape::ColliderThing(a, b, &info));
    EXPECT_EQ(info.m_nIndexA, 1);
    EXPECT_EQ(info.m_nIndexB, 1);
    // A shape passed in by itself is reported as index 0, although it stands at place 2 in its
    // thing's list. The null for B's shape means that B's whole list is searched.
    ASSERT_TRUE(ColliderShape::ColliderThingSingle(a, b, &info, a->GetCollider()[2], nullptr));
    EXPECT_EQ(info.m_nIndexA, 0);
    EXPECT_EQ(info.m_nIndexB, 1);
    EXPECT_FALSE(ColliderShape::ColliderThingSingle(a, b, &info, a->GetCollider()[0], nullptr));
}

TEST_F(ThingTest, RayCastsSortHitsByFraction) {
    // The farther shape is listed first, so hits left in list order would fail the checks below.
    Thing* thing = MakeThing({Box(100, 0, 10, 10), Circle(50, 0, 5)});
    std::vector<RayCastInfo> hits;
    ASSERT_TRUE(ColliderShape::RayCastThing(Vec2(0, 0), Vec2(200, 0), thing, 1, &hits));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].m_nIndex, 1);
    // The circle's near side is at 50 - 5 = 45 and the box's at 100 - 5 = 95, on a ray 200 long.
    // The normal faces back toward the ray's start.
    EXPECT_FLOAT_EQ(hits[0].m_fFraction, 45.0f / 200);
    EXPECT_FLOAT_EQ(hits[0].m_vecNormal.x, -1);
    EXPECT_EQ(hits[1].m_nIndex, 0);
    EXPECT_FLOAT_EQ(hits[1].m_fFraction, 95.0f / 200);
    // A ray ending at 40 stops short of the circle's near side at 45.
    EXPECT_FALSE(ColliderShape::RayCastThing(Vec2(0, 0), Vec2(40, 0), thing, 1, nullptr));
}

TEST_F(ThingTest, CreateColliderMakesBoxesAndCirclesOnly) {
    // The type is left unset for the first call, so this also fixes box as the default.
    ColliderShape::sColliderInfo info;
    info.rect = Rect(1, 2, 3, 4);
    ColliderShape* box = ColliderShape::CreateCollider(&info);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetType(), COLLIDER_BOX);
    EXPECT_TRUE(static_cast<ColliderBox*>(box)->GetRect().equals(info.rect));
    info.type = COLLIDER_CIRCLE;
    info.radius = 7;
    ASSERT_NE(ColliderShape::CreateCollider(&info), nullptr);
    EXPECT_FLOAT_EQ(static_cast<ColliderCircle*>(ColliderShape::CreateCollider(&info))->GetRadius(), 7);
    // An unknown type yields null, so callers have to check the result.
    info.type = 2;
    EXPECT_EQ(ColliderShape::CreateCollider(&info), nullptr);
}

TEST_F(ThingTest, ShapesAreHeldWhileListed) {
    Thing* thing = MakeThing({});
    ColliderShape* shape = Circle(0, 0, 1);
    ColliderShape* other = Circle(0, 0, 2);
    shape->retain();
    thing->AddCollider(shape);
    thing->AddCollider(nullptr);
    thing->AddCollider(other);
    EXPECT_EQ(shape->getReferenceCount(), 3u);  // ours, the pool's, the thing's
    // This circle was never added, so removing it must not take another entry along; after both
    // removals only the second shape may remain.
    thing->RemoveCollider(Circle(0, 0, 1));
    thing->RemoveCollider(shape);
    ASSERT_EQ(thing->GetCollider().size(), 1u);
    EXPECT_EQ(thing->GetCollider()[0], other);
    EXPECT_EQ(shape->getReferenceCount(), 2u);
    // Gives back the reference taken by retain above; the pool still holds its own.
    shape->release();
}

// The union rectangle in screen space; a thing of the coin layer sits at the world origin, which the fixture
// leaves on screen at the left edge.
TEST_F(ThingTest, RectIncludingAllShapes) {
    // An empty list gives a rectangle of negative size, not a zero one. In the last row the box
    // spans x -10 to 10 and y -5 to 5; the circle adds a square of -8 to 8 around the thing's
    // origin, with its offset of 30 left out, so only the height grows, to 16.
    struct sCase {
        const char* name;
        std::vector<ColliderShape*> shapes;
        Vec2 at;
        Rect expected;
    } cases[] = {
        {"no shapes", {}, {0, 0}, Rect(1000, 1000, -1000, -1000)},
        {"a circle gives its full square", {Circle(0, 0, 10)}, {50, 60}, Rect(40, 50, 20, 20)},
        {"far from the origin", {Box(0, 0, 20, 10)}, {1500, 1200}, Rect(1490, 1195, 20, 10)},
        {"below and left of the origin", {Box(0, 0, 20, 10)}, {-100, -100}, Rect(-110, -105, 20, 10)},
        {"a circle counts at the origin",
         {Box(0, 0, 20, 10), Circle(30, 0, 8)},
         {0, 0},
         Rect(-10, -8, 20, 16)},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        Thing* thing = MakeThing(c.shapes, c.at);
        SubLayer(MAIN_LAYER_ITEM)->addChild(thing);
        const Rect r = thing->GetRectIncludeAllCollider();
        EXPECT_FLOAT_EQ(r.origin.x, c.expected.origin.x);
        EXPECT_FLOAT_EQ(r.origin.y, c.expected.origin.y);
        EXPECT_FLOAT_EQ(r.size.width, c.expected.size.width);
        EXPECT_FLOAT_EQ(r.size.height, c.expected.size.height);
        thing->removeFromParent();
    }
}

// World 960 x 900, screen 720 x 1280; a 20 x 20 box or a circle of radius 10 at each point.
TEST_F(ThingTest, PlaceAgainstScreenAndWorld) {
    // The edge test uses a margin of 10. A box at x 945 ends at 955, within 10 of the world's 960;
    // a circle at y 15 starts at 5, within 10 of the bottom. The circle at y 895 reaches 905,
    // across the top at 900, yet is not counted as at the edge.
    struct sCase {
        const char* name;
        bool circle;
        Vec2 at;
        bool inScreen, allInScreen, inWorld, allInWorld, atEdge;
    } cases[] = {
        {"middle", false, {400, 400}, true, true, true, true, false},
        {"near the world's right edge", false, {945, 400}, false, false, true, true, true},
        {"across the screen's right edge", true, {715, 400}, true, false, true, true, false},
        {"wholly right of the world", false, {975, 400}, false, false, false, false, false},
        {"across the world's top", true, {400, 895}, true, true, true, false, false},
        {"near the bottom", true, {400, 15}, true, true, true, true, true},
        {"below the screen", false, {400, -20}, false, false, false, false, false},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        Thing* thing = MakeThing({c.circle ? Circle(0, 0, 10) : Box(0, 0, 20, 20)}, c.at);
        SubLayer(MAIN_LAYER_ITEM)->addChild(thing);
        EXPECT_EQ(thing->IsInScreen(), c.inScreen);
        EXPECT_EQ(thing->IsAllInScreen(), c.allInScreen);
        EXPECT_EQ(thing->IsInWorld(), c.inWorld);
        EXPECT_EQ(thing->IsAllInWorld(), c.allInWorld);
        EXPECT_EQ(thing->IsAtWorldEdge(10), c.atEdge);
        thing->removeFromParent();
    }
    // Without shapes each of these questions is answered yes, however far away the thing is and
    // even outside the tree.
    Thing* bare = MakeThing({}, Vec2(-5000, -5000));
    EXPECT_TRUE(bare->IsInScreen() && bare->IsAllInScreen() && bare->IsInWorld() && bare->IsAllInWorld() &&
                bare->IsAtWorldEdge(1));
}

TEST_F(ThingTest, IdsRiseByOneAndAreNeverReused) {
    Thing* first = engine::create<Thing>();
    const int id = first->GetID();
    EXPECT_GT(id, 0);
    // The drain drops the only reference to the first thing, so its pointer is dead from here on;
    // the id was copied beforehand to show that a freed id is not handed out again.
    engine::Director::getInstance()->drainAutoreleasePoolForTest();
    Thing* second = engine::create<Thing>();
    EXPECT_EQ(second->GetID(), id + 1);
    EXPECT_EQ(engine::create<Thing>()->GetID(), id + 2);
}

TEST_F(ThingTest, RegisteredExactlyWhileInTheBattleTree) {
    Thing* thing = MakeThing({});
    const int id = thing->GetID();
    EXPECT_EQ(scene->GetThing(id), nullptr);
    SubLayer(MAIN_LAYER_ITEM)->addChild(thing);
    EXPECT_EQ(scene->GetThing(id), thing);
    // Removal drops the layer's reference; this one keeps the thing alive to join a second layer
    // under its old id.
    thing->retain();
    thing->removeFromParent();
    EXPECT_EQ(scene->GetThing(id), nullptr);
    SubLayer(MAIN_LAYER_EFFECT)->addChild(thing);
    EXPECT_EQ(scene->GetThing(id), thing);
    EXPECT_EQ(thing->GetID(), id);
    thing->release();

    Coin* coin = AddCoin(1, 3, Vec2(100, 500));
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(scene->GetCoinByID(coin->GetID()), coin);
    EXPECT_EQ(scene->GetCurCoinNum(), 1);
    coin->removeFromParent();
    EXPECT_EQ(scene->GetCoinByID(coin->GetID()), nullptr);
    EXPECT_EQ(scene->GetCurCoinNum(), 0);
}

TEST_F(ThingTest, FlagsSetClearAndTest) {
    Thing* thing = MakeThing({});
    thing->SetFlag(1 | 4);
    thing->ResetFlag(1);
    EXPECT_EQ(thing->GetFlag(), 4);
    // One shared bit is enough: 4 is set and 8 is not.
    EXPECT_TRUE(thing->IsFlag(4 | 8));
    EXPECT_FALSE(thing->IsFlag(1 | 8));
}
