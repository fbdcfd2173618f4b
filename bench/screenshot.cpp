// A screenshot of a busy 720 x 1280 frame: recording its draw list, rasterising it, encoding the PNG. The
// frame holds a backdrop, 200 turned coins of the generated pictures, 20 outlined labels and the tutorial's
// inverted mask. Rasterised as it is every frame, the still coins are resampled once; rasterised turning
// (two frames whose coins stand at other angles, in turn), every coin is resampled every frame.
#include <benchmark/benchmark.h>

#include "engine/app/director.h"
#include "engine/app/gl_view.h"
#include "engine/platform/file_utils.h"
#include "engine/render/clipping_node.h"
#include "engine/render/png_writer.h"
#include "engine/render/software_renderer.h"
#include "engine/scene/label.h"
#include "engine/scene/layer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"

using namespace engine;

namespace {

constexpr int kCoins = 200;
constexpr int kLabels = 20;

Scene* buildScene(int turn = 0) {
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(40, 60, 110, 255), 480.0f, 853.0f));
    for (int i = 0; i < kCoins; ++i) {
        Sprite* coin = Sprite::create("Image/Effect/Coin/Coin" + std::to_string(1 + i % 6) + ".png");
        if (!coin) continue;
        coin->setPosition(static_cast<float>((i * 37) % 480), static_cast<float>((i * 53) % 853));
        coin->setRotation(static_cast<float>((i * 7 + turn) % 360));
        scene->addChild(coin);
    }
    for (int i = 0; i < kLabels; ++i) {
        Label* label = Label::createWithTTF("+1,234 money", "UI/Font/generalFont.ttf", 20.0f);
        label->enableOutline(Color4B(0, 0, 0, 255), 2);
        label->setPosition(240.0f, 40.0f * static_cast<float>(i + 1));
        scene->addChild(label);
    }
    Sprite* hole = Sprite::create("Image/Guid/mask.png");
    ClippingNode* mask = ClippingNode::create(hole);
    if (hole) hole->setPosition(240.0f, 400.0f);
    mask->setInverted(true);
    mask->setAlphaThreshold(0.0f);
    Sprite* dark = Sprite::create("Image/Guid/bg.png");
    if (dark) {
        dark->setScale(200.0f);
        dark->setOpacity(150);
        mask->addChild(dark);
    }
    scene->addChild(mask);
    return scene;
}

// A director showing the scene on a 720 x 1280 screen with a 480-wide design, capture on.
void setUp(int turn = 0) {
    Director* director = Director::getInstance();
    director->resetForTest();
    FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("bench"));
    director->getOpenGLView()->setFrameSize(720.0f, 1280.0f);
    director->getOpenGLView()->setDesignResolutionSize(480.0f, 900.0f, ResolutionPolicy::FIXED_WIDTH);
    director->runWithScene(buildScene(turn));
    director->setCaptureEnabled(true);
    director->mainLoop(1.0f / 60.0f);
}

void BM_RecordDrawList(benchmark::State& state) {
    setUp();
    Director* director = Director::getInstance();
    for (auto _ : state) director->mainLoop(1.0f / 60.0f);
    director->resetForTest();
}
BENCHMARK(BM_RecordDrawList)->Unit(benchmark::kMillisecond);

void BM_RasteriseFrame(benchmark::State& state) {
    setUp();
    SoftwareRenderer renderer;
    const DrawList& list = Director::getInstance()->getLastFrameDrawList();
    for (auto _ : state) benchmark::DoNotOptimize(renderer.render(list));
    Director::getInstance()->resetForTest();
}
BENCHMARK(BM_RasteriseFrame)->Unit(benchmark::kMillisecond);

void BM_RasteriseTurningFrame(benchmark::State& state) {
    DrawList frames[2];
    for (int i = 0; i < 2; ++i) {
        setUp(i * 5);
        frames[i] = Director::getInstance()->getLastFrameDrawList();
    }
    SoftwareRenderer renderer;
    int next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.render(frames[next]));
        next = 1 - next;
    }
    Director::getInstance()->resetForTest();
}
BENCHMARK(BM_RasteriseTurningFrame)->Unit(benchmark::kMillisecond);

void BM_EncodePng(benchmark::State& state) {
    setUp();
    SoftwareRenderer renderer;
    std::vector<unsigned char> pixels = renderer.render(Director::getInstance()->getLastFrameDrawList());
    for (auto _ : state) benchmark::DoNotOptimize(encodePng(720, 1280, pixels.data()));
    Director::getInstance()->resetForTest();
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

}  // namespace
