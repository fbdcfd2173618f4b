/*
 * Ties the attribute names of configuration rows to the members of the scene, box, click,
 * collector, coin, base and technology records. An entry names either the member to fill or a
 * function, used where one attribute fills two members or a value must be completed after reading.
 * The tables are local to this file; the RecordFields definitions at the end make them reachable
 * by record type.
 */
#include "data/scene_config.h"

#include "common/tools.h"
#include "data/config_field.h"
#include "data/config_row.h"

namespace {

// The quoted text is the attribute name looked up in the data, so renaming a member changes only
// the right-hand side.
const ConfigField<sSceneInfo> kSceneFields[] = {
    {"src", &sSceneInfo::src},
    {"size", &sSceneInfo::size},
    {"baseID", &sSceneInfo::baseID},
    {"musicID", &sSceneInfo::musicID},
    {"groundHeight", &sSceneInfo::groundHeight},
    {"cost", &sSceneInfo::cost},
    {"desc", &sSceneInfo::desc},
    {"title", &sSceneInfo::title},
};

const ConfigField<sBoxInfo> kBoxFields[] = {
    {"coinMinLevel", &sBoxInfo::coinMinLevel},
    {"coinMaxLevel", &sBoxInfo::coinMaxLevel},
    {"icon", &sBoxInfo::icon},
    {"cost", &sBoxInfo::cost},
    {"desc", &sBoxInfo::desc},
    {"title", &sBoxInfo::title},
};

const ConfigField<sClickPowerInfo> kClickPowerFields[] = {
    {"minNum", &sClickPowerInfo::minNum}, {"maxNum", &sClickPowerInfo::maxNum},
    {"desc", &sClickPowerInfo::desc},     {"title", &sClickPowerInfo::title},
    {"cost", &sClickPowerInfo::cost},
};

const ConfigField<sAutoClickInfo> kAutoClickFields[] = {
    {"time", &sAutoClickInfo::time},
    {"desc", &sAutoClickInfo::desc},
    {"title", &sAutoClickInfo::title},
    {"cost", &sAutoClickInfo::cost},
};

const ConfigField<sMaxSceneCoinInfo> kMaxSceneCoinFields[] = {
    {"desc", &sMaxSceneCoinInfo::desc},
    {"title", &sMaxSceneCoinInfo::title},
    {"num", &sMaxSceneCoinInfo::num},
    {"cost", &sMaxSceneCoinInfo::cost},
};

// "src": the armature name, then the speed scale of its animation.
void ReadArmatureAndSpeed(const ConfigRow& row, const char* attribute, sCollectorInfo& info) {
    std::string_view src[2];
    // The count decides what is written: no piece leaves both members as they were, one sets the
    // name and keeps the previous srcSpeedScale, and two, such as a name and 1.5, set both.
    const size_t count = row.Pieces(attribute, src);
    if (count >= 1) info.src = src[0];
    if (count >= 2) info.srcSpeedScale = FloatOfText(src[1]);
}

const ConfigField<sCollectorInfo> kCollectorFields[] = {
    {"src", ReadArmatureAndSpeed},
    {"speed", &sCollectorInfo::speed},
    {"scale", &sCollectorInfo::scale},
    {"num", &sCollectorInfo::num},
    {"suckHeight", &sCollectorInfo::suckHeight},
    {"suckWidth", &sCollectorInfo::suckWidth},
    {"suckPower", &sCollectorInfo::suckPower},
    {"desc", &sCollectorInfo::desc},
    {"title", &sCollectorInfo::title},
    {"cost", &sCollectorInfo::cost},
    {"collider", &sCollectorInfo::collider},
};

// A coin always has the rising and the bounce sound, if only as empty ids.
void PadCoinSounds(sCoinInfo& info) {
    while (info.sound.size() < 2) info.sound.emplace_back();
}

// A reload takes the coin's looks, value, life and radius.
const ConfigField<sCoinInfo> kCoinFields[] = {
    {"id", &sCoinInfo::id, kFieldFirstLoad},
    {"level", &sCoinInfo::level, kFieldFirstLoad},
    {"res", &sCoinInfo::res},
    {"freezeRes", &sCoinInfo::freezeRes},
    {"money", &sCoinInfo::money},
    {"life", &sCoinInfo::life},
    {"radius", &sCoinInfo::radius},
    {"sound", &sCoinInfo::sound, kFieldFirstLoad},
    ConfigField<sCoinInfo>(PadCoinSounds, kFieldFirstLoad),
};

// No entry here carries kFieldFirstLoad, so a base's id is not held to the first load as a coin's
// id and level are.
const ConfigField<sBaseInfo> kBaseFields[] = {
    {"id", &sBaseInfo::id},
    {"x", &sBaseInfo::x},
    {"y", &sBaseInfo::y},
    {"res", &sBaseInfo::res},
    {"collider", &sBaseInfo::collider},
};

const ConfigField<sTechInfo> kTechFields[] = {
    {"type", &sTechInfo::type},
    {"firstTitle", &sTechInfo::firstTitle},
    {"firstDesc", &sTechInfo::firstDesc},
    {"lockingDesc", &sTechInfo::lockingDesc},
    {"preTechItemLevelUpNum", &sTechInfo::preTechItemLevelUpNum},
    {"clip", &sTechInfo::clip},
    {"iconRes", &sTechInfo::iconRes},
};

}  // namespace

// Each definition pairs a record type with the table built for the same type. A new record type
// needs its own table above and a matching definition here.
const FieldList<sSceneInfo> RecordFields<sSceneInfo>::kList = kSceneFields;
const FieldList<sBoxInfo> RecordFields<sBoxInfo>::kList = kBoxFields;
const FieldList<sClickPowerInfo> RecordFields<sClickPowerInfo>::kList = kClickPowerFields;
const FieldList<sAutoClickInfo> RecordFields<sAutoClickInfo>::kList = kAutoClickFields;
const FieldList<sMaxSceneCoinInfo> RecordFields<sMaxSceneCoinInfo>::kList = kMaxSceneCoinFields;
const FieldList<sCollectorInfo> RecordFields<sCollectorInfo>::kList = kCollectorFields;
// PadCoinSounds has to run after "sound" is read, so its entry stands last in the coin table. A
// coin with one sound gains one empty id, a coin with none gains two, and one with three keeps its
// three.
const FieldList<sCoinInfo> RecordFields<sCoinInfo>::kList = kCoinFields;
const FieldList<sBaseInfo> RecordFields<sBaseInfo>::kList = kBaseFields;
const FieldList<sTechInfo> RecordFields<sTechInfo>::kList = kTechFields;
