/*
 * Plays sounds by id and checks what reaches the audio engine: its effects, its music state and
 * its log of calls. The table read by Create tells music (type 1) from effects (type 2). Volumes
 * and on/off switches live in UserDefault, so a test that needs a stored value writes it before
 * Create. The wall clock is cut loose from the frames, and per-id delays pass only when a test
 * advances it.
 */
#include <string>

#include "engine/audio/simple_audio_engine.h"
#include "engine/platform/clock.h"
#include "engine/scheduler/scheduler.h"
#include "engine/storage/user_default.h"
#include "engine/testing/test_support.h"
#include "ui_test_support.h"

using engine::Clock;
using engine::SimpleAudioEngine;

namespace {

// Holds the odd rows on purpose: "click" appears twice, one row has another tag, "money" has a
// delay, and "7" can be asked for by number.
const char kSoundTable[] = R"(<Sounds>
  <Sound id="bg" type="1" name="Sound/bg.mp3"/>
  <Sound id="town" type="1" name="Sound/town.mp3"/>
  <Sound id="click" type="2" name="Sound/click.wav"/>
  <Sound id="money" type="2" name="Sound/money.wav" delay="0.1"/>
  <Sound id="7" type="2" name="Sound/seven.wav"/>
  <Other id="skipped" type="2" name="Sound/skipped.wav"/>
  <Sound id="click" type="2" name="Sound/click2.wav"/>
</Sounds>)";

class SoundManagerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SetFile("Config/SoundConfig.xml", kSoundTable);
        // Otherwise stepping frames would also use up the delay of "money", and its tests would
        // depend on the number of frames run.
        Clock::setAdvanceWithFramesForTest(false);
    }

    SoundManager* Sound() { return SoundManager::GetInstance(); }
    static SimpleAudioEngine* Audio() { return SimpleAudioEngine::getInstance(); }
    static const SimpleAudioEngine::MusicState& Music() { return Audio()->getMusicState(); }
    static std::string PathOf(int audioId) {
        auto* effect = Audio()->getEffect(static_cast<unsigned int>(audioId));
        return effect ? effect->path : "<none>";
    }
};

TEST_F(SoundManagerTest, ReadsSoundRowsAndRefusesATableThatDoesNotParse) {
    ASSERT_TRUE(Sound()->Create());
    EXPECT_EQ("Sound/click2.wav", Sound()->GetSoundInfo("click")->m_strName);  // the later row wins
    EXPECT_FLOAT_EQ(0.1f, Sound()->GetSoundInfo("money")->m_fDelay);
    EXPECT_EQ(1, Sound()->GetSoundInfo("bg")->m_nType);
    EXPECT_EQ(nullptr, Sound()->GetSoundInfo("skipped"));

    // The manager is reset each time so that the good table read above cannot hide a failed read.
    for (const char* text : {"", "<Sounds>", "no xml at all"}) {
        Sound()->ResetForTest();
        SetFile("Config/SoundConfig.xml", text);
        EXPECT_FALSE(Sound()->Create()) << text;
    }
}

// PlayEffect returns the audio id, with 0 for nothing played, as for an unknown id. The number 7
// finds the row with id "7". A new volume is stored and applies to the next effect started.
TEST_F(SoundManagerTest, EffectsPlayByIdWithTheStoredVolume) {
    engine::UserDefault::getInstance()->setFloatForKey("SoundEffectVolume", 0.3f);
    Sound()->Create();
    int audioId = Sound()->PlayEffect("click");
    ASSERT_NE(0, audioId);
    EXPECT_EQ("Sound/click2.wav", PathOf(audioId));
    EXPECT_FLOAT_EQ(0.3f, Audio()->getEffect(audioId)->gain);
    EXPECT_FALSE(Audio()->getEffect(audioId)->loop);
    EXPECT_EQ("Sound/seven.wav", PathOf(Sound()->PlayEffect(7)));
    EXPECT_EQ(0, Sound()->PlayEffect("nothing"));

    Sound()->SetSoundEffectVolue(0.9f);
    EXPECT_FLOAT_EQ(0.9f, Audio()->getEffect(Sound()->PlayEffect("click"))->gain);
    EXPECT_FLOAT_EQ(0.9f, engine::UserDefault::getInstance()->getFloatForKey("SoundEffectVolume"));
}

TEST_F(SoundManagerTest, AnIdWithADelayPlaysOnceWithinIt) {
    Sound()->Create();
    struct Step {
        double advance;  // wall-clock seconds before the play
        bool plays;
    };
    // With a delay of 0.1 s, the play 0.05 s after the first is refused and the one 0.2 s later
    // goes through. After the clock jumps back an hour a play is allowed and counts from the new
    // time, so 0.05 s later the id is refused again.
    const Step steps[] = {
        {0.0, true},   {0.05, false},
        {0.2, true},   {-3600.0, true},  // the clock was set back: the delay counts as passed
        {0.05, false},
    };
    for (const Step& step : steps) {
        Clock::advanceWallTimeForTest(step.advance);
        EXPECT_EQ(step.plays, Sound()->PlayEffect("money") != 0) << step.advance;
    }
}

