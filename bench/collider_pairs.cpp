// One shape-pair test between two things, by shape kinds and placement: the cost a bullet or a collector
// pays for each coin the grid hands it.
#include <benchmark/benchmark.h>

#include "engine/app/director.h"
#include "world/collider_shape.h"
#include "world/thing.h"

using engine::Rect;
using engine::Vec2;

namespace {

Thing* MakeThing(ColliderShape* shape, Vec2 at, float degrees) {
    Thing* thing = engine::create<Thing>();
    thing->retain();
    thing->AddCollider(shape);
    thing->setPosition(at);
    thing->setRotation(degrees);
    return thing;
}

ColliderShape* Box() {
    return ColliderBox::Create(Rect(-20, -10, 40, 20));
}
ColliderShape* Circle() {
    return ColliderCircle::Create(Vec2::ZERO, 18);
}

// Arguments: 0 circle-circle, 1 box-circle, 2 unturned boxes apart (rejected early), 3 turned boxes.
void BM_ColliderPair(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    const bool boxA = kind >= 1, boxB = kind >= 2;
    const float degrees = kind == 3 ? 30.0f : 0.0f;
    const Vec2 gap = kind == 2 ? Vec2(100, 0) : Vec2(25, 5);
    Thing* a = MakeThing(boxA ? Box() : Circle(), Vec2(200, 200), degrees);
    Thing* b = MakeThing(boxB ? Box() : Circle(), Vec2(200, 200) + gap, degrees);
    ColliderInfo info;
    for (auto _ : state) benchmark::DoNotOptimize(ColliderShape::ColliderThing(a, b, &info));
    a->release();
    b->release();
    engine::Director::getInstance()->drainAutoreleasePoolForTest();
}

}  // namespace

BENCHMARK(BM_ColliderPair)->DenseRange(0, 3)->Unit(benchmark::kNanosecond);
