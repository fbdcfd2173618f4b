#pragma once

// The steal energy and its refill over time. For now it only takes its place in the start-up chain; the
// energy joins later.
class EnergyManager {
public:
    static EnergyManager* GetInstance();

    bool Init();
    // The steal-energy units of the player record; an energy never used starts full.
    int GetCurEnergyUnitNum() const;
    static const int kMaxEnergyUnitNum = 5;

private:
    EnergyManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static EnergyManager* s_Instance;
};
