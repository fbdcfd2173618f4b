#include "data/tower_config.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/config_row.h"
#include "data/param_block_kind.h"

using sParamInfo = sTowerViewInfo::sParamInfo;
using sGeneralParamInfo = sTowerViewInfo::sGeneralParamInfo;
using sStalkParamInfo = sTowerViewInfo::sStalkParamInfo;
using sEatInOutParamInfo = sTowerViewInfo::sEatInOutParamInfo;
using sLightningParamInfo = sTowerViewInfo::sLightningParamInfo;
using sCannonParamInfo = sTowerViewInfo::sCannonParamInfo;

namespace {

const int kMaxNumberedEntries = 10;

// Reads "name1" .. "name10" in number order, stopping at the first missing number.
template <class Entry, class ReadEntry>
std::vector<Entry> ReadNumberedEntries(const ConfigRow& row, const char* name, ReadEntry readEntry) {
    std::vector<Entry> entries;
    for (int number = 1; number <= kMaxNumberedEntries; ++number) {
        char attribute[32];
        std::snprintf(attribute, sizeof(attribute), "%s%d", name, number);
        if (!row.Has(attribute)) break;
        entries.push_back(readEntry(row.Strings(attribute)));
    }
    return entries;
}

sTowerViewInfo::sEffectInfo EffectFromItems(const std::vector<std::string>& items) {
    sTowerViewInfo::sEffectInfo effect;
    if (items.size() > 0) effect.flag = items[0] == "true";
    if (items.size() > 1) effect.frameEvent = items[1];
    if (items.size() > 2) effect.bone = items[2];
    if (items.size() > 3) effect.particle = items[3];
    return effect;
}

sGeneralParamInfo::sFireInfo FireFromItems(const std::vector<std::string>& items) {
    sGeneralParamInfo::sFireInfo fire;
    if (items.size() > 0) fire.bulletID = std::atoi(items[0].c_str());
    if (items.size() > 1) fire.frameEvent = items[1];
    if (items.size() > 2) fire.bone = items[2];
    return fire;
}

// A required string attribute: false when it is missing.
bool ReadRequired(const ConfigRow& row, const char* name, std::string& value) {
    if (!row.Has(name)) return false;
    row.Read(name, value);
    return true;
}

// The armature and the two bones of a stalk.
bool ReadStalkNames(const ConfigRow& row, std::string& res, std::string& stalkName, std::string& headName) {
    return ReadRequired(row, "res", res) && ReadRequired(row, "stalkName", stalkName) &&
           ReadRequired(row, "headName", headName);
}

// The general block after its names: aim range, fire list, attack cycle.
void ReadGeneralTail(const ConfigRow& row, sGeneralParamInfo& param) {
    row.Read("rotationRange", param.rotationRange);
    param.fireList = ReadNumberedEntries<sGeneralParamInfo::sFireInfo>(row, "bullet", FireFromItems);
    row.Read("attackCD", param.attackCD);
}

}  // namespace

static bool ReadParamBlock(const ConfigRow& row, sGeneralParamInfo& param) {
    if (!ReadRequired(row, "res", param.res)) return false;
    ReadGeneralTail(row, param);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, sStalkParamInfo& param) {
    if (!ReadStalkNames(row, param.res, param.stalkName, param.headName)) return false;
    ReadGeneralTail(row, param);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, sEatInOutParamInfo& param) {
    if (!ReadStalkNames(row, param.res, param.stalkName, param.headName)) return false;
    row.Read("rotationRange", param.rotationRange);
    row.Read("coinOutRange", param.coinOutRange);
    row.Read("suckInRange", param.suckInRange);
    row.Read("mouthEatPos", param.mouthEatPos);
    row.Read("mouthOutPos", param.mouthOutPos);
    row.Read("coinOutSpeed", param.coinOutSpeed);
    row.Read("nextCoinOutTime", param.nextCoinOutTime);
    row.Read("coinOutNumPerTime", param.coinOutNumPerTime);
    row.Read("suckCoinTime", param.suckCoinTime);
    row.Read("maxEatCoinNum", param.maxEatCoinNum);
    row.Read("damage", param.damage);
    row.Read("suckSpeed", param.suckSpeed);
    row.Read("suckRadius", param.suckRadius);
    row.Read("restTime", param.restTime);
    row.Read("bossCoinOutRange", param.bossCoinOutRange);
    row.Read("bossCoinOutNumPerTime", param.bossCoinOutNumPerTime);
    row.Read("bossNextCoinOutTime", param.bossNextCoinOutTime);
    row.Read("bossBulletID", param.bossBulletID);
    row.Read("bossBulletNum", param.bossBulletNum);
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, sLightningParamInfo& param) {
    if (!ReadRequired(row, "res", param.res)) return false;
    ReadGeneralTail(row, param);
    row.Read("detectTimeCD", param.detectTimeCD);
    row.Read("detectOffsetDistance", param.detectOffsetDistance);
    row.Read("detectMinDistance", param.detectMinDistance);
    row.Read("detectRadius", param.detectRadius);
    row.Read("detectAngle", param.detectAngle);
    param.detectMinDistanceSq = param.detectMinDistance * param.detectMinDistance;
    return true;
}

