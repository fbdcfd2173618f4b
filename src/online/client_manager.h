#pragma once

#include <cstdint>

struct sGlobalData;
struct sTowerSaveInfo;

// Whose world is on screen and the questions about it. For now only the own world is ever shown, so every
// answer comes from the player's own saved state; visits join later.
class ClientManager {
public:
    static ClientManager* GetInstance();

    bool IsSelfGameRunning() const { return true; }
    // The record of the world on screen (read access).
    sGlobalData* GetCurSceneUserGlobalData();
    // The tower on a base of the world on screen, or null.
    sTowerSaveInfo* GetCurSceneUserTowerByBaseID(int baseID);
    bool IsCurSceneUserBaseUnlock(int baseID);
    // Money caught in the world on screen; in the own world it counts for the run.
    void AddMoneyToCurSceneUser(int64_t money);

private:
    ClientManager() = default;

    static ClientManager* s_Instance;
};
