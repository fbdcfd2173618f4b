#pragma once

#include <map>
#include <string>
#include <vector>

// Plays the background music and the sound effects by sound id ("Config/SoundConfig.xml") through the
// engine's audio engine, with the music and effect switches and volumes of the stored settings. An effect id
// may ask for a minimum time between two plays, so that many coins or hits at once do not pile up.
class SoundManager {
public:
    // One row of the sound table.
    struct sSoundInfo {
        std::string m_strID;
        std::string m_strName;  // the sound file
        int m_nType = 0;        // 1 music, 2 effect
        float m_fDelay = 0;     // seconds between two plays of the id
    };

    static const int kSoundTypeMusic = 1;
    static const int kSoundTypeEffect = 2;

    static SoundManager* GetInstance();

    // Reads the switches, volumes and the sound table and starts the timed-effect clock; false when the table
    // does not parse.
    bool Create();

    // False for an id not in the table.
    bool PlayBackMusic(std::string id, bool loop);
    // Plays a music file; the music already playing is not restarted.
    bool PlayBackMusicFilePath(const char* path, bool loop);
    bool StopBackMusic();

    // The engine's audio id, or 0 when nothing was played (unknown id, too soon after the last play, effects
    // off).
    int PlayEffect(std::string id);
    int PlayEffect(int id);
    // Plays the id looping and stops it after the given seconds.
    int PlayEffect(std::string id, float seconds);
    int PlayEffectLoop(std::string id);
    int PlayEffectWithFilePath(const char* path);
    void StopEffect(int audioId);
    void PreloadSound(std::string id);

    bool SwitchMusic(bool on);
    bool IsMusicOpen() const { return m_bMusicOn; }
    bool SwitchEffect(bool on);
    bool IsEffectOpen() const { return m_bEffectOn; }
    float GetMusicVolume() const { return m_fMusicVolume; }
    void SetMusicVolume(float volume);
    float GetSoundEffectVolume() const { return m_fEffectVolume; }
    void SetSoundEffectVolue(float volume);

    void OnEnterBackground();
    void OnEnterForeground();

    // The row of an id; null when absent.
    const sSoundInfo* GetSoundInfo(const std::string& id) const;
    // Counts down the timed effects and stops those that ran out.
    void update(float dt);

    // Back to the state before Create, for tests.
    void ResetForTest();

private:
    SoundManager() = default;

    // The row of an id when the id may play now (its delay since the last play has passed); takes the time
    // stamp of this play.
    const sSoundInfo* TakeTurn(const std::string& id);

    static SoundManager* s_Instance;

    std::map<std::string, sSoundInfo> m_mapSounds;
    std::vector<sSoundInfo> m_vecSounds;
    std::map<std::string, double> m_mapLastPlayTime;
    std::map<int, float> m_mapTimedEffects;
    std::string m_strCurMusic;
    bool m_bMusicOn = true;
    bool m_bEffectOn = true;
    float m_fMusicVolume = 0.6f;
    float m_fEffectVolume = 0.6f;
};
