#include "data/bullet_config.h"

#include <cstring>

#include "data/config_row.h"
#include "data/param_block_kind.h"

using B = sBulletInfo;

// Each reader takes the kind's own attributes in the file's order; the common head follows in ReadBulletRow.

// The bursts of the explode and like kinds, and the flight speed that follows them in the file.
template <class Block>
static void ReadBurst(const ConfigRow& row, Block& p) {
    row.Read("explodePower", p.explodePower);
    row.Read("explodeRadius", p.explodeRadius);
    row.Read("explodeNum", p.explodeNum);
    row.Read("explodeNextDelay", p.explodeNextDelay);
    row.Read("speed", p.speed);
}

static bool ReadParamBlock(const ConfigRow& row, B::sGeneralParamInfo& p) {
    row.Read("res", p.res);
    row.Read("speed", p.speed);
    row.Read("coinSpeed", p.coinSpeed);
    row.Read("collider", p.collider);
    row.Read("damage", p.damage);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sExplodeParamInfo& p) {
    row.Read("res", p.res);
    row.Read("explode", p.explode);
    ReadBurst(row, p);
    row.Read("explodeSpeed", p.explodeSpeed);
    row.Read("collider", p.collider);
    row.Read("damage", p.damage);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sFreezeParamInfo& p) {
    row.Read("res", p.res);
    row.Read("freeze", p.freeze);
    float freezePer = 0;
    row.Read("freezePer", freezePer);
    p.freezePer = 1.0f - freezePer;
    row.Read("freezeTime", p.freezeTime);
    row.Read("freezeRadius", p.freezeRadius);
    row.Read("speed", p.speed);
    row.Read("collider", p.collider);
    row.Read("damage", p.damage);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sSplitParamInfo& p) {
    row.Read("res", p.res);
    row.Read("speed", p.speed);
    row.Read("coinSpeed", p.coinSpeed);
    row.Read("splitNum", p.splitNum);
    row.Read("delayTime", p.delayTime);
    row.Read("collider", p.collider);
    row.Read("damage", p.damage);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sWaveParamInfo& p) {
    row.Read("res", p.res);
    row.Read("coinSpeed", p.coinSpeed);
    row.Read("damage", p.damage);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sVortexParamInfo& p) {
    row.Read("res", p.res);
    row.Read("explode", p.explode);
    row.Read("afterExplode", p.afterExplode);
    row.Read("speed", p.speed);
    row.Read("radius", p.radius);
    row.Read("suckPower", p.suckPower);
    row.Read("angle", p.angle);
    row.Read("damageTime", p.damageTime);
    row.Read("damage", p.damage);
    row.Read("time", p.time);
    row.Read("collider", p.collider);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sFollowParamInfo& p) {
    row.Read("res", p.res);
    row.Read("speed", p.speed);
    row.Read("coinSpeed", p.coinSpeed);
    row.Read("collider", p.collider);
    row.Read("damage", p.damage);
    row.Read("delaySpeed", p.delaySpeed);
    row.Read("delayEndSpeed", p.delayEndSpeed);
    row.Read("delayTime", p.delayTime);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sArrowParamInfo& p) {
    row.Read("res", p.res);
    row.Read("wallTime", p.wallTime);
    row.Read("speed", p.speed);
    row.Read("collider", p.collider);
    row.Read("damage", p.damage);
    row.Read("attackNum", p.attackNum);
    row.Read("scaleTime", p.scaleTime);
    row.Read("startY", p.startY);
    row.Read("endY", p.endY);
    row.Read("angleDiffRange", p.angleDiffRange);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sLikeParamInfo& p) {
    row.Read("res", p.res);
    row.Read("explode", p.explode);
    ReadBurst(row, p);
    row.Read("collider", p.collider);
    row.Read("damage", p.damage);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sFireBallParamInfo& p) {
    row.Read("res", p.res);
    row.Read("speed", p.speed);
    row.Read("coinSpeed", p.coinSpeed);
    row.Read("collider", p.collider);
    row.Read("damage", p.damage);
    row.Read("dotNum", p.dotNum);
    row.Read("dotTriggerTime", p.dotTriggerTime);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sBubbleParamInfo& p) {
    row.Read("res", p.res);
    row.Read("speed", p.speed);
    row.Read("collider", p.collider);
    row.Read("damage", p.damage);
    row.Read("time", p.time);
    row.Read("scaleTime", p.scaleTime);
    row.Read("hitScale", p.hitScale);
    row.Read("angleDiffRange", p.angleDiffRange);
    row.Read("targetSpeed", p.targetSpeed);
    row.Read("towardTargetSpeedRate", p.towardTargetSpeedRate);
    row.Read("coinSpeedAffectRate", p.coinSpeedAffectRate);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sBoardParamInfo& p) {
    row.Read("res", p.res);
    row.Read("boardRes", p.boardRes);
    row.Read("startScale", p.startScale);
    row.Read("endScale", p.endScale);
    row.Read("scaleTime", p.scaleTime);
    row.Read("collider", p.collider);
    row.Read("boardCollider", p.boardCollider);
    row.Read("speed", p.speed);
    row.Read("coinSpeedReducePer", p.coinSpeedReducePer);
    row.Read("damage", p.damage);
    row.Read("time", p.time);
    row.Read("hitCD", p.hitCD);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sWordParamInfo& p) {
    row.Read("res", p.res);
    row.Read("explode", p.explode);
    row.Read("speed", p.speed);
    row.Read("toWordSpeed", p.toWordSpeed);
    row.Read("time", p.time);
    row.Read("detectRadius", p.detectRadius);
    row.Read("posIDList", p.posIDList);
    row.Read("damage", p.damage);
    row.Read("collider", p.collider);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sShotGunParamInfo& p) {
    row.Read("bulletID", p.bulletID);
    row.Read("angle", p.angle);
    row.Read("time", p.time);
    row.Read("num", p.num);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sLaserParamInfo& p) {
    row.Read("res", p.res);
    row.Read("damage", p.damage);
    row.Read("coinSpeed", p.coinSpeed);
    row.Read("time", p.time);
    row.Read("hitIntervalTime", p.hitIntervalTime);
    row.Read("collider", p.collider);
    return true;
}

