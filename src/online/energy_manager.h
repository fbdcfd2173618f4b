#pragma once

#include <cstdint>

// The steal energy: at most five units, one refilled for every 1800 s of server time, the units and the
// refill clock kept in the player record. Stealing spends it; the store, the tutorial and an account
// takeover fill or reload it.
class EnergyManager {
public:
    static EnergyManager* GetInstance();

    // Start-up step: the 1 s refill step and the saved values; always true.
    bool Init();
    // The units and the refill clock from the live record (both 0: never used, so full).
    bool LoadSavedData();
    // The refill step, every second while below the maximum.
    void Update(float);
    // Spends n units; the refill clock starts when this takes the units below full.
    bool UseEnergy(int n);
    void FillEnergyNow();
    // Adds n, capped at the maximum.
    void FillSomeEnergyNow(int n);
    // Adds n even past the maximum.
    void FillSomeEnergeNowForce(int n);

    int GetCurEnergyUnitNum() const { return m_nCurUnitNum; }
    int GetMaxEnergyUnitNum() const { return m_nMaxUnitNum; }
    int64_t GetOneUnitRefillTime() const { return m_llOneUnitRefillTime; }
    int64_t GetRefillBeginTime() const { return m_llRefillBeginTime; }
    // Seconds until the next unit, and until full; 0 when full.
    int64_t GetOneUnitRefillRemainTime() const;
    int64_t GetAllUnitRefillRemainTime() const;

    void SaveCurEnergyUnitNum();
    void SaveRefillBeginTime();
    // The refill clock starts at the server time now (not saved).
    void UpdateRefillBeginTime();
    // Nothing: the HUD reads the units every frame.
    void SendEnergyUpdateEvent() {}

private:
    EnergyManager() = default;

    // Seconds left of `total` counted from the refill clock.
    int64_t RemainOf(int64_t total) const;

    friend class GameServices;  // deletes the instance between tests
    static EnergyManager* s_Instance;

    int32_t m_nCurUnitNum = 0;
    int32_t m_nMaxUnitNum = 5;
    int64_t m_llOneUnitRefillTime = 1800;
    int64_t m_llRefillBeginTime = 0;
};
