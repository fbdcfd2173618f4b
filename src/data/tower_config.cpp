/*
 * Turns rows of the tower tables into records by way of field tables. A tower view is read in two
 * steps: ReadTowerViewCommon fills the shared fields, the type among them, and ReadTowerViewParam
 * then uses that type to choose the parameter block. TowerViewRowReads consults the same tables to
 * tell whether an attribute belongs to a row. Tower levels, word nodes and point lists need one
 * table each, published through RecordFields.
 */
#include "data/tower_config.h"

#include <string_view>

#include "common/tools.h"
#include "data/config_field.h"
#include "data/config_row.h"
#include "data/param_block_kind.h"

using sParamInfo = sTowerViewInfo::sParamInfo;
using sGeneralParamInfo = sTowerViewInfo::sGeneralParamInfo;
using sStalkParamInfo = sTowerViewInfo::sStalkParamInfo;
using sEatInOutParamInfo = sTowerViewInfo::sEatInOutParamInfo;
using sLightningParamInfo = sTowerViewInfo::sLightningParamInfo;
using sCannonParamInfo = sTowerViewInfo::sCannonParamInfo;

namespace {

// Reads "name1" .. "name10" in number order, stopping at the first missing number; each is a list of up to
// four items.
template <class Entry, class ReadEntry>
std::vector<Entry> ReadNumberedEntries(const ConfigRow& row, const char* name, ReadEntry readEntry) {
    // With "effect1", "effect2" and "effect4" present the result has two entries: the gap at 3
    // ends the loop and "effect4" is not looked at. Numbers in the file must therefore run on
    // without holes.
    std::vector<Entry> entries;
    for (int number = 1; number <= kNumberedFieldCount; ++number) {
        char buffer[32];
        const char* attribute = NumberedName(name, number, buffer);
        std::string_view items[4];
        if (!row.Has(attribute)) break;
        // Both arguments are evaluated before readEntry runs, and the array is passed as a
        // pointer, so readEntry sees the pieces that Pieces has just stored.
        entries.push_back(readEntry(items, row.Pieces(attribute, items)));
    }
    return entries;
}

// Pieces left off the end keep the defaults of a new effect. The flag is set only by the exact
// text "true"; "1" or "True" leaves it false.
sTowerViewInfo::sEffectInfo EffectFromItems(const std::string_view* items, size_t count) {
    sTowerViewInfo::sEffectInfo effect;
    if (count > 0) effect.flag = items[0] == "true";
    if (count > 1) effect.frameEvent = items[1];
    if (count > 2) effect.bone = items[2];
    if (count > 3) effect.particle = items[3];
    return effect;
}

// Only three pieces have a meaning here. The pieces 12, shoot and gun give bulletID 12, frame
// event "shoot" and bone "gun"; a fourth piece is ignored.
sGeneralParamInfo::sFireInfo FireFromItems(const std::string_view* items, size_t count) {
    sGeneralParamInfo::sFireInfo fire;
    if (count > 0) fire.bulletID = IntOfText(items[0]);
    if (count > 1) fire.frameEvent = items[1];
    if (count > 2) fire.bone = items[2];
    return fire;
}

// The list is replaced as a whole, so effects from an earlier read do not pile up.
void ReadEffects(const ConfigRow& row, const char* name, sTowerViewInfo& info) {
    info.effectList = ReadNumberedEntries<sTowerViewInfo::sEffectInfo>(row, name, EffectFromItems);
}

void ReadFires(const ConfigRow& row, const char* name, sGeneralParamInfo& param) {
    param.fireList = ReadNumberedEntries<sGeneralParamInfo::sFireInfo>(row, name, FireFromItems);
}

// "aim": the aim type, then the x and y of the aim effect's start offset.
void ReadAim(const ConfigRow& row, const char* attribute, sTowerViewInfo& info) {
    std::string_view aim[3];
    // The pieces 1, 10 and -5 give aim type 1 and offset (10, -5). Since "aim" is read on a reload
    // too, a list cut down to its first piece changes the type and leaves the old offset in place.
    const size_t count = row.Pieces(attribute, aim);
    if (count > 0) info.aimType = IntOfText(aim[0]);
    if (count > 1) info.aimOffset.x = FloatOfText(aim[1]);
    if (count > 2) info.aimOffset.y = FloatOfText(aim[2]);
}

// Works on the record alone and takes nothing from the row: a detectMinDistance of 30 gives 900.
void SquareDetectMinDistance(sLightningParamInfo& param) {
    param.detectMinDistanceSq = param.detectMinDistance * param.detectMinDistance;
}

// The common attributes of a view; a reload takes "id", "type" and "aim" only.
const ConfigField<sTowerViewInfo> kViewFields[] = {
    {"id", &sTowerViewInfo::id},
    {"type", &sTowerViewInfo::type},
    {"scale", &sTowerViewInfo::scale, kFieldFirstLoad},
    {"beforeBase", &sTowerViewInfo::beforeBase, kFieldFirstLoad},
    {"sound", &sTowerViewInfo::sound, kFieldFirstLoad},
    {"aim", ReadAim},
    {"collider", &sTowerViewInfo::collider, kFieldFirstLoad},
    {"anchorPoint", &sTowerViewInfo::anchorPoint, kFieldFirstLoad},
    {"baseOffset", &sTowerViewInfo::baseOffset, kFieldFirstLoad},
    {"effect", ReadEffects, kFieldFirstLoad | kFieldNumbered},
};

// The blocks: the names each kind needs first (a view without one fails to load), then the rest.
const ConfigField<sGeneralParamInfo> kGeneralNames[] = {
    {"res", &sGeneralParamInfo::res, kFieldRequired},
};

// "res" is inherited from the general block but listed again, because this table takes the place
// of kGeneralNames for its kind rather than adding to it.
const ConfigField<sStalkParamInfo> kStalkNames[] = {
    {"res", &sStalkParamInfo::res, kFieldRequired},
    {"stalkName", &sStalkParamInfo::stalkName, kFieldRequired},
    {"headName", &sStalkParamInfo::headName, kFieldRequired},
};

const ConfigField<sCannonParamInfo> kCannonNames[] = {
    {"res", &sCannonParamInfo::res, kFieldRequired},
    {"cannonName", &sCannonParamInfo::cannonName, kFieldRequired},
};

// The general block after its names: aim range, fire list, attack cycle.
const ConfigField<sGeneralParamInfo> kGeneralTail[] = {
    {"rotationRange", &sGeneralParamInfo::rotationRange},
    {"bullet", ReadFires, kFieldNumbered},
    {"attackCD", &sGeneralParamInfo::attackCD},
};

// The last entry has no attribute name and runs a function on the record. It must stay behind
// "detectMinDistance", or it would square the value from before this row was read.
const ConfigField<sLightningParamInfo> kLightningFields[] = {
    {"detectTimeCD", &sLightningParamInfo::detectTimeCD},
    {"detectOffsetDistance", &sLightningParamInfo::detectOffsetDistance},
    {"detectMinDistance", &sLightningParamInfo::detectMinDistance},
    {"detectRadius", &sLightningParamInfo::detectRadius},
    {"detectAngle", &sLightningParamInfo::detectAngle},
    ConfigField<sLightningParamInfo>(SquareDetectMinDistance),
};

// This block does not derive from sGeneralParamInfo, so kGeneralTail cannot be used for it and
// "rotationRange" is listed here. One table holds both the required names and the rest.
const ConfigField<sEatInOutParamInfo> kEatInOutFields[] = {
    {"res", &sEatInOutParamInfo::res, kFieldRequired},
    {"stalkName", &sEatInOutParamInfo::stalkName, kFieldRequired},
    {"headName", &sEatInOutParamInfo::headName, kFieldRequired},
    {"rotationRange", &sEatInOutParamInfo::rotationRange},
    {"coinOutRange", &sEatInOutParamInfo::coinOutRange},
    {"suckInRange", &sEatInOutParamInfo::suckInRange},
    {"mouthEatPos", &sEatInOutParamInfo::mouthEatPos},
    {"mouthOutPos", &sEatInOutParamInfo::mouthOutPos},
    {"coinOutSpeed", &sEatInOutParamInfo::coinOutSpeed},
    {"nextCoinOutTime", &sEatInOutParamInfo::nextCoinOutTime},
    {"coinOutNumPerTime", &sEatInOutParamInfo::coinOutNumPerTime},
    {"suckCoinTime", &sEatInOutParamInfo::suckCoinTime},
    {"maxEatCoinNum", &sEatInOutParamInfo::maxEatCoinNum},
    {"damage", &sEatInOutParamInfo::damage},
    {"suckSpeed", &sEatInOutParamInfo::suckSpeed},
    {"suckRadius", &sEatInOutParamInfo::suckRadius},
    {"restTime", &sEatInOutParamInfo::restTime},
    {"bossCoinOutRange", &sEatInOutParamInfo::bossCoinOutRange},
    {"bossCoinOutNumPerTime", &sEatInOutParamInfo::bossCoinOutNumPerTime},
    {"bossNextCoinOutTime", &sEatInOutParamInfo::bossNextCoinOutTime},
    {"bossBulletID", &sEatInOutParamInfo::bossBulletID},
    {"bossBulletNum", &sEatInOutParamInfo::bossBulletNum},
};

// Each row binds a type number to its block struct and the tables that fill it, in reading order.
// The kinds derived from the general block share kGeneralTail; the lightning kind adds no names,
// so it takes kGeneralNames as well. A new view type needs a row here, or no block kind is found
// for it.
const ParamBlockKind<sParamInfo> kTowerViewKinds[] = {
    MakeParamBlockKind<sParamInfo, sGeneralParamInfo, kGeneralNames, kGeneralTail>(TOWER_GENERAL),
    MakeParamBlockKind<sParamInfo, sStalkParamInfo, kStalkNames, kGeneralTail>(TOWER_STALK),
    MakeParamBlockKind<sParamInfo, sEatInOutParamInfo, kEatInOutFields>(TOWER_EAT_IN_OUT),
    MakeParamBlockKind<sParamInfo, sLightningParamInfo, kGeneralNames, kGeneralTail, kLightningFields>(
        TOWER_LIGHTNING),
    MakeParamBlockKind<sParamInfo, sCannonParamInfo, kCannonNames, kGeneralTail>(TOWER_CANNON),
};

// Tower levels: a reload takes what a price change touches; the word node belongs to word towers only.
void ReadWordID(const ConfigRow& row, const char* attribute, sTowerInfo& info) {
    // Relies on saveType having been read already. For any other saveType the attribute is passed
    // over and wordID keeps its value, 0 in a new record.
    if (info.saveType == 1) row.Read(attribute, info.wordID);
}

// "saveType" must stay ahead of "wordID", whose reader tests it. Both are marked for the first
// load only, so a reload cannot change one without the other.
const ConfigField<sTowerInfo> kTowerFields[] = {
    {"id", &sTowerInfo::id},
    {"type", &sTowerInfo::type},
    {"first", &sTowerInfo::first},
    {"unlockByShop", &sTowerInfo::unlockByShop, kFieldFirstLoad},
    {"numType", &sTowerInfo::numType, kFieldFirstLoad},
    {"saveType", &sTowerInfo::saveType, kFieldFirstLoad},
    {"unlockTowerID", &sTowerInfo::unlockTowerID, kFieldFirstLoad},
    {"nextLevel", &sTowerInfo::nextLevel},
    {"cost", &sTowerInfo::cost},
    {"towerViewID", &sTowerInfo::towerViewID},
    {"desc", &sTowerInfo::desc},
    {"name", &sTowerInfo::name, kFieldFirstLoad},
    {"wordID", ReadWordID, kFieldFirstLoad},
};

const ConfigField<sTowerWordInfo> kTowerWordFields[] = {
    {"id", &sTowerWordInfo::id},
    {"wordList", &sTowerWordInfo::wordList},
    {"bulletList", &sTowerWordInfo::bulletList},
};

// "pos": x, y pairs; an odd number at the end is dropped.
void ReadPoints(const ConfigRow& row, const char* attribute, sPositionInfo& info) {
    // The numbers 1, 2, 3, 4, 5 give the points (1, 2) and (3, 4); at i = 4 the test 5 < 5 fails
    // and the 5 is left out.
    std::vector<float> numbers = row.Floats(attribute);
    // Points are appended below, so a record that is read again has to start from an empty list.
    info.pos.clear();
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge number for an empty
    // list.
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) info.pos.emplace_back(numbers[i], numbers[i + 1]);
}

