/*
 * Plays music and effects through SDL_mixer, translating paths and effect ids into decoded sounds
 * and mixing channels. Sounds are decoded on first use and kept in per-path caches. Because the
 * mixer reuses channels, two maps tie ids to channels in both directions, and channelOf trusts an
 * id only when both agree. The device is opened by open and closed by the destructor, so a live
 * object implies a working mixer.
 */
#include "engine/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace engine {

namespace {

constexpr int kChannels = 32;
constexpr int kRate = 44100;
constexpr int kBufferFrames = 1024;
constexpr size_t kKeptStarts = 10000;  // a long run keeps only the latest starts

// Maps 0..1 to the mixer's 0..128 by rounding: 0.6 gives 76.8, so 77. Values outside the range are
// clamped first.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The file behind a game path, or "" when it is not there.
std::string located(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    return files->isFileExist(path) ? files->fullPathForFilename(path) : std::string();
}

// The decoded sound of a game path, loaded on first use; null (also kept) when it is missing or undecodable.
template <class Sound, class Load>
Sound* cached(std::map<std::string, Sound*>& cache, const std::string& path, Load load) {
    // A null entry counts as found, so a failed path is not looked up on disk or logged again
    // while its entry stays in the cache.
    auto it = cache.find(path);
    if (it != cache.end()) return it->second;
    std::string file = located(path);
    Sound* loaded = file.empty() ? nullptr : load(file.c_str());
    if (!file.empty() && !loaded) log("audio: cannot decode %s: %s", path.c_str(), Mix_GetError());
    return cache[path] = loaded;
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kBufferFrames) != 0) {
        error = std::string("no sound: ") + Mix_GetError();
        // Undoes the steps above, since no object exists whose destructor would do it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    // Order matters: playback stops before the sounds it reads are freed, and they are freed
    // before the device and library shut down.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& entry : _chunks) {
        if (entry.second) Mix_FreeChunk(entry.second);
    }
    for (auto& entry : _music) {
        if (entry.second) Mix_FreeMusic(entry.second);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::chunk(const std::string& path) {
    return cached(_chunks, path, [](const char* file) { return Mix_LoadWAV(file); });
}

Mix_Music* MixerAudioBackend::music(const std::string& path) {
    return cached(_music, path, [](const char* file) { return Mix_LoadMUS(file); });
}

void MixerAudioBackend::preloadMusic(const std::string& path) {
    music(path);
}

void MixerAudioBackend::playMusic(const std::string& path, bool loop) {
    // Halting comes before the lookup, so a path that cannot be loaded leaves silence rather than
    // the previous track.
    Mix_HaltMusic();
    Mix_Music* stream = music(path);
    _musicPath = stream ? path : "";
    // The count here is the number of plays, 1 meaning once, while Mix_PlayChannel counts extra
    // repeats and takes 0 for once. For both, -1 loops without end.
    if (stream) Mix_PlayMusic(stream, loop ? -1 : 1);
}

void MixerAudioBackend::stopMusic() {
    Mix_HaltMusic();
}

void MixerAudioBackend::pauseMusic() {
    Mix_PauseMusic();
}

void MixerAudioBackend::resumeMusic() {
    Mix_ResumeMusic();
}

void MixerAudioBackend::setMusicVolume(float volume) {
    Mix_VolumeMusic(mixerVolume(volume));
}

void MixerAudioBackend::preloadEffect(const std::string& path) {
    chunk(path);
}

void MixerAudioBackend::unloadEffect(const std::string& path) {
    auto it = _chunks.find(path);
    if (it == _chunks.end()) return;
    // A chunk still sounding on a channel must not be freed under it.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (it->second && Mix_GetChunk(channel) == it->second) Mix_HaltChannel(channel);
    }
    if (it->second) Mix_FreeChunk(it->second);
    // Dropping the entry, even a null one, makes the next use of the path try the file again.
    _chunks.erase(it);
}

void MixerAudioBackend::playEffect(unsigned int id, const std::string& path, bool loop, float pan,
                                   float gain) {
    Mix_Chunk* sound = chunk(path);
    if (!sound) return;
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0) return;  // every channel is busy: the effect is skipped
    // Volume and panning belong to the channel, so they can only be set once the mixer has picked
    // one, and they replace what its last effect left there.
    Mix_Volume(channel, mixerVolume(gain));
    // Pan -1..1 becomes a right share of 0..1: pan 0 gives 127 on both sides, pan 1 gives 0 left
    // and 254 right.
    float right = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) / 2.0f;
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround((1.0f - right) * 254.0f)),
                   static_cast<Uint8>(std::lround(right * 254.0f)));
    // The channel's former effect has ended, so its id is forgotten. If effect 3 ran on channel 0
    // and effect 9 now takes it, stopping 3 must not silence 9.
    auto previous = _channelOwner.find(channel);
    if (previous != _channelOwner.end()) _effectChannel.erase(previous->second);
    _channelOwner[channel] = id;
    _effectChannel[id] = channel;
    _started.push_back(id);
    // Trims only past 20000 entries, back to the latest 10000, so the costly front erase is rare.
    if (_started.size() > 2 * kKeptStarts) _started.erase(_started.begin(), _started.end() - kKeptStarts);
}

// An effect that ended keeps its channel until another effect takes it, so a result of 0 or more
// does not mean it is still sounding.
int MixerAudioBackend::channelOf(unsigned int id) const {
    auto it = _effectChannel.find(id);
    if (it == _effectChannel.end()) return -1;
    auto owner = _channelOwner.find(it->second);
    return owner != _channelOwner.end() && owner->second == id ? it->second : -1;
}

void MixerAudioBackend::stopEffect(unsigned int id) {
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
    _effectChannel.erase(id);
}

void MixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    // _channelOwner may keep stale ids, because channelOf starts from this map and finds nothing.
    _effectChannel.clear();
}

bool MixerAudioBackend::isMusicSounding() const {
    // The mixer reports paused music as playing, hence the second test.
    return Mix_PlayingMusic() && !Mix_PausedMusic();
}

int MixerAudioBackend::musicVolume() const {
    // A volume of -1 only queries the mixer and changes nothing.
    return Mix_VolumeMusic(-1);
}

bool MixerAudioBackend::isEffectSounding(unsigned int id) const {
    int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel);
}

}  // namespace engine
