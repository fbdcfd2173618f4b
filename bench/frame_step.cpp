// One frame step of a scene of 2,000 nodes, each running a repeating move sequence.
#include <benchmark/benchmark.h>

#include "engine/actions/action_composites.h"
#include "engine/actions/action_interval.h"
#include "engine/app/director.h"
#include "engine/app/gl_view.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

using namespace engine;

namespace {

constexpr int kNodes = 2000;

Scene* buildScene() {
    Scene* scene = Scene::create();
    for (int i = 0; i < kNodes; ++i) {
        Node* node = Node::create();
        // Rows hold 480 nodes and lie 10 units apart; the integer division gives a row one height,
        // so node 1000 lands at x 40, y 20.
        node->setPosition(static_cast<float>(i % 480), static_cast<float>(i / 480) * 10.0f);
        // Durations cycle from 0.5 to 0.599 s, which spreads the switch to the reverse move over
        // several frames instead of loading a single one.
        auto* out = MoveBy::create(0.5f + 0.001f * static_cast<float>(i % 100), Vec2(20.0f, 5.0f));
        // The reversed move cancels the offset, so a node ends each round where it began and does
        // not drift however many frames run.
        node->runAction(RepeatForever::create(Sequence::create(out, out->reverse(), nullptr)));
        scene->addChild(node);
    }
    return scene;
}

void BM_FrameStep(benchmark::State& state) {
    Director* director = Director::getInstance();
    director->resetForTest();
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("bench"));
    director->runWithScene(buildScene());
    director->mainLoop(1.0f / 60.0f);  // applies the scene
    director->mainLoop(1.0f / 60.0f);  // first steps: start values read
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    // An item is one node stepped once, so each frame counts 2000.
    state.SetItemsProcessed(state.iterations() * kNodes);
    director->resetForTest();
}

}  // namespace

BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);
