#pragma once

#include "data/record_rules.h"

// The bounds of the loaded configuration: the scene, level, base, tower and word tables of DataCenter, the
// item table of ItemManager and the angel levels of AngleManager. Apply them to a record read from another
// player's save text.
class ConfigRecordRules : public IRecordRules {
public:
    // The angel levels belong to AngleManager, above this folder: its caller passes their highest (-1: none).
    explicit ConfigRecordRules(int angelMaxLevel = -1) : m_nAngelMaxLevel(angelMaxLevel) {}

    int GetSceneCount() const override;
    int GetMaxLevel(eLevelTable table, int scene) const override;
    bool IsBaseID(int id) const override;
    bool IsTowerID(int id) const override;
    bool IsTowerType(int type) const override;
    // An id of the item table whose row is of that type.
    bool IsItemID(int type, int id) const override;
    // The boss-stage table belongs to its manager; until that reads it no id is known, so such fields count
    // as none.
    bool IsBossStageID(int) const override { return false; }
    int GetWordCount() const override;

private:
    int m_nAngelMaxLevel;
};
