#pragma once

#include <string>

namespace engine {

// What actually sounds: SimpleAudioEngine records every call and, when one is set, hands it on to a backend
// that plays it (the desktop window's mixer). Paths are as the game names them; effect ids are the engine's.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // 0..1.
    virtual void setMusicVolume(float volume) = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void playEffect(unsigned int id, const std::string& path, bool loop, float pan, float gain) = 0;
    virtual void stopEffect(unsigned int id) = 0;
    virtual void stopAllEffects() = 0;
};

}  // namespace engine
