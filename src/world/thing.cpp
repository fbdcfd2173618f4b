/*
 * Gives battle objects their ids, keeps them in the scene's registry while they are in the tree,
 * and answers where their shapes lie. The position tests share one path: a reference point,
 * BoundsAt for a shape, then a comparison with the screen or world size. Screen tests start from
 * GetScreenOrigin, world tests from the plain position. Shapes are retained on adding and released
 * on removal, and the debug picture is rebuilt from the shape list.
 */
#include "world/thing.h"

#include <limits>

#include "app/game_scene.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/layer.h"
#include "world/collider_shape.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;

// Raised before use, so the first id is 1 and 0 stays with things whose init has not run.
int Thing::s_nID = 0;
// Read when a picture is rebuilt, so a change shows on a thing at its next UpdateColliderVisual.
bool Thing::s_bShowColliderVisual = false;

void Thing::ResetForTest() {
    s_nID = 0;
    s_bShowColliderVisual = false;
}

namespace {

// One shape as its bounds in the space of a point p: a box is its rectangle moved by p, a circle is centred
// on p (scale and rotation are not applied).
struct sBounds {
    float minX, minY, maxX, maxY;
};

// Whatever is not a box is cast to a circle, so callers filter with IsKnownShape first. A circle
// of radius 10 at p (100, 50) gives 90 to 110 across and 40 to 60 up.
sBounds BoundsAt(ColliderShape* shape, const Vec2& p) {
    if (shape->GetType() == COLLIDER_BOX) {
        const Rect& rect = static_cast<ColliderBox*>(shape)->GetRect();
        return {p.x + rect.getMinX(), p.y + rect.getMinY(), p.x + rect.getMaxX(), p.y + rect.getMaxY()};
    }
    const float r = static_cast<ColliderCircle*>(shape)->GetRadius();
    return {p.x - r, p.y - r, p.x + r, p.y + r};
}

bool IsKnownShape(ColliderShape* shape) {
    return shape && (shape->GetType() == COLLIDER_BOX || shape->GetType() == COLLIDER_CIRCLE);
}

Size WorldSize() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetWorldSize() : Size();
}

Size ScreenSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

}  // namespace

// Virtual calls made from here reach Thing's own versions, so an override of ClearCollider in a
// subclass does not run.
Thing::~Thing() {
    ClearCollider();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::EventListener* listener : m_vecListener) dispatcher->removeEventListener(listener);
    m_vecListener.clear();
}

bool Thing::init() {
    if (!Node::init()) return false;
    m_nID = ++s_nID;
    return true;
}

// Registers under the id taken in init, so init must have run before the thing enters a scene.
// Leaving and entering again keeps the same id.
void Thing::onEnter() {
    Node::onEnter();
    if (GameScene* scene = GameScene::GetInstance()) scene->OnAddThing(m_nID, this);
}

void Thing::onExit() {
    if (GameScene* scene = GameScene::GetInstance()) scene->OnRemoveThing(m_nID);
    Node::onExit();
}

// A shape added twice is listed and retained twice; RemoveCollider undoes one of these at a time.
void Thing::AddCollider(ColliderShape* shape) {
    if (!shape) return;
    m_vecCollider.push_back(shape);
    shape->retain();
    UpdateColliderVisual();
}

void Thing::RemoveCollider(ColliderShape* shape) {
    if (!shape) return;
    for (auto it = m_vecCollider.begin(); it != m_vecCollider.end(); ++it) {
        if (*it != shape) continue;
        m_vecCollider.erase(it);
        // The list entry goes first because the release may free the shape, and the redraw below
        // walks the list.
        shape->release();
        UpdateColliderVisual();
        return;
    }
}

void Thing::ClearCollider() {
    for (ColliderShape* shape : m_vecCollider) shape->release();
    m_vecCollider.clear();
}

// The picture is a child that the node tree owns, not retained here, so the pointer is cleared as
// soon as it is removed. All circles share one draw node, while a box gets a layer of its own.
void Thing::UpdateColliderVisual() {
    if (m_pColliderVisual) {
        m_pColliderVisual->removeFromParent();
        m_pColliderVisual = nullptr;
    }
    if (!s_bShowColliderVisual) return;
    m_pColliderVisual = engine::Node::create();
    addChild(m_pColliderVisual);
    engine::DrawNode* circles = engine::DrawNode::create();
    m_pColliderVisual->addChild(circles);
    for (ColliderShape* shape : m_vecCollider) {
        if (shape->GetType() == COLLIDER_CIRCLE) {
            auto* circle = static_cast<ColliderCircle*>(shape);
            circles->drawSolidCircle(circle->GetPos(), circle->GetRadius(), 0, 20, 1, 1,
                                     engine::Color4F(1, 0, 0, 0.5f));
        } else if (shape->GetType() == COLLIDER_BOX) {
            const Rect& rect = static_cast<ColliderBox*>(shape)->GetRect();
            auto* layer = engine::LayerColor::create(engine::Color4B(255, 0, 0, 128), rect.size.width,
                                                     rect.size.height);
            layer->setPosition(rect.origin);
            m_pColliderVisual->addChild(layer);
        }
    }
}

