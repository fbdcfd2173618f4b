#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Plays the game's sound through SDL2_mixer: one music stream, effects on mixing channels, files found
// through FileUtils and decoded once per path. A file that is missing or cannot be decoded plays nothing.
// Pitch is not supported by the mixer and is ignored.
class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null with the reason in `error` when there is none.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    void playEffect(unsigned int id, const std::string& path, bool loop, float pan, float gain) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;

    // What the mixer is doing, as the mixer itself says.
    // The music stream is playing and not paused.
    bool isMusicSounding() const;
    // The path of the music loaded last ("" when none could be loaded).
    const std::string& musicPath() const { return _musicPath; }
    // 0..128, the mixer's scale.
    int musicVolume() const;
    // The effect id is still sounding on its channel.
    bool isEffectSounding(unsigned int id) const;
    // The effect ids the mixer started, in order (missing files are not among them); at least the latest
    // 10000.
    const std::vector<unsigned int>& startedEffects() const { return _started; }

private:
    MixerAudioBackend() = default;
    Mix_Chunk* chunk(const std::string& path);
    Mix_Music* music(const std::string& path);
    // The channel the effect id plays on, or -1 when it ended and the channel went to another.
    int channelOf(unsigned int id) const;

    std::map<std::string, Mix_Chunk*> _chunks;  // null: the file is missing or undecodable
    std::map<std::string, Mix_Music*> _music;
    std::string _musicPath;
    std::map<int, unsigned int> _channelOwner;  // channel -> the effect id started on it last
    std::map<unsigned int, int> _effectChannel;
    std::vector<unsigned int> _started;
};

}  // namespace engine