TEST_F(SoundManagerTest, EffectsOffPlayNothingButStillTakeTheirTurn) {
    Sound()->Create();
    Sound()->SwitchEffect(false);
    // The play is silent but its time is still noted. That is why the id is refused right after
    // effects are switched on and plays only once 0.2 s have passed.
    EXPECT_EQ(0, Sound()->PlayEffect("money"));
    EXPECT_EQ(0, Sound()->PlayEffectLoop("click"));
    // The default is true, so this passes only if false was really stored.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("SoundEffectToggle", true));
    Sound()->SwitchEffect(true);
    EXPECT_EQ(0, Sound()->PlayEffect("money"));  // still within its delay
    Clock::advanceWallTimeForTest(0.2);
    EXPECT_NE(0, Sound()->PlayEffect("money"));
}

TEST_F(SoundManagerTest, SwitchingEffectsOffStopsThosePlaying) {
    Sound()->Create();
    int looping = Sound()->PlayEffectLoop("click");
    ASSERT_TRUE(Audio()->getEffect(looping)->loop);
    Sound()->SwitchEffect(false);
    EXPECT_TRUE(Audio()->getEffect(looping)->stopped);
}

// The wall clock stands still here, so the 0.5 s are counted in frame time: still looping after
// 0.4 s, stopped after 0.6 s.
TEST_F(SoundManagerTest, ATimedEffectLoopsUntilItsTimeRunsOut) {
    Sound()->Create();
    engine::testing::runEmptyScene();
    int audioId = Sound()->PlayEffect("click", 0.5f);
    ASSERT_NE(0, audioId);
    EXPECT_TRUE(Audio()->getEffect(audioId)->loop);
    engine::testing::stepSeconds(0.4f);
    EXPECT_FALSE(Audio()->getEffect(audioId)->stopped);
    engine::testing::stepSeconds(0.2f);
    EXPECT_TRUE(Audio()->getEffect(audioId)->stopped);
}

// Music asked for while switched off is loaded and paused, not refused, so switching it on lets it
// sound without another PlayBackMusic. An unknown id returns false.
TEST_F(SoundManagerTest, MusicIsNotRestartedAndStartsPausedWhileSwitchedOff) {
    engine::UserDefault::getInstance()->setBoolForKey("MusicToggle", false);
    Sound()->Create();
    EXPECT_FALSE(Sound()->PlayBackMusic("nothing", true));
    ASSERT_TRUE(Sound()->PlayBackMusic("bg", true));
    EXPECT_EQ("Sound/bg.mp3", Music().path);
    EXPECT_TRUE(Music().paused);
    EXPECT_FLOAT_EQ(0.6f, Music().volume);

    Sound()->SwitchMusic(true);
    EXPECT_TRUE(Audio()->isBackgroundMusicPlaying());
    // The log is emptied first, so an empty log afterwards proves that the second request for "bg"
    // did not reach the engine.
    Audio()->clearCallsForTest();
    Sound()->PlayBackMusic("bg", true);
    EXPECT_TRUE(Audio()->getCalls().empty());  // already the music: not restarted

    Sound()->PlayBackMusic("town", false);
    EXPECT_EQ("Sound/town.mp3", Music().path);
    Sound()->StopBackMusic();
    Sound()->PlayBackMusic("town", false);
    EXPECT_TRUE(Audio()->isBackgroundMusicPlaying());  // stopping forgot it, so it starts again
}

TEST_F(SoundManagerTest, BackgroundPausesTheMusicAndForegroundResumesItOnlyWhenOn) {
    Sound()->Create();
    Sound()->PlayBackMusic("bg", true);
    Sound()->OnEnterBackground();
    EXPECT_FALSE(Audio()->isBackgroundMusicPlaying());
    Sound()->OnEnterForeground();
    EXPECT_TRUE(Audio()->isBackgroundMusicPlaying());

    // Coming to the foreground must respect the switch: music the player has turned off stays
    // silent after a trip to the background.
    Sound()->SwitchMusic(false);
    Sound()->OnEnterBackground();
    Sound()->OnEnterForeground();
    EXPECT_FALSE(Audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("MusicToggle", true));

    Sound()->SetMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(0.25f, Music().volume);
    EXPECT_FLOAT_EQ(0.25f, engine::UserDefault::getInstance()->getFloatForKey("MusicVolume"));
}

// The row's type picks the engine call, and an unknown id makes none, hence two calls for three
// requests. The size is asserted first because the checks below index into the log.
TEST_F(SoundManagerTest, PreloadsEffectsAndMusicByType) {
    Sound()->Create();
    Sound()->PreloadSound("click");
    Sound()->PreloadSound("bg");
    Sound()->PreloadSound("nothing");
    const auto& calls = Audio()->getCalls();
    ASSERT_EQ(2u, calls.size());
    EXPECT_NE(std::string::npos, calls[0].find("preloadEffect Sound/click2.wav"));
    EXPECT_NE(std::string::npos, calls[1].find("preloadBackgroundMusic Sound/bg.mp3"));
}

}  // namespace
