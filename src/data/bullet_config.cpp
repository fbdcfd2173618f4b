/*
 * Reads one bullet row into a sBulletInfo in three stages: the common head, a parameter block
 * whose C++ type follows the bullet's type, and the tail that the blocks share through their base
 * struct. Each kind has a table pairing attribute names with members of its own block, and
 * kBulletKinds ties a type number to that block and table. The head must be read first, because
 * its type picks the block, and the tail last, because it needs the block and may override what
 * the block's reader set. The same tables also answer whether a row makes use of a given
 * attribute.
 */
#include "data/bullet_config.h"

#include <cstring>

#include "data/config_field.h"
#include "data/config_row.h"
#include "data/param_block_kind.h"

using B = sBulletInfo;

namespace {

using General = B::sGeneralParamInfo;
using Explode = B::sExplodeParamInfo;
using Freeze = B::sFreezeParamInfo;
using Split = B::sSplitParamInfo;
using Wave = B::sWaveParamInfo;
using Vortex = B::sVortexParamInfo;
using Follow = B::sFollowParamInfo;
using Arrow = B::sArrowParamInfo;
using Like = B::sLikeParamInfo;
using FireBall = B::sFireBallParamInfo;
using Bubble = B::sBubbleParamInfo;
using Board = B::sBoardParamInfo;
using Word = B::sWordParamInfo;
using ShotGun = B::sShotGunParamInfo;
using Laser = B::sLaserParamInfo;
using Lightning = B::sLightningParamInfo;
using SplitLine = B::sSplitLineParamInfo;
using Satellite = B::sSatelliteParamInfo;
using Produce = B::sProduceParamInfo;
using Pass = B::sPassParamInfo;
using Animal = B::sAnimalParamInfo;
using Delay = B::sDelayParamInfo;
using XiChenQi = B::sXiChenQiParamInfo;

// The file gives how much a frozen coin slows down; the block keeps the time scale it runs at.
void ReadFreezeScale(const ConfigRow& row, const char* attribute, Freeze& p) {
    // A slowdown of 0.3 is stored as a time scale of 0.7, and 1 as 0, a full stop. The local
    // starts at 0, so a row without the attribute gives 1, normal speed.
    float freezePer = 0;
    row.Read(attribute, freezePer);
    p.freezePer = 1.0f - freezePer;
}

// "res" holds the link effect and the mark effect; the mark is the hit effect unless "hitRes" names another.
void ReadLinkAndMark(const ConfigRow& row, const char* attribute, Lightning& p) {
    // Only the pieces found are stored, so a lone link effect leaves hitRes alone. The tail is
    // read after the block, which is how a "hitRes" attribute wins over the mark given here.
    std::string_view res[2];
    const size_t count = row.Pieces(attribute, res);
    if (count > 0) p.res = res[0];
    if (count > 1) p.hitRes = res[1];
}

// Derived values, so both distances must have been read before this runs: 100 is stored as 10000.
// A squared distance can be compared with these without taking a root.
void SquareLinkDistances(Lightning& p) {
    p.linkMinDistanceSq = p.linkMinDistance * p.linkMinDistance;
    p.linkMaxDistanceSq = p.linkMaxDistance * p.linkMaxDistance;
}

// A missing attribute keeps the current value, while any text other than exactly "range", even an
// empty one, sets 0.
void ReadDelayType(const ConfigRow& row, const char* attribute, Delay& p) {
    if (const char* delayType = row.Text(attribute))
        p.delayType = std::strcmp(delayType, "range") == 0 ? 1 : 0;
}

// Each block's attributes in the file's order; the common head and tail are read by ReadBulletRow.

const ConfigField<General> kGeneralFields[] = {
    {"res", &General::res},           {"speed", &General::speed},   {"coinSpeed", &General::coinSpeed},
    {"collider", &General::collider}, {"damage", &General::damage},
};

// An attribute takes effect only for kinds whose table lists it. A new one needs a member in the
// block and an entry here; BulletRowReads then knows it too, as it asks the kind's own fields.
const ConfigField<Explode> kExplodeFields[] = {
    {"res", &Explode::res},
    {"explode", &Explode::explode},
    {"explodePower", &Explode::explodePower},
    {"explodeRadius", &Explode::explodeRadius},
    {"explodeNum", &Explode::explodeNum},
    {"explodeNextDelay", &Explode::explodeNextDelay},
    {"speed", &Explode::speed},
    {"explodeSpeed", &Explode::explodeSpeed},
    {"collider", &Explode::collider},
    {"damage", &Explode::damage},
};

// "freezePer" goes through a function because the stored number is not the one written in the row.
// This block has no coin speed.
const ConfigField<Freeze> kFreezeFields[] = {
    {"res", &Freeze::res},
    {"freeze", &Freeze::freeze},
    {"freezePer", ReadFreezeScale},
    {"freezeTime", &Freeze::freezeTime},
    {"freezeRadius", &Freeze::freezeRadius},
    {"speed", &Freeze::speed},
    {"collider", &Freeze::collider},
    {"damage", &Freeze::damage},
};

// The general set plus a split count and a delay.
const ConfigField<Split> kSplitFields[] = {
    {"res", &Split::res},           {"speed", &Split::speed},         {"coinSpeed", &Split::coinSpeed},
    {"splitNum", &Split::splitNum}, {"delayTime", &Split::delayTime}, {"collider", &Split::collider},
    {"damage", &Split::damage},
};

// A wave has no "speed" or "collider" entry, so those attributes on a wave row are not read.
const ConfigField<Wave> kWaveFields[] = {
    {"res", &Wave::res},
    {"coinSpeed", &Wave::coinSpeed},
    {"damage", &Wave::damage},
};

const ConfigField<Vortex> kVortexFields[] = {
    {"res", &Vortex::res},     {"explode", &Vortex::explode},       {"afterExplode", &Vortex::afterExplode},
    {"speed", &Vortex::speed}, {"radius", &Vortex::radius},         {"suckPower", &Vortex::suckPower},
    {"angle", &Vortex::angle}, {"damageTime", &Vortex::damageTime}, {"damage", &Vortex::damage},
    {"time", &Vortex::time},   {"collider", &Vortex::collider},
};

// The general set plus three delay values. "delayTime" also occurs in the split and pass tables,
// but each fills a member of its own block.
const ConfigField<Follow> kFollowFields[] = {
    {"res", &Follow::res},
    {"speed", &Follow::speed},
    {"coinSpeed", &Follow::coinSpeed},
    {"collider", &Follow::collider},
    {"damage", &Follow::damage},
    {"delaySpeed", &Follow::delaySpeed},
    {"delayEndSpeed", &Follow::delayEndSpeed},
    {"delayTime", &Follow::delayTime},
};

const ConfigField<Arrow> kArrowFields[] = {
    {"res", &Arrow::res},
    {"wallTime", &Arrow::wallTime},
    {"speed", &Arrow::speed},
    {"collider", &Arrow::collider},
    {"damage", &Arrow::damage},
    {"attackNum", &Arrow::attackNum},
    {"scaleTime", &Arrow::scaleTime},
    {"startY", &Arrow::startY},
    {"endY", &Arrow::endY},
    {"angleDiffRange", &Arrow::angleDiffRange},
};

// The same attributes as the explode table except "explodeSpeed". The blocks are separate types,
// so a change to one table does not carry over to the other.
const ConfigField<Like> kLikeFields[] = {
    {"res", &Like::res},
    {"explode", &Like::explode},
    {"explodePower", &Like::explodePower},
    {"explodeRadius", &Like::explodeRadius},
    {"explodeNum", &Like::explodeNum},
    {"explodeNextDelay", &Like::explodeNextDelay},
    {"speed", &Like::speed},
    {"collider", &Like::collider},
    {"damage", &Like::damage},
};

// The general set plus "dotNum" and "dotTriggerTime".
const ConfigField<FireBall> kFireBallFields[] = {
    {"res", &FireBall::res},
    {"speed", &FireBall::speed},
    {"coinSpeed", &FireBall::coinSpeed},
    {"collider", &FireBall::collider},
    {"damage", &FireBall::damage},
    {"dotNum", &FireBall::dotNum},
    {"dotTriggerTime", &FireBall::dotTriggerTime},
};

// There is no "coinSpeed" here; this block takes "coinSpeedAffectRate" instead.
const ConfigField<Bubble> kBubbleFields[] = {
    {"res", &Bubble::res},
    {"speed", &Bubble::speed},
    {"collider", &Bubble::collider},
    {"damage", &Bubble::damage},
    {"time", &Bubble::time},
    {"scaleTime", &Bubble::scaleTime},
    {"hitScale", &Bubble::hitScale},
    {"angleDiffRange", &Bubble::angleDiffRange},
    {"targetSpeed", &Bubble::targetSpeed},
    {"towardTargetSpeedRate", &Bubble::towardTargetSpeedRate},
    {"coinSpeedAffectRate", &Bubble::coinSpeedAffectRate},
};

// Carries two resources and two colliders, the plain ones and those with the board prefix.
// "coinSpeedReducePer" is stored as written, unlike the freeze block's "freezePer", which is
// turned into a time scale.
const ConfigField<Board> kBoardFields[] = {
    {"res", &Board::res},
    {"boardRes", &Board::boardRes},
    {"startScale", &Board::startScale},
    {"endScale", &Board::endScale},
    {"scaleTime", &Board::scaleTime},
    {"collider", &Board::collider},
    {"boardCollider", &Board::boardCollider},
    {"speed", &Board::speed},
    {"coinSpeedReducePer", &Board::coinSpeedReducePer},
    {"damage", &Board::damage},
    {"time", &Board::time},
    {"hitCD", &Board::hitCD},
};

const ConfigField<Word> kWordFields[] = {
    {"res", &Word::res},
    {"explode", &Word::explode},
    {"speed", &Word::speed},
    {"toWordSpeed", &Word::toWordSpeed},
    {"time", &Word::time},
    {"detectRadius", &Word::detectRadius},
    {"posIDList", &Word::posIDList},
    {"damage", &Word::damage},
    {"collider", &Word::collider},
};

// Has no resource, collider or damage of its own; it refers to another bullet by id.
const ConfigField<ShotGun> kShotGunFields[] = {
    {"bulletID", &ShotGun::bulletID},
    {"angle", &ShotGun::angle},
    {"time", &ShotGun::time},
    {"num", &ShotGun::num},
};

const ConfigField<Laser> kLaserFields[] = {
    {"res", &Laser::res},
    {"damage", &Laser::damage},
    {"coinSpeed", &Laser::coinSpeed},
    {"time", &Laser::time},
    {"hitIntervalTime", &Laser::hitIntervalTime},
    {"collider", &Laser::collider},
};

// "res" needs its own reader because it fills two members. The nameless last entry squares the
// link distances and must stay below both of them, or it would square values not yet read from
// this row.
const ConfigField<Lightning> kLightningFields[] = {
    {"res", ReadLinkAndMark},
    {"damage", &Lightning::damage},
    {"holdTime", &Lightning::holdTime},
    {"detectRadius", &Lightning::detectRadius},
    {"linkMinDistance", &Lightning::linkMinDistance},
    {"linkMaxDistance", &Lightning::linkMaxDistance},
    {"linkNextWait", &Lightning::linkNextWait},
    {"linkNum", &Lightning::linkNum},
    {"detectAngle", &Lightning::detectAngle},
    {"detectCenterOffset", &Lightning::detectCenterOffset},
    ConfigField<Lightning>(SquareLinkDistances),
};

const ConfigField<SplitLine> kSplitLineFields[] = {
    {"res", &SplitLine::res},
    {"splitNum", &SplitLine::splitNum},
    {"splitHeight", &SplitLine::splitHeight},
    {"splitTime", &SplitLine::splitTime},
    {"addMaxSceneCoinNum", &SplitLine::addMaxSceneCoinNum},
};

// Like the shotgun and produce blocks, this one refers to another bullet by id, here under
// "fireBulletID".
const ConfigField<Satellite> kSatelliteFields[] = {
    {"res", &Satellite::res},
    {"attackCD", &Satellite::attackCD},
    {"speed", &Satellite::speed},
    {"distanceToCircleEdge", &Satellite::distanceToCircleEdge},
    {"time", &Satellite::time},
    {"fireBulletID", &Satellite::fireBulletID},
    {"idlePosStayTime", &Satellite::idlePosStayTime},
    {"findNextTargetTime", &Satellite::findNextTargetTime},
};

const ConfigField<Produce> kProduceFields[] = {
    {"res", &Produce::res},     {"explodeRes", &Produce::explodeRes}, {"explodeTime", &Produce::explodeTime},
    {"speed", &Produce::speed}, {"bulletID", &Produce::bulletID},     {"num", &Produce::num},
    {"angle", &Produce::angle},
};

const ConfigField<Pass> kPassFields[] = {
    {"res", &Pass::res},
    {"speed", &Pass::speed},
    {"coinSpeed", &Pass::coinSpeed},
    {"collider", &Pass::collider},
    {"damage", &Pass::damage},
    {"range", &Pass::range},
    {"delayTime", &Pass::delayTime},
};

// A speed range takes the place of a single speed. There is no "damage" entry, though "bossDamage"
// can still come from the tail.
const ConfigField<Animal> kAnimalFields[] = {
    {"res", &Animal::res},
    {"minSpeed", &Animal::minSpeed},
    {"maxSpeed", &Animal::maxSpeed},
    {"collider", &Animal::collider},
};

// The two flagged fields are cleared when the row lacks them, so a value from an earlier load does
// not linger. ReadDelayType has no such flag and leaves its member as it was.
const ConfigField<Delay> kDelayFields[] = {
    {"delayType", ReadDelayType},
    {"targetBulletID", &Delay::targetBulletID, kFieldEmptied},
    {"param", &Delay::param, kFieldEmptied},
};

const ConfigField<XiChenQi> kXiChenQiFields[] = {
    {"res", &XiChenQi::res},
    {"time", &XiChenQi::time},
    {"heightOnGroundY", &XiChenQi::heightOnGroundY},
    {"speed", &XiChenQi::speed},
    {"suckHeight", &XiChenQi::suckHeight},
    {"suckWidth", &XiChenQi::suckWidth},
    {"suckSpeed", &XiChenQi::suckSpeed},
    {"collider", &XiChenQi::collider},
};

// Binds a block type to its table at compile time. The tables are passed as references in template
// arguments, so they must be objects with static storage, as the arrays above are. A table written
// for another block type would not fit the block.
template <class Block, const auto&... Fields>
ParamBlockKind<B::sBaseParamInfo> Kind(int type) {
    return MakeParamBlockKind<B::sBaseParamInfo, Block, Fields...>(type);
}

// Every bullet kind with its block type and fields.
const ParamBlockKind<B::sBaseParamInfo> kBulletKinds[] = {
    Kind<General, kGeneralFields>(BULLET_GENERAL),
    Kind<Explode, kExplodeFields>(BULLET_EXPLODE),
    Kind<Freeze, kFreezeFields>(BULLET_FREEZE),
    Kind<Split, kSplitFields>(BULLET_SPLIT),
    Kind<Wave, kWaveFields>(BULLET_WAVE),
    Kind<Vortex, kVortexFields>(BULLET_VORTEX),
    Kind<Follow, kFollowFields>(BULLET_FOLLOW),
    Kind<Arrow, kArrowFields>(BULLET_ARROW),
    Kind<Like, kLikeFields>(BULLET_LIKE),
    Kind<FireBall, kFireBallFields>(BULLET_FIRE_BALL),
    Kind<Bubble, kBubbleFields>(BULLET_BUBBLE),
    Kind<Board, kBoardFields>(BULLET_BOARD),
    Kind<Word, kWordFields>(BULLET_WORD),
    Kind<ShotGun, kShotGunFields>(BULLET_SHOT_GUN),
    Kind<Laser, kLaserFields>(BULLET_LASER),
    Kind<Lightning, kLightningFields>(BULLET_LIGHTNING),
    Kind<SplitLine, kSplitLineFields>(BULLET_SPLIT_LINE),
    Kind<Satellite, kSatelliteFields>(BULLET_SATELLITE),
    Kind<Produce, kProduceFields>(BULLET_PRODUCE),
    Kind<Pass, kPassFields>(BULLET_PASS),
    Kind<Animal, kAnimalFields>(BULLET_ANIMAL),
    Kind<Delay, kDelayFields>(BULLET_DELAY),
    Kind<XiChenQi, kXiChenQiFields>(BULLET_XI_CHEN_QI),
};

// The head of every row; "sound" is kept from the first load.
const ConfigField<B> kHeadFields[] = {
    {"id", &B::id},
    {"type", &B::type},
    {"sound", &B::sound, kFieldFirstLoad},
};

// The tail of every block: the hit effects and the damage to boss things.
const ConfigField<B::sBaseParamInfo> kTailFields[] = {
    {"hitRes", &B::sBaseParamInfo::hitRes},
    {"bossHitRes", &B::sBaseParamInfo::bossHitRes},
    {"bossDamage", &B::sBaseParamInfo::bossDamage},
};

}  // namespace

