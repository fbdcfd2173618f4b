#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/record_fields.h"
#include "engine/base/geometry.h"

// Records of the world economy: scenes, the per-scene upgrade ladders, coin kinds, bases and technologies.
// Field names are the attribute names of the files.

// One scene of "Config/SceneConfig.xml"; its position in the file is the scene index.
struct sSceneInfo {
    std::string src;
    engine::Size size;
    std::vector<int> baseID;
    std::string musicID;
    float groundHeight = 0;
    int64_t cost = 0;
    std::string desc;
    std::string title;
};

// One coin-box level.
struct sBoxInfo {
    int coinMinLevel = 0;
    int coinMaxLevel = 0;
    int icon = 2;
    int64_t cost = 0;
    std::string desc;
    std::string title;
};

// One click-power level: how many coins a tap drops.
struct sClickPowerInfo {
    int minNum = 0;
    int maxNum = 0;
    std::string desc;
    std::string title;
    int64_t cost = 0;
};

// One auto-click level.
struct sAutoClickInfo {
    float time = 0;
    std::string desc;
    std::string title;
    int64_t cost = 0;
};

// One level of the coins-on-screen cap.
struct sMaxSceneCoinInfo {
    std::string desc;
    std::string title;
    int num = 0;
    int64_t cost = 0;
};

// One collector level; "src" is the armature name and the speed scale of its animation.
struct sCollectorInfo {
    std::string src;
    float srcSpeedScale = 1.0f;
    float speed = 0;
    float scale = 1.0f;
    int num = 0;
    float suckHeight = 0;
    float suckWidth = 0;
    float suckPower = 0;
    std::string desc;
    std::string title;
    int64_t cost = 0;
    engine::Rect collider;
};

// One coin kind; a coin's level is its id.
struct sCoinInfo {
    int id = 0;
    int level = 0;
    std::string res;
    std::string freezeRes;
    int money = 0;
    int life = 0;
    float radius = 0;
    std::vector<std::string> sound;  // at least two entries: rising one id, hard bounce
};

// One base: a place a tower stands on.
struct sBaseInfo {
    int id = 0;
    float x = 0;
    float y = 0;
    std::string res;
    engine::Rect collider;
};

// What a technology line upgrades.
enum eTechType {
    TECH_AUTO_CLICK = 1,
    TECH_BOX = 2,
    TECH_CLICK_POWER = 3,
    TECH_MAX_SCENE_COIN = 4,
    TECH_SCENE = 5,
    TECH_COLLECTOR = 6,
    TECH_ANGLE = 7,
    TECH_NONE = 8,
};

// One line of a scene's technology tab.
struct sTechInfo {
    int index = 0;
    int type = TECH_NONE;
    std::string firstTitle;
    std::string firstDesc;
    std::string lockingDesc;
    int preTechItemLevelUpNum = 0;
    std::vector<int> clip;
    std::vector<std::string> iconRes;
};

// Every record here is read by its field table (ReadConfigRow of config_field.h); the scene height is clamped
// by the caller, and a coin reload takes the coin's looks, value, life and radius.
template <>
struct RecordFields<sSceneInfo> {
    static const FieldList<sSceneInfo> kList;
};
template <>
struct RecordFields<sBoxInfo> {
    static const FieldList<sBoxInfo> kList;
};
template <>
struct RecordFields<sClickPowerInfo> {
    static const FieldList<sClickPowerInfo> kList;
};
template <>
struct RecordFields<sAutoClickInfo> {
    static const FieldList<sAutoClickInfo> kList;
};
template <>
struct RecordFields<sMaxSceneCoinInfo> {
    static const FieldList<sMaxSceneCoinInfo> kList;
};
template <>
struct RecordFields<sCollectorInfo> {
    static const FieldList<sCollectorInfo> kList;
};
template <>
struct RecordFields<sCoinInfo> {
    static const FieldList<sCoinInfo> kList;
};
template <>
struct RecordFields<sBaseInfo> {
    static const FieldList<sBaseInfo> kList;
};
template <>
struct RecordFields<sTechInfo> {
    static const FieldList<sTechInfo> kList;
};