// "res" holds the link effect and the mark effect; the mark is the hit effect unless "hitRes" names another.
static bool ReadParamBlock(const ConfigRow& row, B::sLightningParamInfo& p) {
    std::vector<std::string> res = row.Strings("res");
    if (res.size() > 0) p.res = res[0];
    if (res.size() > 1) p.hitRes = res[1];
    row.Read("damage", p.damage);
    row.Read("holdTime", p.holdTime);
    row.Read("detectRadius", p.detectRadius);
    row.Read("linkMinDistance", p.linkMinDistance);
    row.Read("linkMaxDistance", p.linkMaxDistance);
    row.Read("linkNextWait", p.linkNextWait);
    row.Read("linkNum", p.linkNum);
    row.Read("detectAngle", p.detectAngle);
    row.Read("detectCenterOffset", p.detectCenterOffset);
    p.linkMinDistanceSq = p.linkMinDistance * p.linkMinDistance;
    p.linkMaxDistanceSq = p.linkMaxDistance * p.linkMaxDistance;
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sSplitLineParamInfo& p) {
    row.Read("res", p.res);
    row.Read("splitNum", p.splitNum);
    row.Read("splitHeight", p.splitHeight);
    row.Read("splitTime", p.splitTime);
    row.Read("addMaxSceneCoinNum", p.addMaxSceneCoinNum);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sSatelliteParamInfo& p) {
    row.Read("res", p.res);
    row.Read("attackCD", p.attackCD);
    row.Read("speed", p.speed);
    row.Read("distanceToCircleEdge", p.distanceToCircleEdge);
    row.Read("time", p.time);
    row.Read("fireBulletID", p.fireBulletID);
    row.Read("idlePosStayTime", p.idlePosStayTime);
    row.Read("findNextTargetTime", p.findNextTargetTime);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sProduceParamInfo& p) {
    row.Read("res", p.res);
    row.Read("explodeRes", p.explodeRes);
    row.Read("explodeTime", p.explodeTime);
    row.Read("speed", p.speed);
    row.Read("bulletID", p.bulletID);
    row.Read("num", p.num);
    row.Read("angle", p.angle);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sPassParamInfo& p) {
    row.Read("res", p.res);
    row.Read("speed", p.speed);
    row.Read("coinSpeed", p.coinSpeed);
    row.Read("collider", p.collider);
    row.Read("damage", p.damage);
    row.Read("range", p.range);
    row.Read("delayTime", p.delayTime);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sAnimalParamInfo& p) {
    row.Read("res", p.res);
    row.Read("minSpeed", p.minSpeed);
    row.Read("maxSpeed", p.maxSpeed);
    row.Read("collider", p.collider);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sDelayParamInfo& p) {
    if (const char* delayType = row.Text("delayType"))
        p.delayType = std::strcmp(delayType, "range") == 0 ? 1 : 0;
    p.targetBulletID.clear();
    p.param.clear();
    row.Read("targetBulletID", p.targetBulletID);
    row.Read("param", p.param);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, B::sXiChenQiParamInfo& p) {
    row.Read("res", p.res);
    row.Read("time", p.time);
    row.Read("heightOnGroundY", p.heightOnGroundY);
    row.Read("speed", p.speed);
    row.Read("suckHeight", p.suckHeight);
    row.Read("suckWidth", p.suckWidth);
    row.Read("suckSpeed", p.suckSpeed);
    row.Read("collider", p.collider);
    return true;
}

