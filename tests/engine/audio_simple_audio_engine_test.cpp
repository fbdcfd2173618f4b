/*
 * Drives the shared audio engine through music and effect calls, then checks both the state it
 * reports and the text log of calls it received. The engine is a singleton that outlives a test,
 * so SetUp resets it and registers one in-memory sound, click.mp3, which TearDown removes. Other
 * paths stay unregistered, which lets a test see how an absent effect file is recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/simple_audio_engine.h"
#include "engine/platform/file_utils.h"

using engine::SimpleAudioEngine;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        SimpleAudioEngine::getInstance()->resetForTest();
        engine::FileUtils::getInstance()->addMemoryFile("Sound/click.mp3", "sound");
    }
    void TearDown() override { engine::FileUtils::getInstance()->clearMemoryFiles(); }
};

TEST_F(AudioTest, MusicStateFollowsPlayPauseResumeAndStop) {
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    audio->playBackgroundMusic("Sound/bg.mp3", true);
    // A volume above 1 is cut to 1.0, and the call log below holds the cut value, not the 1.5
    // passed in.
    audio->setBackgroundMusicVolume(1.5f);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->getMusicState().paused);
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    audio->resumeBackgroundMusic();  // nothing to resume once stopped
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getMusicState().path, "Sound/bg.mp3");
    EXPECT_TRUE(audio->getMusicState().loop);
    // The log keeps call order and includes the resume that had no effect; the state queries in
    // between leave no entry.
    EXPECT_EQ(audio->getCalls(), (std::vector<std::string>{"playBackgroundMusic Sound/bg.mp3 loop=1",
                                                           "setBackgroundMusicVolume 1",
                                                           "pauseBackgroundMusic", "resumeBackgroundMusic",
                                                           "stopBackgroundMusic", "resumeBackgroundMusic"}));
}

TEST_F(AudioTest, EffectIdsStartAtOneAndAreNeverReused) {
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    unsigned int first = audio->playEffect("Sound/click.mp3");
    // An absent file still yields the next id and a record, which is marked missing.
    unsigned int looping = audio->playEffect("Sound/missing.mp3", true, 1.0f, 0.0f, 0.6f);
    // Just a lower bound holds here: ids carry on across resets, so earlier tests may have used
    // some.
    EXPECT_GE(first, 1u);
    EXPECT_EQ(looping, first + 1);

    const SimpleAudioEngine::EffectRecord* record = audio->getEffect(looping);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->loop);
    EXPECT_EQ(record->gain, 0.6f);
    EXPECT_TRUE(record->missing);
    EXPECT_FALSE(audio->getEffect(first)->missing);

    audio->stopEffect(first);
    audio->stopEffect(first);
    audio->stopEffect(99999);  // unknown ids are harmless
    EXPECT_EQ(audio->getPlayingEffectIds(), std::vector<unsigned int>{looping});
    audio->stopAllEffects();
    EXPECT_TRUE(audio->getPlayingEffectIds().empty());

    audio->resetForTest();
    unsigned int afterReset = audio->playEffect("Sound/click.mp3");
    EXPECT_GT(afterReset, looping);
    EXPECT_EQ(audio->getCalls().back(),
              "playEffect Sound/click.mp3 loop=0 gain=1 -> " + std::to_string(afterReset));
}

}  // namespace
