#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/account_info.h"
#include "data/global_data.h"
#include "data/tower_save_info.h"
#include "engine/base/geometry.h"

// The player's saved state: the one live record, the towers on bases, the formations, the new-tower flags
// and the account. Loads them from the stored settings at start-up, commits and stores them, and offers the
// operations that change progress; most store at once and raise a "Custom_" event.
class SaveDataCenter {
public:
    static SaveDataCenter* GetInstance();

    // Start-up step: the record, the placed towers, the account and the new-tower flags; always true.
    bool Create();

    // The live record; bRead false when the caller changes it in place and commits with SaveGlobalData.
    sGlobalData* GetGlobalData(bool bRead = true, bool = false);
    // Copies rec into the live record (nothing to copy for the live record itself); bStore also stores it.
    bool SaveGlobalData(sGlobalData* rec, bool bStore);
    int64_t GetMoney() const { return m_sGlobalData.m_llMoney; }
    int GetTicket() const { return m_sGlobalData.m_nTicket; }
    // Absent or damaged: the default record, stored at once. A record with fields out of range is repaired
    // (the repair logged in one line) and stored back.
    bool LoadGlobalData();
    // The placed towers; entries with bad numbers are repaired, those on unknown bases or of unknown towers
    // dropped, and a repaired list stored back.
    bool LoadTowerData();
    bool SaveTowerData();

    // Adds money (and run money with bRun); stores only when more than 5 s passed since the last such store,
    // or when the clock went back since then.
    void AddMoney(long long n, bool bRun);
    void AddTicket(int n);
    void AddSceneLevel();
    void AddBoxLevel();
    void AddClickLevel();
    void AddAutoClickLevel();
    void AddCollectorLevel();
    void AddMaxSceneCoinNumLevel();

    // Technologies by `eTechType`.
    int GetTechUpgradedNum(int type) const;
    bool IsTechUnSeal(int type) const;
    bool IsTechUpgradable(int type) const;

    // Bases (18 slots, 0 = free).
    void UnlockBase(int id);
    void SetBaseLockDontSendEvent(int id, bool bLock);
    bool IsBaseUnlock(int id) const;
    int GetBaseUnlockNum() const;

    // Unlocked towers (32 slots, negative = free).
    bool IsTowerUnlocked(int id) const;
    bool IsTowerUnlockedByType(int type) const;
    void UnlockTower(int id);

    // Num towers: a counted stock per tower type (32 slots, at most 18 each).
    bool AddNumTowerNumByType(int type, int n);
    bool AddNumTowerNum(int towerID, int n);
    int GetNumTowerMaxNumByType(int type) const;
    int GetNumTowerMaxNum(int towerID) const;
    bool IsNumTowerIsMaxByType(int type) const;
    bool IsNumTowerIsMax(int towerID) const;
    int GetNumTowerCurNumByType(int type) const;
    int GetNumTowerCurNum(int towerID) const;
    // The stocked types, in slot order (refilled on each call).
    const std::vector<int>& GetAllNumTower();

    // Placed towers by base id.
    std::map<int, sTowerSaveInfo>& GetAllTowerInfo() { return m_mapTowerSaveInfo; }
    sTowerSaveInfo* GetTowerInfoByBaseID(int baseID);
    // Places (towerID > 0) or removes a tower and stores the towers; the tower id that stood there (0: none).
    int SetTowerInfoDontSendEvent(int baseID, int towerID, engine::Vec2 dir, float startDelay, float endDelay,
                                  sTowerSaveInfo::sWordParam* word);
    // The same, raising "Custom_Tower_Change" when the tower id changed.
    void SetTowerInfo(int baseID, int towerID, engine::Vec2 dir, float startDelay, float endDelay,
                      sTowerSaveInfo::sWordParam* word);
    // Replaces the record of a placed tower and raises "Custom_Tower_Change_Context".
    void SetTowerInfoByBaseID(int baseID, sTowerSaveInfo* rec);

    // Formations, stored under "formation%d".
    bool SaveFormation(int slot, std::map<int, sTowerSaveInfo>& towers);
    // The slot's towers in a map the manager owns (reused by the next call); empty when never saved.
    std::map<int, sTowerSaveInfo>& LoadFormation(int slot);
    void CleanFormation(int slot);

    // The run reset: the prize of the run's money, then a fresh run keeping towers, stock and bonuses.
    void ResetData();

    // Account ("AccountData").
    sAccountInfo* GetAccountInfo() { return &m_sAccountInfo; }
    bool SaveAccountData();
    bool LoadAccountData();

    // New-tower flags ("NewTowerIDs").
    bool IsTowerNew(int id) const;
    void SetTowerNew(int id, bool bNew);
    std::vector<int> GetAllNewTowerID() const;
    bool LoadNewTowerData();

    // Back to the state before Create (defaults, nothing loaded), for tests.
    void ResetForTest();

private:
    SaveDataCenter() = default;

    // Stores the record (the 474-byte image in its envelope).
    void StoreGlobalData();
    // Bounds the loaded record by the stored-record rules; stores it back when that changed it.
    void RepairGlobalData();
    // Raises a level field by one, stores, dispatches its event and reports the new level.
    void AddLevel(int32_t sGlobalData::*level, const char* event, const char* analyticsKey);
    void StoreNewTowerIDs();
    static std::string FormationKey(int slot);

    static SaveDataCenter* s_Instance;

    sGlobalData m_sGlobalData;
    std::map<int, sTowerSaveInfo> m_mapTowerSaveInfo;
    std::map<int, sTowerSaveInfo> m_mapFormation;
    std::map<int, bool> m_mapNewTower;
    std::vector<int> m_vecNumTower;
    sAccountInfo m_sAccountInfo;
    int64_t m_llLastMoneyStoreTime = 0;
};