// Fills info from one row. On a reload the same record is passed again, still holding its earlier
// type and block, and the head fields marked for the first load, such as "sound", are left
// untouched.
void ReadBulletRow(const ConfigRow& row, sBulletInfo& info, bool reload) {
    // Taken before the head is read, because that overwrites info.type.
    int oldType = info.type;
    FieldList<B>(kHeadFields).Read(row, info, reload ? RowPass::kReload : RowPass::kFirstLoad);
    // Gets both the old and the new type, since a row may change kind between loads and the
    // existing block then has the wrong C++ type.
    ReadParamBlockOfKind(kBulletKinds, row, oldType, info.type, info.pParam);
    // Without a block there is nowhere to store the tail, so it is skipped. Going through the base
    // struct lets one table serve every kind.
    if (info.pParam) FieldList<B::sBaseParamInfo>(kTailFields).Read(row, *info.pParam);
}

// The answer depends on the row's own type: "suckPower" counts on a vortex row but not on a
// general one.
bool BulletRowReads(const ConfigRow& row, const char* attribute) {
    // A row without a type is looked up as type 0.
    int type = 0;
    row.Read("type", type);
    const ParamBlockKind<B::sBaseParamInfo>* kind = FindParamBlockKind(kBulletKinds, type);
    // Checked before the kind, so "id", "type" and "sound" count even when the type is not in
    // kBulletKinds.
    if (FieldList<B>(kHeadFields).Reads(attribute)) return true;
    // For an unlisted type the tail attributes do not count either, so "hitRes" gives false there.
    // This mirrors ReadBulletRow, which reads the tail only into a block.
    return kind && (kind->reads(attribute) || FieldList<B::sBaseParamInfo>(kTailFields).Reads(attribute));
}
