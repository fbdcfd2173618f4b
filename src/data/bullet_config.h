#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

class ConfigRow;

// Bullet kinds: the "type" of a "Config/BulletConfig.xml" row selects the bullet class and its block.
enum eBulletType {
    BULLET_GENERAL = 1,
    BULLET_EXPLODE = 2,
    BULLET_FREEZE = 3,
    BULLET_SPLIT = 4,
    BULLET_WAVE = 5,
    BULLET_VORTEX = 6,
    BULLET_FOLLOW = 7,
    BULLET_ARROW = 8,
    BULLET_LIKE = 9,
    BULLET_FIRE_BALL = 10,
    BULLET_BUBBLE = 11,
    BULLET_BOARD = 12,
    BULLET_WORD = 13,
    BULLET_SHOT_GUN = 14,
    BULLET_LASER = 15,
    BULLET_LIGHTNING = 16,
    BULLET_SPLIT_LINE = 17,
    BULLET_SATELLITE = 18,
    BULLET_PRODUCE = 19,
    BULLET_PASS = 20,
    BULLET_ANIMAL = 21,
    BULLET_DELAY = 999,
    BULLET_XI_CHEN_QI = 1000,
};

// One row of "Config/BulletConfig.xml". Field names are the attribute names of the file; "collider" is a
// radius unless the block says otherwise.
struct sBulletInfo {
    // Head of every block: the hit effects and the damage to boss things.
    struct sBaseParamInfo {
        virtual ~sBaseParamInfo() = default;
        std::string hitRes;
        std::string bossHitRes;
        int bossDamage = 0;
    };

