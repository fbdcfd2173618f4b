/*
 * Checks particle systems built from description files by stepping time and comparing the number
 * of live particles, their drawn positions and their settings. The count follows from emission
 * rate, lifespan and elapsed time, limited by the allowed maximum, so the tests can state exact
 * numbers. A system must be added to the scene before the clock is stepped, because it ages only
 * there. The later tests cover bad descriptions, which give null, and oversized ones, which are
 * cut to the engine's limits.
 */
#include "engine/effects/particle_system_quad.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/draw_command.h"
#include "scene_test_support.h"

using namespace engine;

namespace {

using EffectsParticleTest = SceneTest;

// burst.plist: 0.5 s of emission at 40 a second, each particle living 0.25 s, at most 8 alive.
TEST_F(EffectsParticleTest, AFiniteSystemIsAnExactFunctionOfTime) {
    ParticleSystemQuad* burst = ParticleSystemQuad::create("effects/burst.plist");
    ASSERT_NE(burst, nullptr);
    scene->addChild(burst);
    // Particles leave every 1/40 = 0.025 s. At 40 steps, 0.625 s, those emitted from 0.375 s on
    // remain, numbers 15 to 19, which makes 5.
    const struct {
        int frames;  // total steps of 1/64 s
        bool active;
        int count;
    } timeline[] = {
        {0, true, 0},   {1, true, 1},
        {8, true, 5},                   // particles 0..4 emitted before 0.125 s
        {16, true, 8},  {31, true, 8},  // 10 alive, capped at 8
        {32, false, 8},                 // emission ends at 0.5 s
        {40, false, 5}, {46, false, 1},
        {47, false, 0},  // the last one, emitted at 0.475 s, is gone by 0.725 s
        {64, false, 0},
    };
    int done = 0;
    for (const auto& row : timeline) {
        // Rows hold totals, so step only by the difference; the first row steps by 0 and checks
        // the state before any time has passed.
        step(row.frames - done);
        done = row.frames;
        SCOPED_TRACE(row.frames);
        EXPECT_EQ(burst->isActive(), row.active);
        EXPECT_EQ(burst->getParticleCount(), row.count);
    }
}

TEST_F(EffectsParticleTest, LiveParticlesAreDrawnAlongTheirFlight) {
    ParticleSystemQuad* burst = ParticleSystemQuad::create("effects/burst.plist");
    ASSERT_NE(burst, nullptr);
    scene->addChild(burst);
    // Capture has to be on before the step, since the draw list read below comes from the last
    // frame.
    Director::getInstance()->setCaptureEnabled(true);
    step(8);  // 0.125 s: particles 0..4, emitted every 0.025 s straight up at 100, falling back at 50
    const DrawList& list = Director::getInstance()->getLastFrameDrawList();
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& drawn = list.commands[0];
    EXPECT_EQ(drawn.kind, DrawCommandKind::PARTICLES);
    EXPECT_EQ(drawn.texture.name, "effects/spark.png");
    EXPECT_FLOAT_EQ(drawn.pointSize, 6);
    ASSERT_EQ(drawn.points.size(), 5u);
    // Height is 100t - 25t², half the pull of 50. The oldest particle has flown 0.125 s and stands
    // near 12.11; the youngest, emitted at 0.1 s, is 0.025 s old and near 2.48. Points are listed
    // oldest first.
    EXPECT_NEAR(drawn.points.front().y, 100 * 0.125f - 25 * 0.125f * 0.125f, 1e-4);  // the oldest
    EXPECT_NEAR(drawn.points.back().y, 100 * 0.025f - 25 * 0.025f * 0.025f, 1e-4);
    EXPECT_NEAR(drawn.points.back().x, 0, 1e-4);
}

TEST_F(EffectsParticleTest, StopLetsParticlesRunOutAndResetStartsAgain) {
    // endless.plist: infinite, 1 s lifespan, 10 at most, so 10 a second by default.
    ParticleSystemQuad* endless = ParticleSystemQuad::create("effects/endless.plist");
    ASSERT_NE(endless, nullptr);
    EXPECT_FLOAT_EQ(endless->getEmissionRate(), 10);
    scene->addChild(endless);
    step(32);
    EXPECT_TRUE(endless->isActive());
    // At 0.5 s the particles emitted at 0, 0.1, 0.2, 0.3 and 0.4 s are alive.
    EXPECT_EQ(endless->getParticleCount(), 5);

    endless->stopSystem();
    EXPECT_FALSE(endless->isActive());
    // Stopping ends emission only. Those emitted at 0.3 and 0.4 s live until 1.3 and 1.4 s, so two
    // are left here and none at 1.5 s.
    step(48);  // 1.25 s: the three emitted first have died
    EXPECT_EQ(endless->getParticleCount(), 2);
    step(16);
    EXPECT_EQ(endless->getParticleCount(), 0);

    endless->resetSystem();
    EXPECT_TRUE(endless->isActive());
    EXPECT_EQ(endless->getParticleCount(), 0);
    // The clock starts again from zero: after 0.125 s, particles have been emitted at 0 and 0.1 s.
    step(8);
    EXPECT_EQ(endless->getParticleCount(), 2);

    // Time stands still while the system is paused or out of the tree.
    endless->pause();
    // A full second would otherwise have brought the count up to the maximum of 10.
    step(64);
    EXPECT_EQ(endless->getParticleCount(), 2);
}

TEST_F(EffectsParticleTest, TheDescriptionIsKeptForARenderer) {
    ParticleSystemQuad* burst = ParticleSystemQuad::create("effects/burst.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getTexturePath(), "effects/spark.png");
    EXPECT_EQ(burst->getPositionType(), ParticleSystem::PositionType::GROUPED);
    EXPECT_FLOAT_EQ(burst->getDuration(), 0.5f);
    EXPECT_FLOAT_EQ(burst->getConfig().at("startColorRed").asFloat(), 0.75f);
    EXPECT_EQ(burst->getContentSize().width, 0);
    // Settings read from the description can be changed afterwards through the setters.
    burst->setPositionType(ParticleSystem::PositionType::RELATIVE);
    burst->setSourcePosition(Vec2(3, 4));
    EXPECT_EQ(burst->getPositionType(), ParticleSystem::PositionType::RELATIVE);
    EXPECT_EQ(burst->getSourcePosition(), Vec2(3, 4));
}

TEST_F(EffectsParticleTest, MissingOrIncompleteDescriptionsGiveNull) {
    EXPECT_EQ(ParticleSystemQuad::create("effects/absent.plist"), nullptr);
    EXPECT_EQ(ParticleSystemQuad::create("effects/no_lifespan.plist"), nullptr);
    // This list loads well as a sprite sheet but describes no particles, so being readable is not
    // enough.
    EXPECT_EQ(ParticleSystemQuad::create("effects/frames.plist"), nullptr);
}

// A description as its numbers give it: duration, lifespan, maxParticles and, when given, emissionRate.
std::string Description(const std::string& numbers) {
    // Wraps bare key and value pairs in the surrounding property list, so a test need only spell
    // out the numbers.
    return R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)" + numbers +
           "</dict></plist>";
}

TEST_F(EffectsParticleTest, AskedCountsAndRatesStayWithinTheEngineLimits) {
    FileUtils* files = FileUtils::getInstance();
    // No emission rate is given, so the default one is used and must respect the limit as well.
    files->addMemoryFile(
        "effects/huge.plist",
        Description("<key>duration</key><real>-1</real><key>particleLifespan</key><real>1e9</real>"
                    "<key>maxParticles</key><integer>2000000000</integer>"));
    ParticleSystemQuad* huge = ParticleSystemQuad::create("effects/huge.plist");
    ASSERT_NE(huge, nullptr);
    EXPECT_EQ(huge->getTotalParticles(), ParticleSystem::kMaxParticles);
    EXPECT_LE(huge->getEmissionRate(), ParticleSystem::kMaxEmissionRate);
    scene->addChild(huge);
    step(120);
    EXPECT_LE(huge->getParticleCount(), ParticleSystem::kMaxParticles);

    // A given rate that is too large, negative or not finite is refused outright, unlike the
    // particle maximum above, which is cut. The other numbers are ordinary, so the null result
    // comes from the rate.
    for (const char* rate : {"1e30", "-5", "nan", "inf"}) {
        SCOPED_TRACE(rate);
        files->addMemoryFile(
            "effects/rate.plist",
            Description("<key>duration</key><real>1</real><key>particleLifespan</key><real>1</real>"
                        "<key>maxParticles</key><integer>10</integer><key>emissionRate</key><real>" +
                        std::string(rate) + "</real>"));
        EXPECT_EQ(ParticleSystemQuad::create("effects/rate.plist"), nullptr);
    }
}

}  // namespace
