/*
 * Records each sound request as state and as a line of text, then forwards it to the backend if
 * one is set. The state follows what was asked for, not what is heard: an effect that runs out by
 * itself still counts as playing until it is stopped. Effect ids are made here and passed to the
 * backend, so both sides name an effect alike.
 */
#include "engine/audio/simple_audio_engine.h"

#include <algorithm>

#include "engine/base/string_utils.h"
#include "engine/platform/file_utils.h"

namespace engine {

namespace {

const char* flag(bool value) {
    return value ? "1" : "0";
}

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    static SimpleAudioEngine s_instance;
    return &s_instance;
}

// Old records are dropped in batches, so trimming costs little per call.
void SimpleAudioEngine::record(const std::string& call) {
    // The call list grows to 20000 lines and is then cut to the latest 10000. Effects are trimmed
    // one by one from the lowest id, which is the oldest, whether stopped or not.
    _calls.push_back(call);
    if (_calls.size() > 2 * kKeptRecords) _calls.erase(_calls.begin(), _calls.end() - kKeptRecords);
    while (_effects.size() > kKeptRecords) _effects.erase(_effects.begin());
}

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic " + path);
    if (_backend) _backend->preloadMusic(path);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic " + path + " loop=" + flag(loop));
    // Fields are set one by one so that the volume chosen earlier survives a change of track.
    _music.path = path;
    _music.loop = loop;
    _music.playing = true;
    _music.paused = false;
    if (_backend) _backend->playMusic(path, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() {
    record("stopBackgroundMusic");
    _music.playing = false;
    _music.paused = false;
    if (_backend) _backend->stopMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Pausing with no music playing leaves the flag clear, so the state cannot read as paused
    // while stopped.
    if (_music.playing) _music.paused = true;
    if (_backend) _backend->pauseMusic();
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    _music.paused = false;
    if (_backend) _backend->resumeMusic();
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before logging, so a request for 1.5 is stored, logged and passed on as 1.
    _music.volume = std::clamp(volume, 0.0f, 1.0f);
    record("setBackgroundMusicVolume " + StringUtils::toString(_music.volume));
    if (_backend) _backend->setMusicVolume(_music.volume);
}

void SimpleAudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect " + path);
    if (_backend) _backend->preloadEffect(path);
}

void SimpleAudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect " + path);
    if (_backend) _backend->unloadEffect(path);
}

unsigned int SimpleAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                           float gain) {
    unsigned int id = _nextEffectId++;
    EffectRecord& effect = _effects[id];
    effect.path = path;
    effect.loop = loop;
    effect.pitch = pitch;
    effect.pan = pan;
    effect.gain = gain;
    // A missing file is recorded but not sent to the backend. The caller gets a normal id either
    // way and can pass it to stopEffect.
    effect.missing = !FileUtils::getInstance()->isFileExist(path);
    record("playEffect " + path + " loop=" + flag(loop) + " gain=" + StringUtils::toString(gain) + " -> " +
           StringUtils::toString(id));
    // The reference is still valid although record may have trimmed the map: the newest effect has
    // the highest id and trimming starts at the lowest. Pitch is only recorded, as the backend
    // takes none.
    if (_backend && !effect.missing) _backend->playEffect(id, path, loop, pan, gain);
    return id;
}

void SimpleAudioEngine::stopEffect(unsigned int id) {
    record("stopEffect " + StringUtils::toString(id));
    auto it = _effects.find(id);
    if (it != _effects.end()) it->second.stopped = true;
    if (_backend) _backend->stopEffect(id);
}

void SimpleAudioEngine::stopAllEffects() {
    record("stopAllEffects");
    for (auto& entry : _effects) entry.second.stopped = true;
    if (_backend) _backend->stopAllEffects();
}

const SimpleAudioEngine::EffectRecord* SimpleAudioEngine::getEffect(unsigned int id) const {
    // Ids whose records were trimmed also give null. A returned pointer lasts until its record is
    // trimmed or the log is reset.
    auto it = _effects.find(id);
    return it == _effects.end() ? nullptr : &it->second;
}

std::vector<unsigned int> SimpleAudioEngine::getPlayingEffectIds() const {
    std::vector<unsigned int> ids;
    // The map is sorted by id and ids count up, which gives the play order.
    for (const auto& entry : _effects) {
        if (!entry.second.stopped) ids.push_back(entry.first);
    }
    return ids;
}

void SimpleAudioEngine::resetForTest() {
    _music = MusicState();
    _effects.clear();
    _calls.clear();
    _backend.reset();
}

}  // namespace engine
