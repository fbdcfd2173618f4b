#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/node.h"

namespace engine {
class EventListener;
}
class ColliderShape;

// Kinds of battle objects; the battle scene files its registry by them.
enum eThingType {
    THING_PLATFORM = 0,
    THING_COIN_BOX = 1,
    THING_COIN = 2,
    THING_COLLECTOR = 3,
    THING_FAST_COLLECTOR = 4,
    THING_BASE = 5,
    THING_TOWER = 6,
    THING_BULLET = 7,
    THING_ANGLE = 8,
    THING_BOSS = 9,
    THING_BOSS_SKILL = 10,
    THING_ITEM = 11,
    THING_DEFAULT = 12,
};

// Base of every object of the battle world: a node with an id that is never reused, a flag word whose bits
// the subclass defines, collision shapes in its own space, and where those shapes lie against the screen and
// the world. A thing is in the battle scene's registry exactly while it is in that scene's tree.
class Thing : public engine::Node {
public:
    ~Thing() override;
    // Takes the next id; every subclass's set-up calls it first.
    bool init() override;

    virtual int GetType() { return THING_DEFAULT; }
    virtual void SetFlag(int bits) { m_nFlag |= bits; }
    virtual void ResetFlag(int bits) { m_nFlag &= ~bits; }
    virtual int GetFlag() { return m_nFlag; }
    // True when any of the bits is set.
    virtual bool IsFlag(int bits) { return (m_nFlag & bits) != 0; }
    virtual void AddCollider(ColliderShape* shape);
    virtual void RemoveCollider(ColliderShape* shape);
    virtual void ClearCollider();
    virtual std::vector<ColliderShape*>& GetCollider() { return m_vecCollider; }
    // Redraws the debug picture of the shapes while s_bShowColliderVisual is set.
    virtual void UpdateColliderVisual();
    virtual void OnCollider(int, engine::Vec2, Thing*) {}
    virtual bool IsInScreen();
    virtual bool IsAllInScreen();
    virtual bool IsInWorld();
    virtual bool IsAllInWorld();
    // True when a shape lies inside the world within d of one of its edges.
    virtual bool IsAtWorldEdge(int d);
    // The union of the shapes in screen space.
    virtual engine::Rect GetRectIncludeAllCollider();

    int GetID() const { return m_nID; }

    void onEnter() override;
    void onExit() override;

    static bool s_bShowColliderVisual;
    // Ids count from 1 again and the debug picture is off, for tests.
    static void ResetForTest();

protected:
    // The origin in screen space (after the world layer's scroll).
    engine::Vec2 GetScreenOrigin() const;

    int32_t m_nID = 0;
    int32_t m_nFlag = 0;
    std::vector<ColliderShape*> m_vecCollider;
    engine::Node* m_pColliderVisual = nullptr;
    // Custom-event listeners of the subclass; the destructor takes them off the dispatcher.
    std::vector<engine::EventListener*> m_vecListener;

    static int s_nID;
};
