// The shipped sounds through the desktop's mixer: every file the sound table names decodes and sounds, and
// what the mixer does agrees with the audio log the game's calls leave. SDL's dummy audio driver stands in
// for a sound card.

#include <cstdlib>
#include <string>

#include "../game_fixture.h"
#include "common/sound_manager.h"
#include "engine/audio/mixer_audio_backend.h"
#include "engine/audio/simple_audio_engine.h"
#include "engine/platform/file_utils.h"

namespace {

using engine::MixerAudioBackend;
using engine::SimpleAudioEngine;

// Fixture that keeps a raw view of the backend, so that a test can act through SoundManager and
// then compare the engine's log with what the mixer really plays.
class SoundMixerContentTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
        // Has to be set before the backend opens, because SDL reads the variable when its audio
        // starts. The last argument 1 replaces a driver already named in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open(error);
        ASSERT_NE(mixer, nullptr) << error;
        // The raw pointer is taken before the move, which leaves the unique_ptr empty. The audio
        // engine owns the backend from the next line on, so _mixer is valid just until the backend
        // is dropped.
        _mixer = mixer.get();
        Audio()->setBackend(std::move(mixer));
        ASSERT_TRUE(Sounds()->Create());
    }
    // The fixture's reset drops the backend, which closes the device.
    void TearDown() override { GameFixture::TearDown(); }

    static SimpleAudioEngine* Audio() { return SimpleAudioEngine::getInstance(); }
    static SoundManager* Sounds() { return SoundManager::GetInstance(); }

    MixerAudioBackend* _mixer = nullptr;
};

TEST_F(SoundMixerContentTest, EveryEffectOfTheTableSoundsThroughTheMixer) {
    int effects = 0;
    for (const char* id : {"click", "money", "story1", "story2", "story3", "story4", "coinRise", "coinBounce",
                           "towerFire", "bulletBoom"}) {
        SCOPED_TRACE(id);
        int audioId = Sounds()->PlayEffect(id);
        // A nonzero id does not prove that a file was found: a missing file gets an id too. That
        // is why the record's missing flag and the mixer are checked as well.
        ASSERT_NE(audioId, 0);
        const SimpleAudioEngine::EffectRecord* record = Audio()->getEffect(audioId);
        ASSERT_NE(record, nullptr);
        EXPECT_FALSE(record->missing);
        EXPECT_TRUE(_mixer->isEffectSounding(audioId)) << "decoded and started on a channel";
        ++effects;
    }
    // Ten ids must leave exactly ten started effects, so an effect started twice or a stray click
    // from elsewhere fails here.
    EXPECT_EQ(_mixer->startedEffects().size(), static_cast<size_t>(effects));
}

TEST_F(SoundMixerContentTest, MusicLoopsAndFollowsTheSwitchesAndVolumes) {
    ASSERT_TRUE(Sounds()->PlayBackMusic("bg", true));
    // The path is compared with the audio log's, not with a literal, so the sound table may point
    // "bg" at another file.
    EXPECT_EQ(_mixer->musicPath(), Audio()->getMusicState().path);
    EXPECT_TRUE(_mixer->isMusicSounding());
    Sounds()->SetMusicVolume(0.5f);
    // Half volume arrives as 64, half of a mixer scale that ends at 128.
    EXPECT_EQ(_mixer->musicVolume(), 64);
    Sounds()->SwitchMusic(false);
    EXPECT_FALSE(Audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(_mixer->isMusicSounding());
    // No new PlayBackMusic call is made: switching music on has to bring the track back by itself.
    Sounds()->SwitchMusic(true);
    EXPECT_TRUE(_mixer->isMusicSounding());
    Sounds()->OnEnterBackground();
    EXPECT_FALSE(_mixer->isMusicSounding()) << "the background pauses the music";
    Sounds()->OnEnterForeground();
    EXPECT_TRUE(_mixer->isMusicSounding());
    Sounds()->StopBackMusic();
    EXPECT_FALSE(_mixer->isMusicSounding());
}

TEST_F(SoundMixerContentTest, StoppedEffectsFallSilentAndMissingFilesPlayNothing) {
    // Looped so that it cannot run out by itself; the silence after StopEffect can then come from
    // nothing but the stop.
    int looping = Sounds()->PlayEffectLoop("towerFire");
    int once = Sounds()->PlayEffect("click");
    ASSERT_TRUE(_mixer->isEffectSounding(looping));
    Sounds()->StopEffect(looping);
    EXPECT_FALSE(_mixer->isEffectSounding(looping));
    // The log keeps the record of a stopped effect, so getEffect still finds it by id.
    EXPECT_TRUE(Audio()->getEffect(looping)->stopped);

    int missing = Sounds()->PlayEffectWithFilePath("Sound/none.wav");
    ASSERT_NE(missing, 0) << "the id is still handed out";
    EXPECT_TRUE(Audio()->getEffect(missing)->missing);
    EXPECT_FALSE(_mixer->isEffectSounding(missing));

    Sounds()->SwitchEffect(false);
    EXPECT_FALSE(_mixer->isEffectSounding(once)) << "effects off stops what still sounds";
    // Start order matters in this comparison. Stopping an effect does not take it off the list,
    // while the id of the missing file does not get onto it.
    EXPECT_EQ(_mixer->startedEffects(),
              (std::vector<unsigned int>{static_cast<unsigned>(looping), static_cast<unsigned>(once)}));
}

}  // namespace
