#pragma once

#include <functional>

// The bridge to the rewarded video ads on the Java side. For now it only takes its place in the start-up
// chain; the bridge joins later.
class ADManager {
public:
    static ADManager* GetInstance();

    bool Create();
    // Whether a rewarded video can be played now. No video until the bridge joins.
    bool GetCanPlayVideoAd();
    // Plays a rewarded video; the callback gets whether it was watched to the reward. False when none starts
    // (the callback is then never called): no video until the bridge joins.
    bool PlayVideoAd(std::function<void(bool)> callback);
    // The video's result from the Java side, for the stored callback; none is stored until the bridge joins.
    void OnPlayVideoAdResult(bool watched);

private:
    ADManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static ADManager* s_Instance;
};
