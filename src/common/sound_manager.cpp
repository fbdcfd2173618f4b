/*
 * Turns sound ids into engine audio calls through a table loaded from XML, and writes changes of
 * the switches and volumes to the stored settings. Create has to run first: until then the table
 * is empty and playing by id finds nothing. Effects played by id pass through TakeTurn, which
 * holds them to the delay of their row, and timed loops are counted down by update on the engine's
 * scheduler. Music is remembered by file path, so a repeated request leaves the track running.
 */
#include "common/sound_manager.h"

#include <tinyxml2.h>

#include "common/tools.h"
#include "data/config_row.h"
#include "engine/app/director.h"
#include "engine/audio/simple_audio_engine.h"
#include "engine/base/string_utils.h"
#include "engine/scheduler/scheduler.h"
#include "engine/storage/user_default.h"

SoundManager* SoundManager::s_Instance = nullptr;

namespace {

const char kSoundConfig[] = "Config/SoundConfig.xml";
const char kMusicToggleKey[] = "MusicToggle";
const char kEffectToggleKey[] = "SoundEffectToggle";
const char kMusicVolumeKey[] = "MusicVolume";
const char kEffectVolumeKey[] = "SoundEffectVolume";
const float kDefaultVolume = 0.6f;

engine::SimpleAudioEngine* Audio() {
    return engine::SimpleAudioEngine::getInstance();
}

}  // namespace

SoundManager* SoundManager::GetInstance() {
    if (!s_Instance) s_Instance = new SoundManager();
    return s_Instance;
}

// The settings are read and the clock is started before the table, so a table that fails to parse
// still leaves the stored switches and the countdown in place. An unreadable file arrives as empty
// text, which tinyxml2 reports as an error, and so gives false as well.
bool SoundManager::Create() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    m_bMusicOn = settings->getBoolForKey(kMusicToggleKey, true);
    m_bEffectOn = settings->getBoolForKey(kEffectToggleKey, true);
    m_fMusicVolume = settings->getFloatForKey(kMusicVolumeKey, kDefaultVolume);
    m_fEffectVolume = settings->getFloatForKey(kEffectVolumeKey, kDefaultVolume);

    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { update(dt); }, this,
                                                              1.0f / 60.0f, false, "soundManager");

    tinyxml2::XMLDocument document;
    std::string text = GetEncFileData(kSoundConfig);
    if (document.Parse(text.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) return false;
    for (auto* element = document.RootElement()->FirstChildElement("Sound"); element;
         element = element->NextSiblingElement("Sound")) {
        ConfigRow row(element);
        sSoundInfo info;
        row.Read("id", info.m_strID);
        row.Read("name", info.m_strName);
        row.Read("type", info.m_nType);
        row.Read("delay", info.m_fDelay);
        // With a repeated id the map keeps the last row, while the list keeps both.
        m_vecSounds.push_back(info);
        m_mapSounds[info.m_strID] = info;
    }
    return true;
}

const SoundManager::sSoundInfo* SoundManager::GetSoundInfo(const std::string& id) const {
    auto found = m_mapSounds.find(id);
    return found == m_mapSounds.end() ? nullptr : &found->second;
}

bool SoundManager::PlayBackMusic(std::string id, bool loop) {
    const sSoundInfo* info = GetSoundInfo(id);
    if (!info) return false;
    return PlayBackMusicFilePath(info->m_strName.c_str(), loop);
}

bool SoundManager::PlayBackMusicFilePath(const char* path, bool loop) {
    if (m_strCurMusic == path) return true;
    Audio()->playBackgroundMusic(path, loop);
    Audio()->setBackgroundMusicVolume(m_fMusicVolume);
    // The track is started even with music off and then paused, so that SwitchMusic has something
    // to resume.
    if (!m_bMusicOn) Audio()->pauseBackgroundMusic();
    m_strCurMusic = path;
    return true;
}

bool SoundManager::StopBackMusic() {
    // Forgetting the path lets the same file start again; otherwise PlayBackMusicFilePath would
    // take it as still playing.
    m_strCurMusic.clear();
    Audio()->stopBackgroundMusic();
    return true;
}

