/*
 * Tests the circles and boxes of two things for overlap, and rays against them. Each test first
 * places a shape in its owner's parent space, then picks a routine by type: two circles are
 * compared directly, while pairs with a box and all rays go through Box2D. The overlap calls on
 * things stop at the first pair that touches; the ray call on a thing gathers a hit from each
 * shape and sorts them nearest first. Positions are used as they stand, so both things must have
 * parents that share one space.
 */
#include "world/collider_shape.h"

#include <cmath>
#include <new>
#include <utility>

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include "world/thing.h"

using engine::Rect;
using engine::Vec2;

namespace {

// A shape placed in its owner's parent space: a circle by centre and radius, a box by centre, size and the
// owner's rotation.
struct sPlacedShape {
    int type = -1;
    Vec2 centre;
    float radius = 0;
    float width = 0;
    float height = 0;
    float rotation = 0;
};

// The order is scale, rotation, position, so an offset collider is stretched and swung round its
// owner's origin before it moves. A negative scale mirrors the centre but not the size: a box from
// -10 to 20 has its middle at 5, and a scale of -1 puts that at -5 with the width still 30.
// Returns false for a type that is neither circle nor box.
bool Place(ColliderShape* shape, const Vec2& pos, const Vec2& scale, float rot, sPlacedShape& placed) {
    const bool scaled = scale.x != 1.0f || scale.y != 1.0f;
    placed.type = shape->GetType();
    placed.rotation = rot;
    if (placed.type == COLLIDER_CIRCLE) {
        auto* circle = static_cast<ColliderCircle*>(shape);
        placed.centre = circle->GetPos();
        placed.radius = circle->GetRadius();
        if (scaled) {
            placed.centre = Vec2(placed.centre.x * scale.x, placed.centre.y * scale.y);
            // A circle stays a circle under uneven scale: only the x factor counts.
            placed.radius *= std::fabs(scale.x);
        }
    } else if (placed.type == COLLIDER_BOX) {
        const Rect& rect = static_cast<ColliderBox*>(shape)->GetRect();
        placed.centre = Vec2(rect.getMidX(), rect.getMidY());
        placed.width = rect.size.width;
        placed.height = rect.size.height;
        if (scaled) {
            placed.centre = Vec2(placed.centre.x * scale.x, placed.centre.y * scale.y);
            placed.width *= std::fabs(scale.x);
            placed.height *= std::fabs(scale.y);
        }
    } else {
        return false;
    }
    if (rot != 0) placed.centre = placed.centre.rotateByAngle(Vec2::ZERO, rot);
    placed.centre = placed.centre + pos;
    return true;
}

// Place has turned only the box's centre, so the box's own rotation goes into the corners here.
// The transforms then carry position alone, and the normals Box2D returns in local axes are
// already in parent space. SetAsBox takes half sizes.
b2PolygonShape ToPolygon(const sPlacedShape& box) {
    b2PolygonShape polygon;
    polygon.SetAsBox(box.width / 2, box.height / 2, b2Vec2(0, 0), box.rotation);
    return polygon;
}

b2Transform At(const Vec2& point) {
    return b2Transform(b2Vec2(point.x, point.y), b2Rot(0));
}

void WriteNormal(ColliderInfo* out, const Vec2& normal) {
    if (!out) return;
    out->m_vecNormal = normal;
    out->m_vecNormalReverse = -normal;
}

bool CircleCircle(const sPlacedShape& a, const sPlacedShape& b, ColliderInfo* out) {
    const Vec2 d = b.centre - a.centre;
    const float reach = a.radius + b.radius;
    // Squares are compared to save a root, and mere touching counts: radii 3 and 2 with centres 5
    // apart give 25 against 25, a hit.
    if (d.x * d.x + d.y * d.y > reach * reach) return false;
    WriteNormal(out, d.getNormalized());
    return true;
}

bool BoxBox(const sPlacedShape& a, const sPlacedShape& b, ColliderInfo* out) {
    // Two unrotated boxes must first overlap as plain rectangles. This spares the polygon work for
    // distant pairs and is stricter too, since Box2D gives polygons a thin skin and reports
    // contact at a tiny gap.
    if (a.rotation == 0 && b.rotation == 0) {
        const Rect rectA(a.centre.x - a.width / 2, a.centre.y - a.height / 2, a.width, a.height);
        const Rect rectB(b.centre.x - b.width / 2, b.centre.y - b.height / 2, b.width, b.height);
        if (!rectA.intersectsRect(rectB)) return false;
    }
    const b2PolygonShape polygonA = ToPolygon(a);
    const b2PolygonShape polygonB = ToPolygon(b);
    b2Manifold manifold;
    b2CollidePolygons(&manifold, &polygonA, At(a.centre), &polygonB, At(b.centre));
    if (manifold.pointCount < 1) return false;
    WriteNormal(out, Vec2(manifold.localNormal.x, manifold.localNormal.y));
    return true;
}

// The box is always Box2D's polygon; the normal is turned round when the circle is the first shape.
bool BoxCircle(const sPlacedShape& box, const sPlacedShape& circle, bool boxFirst, ColliderInfo* out) {
    const b2PolygonShape polygon = ToPolygon(box);
    b2CircleShape round;
    round.m_radius = circle.radius;
    round.m_p.SetZero();
    b2Manifold manifold;
    b2CollidePolygonAndCircle(&manifold, &polygon, At(box.centre), &round, At(circle.centre));
    if (manifold.pointCount < 1) return false;
    // Box2D's normal points from the polygon to the circle. Turning it round for a leading circle
    // keeps it running from the first shape to the second, as for two circles.
    const Vec2 normal(manifold.localNormal.x, manifold.localNormal.y);
    WriteNormal(out, boxFirst ? normal : -normal);
    return true;
}

// The placement the collision and ray tests take from a thing: clockwise degrees become counter-clockwise
// radians.
void ThingPlacement(Thing* thing, Vec2& pos, Vec2& scale, float& rot) {
    // Takes the thing's own transform only; scale or rotation on its parents does not enter.
    pos = thing->getPosition();
    scale = Vec2(thing->getScaleX(), thing->getScaleY());
    rot = -(thing->getRotation() * static_cast<float>(M_PI) / 180.0f);
}

}  // namespace

