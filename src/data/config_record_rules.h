#pragma once

#include "data/record_rules.h"

// The bounds of the loaded configuration: the scene, level, base, tower and word tables of DataCenter and
// the angel levels of AngleManager. Apply them to a record read from another player's save text.
class ConfigRecordRules : public IRecordRules {
public:
    // The angel levels belong to AngleManager, above this folder: its caller passes their highest (-1: none).
    explicit ConfigRecordRules(int angelMaxLevel = -1) : m_nAngelMaxLevel(angelMaxLevel) {}

    int GetSceneCount() const override;
    int GetMaxLevel(eLevelTable table, int scene) const override;
    bool IsBaseID(int id) const override;
    bool IsTowerID(int id) const override;
    bool IsTowerType(int type) const override;
    // The item and boss-stage tables belong to their managers; until those read them no id is known, so
    // such fields count as none.
    bool IsItemID(int, int) const override { return false; }
    bool IsBossStageID(int) const override { return false; }
    int GetWordCount() const override;

private:
    int m_nAngelMaxLevel;
};