namespace {

template <class Block>
ParamBlockKind<B::sBaseParamInfo> Kind(int type) {
    return MakeParamBlockKind<B::sBaseParamInfo, Block>(type);
}

// Every bullet kind with its block type.
const ParamBlockKind<B::sBaseParamInfo> kBulletKinds[] = {
    Kind<B::sGeneralParamInfo>(BULLET_GENERAL),
    Kind<B::sExplodeParamInfo>(BULLET_EXPLODE),
    Kind<B::sFreezeParamInfo>(BULLET_FREEZE),
    Kind<B::sSplitParamInfo>(BULLET_SPLIT),
    Kind<B::sWaveParamInfo>(BULLET_WAVE),
    Kind<B::sVortexParamInfo>(BULLET_VORTEX),
    Kind<B::sFollowParamInfo>(BULLET_FOLLOW),
    Kind<B::sArrowParamInfo>(BULLET_ARROW),
    Kind<B::sLikeParamInfo>(BULLET_LIKE),
    Kind<B::sFireBallParamInfo>(BULLET_FIRE_BALL),
    Kind<B::sBubbleParamInfo>(BULLET_BUBBLE),
    Kind<B::sBoardParamInfo>(BULLET_BOARD),
    Kind<B::sWordParamInfo>(BULLET_WORD),
    Kind<B::sShotGunParamInfo>(BULLET_SHOT_GUN),
    Kind<B::sLaserParamInfo>(BULLET_LASER),
    Kind<B::sLightningParamInfo>(BULLET_LIGHTNING),
    Kind<B::sSplitLineParamInfo>(BULLET_SPLIT_LINE),
    Kind<B::sSatelliteParamInfo>(BULLET_SATELLITE),
    Kind<B::sProduceParamInfo>(BULLET_PRODUCE),
    Kind<B::sPassParamInfo>(BULLET_PASS),
    Kind<B::sAnimalParamInfo>(BULLET_ANIMAL),
    Kind<B::sDelayParamInfo>(BULLET_DELAY),
    Kind<B::sXiChenQiParamInfo>(BULLET_XI_CHEN_QI),
};

}  // namespace

void ReadBulletRow(const ConfigRow& row, sBulletInfo& info, bool reload) {
    int oldType = info.type;
    row.Read("id", info.id);
    row.Read("type", info.type);
    if (!reload) row.Read("sound", info.sound);
    ReadParamBlockOfKind(kBulletKinds, row, oldType, info.type, info.pParam);
    if (!info.pParam) return;
    row.Read("hitRes", info.pParam->hitRes);
    row.Read("bossHitRes", info.pParam->bossHitRes);
    row.Read("bossDamage", info.pParam->bossDamage);
}
