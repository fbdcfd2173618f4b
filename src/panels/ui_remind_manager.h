#pragma once

#include <functional>
#include <map>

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

// The red-dot engine that tells windows and panels what can be done. For now it keeps the callbacks of the
// shown windows and panels by owner and reports nothing, so every mark stays hidden; the judgements join
// later.
class UIRemindManager {
public:
    // Called with (type, sub-type, on).
    using Callback = std::function<void(int, int, bool)>;

    static UIRemindManager* GetInstance();

    // Start-up step of the window manager; always true.
    bool Create();
    // Keeps the callback of an owner; an empty callback, a null owner or an owner already kept is ignored.
    void AddCallBack(void* owner, Callback callback);
    void RemoveCallBack(void* owner);
    bool HasCallBack(void* owner) const { return m_mapCallback.count(owner) != 0; }
    void Pause() { m_bPause = true; }
    void Resmue() { m_bPause = false; }
    bool IsPause() const { return m_bPause; }

private:
    UIRemindManager() = default;

    std::map<void*, Callback> m_mapCallback;
    bool m_bPause = false;

    friend class GameServices;  // deletes the instance between tests
    static UIRemindManager* s_Instance;
};