    // The blocks, one per bullet type and named after it (BULLET_FIRE_BALL reads sFireBallParamInfo).
    struct sGeneralParamInfo : sBaseParamInfo {
        std::string res;
        float speed = 0, coinSpeed = 0, collider = 0;
        int damage = 0;
    };
    struct sExplodeParamInfo : sBaseParamInfo {
        std::string res;
        std::vector<std::string> explode;
        float explodePower = 0, explodeRadius = 0;
        int explodeNum = 0;
        float explodeNextDelay = 0, speed = 0, explodeSpeed = 0, collider = 0;
        int damage = 0;
    };
    struct sFreezeParamInfo : sBaseParamInfo {
        std::string res, freeze;
        float freezePer = 0;  // the time scale of a frozen coin: 1 - the value in the file
        float freezeTime = 0, freezeRadius = 0, speed = 0, collider = 0;
        int damage = 0;
    };
    struct sSplitParamInfo : sBaseParamInfo {
        std::string res;
        float speed = 0, coinSpeed = 0;
        int splitNum = 0;
        float delayTime = 0, collider = 0;
        int damage = 0;
    };
    struct sWaveParamInfo : sBaseParamInfo {
        std::string res;
        float coinSpeed = 0;
        int damage = 0;
    };
    struct sVortexParamInfo : sBaseParamInfo {
        std::string res, explode, afterExplode;
        float speed = 0, radius = 0, suckPower = 0, angle = 0, damageTime = 0;
        int damage = 0;
        float time = 0, collider = 0;
    };
    struct sFollowParamInfo : sBaseParamInfo {
        std::string res;
        float speed = 0, coinSpeed = 0, collider = 0;
        int damage = 0;
        float delaySpeed = 0, delayEndSpeed = 0, delayTime = 0;
    };
    struct sArrowParamInfo : sBaseParamInfo {
        std::string res;
        float wallTime = 0, speed = 0, collider = 0;
        int damage = 0, attackNum = 0;
        float scaleTime = 0, startY = 0, endY = 0;
        engine::Vec2 angleDiffRange;
    };
    struct sLikeParamInfo : sBaseParamInfo {
        std::string res, explode;
        float explodePower = 0, explodeRadius = 0;
        int explodeNum = 0;
        float explodeNextDelay = 0, speed = 0, collider = 0;
        int damage = 0;
    };
    struct sFireBallParamInfo : sBaseParamInfo {
        std::string res;
        float speed = 0, coinSpeed = 0, collider = 0;
        int damage = 0, dotNum = 0;
        float dotTriggerTime = 0;
    };
    struct sBubbleParamInfo : sBaseParamInfo {
        std::string res;
        float speed = 0, collider = 0;
        int damage = 0;
        float time = 0, scaleTime = 0, hitScale = 1.0f;
        engine::Vec2 angleDiffRange;
        float targetSpeed = 0;
        engine::Vec2 towardTargetSpeedRate;
        float coinSpeedAffectRate = 0;
    };
    struct sBoardParamInfo : sBaseParamInfo {
        std::string res, boardRes;
        float startScale = 0, endScale = 0, scaleTime = 0, collider = 0;
        engine::Rect boardCollider;
        float speed = 0, coinSpeedReducePer = 0;
        int damage[2] = {0, 0};  // lowest, highest
        float time = 0, hitCD = 0;
    };
    struct sWordParamInfo : sBaseParamInfo {
        std::string res, explode;
        float speed = 0, toWordSpeed = 0, time = 0, detectRadius = 0;
        std::vector<int> posIDList;
        int damage = 0;
        float collider = 0;
    };
    struct sShotGunParamInfo : sBaseParamInfo {
        std::vector<int> bulletID;
        std::vector<float> angle, time;
        std::vector<int> num;
    };
    struct sLaserParamInfo : sBaseParamInfo {
        std::string res;
        int damage = 0;
        float coinSpeed = 0, time = 0, hitIntervalTime = 0;
        engine::Rect collider;
    };
    struct sLightningParamInfo : sBaseParamInfo {
        std::string res;
        int damage = 0;
        float holdTime = 0, detectRadius = 0, linkMinDistance = 0, linkMaxDistance = 0, linkNextWait = 0;
        int linkNum = 0;
        float detectAngle = 0;
        engine::Vec2 detectCenterOffset;
        float linkMinDistanceSq = 0, linkMaxDistanceSq = 0;  // computed once on reading
    };
    struct sSplitLineParamInfo : sBaseParamInfo {
        std::string res;
        int splitNum = 0;
        float splitHeight = 0, splitTime = 0, addMaxSceneCoinNum = 0;
    };
    struct sSatelliteParamInfo : sBaseParamInfo {
        std::string res;
        float attackCD = 0, speed = 0, distanceToCircleEdge = 0, time = 0;
        int fireBulletID = 0;
        float idlePosStayTime = 0, findNextTargetTime = 0;
    };
    struct sProduceParamInfo : sBaseParamInfo {
        std::string res, explodeRes;
        float explodeTime = 0, speed = 0;
        int bulletID = 0, num = 0;
        float angle = 0;
    };
    struct sPassParamInfo : sBaseParamInfo {
        std::string res;
        float speed = 0, coinSpeed = 0, collider = 0;
        int damage = 0;
        float range = 0, delayTime = 0;
    };
    struct sAnimalParamInfo : sBaseParamInfo {
        std::vector<std::string> res;
        float minSpeed = 0, maxSpeed = 0, collider = 0;
    };
    struct sDelayParamInfo : sBaseParamInfo {
        int delayType = 0;  // 1 "range", 0 "interval" or anything else
        std::vector<int> targetBulletID;
        std::vector<float> param;
    };
    struct sXiChenQiParamInfo : sBaseParamInfo {
        std::string res;
        float time = 0, heightOnGroundY = 0, speed = 0, suckHeight = 0, suckWidth = 0, suckSpeed = 0,
              collider = 0;
    };

    int id = 0;
    int type = 0;
    std::vector<std::string> sound;
    std::unique_ptr<sBaseParamInfo> pParam;  // by "type"; null for a type without a bullet class
};

// Reads a bullet row: "id", "type" and (unless it is a reload of a known id) "sound", then the kind's block.
// On a reload the block is read in place when the kind is unchanged and made anew when it changed.
void ReadBulletRow(const ConfigRow& row, sBulletInfo& info, bool reload);
// Whether a bullet row of the row's "type" reads the attribute: the head, the kind's block or the common
// tail.
bool BulletRowReads(const ConfigRow& row, const char* attribute);