ColliderBox* ColliderBox::Create(const Rect& rect) {
    auto* box = new (std::nothrow) ColliderBox();
    if (!box) return nullptr;
    box->m_rect = rect;
    box->autorelease();
    return box;
}

ColliderCircle* ColliderCircle::Create(const Vec2& centre, float radius) {
    auto* circle = new (std::nothrow) ColliderCircle();
    if (!circle) return nullptr;
    circle->m_vecCentre = centre;
    circle->m_fRadius = radius;
    circle->autorelease();
    return circle;
}

ColliderShape* ColliderShape::CreateCollider(sColliderInfo* info) {
    if (!info) return nullptr;
    if (info->type == COLLIDER_BOX) return ColliderBox::Create(info->rect);
    if (info->type == COLLIDER_CIRCLE) return ColliderCircle::Create(info->centre, info->radius);
    return nullptr;
}

int ColliderShape::Collider(ColliderShape* shapeA, ColliderShape* shapeB, Vec2& posA, Vec2& posB,
                            Vec2& scaleA, Vec2& scaleB, float rotA, float rotB, ColliderInfo* out) {
    if (!shapeA || !shapeB) return false;
    sPlacedShape a, b;
    if (!Place(shapeA, posA, scaleA, rotA, a) || !Place(shapeB, posB, scaleB, rotB, b)) return false;
    if (a.type == COLLIDER_CIRCLE && b.type == COLLIDER_CIRCLE) return CircleCircle(a, b, out);
    if (a.type == COLLIDER_BOX && b.type == COLLIDER_BOX) return BoxBox(a, b, out);
    if (a.type == COLLIDER_BOX) return BoxCircle(a, b, true, out);
    // Just a circle first and a box second is left here, because Place lets no other type through.
    return BoxCircle(b, a, false, out);
}

int ColliderShape::ColliderThingImp(Thing* a, const std::vector<ColliderShape*>& shapesA, Thing* b,
                                    const std::vector<ColliderShape*>& shapesB, ColliderInfo* out) {
    if (!a || !b) return false;
    Vec2 posA, scaleA, posB, scaleB;
    float rotA = 0, rotB = 0;
    ThingPlacement(a, posA, scaleA, rotA);
    ThingPlacement(b, posB, scaleB, rotB);
    for (size_t i = 0; i < shapesA.size(); ++i) {
        for (size_t j = 0; j < shapesB.size(); ++j) {
            // The first touching pair in list order wins, which need not be the nearest or
            // deepest.
            if (!Collider(shapesA[i], shapesB[j], posA, posB, scaleA, scaleB, rotA, rotB, out)) continue;
            if (out) {
                out->m_nIndexA = static_cast<int>(i);
                out->m_nIndexB = static_cast<int>(j);
            }
            return true;
        }
    }
    return false;
}

