#pragma once

// The money earned while the game was away. For now it only takes its place in the start-up chain and in the
// return to the foreground; the offline prize joins later.
class OfflinePrizeManager {
public:
    static OfflinePrizeManager* GetInstance();

    bool Create();
    // Back from the background: the offline prize is asked for again.
    void OnEnterForeground() {}

private:
    OfflinePrizeManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static OfflinePrizeManager* s_Instance;
};