const SoundManager::sSoundInfo* SoundManager::TakeTurn(const std::string& id) {
    const sSoundInfo* info = GetSoundInfo(id);
    if (!info) return nullptr;
    double now = GetCurrentTimeMS();
    // A new id starts with stamp 0, so its elapsed time is the whole wall clock and the first play
    // passes for ordinary delays. With a delay of 0.1 and a play at 100.00, a request at 100.05 is
    // refused and leaves the stamp alone, and one at 100.12 plays.
    double& last = m_mapLastPlayTime[id];
    // A clock set back makes the difference negative; that counts as time passed, or the id would stay
    // silent until the clock caught up again.
    double elapsed = now - last;
    if (elapsed >= 0 && elapsed < info->m_fDelay) return nullptr;
    last = now;
    return info;
}

int SoundManager::PlayEffect(std::string id) {
    const sSoundInfo* info = TakeTurn(id);
    return info ? PlayEffectWithFilePath(info->m_strName.c_str()) : 0;
}

int SoundManager::PlayEffect(int id) {
    return PlayEffect(engine::StringUtils::toString(id));
}

int SoundManager::PlayEffect(std::string id, float seconds) {
    int audioId = PlayEffectLoop(id);
    if (audioId != 0) m_mapTimedEffects[audioId] = seconds;
    return audioId;
}

int SoundManager::PlayEffectLoop(std::string id) {
    // The switch is tested before TakeTurn, so a loop refused because effects are off does not use
    // up the id's delay.
    if (!GetSoundInfo(id) || !m_bEffectOn) return 0;
    const sSoundInfo* info = TakeTurn(id);
    if (!info) return 0;
    return static_cast<int>(Audio()->playEffect(info->m_strName, true, 1.0f, 0.0f, m_fEffectVolume));
}

int SoundManager::PlayEffectWithFilePath(const char* path) {
    if (!m_bEffectOn) return 0;
    return static_cast<int>(Audio()->playEffect(path, false, 1.0f, 0.0f, m_fEffectVolume));
}

void SoundManager::StopEffect(int audioId) {
    Audio()->stopEffect(static_cast<unsigned int>(audioId));
}

void SoundManager::PreloadSound(std::string id) {
    const sSoundInfo* info = GetSoundInfo(id);
    if (!info) return;
    if (info->m_nType == kSoundTypeEffect) {
        Audio()->preloadEffect(info->m_strName);
    } else if (info->m_nType == kSoundTypeMusic) {
        Audio()->preloadBackgroundMusic(info->m_strName);
    }
}

bool SoundManager::SwitchMusic(bool on) {
    m_bMusicOn = on;
    engine::UserDefault::getInstance()->setBoolForKey(kMusicToggleKey, on);
    if (on) {
        Audio()->resumeBackgroundMusic();
    } else {
        Audio()->pauseBackgroundMusic();
    }
    return true;
}

bool SoundManager::SwitchEffect(bool on) {
    m_bEffectOn = on;
    engine::UserDefault::getInstance()->setBoolForKey(kEffectToggleKey, on);
    if (!on) Audio()->stopAllEffects();
    return true;
}

void SoundManager::SetMusicVolume(float volume) {
    m_fMusicVolume = volume;
    engine::UserDefault::getInstance()->setFloatForKey(kMusicVolumeKey, volume);
    Audio()->setBackgroundMusicVolume(volume);
}

void SoundManager::SetSoundEffectVolue(float volume) {
    m_fEffectVolume = volume;
    engine::UserDefault::getInstance()->setFloatForKey(kEffectVolumeKey, volume);
}

void SoundManager::OnEnterBackground() {
    Audio()->pauseBackgroundMusic();
}

// OnEnterBackground leaves m_bMusicOn alone, so music that was switched off stays paused on
// return.
void SoundManager::OnEnterForeground() {
    if (m_bMusicOn) Audio()->resumeBackgroundMusic();
}

void SoundManager::update(float dt) {
    for (auto it = m_mapTimedEffects.begin(); it != m_mapTimedEffects.end();) {
        it->second -= dt;
        if (it->second <= 0) {
            // The stop reads the key, so it comes before the erase. An effect with 0.03 seconds
            // left at 1/60 per tick falls to about 0.013, then below zero, and stops on the second
            // tick.
            StopEffect(it->first);
            it = m_mapTimedEffects.erase(it);
        } else {
            ++it;
        }
    }
}

void SoundManager::ResetForTest() {
    // The scheduled callback goes first, so that a later Create can schedule it anew. s_Instance
    // is static and keeps pointing at this object.
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    *this = SoundManager();
}