Vec2 Thing::GetScreenOrigin() const {
    return getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
}

// True when a shape overlaps the screen; merely touching the border does not count. A thing
// without shapes counts as on screen.
bool Thing::IsInScreen() {
    if (m_vecCollider.empty()) return true;
    const Vec2 p = GetScreenOrigin();
    const Size screen = ScreenSize();
    for (ColliderShape* shape : m_vecCollider) {
        if (!IsKnownShape(shape)) continue;
        const sBounds b = BoundsAt(shape, p);
        if (b.maxX > 0 && b.minX < screen.width && b.maxY > 0 && b.minY < screen.height) return true;
    }
    return false;
}

// Here touching the border is still inside, and the first shape that crosses it decides. Without
// shapes the answer is true.
bool Thing::IsAllInScreen() {
    const Vec2 p = GetScreenOrigin();
    const Size screen = ScreenSize();
    for (ColliderShape* shape : m_vecCollider) {
        if (!IsKnownShape(shape)) continue;
        const sBounds b = BoundsAt(shape, p);
        if (b.maxX > screen.width || b.maxY > screen.height || b.minX < 0 || b.minY < 0) return false;
    }
    return true;
}

// False as soon as one shape lies wholly beyond a side of the world; a shape that still touches
// the side passes.
bool Thing::IsInWorld() {
    const Vec2 p = getPosition();
    const Size world = WorldSize();
    for (ColliderShape* shape : m_vecCollider) {
        if (!IsKnownShape(shape)) continue;
        const sBounds b = BoundsAt(shape, p);
        if (b.maxX < 0 || b.maxY < 0 || b.minX > world.width || b.minY > world.height) return false;
    }
    return true;
}

// One shape strictly inside the world is enough for true, whatever the others do.
bool Thing::IsAllInWorld() {
    if (m_vecCollider.empty()) return true;
    const Vec2 p = getPosition();
    const Size world = WorldSize();
    for (ColliderShape* shape : m_vecCollider) {
        if (!IsKnownShape(shape)) continue;
        const sBounds b = BoundsAt(shape, p);
        if (b.maxX < world.width && b.maxY < world.height && b.minX > 0 && b.minY > 0) return true;
    }
    return false;
}

// With a world 1000 wide and d 50, a box whose right side is at 960 is near the right edge (40
// left), provided it lies inside vertically. At 1010 a box no longer counts, but a circle still
// does while its left side is above 0.
bool Thing::IsAtWorldEdge(int d) {
    if (m_vecCollider.empty()) return true;
    const Vec2 p = getPosition();
    const float W = WorldSize().width, H = WorldSize().height, edge = static_cast<float>(d);
    for (ColliderShape* shape : m_vecCollider) {
        if (!IsKnownShape(shape)) continue;
        const sBounds b = BoundsAt(shape, p);
        const bool insideY = b.maxY < H && b.minY > 0;
        const bool insideX = b.minX > 0 && b.maxX < W;
        // A box must lie inside on the far side of the edge it is near; a circle must not cross the others.
        const bool right =
            W - b.maxX < edge && insideY && (shape->GetType() == COLLIDER_BOX ? b.maxX < W : b.minX > 0);
        const bool left = b.minX > 0 && b.minX < edge && insideY;
        const bool top = b.maxY < H && H - b.maxY < edge && insideX;
        const bool bottom = b.minY > 0 && b.minY < edge && insideX;
        if (right || left || top || bottom) return true;
    }
    return false;
}

Rect Thing::GetRectIncludeAllCollider() {
    bool any = false;
    // Starting from the infinities lets the first shape set all four sides. Shapes spanning 10 to
    // 30 and 50 to 80 across give x 10 and width 70.
    float minX = std::numeric_limits<float>::infinity(), minY = minX;
    float maxX = -std::numeric_limits<float>::infinity(), maxY = maxX;
    const Vec2 p = GetScreenOrigin();
    for (ColliderShape* shape : m_vecCollider) {
        if (!IsKnownShape(shape)) continue;
        const sBounds b = BoundsAt(shape, p);
        minX = std::min(minX, b.minX);
        minY = std::min(minY, b.minY);
        maxX = std::max(maxX, b.maxX);
        maxY = std::max(maxY, b.maxY);
        any = true;
    }
    // Without a usable shape the infinities must not reach the caller, who gets a rectangle of
    // negative size instead.
    if (!any) return Rect(1000, 1000, -1000, -1000);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}
