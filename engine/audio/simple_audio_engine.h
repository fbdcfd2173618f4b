#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

// Sound playback. It keeps a log of what the game asked for: the music's state, every effect by id, and the
// ordered list of calls. Headless that is all; with a backend set at start-up (the desktop window's mixer)
// every call is also played through it.
class SimpleAudioEngine {
public:
    // What the background music was last asked to do.
    struct MusicState {
        std::string path;
        bool loop = false;
        bool playing = false;
        bool paused = false;
        float volume = 1.0f;
    };

    // One effect as it was started, and whether it was stopped since.
    struct EffectRecord {
        std::string path;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        bool stopped = false;
        // The file was not found: nothing plays, the id is still handed out.
        bool missing = false;
    };

    static SimpleAudioEngine* getInstance();

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const { return _music.playing && !_music.paused; }
    // Clamped to 0..1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return _music.volume; }

    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    // A fresh id from 1 up, never reused during a run; effects play until stopped.
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f);
    // Unknown and already stopped ids are ignored.
    void stopEffect(unsigned int id);
    void stopAllEffects();

    // The call log.
    const MusicState& getMusicState() const { return _music; }
    // The record of an effect id, or null for an id never handed out.
    const EffectRecord* getEffect(unsigned int id) const;
    const std::map<unsigned int, EffectRecord>& getEffects() const { return _effects; }
    // Ids not stopped yet, in play order.
    std::vector<unsigned int> getPlayingEffectIds() const;
    // One line per call, e.g. "playEffect Sound/click.mp3 loop=0 gain=0.6 -> 3".
    const std::vector<std::string>& getCalls() const { return _calls; }
    void clearCallsForTest() { _calls.clear(); }

    // The log keeps at least this many of the latest effects and calls, so a long real-time run stays small.
    static constexpr size_t kKeptRecords = 10000;

    // The backend that plays the calls from now on; null: record only.
    void setBackend(std::unique_ptr<AudioBackend> backend) { _backend = std::move(backend); }
    AudioBackend* getBackend() const { return _backend.get(); }

    // Clears the log and the state and drops the backend. Ids keep counting up, so an id from before a reset
    // is never handed out again.
    void resetForTest();

private:
    SimpleAudioEngine() = default;

    void record(const std::string& call);

    MusicState _music;
    std::map<unsigned int, EffectRecord> _effects;
    std::vector<std::string> _calls;
    unsigned int _nextEffectId = 1;
    std::unique_ptr<AudioBackend> _backend;
};

}  // namespace engine
