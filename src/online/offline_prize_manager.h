#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The money earned while the game was away: asks the server ("steal/get") at start-up and on each return to
// the foreground (at most once a minute), keeps the count not yet paid in the player record, opens the
// offline prize window over the own world's HUD and pays the prize, plain or doubled.
class OfflinePrizeManager {
public:
    static OfflinePrizeManager* GetInstance();

    // Start-up step: pays what is still pending, then asks; always true.
    bool Create();
    // Back from the background: asks again once set up.
    void OnEnterForeground();
    // Asks the server when the last request is a minute old.
    void CheckOfflinePrize();
    // The prize money of the last reply's count, plain or doubled (for display).
    int64_t GetPrizeMoney(bool doubled) const;
    // Pays the pending prize into both money totals.
    void ClaimPrize(bool doubled);
    bool IsHavePrize() const;
    int GetOfflineNum() const { return m_nOfflineNum; }
    std::vector<int>* GetAllStealerInfo() { return &m_vecStealerID; }
    bool IsWndOpen() const { return m_bWndOpen; }
    // The window check, every 0.2 s while armed.
    void Update(float);

    // The battle scene belongs to the app, above this folder: it tells whether its entry transition is over
    // (unset: always).
    void SetSceneReadyCheck(std::function<bool()> ready) { m_sceneReady = std::move(ready); }

private:
    OfflinePrizeManager() = default;

    void OnReply(bool ok, int num, const std::vector<int>* stealers);
    static int64_t PrizeMoney(int n, bool doubled);

    friend class GameServices;  // deletes the instance between tests
    static OfflinePrizeManager* s_Instance;

    int64_t m_llLastCheckTime = 0;
    std::vector<int32_t> m_vecStealerID;
    int32_t m_nOfflineNum = 0;
    bool m_bWndOpen = false;
    bool m_bCreated = false;
    std::function<bool()> m_sceneReady;
};
