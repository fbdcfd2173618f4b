#pragma once

#include <functional>
#include <map>
#include <vector>

// The red-dot reminders, by remind type (the tree's node ids).
enum eRemindType {
    REMIND_ROOT = 0,
    REMIND_FUNC = 1,
    REMIND_SOCIAL = 2,
    REMIND_FRIEND = 100,
    REMIND_LIKE = 101,
    REMIND_BUILD = 200,
    REMIND_TECH = 201,
    REMIND_BOSS = 202,
    REMIND_SHOP = 203,
    REMIND_SINGLE_PRIZE = 10000,
    REMIND_MUTIL_PRIZE = 10001,
    REMIND_LIKE_PRIZE = 10002,
    REMIND_BUILD_GRID = 20000,
    REMIND_BUILD_BUY_BASE = 20001,
    REMIND_BUILD_BUY_TOWER = 20002,
    REMIND_BUILD_UPGRADE_TOWER = 20003,
    REMIND_TECH_PART = 20100,
    REMIND_BOSS_PART = 20200,
    REMIND_SHOP_PART = 20300,
};

namespace tinyxml2 {
class XMLElement;
}
struct sAccountInfo;
struct sGlobalData;

// The red-dot engine that tells windows and panels what can be done. The dots form a tree: a leaf judges the
// player's state (per sub-type: a base, a tower, a technology line), an inner node is on when a child is;
// every 0.5 s the tree is judged and the owners' callbacks hear each change.
class UIRemindManager {
public:
    // Called with (type, sub-type, on).
    using Callback = std::function<void(int, int, bool)>;
    using Judge = std::function<bool(int)>;

    // One node of the tree.
    struct sPath {
        int type = 0;
        int parentType = 0;
        std::vector<sPath> children;
    };

    static UIRemindManager* GetInstance();
    ~UIRemindManager();

    // Parses the tree, registers the judges and sub-types and starts the 0.5 s timer; false on a bad tree.
    bool Create();
    // Keeps the callback of an owner and tells it every stored value; an empty callback, a null owner or an
    // owner already kept is ignored.
    void AddCallBack(void* owner, Callback callback);
    void RemoveCallBack(void* owner);
    bool HasCallBack(void* owner) const { return m_mapCallback.count(owner) != 0; }
    void Pause() { m_bPause = true; }
    void Resmue() { m_bPause = false; }
    bool IsPause() const { return m_bPause; }

    // The sub-types of every judged type, from the tables now.
    void RegisterSubType();
    // One timer pass: the records read, the tree judged.
    void update(float dt);
    // The pass of the first tutorial steps: nothing until the tutorial is past step 1300.
    void updateCheckStart(float dt);
    bool Judg(sPath& node);
    bool UpdateFlag(const Judge* judge, int type, bool flag);
    void OnChange(int type, int subType, bool on);
    static bool IsSpeicalTypeChange(int type) { return type == REMIND_BUILD_GRID; }
    const sPath& GetRoot() const { return m_sRoot; }

private:
    UIRemindManager() = default;
    static void ParsePath(sPath& node, const tinyxml2::XMLElement* element);
    void RegisterJudges();
    void StartTimer(bool checkStart);

    bool JudgBuyBase(int base) const;
    bool JudgBuyTower(int tower) const;
    bool JudgUpgradeTower(int base) const;
    bool JudgBoss(int) const;
    bool JudgSinglePrize(int) const;
    bool JudgMutilPrize(int) const;
    bool JudgLikePrize(int) const;

    sPath m_sRoot;
    std::map<int, Judge> m_mapJudge;
    std::map<void*, Callback> m_mapCallback;
    std::map<int, std::map<int, bool>> m_mapSubFlag;
    std::map<int, bool> m_mapFlag;
    std::map<int, std::vector<int>> m_mapSubType;
    const sAccountInfo* m_pAccount = nullptr;
    const sGlobalData* m_pRecord = nullptr;
    bool m_bPause = false;

    friend class GameServices;  // deletes the instance between tests
    static UIRemindManager* s_Instance;
};
