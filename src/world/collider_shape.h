#pragma once

#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"

class Thing;

enum eColliderType {
    COLLIDER_BOX = 0,
    COLLIDER_CIRCLE = 1,
};

// The pair of shapes that touched first and the contact normal.
struct ColliderInfo {
    int m_nIndexA = 0;
    int m_nIndexB = 0;
    engine::Vec2 m_vecNormal;
    engine::Vec2 m_vecNormalReverse;
};

// A ray's hit on one shape of a thing.
struct RayCastInfo {
    int m_nIndex = 0;
    engine::Vec2 m_vecNormal;
    float m_fFraction = 0;
};

// A collision shape in the local space of the thing that holds it. There is no physics world: callers ask
// whether two things touch when they need to know, and Box2D only lends its polygon and circle geometry.
class ColliderShape : public engine::Ref {
public:
    struct sColliderInfo {
        int type = COLLIDER_BOX;
        engine::Vec2 centre;
        float radius = 0;
        engine::Rect rect;
    };

    ~ColliderShape() override = default;
    virtual int GetType() { return m_nType; }

    // A box from the rect or a circle from centre and radius; null for any other type.
    static ColliderShape* CreateCollider(sColliderInfo* info);

    // Every shape pair of the two things, a's shapes outer, b's inner; true at the first pair that touches.
    static int ColliderThing(Thing* a, Thing* b, ColliderInfo* out = nullptr);
    // The same, with a given shape standing in for a thing's whole list.
    static int ColliderThingSingle(Thing* a, Thing* b, ColliderInfo* out, ColliderShape* shapeA,
                                   ColliderShape* shapeB);
    static int ColliderThingImp(Thing* a, const std::vector<ColliderShape*>& shapesA, Thing* b,
                                const std::vector<ColliderShape*>& shapesB, ColliderInfo* out);
    // One shape pair placed by both owners (rotations in counter-clockwise radians).
    static int Collider(ColliderShape* shapeA, ColliderShape* shapeB, engine::Vec2& posA, engine::Vec2& posB,
                        engine::Vec2& scaleA, engine::Vec2& scaleB, float rotA, float rotB,
                        ColliderInfo* out);
    // The ray runs from start to start + delta.
    static int RayCast(engine::Vec2 start, engine::Vec2 delta, ColliderShape* shape, engine::Vec2& pos,
                       engine::Vec2& scale, float rot, float maxFraction, RayCastInfo* out);
    // Hits on every shape of the thing, nearest first, appended to out.
    static int RayCastThing(engine::Vec2 start, engine::Vec2 delta, Thing* thing, float maxFraction,
                            std::vector<RayCastInfo>* out);

protected:
    explicit ColliderShape(int type) : m_nType(type) {}

    int m_nType;
};

// An axis-aligned rectangle in the owner's space (it turns with the owner).
class ColliderBox : public ColliderShape {
public:
    static ColliderBox* Create(const engine::Rect& rect);
    const engine::Rect& GetRect() const { return m_rect; }

private:
    ColliderBox() : ColliderShape(COLLIDER_BOX) {}
    engine::Rect m_rect;
};

class ColliderCircle : public ColliderShape {
public:
    static ColliderCircle* Create(const engine::Vec2& centre, float radius);
    const engine::Vec2& GetPos() const { return m_vecCentre; }
    float GetRadius() const { return m_fRadius; }

private:
    ColliderCircle() : ColliderShape(COLLIDER_CIRCLE) {}
    engine::Vec2 m_vecCentre;
    float m_fRadius = 0;
};
