#pragma once

#include <cstdint>
#include <functional>

struct sGlobalData;

// What the battle scene's UI layer opens when the own world is entered again.
enum eOpenUIType {
    OPEN_UI_FRIEND = 0,
    OPEN_UI_LIKE = 1,
    OPEN_UI_OFFLINE_PRIZE = 2,
    OPEN_UI_NONE = 3,
};
struct sTowerSaveInfo;

// Whose world is on screen and the questions about it. For now only the own world is ever shown, so every
// answer comes from the player's own saved state; visits join later.
class ClientManager {
public:
    static ClientManager* GetInstance();

    // Start-up step; always true while no server is reached.
    bool Create() { return true; }
    void OnEnterBackground() {}
    void OnEnterForeground() {}

    // Starts the change to the own world through the cloud transition (nothing until the app has set it).
    void GoToMyGame();
    // The scenes belong to the app, above this folder: it sets how the change to the own world starts.
    void SetGoToMyGameScene(std::function<void()> change) { m_goToMyGameScene = std::move(change); }
    // The transition reached its middle: the pending world becomes the shown one.
    void OnGotoComplete() {}
    // What to open on entering the own world; reading it resets it to OPEN_UI_NONE.
    int GetOpenUIType();
    // Uploads the record and the placed towers; nothing while no server is reached.
    void SaveData() {}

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

    friend class GameServices;  // deletes the instance between tests
    static ClientManager* s_Instance;
    int m_nOpenUIType = OPEN_UI_NONE;
    std::function<void()> m_goToMyGameScene;
};
