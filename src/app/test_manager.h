#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// One development command of "Config/TestConfig.xml".
struct sTestInfo {
    int m_nKey = -1;
    int m_nType = 8;  // eTestType
    std::vector<int64_t> m_vecParams;
};

// Command types by their "type" text.
enum eTestType {
    TEST_TOWER = 1,
    TEST_REFRESH = 2,
    TEST_COLLECT = 3,
    TEST_REFRESH_PARTICLE = 4,
    TEST_ADD_MONEY = 5,
    TEST_UNLOCK_TOWER = 6,
    TEST_UPGRADE_TOWER = 7,
    TEST_NONE = 8,
};

// Development commands read from "Config/TestConfig.xml"; only "tower" acts (it remembers the tower to
// build). Nothing in the game reaches them.
class TestManager {
public:
    using Handler = std::function<void(const sTestInfo&)>;

    static TestManager* GetInstance();

    bool Create() { return true; }
    // Reads the commands; a file that does not parse leaves them as they were.
    void LoadCfgInfo();
    void update(float) {}
    void OnKeyClick(int) {}
    static int GetToBuildTowerID() { return GetInstance()->m_nToBuildTowerID; }

    const std::vector<sTestInfo>& GetAllTestInfo() const { return m_vecTestInfo; }
    // Runs the handler of a command's type; false when the type has none.
    bool Run(const sTestInfo& info) const;
    // The type of a "type" text; TEST_NONE for anything else.
    static int TypeOf(const char* text);

private:
    TestManager();

    void SelectToBuildTower(const sTestInfo& info);

    friend class GameServices;  // deletes the instance between tests
    static TestManager* s_Instance;
    int m_nToBuildTowerID = 0;
    std::vector<sTestInfo> m_vecTestInfo;
    std::map<int, Handler> m_mapHandlers;
};
