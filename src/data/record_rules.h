#pragma once

// What the index fields of a record from outside (another player's uploaded save) may hold. A value outside
// these bounds counts as "none" for its field, so no table is ever read past its end.
class IRecordRules {
public:
    // The level tables of one scene that a record indexes by its levels.
    enum eLevelTable {
        LEVEL_BOX,
        LEVEL_CLICK_POWER,
        LEVEL_MAX_SCENE_COIN,
        LEVEL_AUTO_CLICK,
        LEVEL_COLLECTOR,
        LEVEL_ANGLE
    };

    virtual ~IRecordRules() = default;
    virtual int GetSceneCount() const = 0;
    // The highest level of a table in a scene (-1 when it has none).
    virtual int GetMaxLevel(eLevelTable table, int scene) const = 0;
    virtual bool IsBaseID(int id) const = 0;
    virtual bool IsTowerID(int id) const = 0;
    virtual bool IsTowerType(int type) const = 0;
    // An item id of item type 0-2.
    virtual bool IsItemID(int type, int id) const = 0;
    virtual bool IsBossStageID(int id) const = 0;
    // Words a word tower may choose from (indices 0 to count - 1).
    virtual int GetWordCount() const = 0;
};
