#pragma once

#include <map>

// The boss challenge. For now it only takes its place in the start-up chain and tells that no boss stage
// runs; the challenge joins later.
class BossManager {
public:
    static BossManager* GetInstance();

    bool Create();
    // The id of the running boss stage; 0 outside one.
    int GetCurBossStageID() const { return 0; }
    // The bosses on the field of the running stage by thing id (true: on the field); none yet.
    std::map<int, bool>& GetAllBoss() { return m_mapAllBoss; }

private:
    BossManager() = default;

    std::map<int, bool> m_mapAllBoss;

    friend class GameServices;  // deletes the instance between tests
    static BossManager* s_Instance;
};