int ColliderShape::ColliderThing(Thing* a, Thing* b, ColliderInfo* out) {
    if (!a || !b) return false;
    return ColliderThingImp(a, a->GetCollider(), b, b->GetCollider(), out);
}

// A given shape replaces the thing's list for this test but still uses the thing's placement. Its
// index in the result is then 0, not its position in the thing's own list.
int ColliderShape::ColliderThingSingle(Thing* a, Thing* b, ColliderInfo* out, ColliderShape* shapeA,
                                       ColliderShape* shapeB) {
    if (!a || !b) return false;
    // Lists of one are built only for the given shapes: the common call passes none and allocates nothing.
    std::vector<ColliderShape*> onlyA, onlyB;
    if (shapeA) onlyA.push_back(shapeA);
    if (shapeB) onlyB.push_back(shapeB);
    return ColliderThingImp(a, shapeA ? onlyA : a->GetCollider(), b, shapeB ? onlyB : b->GetCollider(), out);
}

int ColliderShape::RayCast(Vec2 start, Vec2 delta, ColliderShape* shape, Vec2& pos, Vec2& scale, float rot,
                           float maxFraction, RayCastInfo* out) {
    if (!shape) return false;
    sPlacedShape placed;
    if (!Place(shape, pos, scale, rot, placed)) return false;
    b2RayCastInput input;
    // Fractions are measured in lengths of delta: from (0, 0) with delta (10, 0), a hit at x = 4
    // gives 0.4, and a maxFraction of 1 ends the ray at start + delta. A ray that starts inside
    // the shape gives no hit in Box2D.
    input.p1.Set(start.x, start.y);
    input.p2.Set(start.x + delta.x, start.y + delta.y);
    input.maxFraction = maxFraction;
    b2RayCastOutput output;
    bool hit = false;
    if (placed.type == COLLIDER_CIRCLE) {
        b2CircleShape round;
        round.m_radius = placed.radius;
        round.m_p.SetZero();
        hit = round.RayCast(&output, input, At(placed.centre), 0);
    } else {
        const b2PolygonShape polygon = ToPolygon(placed);
        hit = polygon.RayCast(&output, input, At(placed.centre), 0);
    }
    if (!hit) return false;
    if (out) {
        out->m_vecNormal = Vec2(output.normal.x, output.normal.y);
        out->m_fFraction = output.fraction;
    }
    return true;
}

int ColliderShape::RayCastThing(Vec2 start, Vec2 delta, Thing* thing, float maxFraction,
                                std::vector<RayCastInfo>* out) {
    if (!thing) return false;
    Vec2 pos, scale;
    float rot = 0;
    ThingPlacement(thing, pos, scale, rot);
    std::vector<RayCastInfo> hits;
    const std::vector<ColliderShape*>& shapes = thing->GetCollider();
    for (size_t i = 0; i < shapes.size(); ++i) {
        RayCastInfo hit;
        if (!RayCast(start, delta, shapes[i], pos, scale, rot, maxFraction, &hit)) continue;
        // Stored before sorting, so it still names the shape's place in the collider list
        // afterwards.
        hit.m_nIndex = static_cast<int>(i);
        hits.push_back(hit);
    }
    // After each outer pass the nearest remaining hit sits at i: 0.7, 0.2, 0.5 becomes 0.2, 0.7,
    // 0.5 and then 0.2, 0.5, 0.7.
    for (size_t i = 0; i < hits.size(); ++i) {
        for (size_t j = i + 1; j < hits.size(); ++j) {
            if (hits[j].m_fFraction < hits[i].m_fFraction) std::swap(hits[i], hits[j]);
        }
    }
    // Appends without clearing, so one vector can gather hits from several things; the order then
    // holds only within each thing's block. The result speaks for this thing alone, whatever the
    // vector held before.
    if (out) out->insert(out->end(), hits.begin(), hits.end());
    return !hits.empty();
}