const ConfigField<sPositionInfo> kPositionFields[] = {
    {"id", &sPositionInfo::id},
    {"desc", &sPositionInfo::desc},
    {"pos", ReadPoints},
};

}  // namespace

// The tables above are local to this source file; these definitions are how the generic row reader
// reaches them.
const FieldList<sTowerInfo> RecordFields<sTowerInfo>::kList = kTowerFields;
const FieldList<sTowerWordInfo> RecordFields<sTowerWordInfo>::kList = kTowerWordFields;
const FieldList<sPositionInfo> RecordFields<sPositionInfo>::kList = kPositionFields;

// Has to run before ReadTowerViewParam, which takes the type from the record. A caller that needs
// the previous type must save it first, since "type" is overwritten on a reload as well.
void ReadTowerViewCommon(const ConfigRow& row, sTowerViewInfo& info, bool reload) {
    FieldList(kViewFields).Read(row, info, reload ? RowPass::kReload : RowPass::kFirstLoad);
}

bool ReadTowerViewParam(const ConfigRow& row, int oldType, sTowerViewInfo& info) {
    // By now info.type is the row's type, so comparing it with oldType is what can show that the
    // kind has changed.
    return ReadParamBlockOfKind(kTowerViewKinds, row, oldType, info.type, info.pParam);
}

bool TowerViewRowReads(const ConfigRow& row, const char* attribute) {
    // Works from the row alone, without a record. The start value 0 matches no kind in the table,
    // so a row that gives no type is judged by the common fields only.
    int type = 0;
    row.Read("type", type);
    const ParamBlockKind<sParamInfo>* kind = FindParamBlockKind(kTowerViewKinds, type);
    // The kind may be null for an unknown type, hence the check. "cannonName" counts as read on a
    // row of type 5 but not on one of type 1.
    return FieldList(kViewFields).Reads(attribute) || (kind && kind->reads(attribute));
}
