#pragma once

#include <functional>

// The bridge to the rewarded video ads on the Java side: asks whether a video can play, plays one for a
// caller and hands the caller the result (true when the video was watched to the reward).
class ADManager {
public:
    using VideoCallback = std::function<void(bool)>;

    static ADManager* GetInstance();
    virtual ~ADManager() = default;

    // Start-up step: the ad configuration; always true.
    bool Create();
    bool GetCanPlayVideoAd() const;
    // False without a playable video or a callback; else the callback replaces a waiting one (which is never
    // called) and the video starts; false when the Java side cannot start it (the callback stays).
    bool PlayVideoAd(VideoCallback callback);
    // On the game thread: the waiting callback hears the result once.
    void OnPlayVideoAdResult(bool watched);
    // A later result reaches nobody.
    void RemoveCallback() { m_fnCallback = nullptr; }
    // Asks the server for the ad configuration and hands its text to the Java side; a failure changes
    // nothing.
    void UpdateAdConfig();

private:
    ADManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static ADManager* s_Instance;
    VideoCallback m_fnCallback;
};