static bool ReadParamBlock(const ConfigRow& row, sCannonParamInfo& param) {
    if (!ReadRequired(row, "res", param.res) || !ReadRequired(row, "cannonName", param.cannonName))
        return false;
    ReadGeneralTail(row, param);
    return true;
}

namespace {

const ParamBlockKind<sParamInfo> kTowerViewKinds[] = {
    MakeParamBlockKind<sParamInfo, sGeneralParamInfo>(TOWER_GENERAL),
    MakeParamBlockKind<sParamInfo, sStalkParamInfo>(TOWER_STALK),
    MakeParamBlockKind<sParamInfo, sEatInOutParamInfo>(TOWER_EAT_IN_OUT),
    MakeParamBlockKind<sParamInfo, sLightningParamInfo>(TOWER_LIGHTNING),
    MakeParamBlockKind<sParamInfo, sCannonParamInfo>(TOWER_CANNON),
};

}  // namespace

void ReadTowerViewCommon(const ConfigRow& row, sTowerViewInfo& info, bool reload) {
    row.Read("id", info.id);
    row.Read("type", info.type);
    if (!reload) {
        row.Read("scale", info.scale);
        row.Read("beforeBase", info.beforeBase);
        row.Read("sound", info.sound);
    }
    std::vector<std::string> aim = row.Strings("aim");
    if (aim.size() > 0) info.aimType = std::atoi(aim[0].c_str());
    if (aim.size() > 1) info.aimOffset.x = static_cast<float>(std::strtod(aim[1].c_str(), nullptr));
    if (aim.size() > 2) info.aimOffset.y = static_cast<float>(std::strtod(aim[2].c_str(), nullptr));
    if (reload) return;
    row.Read("collider", info.collider);
    row.Read("anchorPoint", info.anchorPoint);
    row.Read("baseOffset", info.baseOffset);
    info.effectList = ReadNumberedEntries<sTowerViewInfo::sEffectInfo>(row, "effect", EffectFromItems);
}

bool ReadTowerViewParam(const ConfigRow& row, int oldType, sTowerViewInfo& info) {
    return ReadParamBlockOfKind(kTowerViewKinds, row, oldType, info.type, info.pParam);
}

void ReadTowerReloadFields(const ConfigRow& row, sTowerInfo& info) {
    row.Read("id", info.id);
    row.Read("type", info.type);
    row.Read("first", info.first);
    row.Read("nextLevel", info.nextLevel);
    row.Read("cost", info.cost);
    row.Read("towerViewID", info.towerViewID);
    row.Read("desc", info.desc);
}

void ReadConfigRow(const ConfigRow& row, sTowerInfo& info) {
    row.Read("id", info.id);
    row.Read("type", info.type);
    row.Read("first", info.first);
    row.Read("unlockByShop", info.unlockByShop);
    row.Read("numType", info.numType);
    row.Read("saveType", info.saveType);
    row.Read("unlockTowerID", info.unlockTowerID);
    row.Read("nextLevel", info.nextLevel);
    row.Read("cost", info.cost);
    row.Read("towerViewID", info.towerViewID);
    row.Read("desc", info.desc);
    row.Read("name", info.name);
    if (info.saveType == 1) row.Read("wordID", info.wordID);
}

void ReadConfigRow(const ConfigRow& row, sTowerWordInfo& info) {
    row.Read("id", info.id);
    row.Read("wordList", info.wordList);
    row.Read("bulletList", info.bulletList);
}

void ReadConfigRow(const ConfigRow& row, sPositionInfo& info) {
    row.Read("id", info.id);
    row.Read("desc", info.desc);
    std::vector<float> numbers = row.Floats("pos");
    info.pos.clear();
    for (size_t i = 0; i + 1 < numbers.size(); i += 2) info.pos.emplace_back(numbers[i], numbers[i + 1]);
}
