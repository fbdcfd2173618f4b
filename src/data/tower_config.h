#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/record_fields.h"
#include "engine/base/geometry.h"

class ConfigRow;

// Records of the tower tables: the tower views (how a kind of tower looks and fights), the tower levels
// (what can be bought), the word table of the word towers and the named point lists. Field names are the
// attribute names of the files.

// The view types of "Config/TowerViewConfig.xml": which tower class shows the view and which block it reads.
enum eTowerSubType {
    TOWER_GENERAL = 1,
    TOWER_STALK = 2,
    TOWER_EAT_IN_OUT = 3,
    TOWER_LIGHTNING = 4,
    TOWER_CANNON = 5,
};

// One row of "Config/TowerViewConfig.xml".
struct sTowerViewInfo {
    // An effect shown or removed on an armature frame event at a bone.
    struct sEffectInfo {
        bool flag = false;
        std::string frameEvent;
        std::string bone;
        std::string particle;
    };

    // Base of the per-type parameter blocks.
    struct sParamInfo {
        virtual ~sParamInfo() = default;
    };

    // Type 1, and the head of types 2, 4 and 5.
    struct sGeneralParamInfo : sParamInfo {
        // What one attack frame fires and from which bone.
        struct sFireInfo {
            int bulletID = 0;
            std::string frameEvent;
            std::string bone;
        };
        std::string res;
        engine::Vec2 rotationRange;  // lowest, highest aim angle in degrees
        std::vector<sFireInfo> fireList;
        float attackCD = 0;
    };

    // Type 2: a head on a bending stalk; the bones of the view's armature that are the stalk and the head.
    struct sStalkParamInfo : sGeneralParamInfo {
        std::string stalkName;
        std::string headName;
    };

    // Type 3: sucks coins in, eats them and throws them out again; no fire list and no attack cycle.
    struct sEatInOutParamInfo : sParamInfo {
        std::string res;
        std::string stalkName;
        std::string headName;
        engine::Vec2 rotationRange;
        engine::Vec2 coinOutRange;
        engine::Vec2 suckInRange;
        engine::Vec2 mouthEatPos;
        engine::Vec2 mouthOutPos;
        engine::Vec2 coinOutSpeed;
        float nextCoinOutTime = 0;
        int coinOutNumPerTime = 0;
        float suckCoinTime = 0;
        int maxEatCoinNum = 0;
        int damage = 0;
        float suckSpeed = 0;
        float suckRadius = 0;
        float restTime = 0;
        engine::Vec2 bossCoinOutRange;
        int bossCoinOutNumPerTime = 0;
        float bossNextCoinOutTime = 0;
        int bossBulletID = 0;
        int bossBulletNum[2] = {0, 0};  // fewest, most
    };

    // Type 4: the general block and where and how often it looks for a target.
    struct sLightningParamInfo : sGeneralParamInfo {
        float detectTimeCD = 0;
        float detectOffsetDistance = 0;
        float detectMinDistance = 0;
        float detectRadius = 0;
        float detectAngle = 0;
        float detectMinDistanceSq = 0;  // computed once on reading
    };

    // Type 5: the barrel bone that turns towards the aim.
    struct sCannonParamInfo : sGeneralParamInfo {
        std::string cannonName;
    };

    int id = 0;
    int type = 0;
    float scale = 1.0f;
    int beforeBase = 0;
    std::vector<std::string> sound;
    int aimType = 0;         // first item of "aim": 1 effect and ray, 0 ray only, other none
    engine::Vec2 aimOffset;  // "aim" x, y: start offset of the aim effect
    engine::Rect collider;
    engine::Vec2 anchorPoint;
    engine::Vec2 baseOffset;
    std::vector<sEffectInfo> effectList;
    std::unique_ptr<sParamInfo> pParam;  // by "type"; null for a type outside 1-5
};

// One row of "Config/TowerConfig.xml": one level of one tower type.
struct sTowerInfo {
    int id = 0;
    int type = 0;
    bool first = false;
    bool unlockByShop = false;
    bool numType = false;
    int saveType = 0;
    int unlockTowerID = 0;
    int nextLevel = 0;
    int64_t cost = 0;
    int towerViewID = 0;
    std::string desc;
    std::string name;
    int wordID = 0;
};

// One "word" of "Config/WordConfig.xml"; its position is the word index.
struct sTowerWordTableInfo {
    int resID = 0;
};

// One "node" of "Config/WordConfig.xml": the words a word tower offers and the bullet each fires.
struct sTowerWordInfo {
    int id = 0;
    std::vector<int> wordList;
    std::vector<int> bulletList;
};

// One row of "Config/PositionConfig.xml": a named list of points.
struct sPositionInfo {
    int id = 0;
    std::string desc;
    std::vector<engine::Vec2> pos;
};

// The common attributes of a tower view (all of them, or on a reload only "id", "type" and "aim").
void ReadTowerViewCommon(const ConfigRow& row, sTowerViewInfo& info, bool reload);
// The view's parameter block by its "type"; `oldType` is the type the record had before. False when a
// required attribute is missing.
bool ReadTowerViewParam(const ConfigRow& row, int oldType, sTowerViewInfo& info);
// Whether a view row of the row's "type" reads the attribute: the common ones or the kind's block.
bool TowerViewRowReads(const ConfigRow& row, const char* attribute);

// Tower levels (a reload takes the fields a price change touches), word nodes and point lists are read by
// their field tables (ReadConfigRow of config_field.h).
template <>
struct RecordFields<sTowerInfo> {
    static const FieldList<sTowerInfo> kList;
};
template <>
struct RecordFields<sTowerWordInfo> {
    static const FieldList<sTowerWordInfo> kList;
};
template <>
struct RecordFields<sPositionInfo> {
    static const FieldList<sPositionInfo> kList;
};
