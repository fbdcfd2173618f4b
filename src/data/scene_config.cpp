#include "data/scene_config.h"

#include <cstdlib>

#include "data/config_row.h"

void ReadConfigRow(const ConfigRow& row, sSceneInfo& info) {
    row.Read("src", info.src);
    row.Read("size", info.size);
    row.Read("baseID", info.baseID);
    row.Read("musicID", info.musicID);
    row.Read("groundHeight", info.groundHeight);
    row.Read("cost", info.cost);
    row.Read("desc", info.desc);
    row.Read("title", info.title);
}

void ReadConfigRow(const ConfigRow& row, sBoxInfo& info) {
    row.Read("coinMinLevel", info.coinMinLevel);
    row.Read("coinMaxLevel", info.coinMaxLevel);
    row.Read("icon", info.icon);
    row.Read("cost", info.cost);
    row.Read("desc", info.desc);
    row.Read("title", info.title);
}

void ReadConfigRow(const ConfigRow& row, sClickPowerInfo& info) {
    row.Read("minNum", info.minNum);
    row.Read("maxNum", info.maxNum);
    row.Read("desc", info.desc);
    row.Read("title", info.title);
    row.Read("cost", info.cost);
}

void ReadConfigRow(const ConfigRow& row, sAutoClickInfo& info) {
    row.Read("time", info.time);
    row.Read("desc", info.desc);
    row.Read("title", info.title);
    row.Read("cost", info.cost);
}

void ReadConfigRow(const ConfigRow& row, sMaxSceneCoinInfo& info) {
    row.Read("desc", info.desc);
    row.Read("title", info.title);
    row.Read("num", info.num);
    row.Read("cost", info.cost);
}

void ReadConfigRow(const ConfigRow& row, sCollectorInfo& info) {
    std::vector<std::string> src = row.Strings("src");
    if (!src.empty()) info.src = src[0];
    if (src.size() >= 2) info.srcSpeedScale = static_cast<float>(std::strtod(src[1].c_str(), nullptr));
    row.Read("speed", info.speed);
    row.Read("scale", info.scale);
    row.Read("num", info.num);
    row.Read("suckHeight", info.suckHeight);
    row.Read("suckWidth", info.suckWidth);
    row.Read("suckPower", info.suckPower);
    row.Read("desc", info.desc);
    row.Read("title", info.title);
    row.Read("cost", info.cost);
    row.Read("collider", info.collider);
}

void ReadCoinReloadFields(const ConfigRow& row, sCoinInfo& info) {
    row.Read("res", info.res);
    row.Read("freezeRes", info.freezeRes);
    row.Read("money", info.money);
    row.Read("life", info.life);
    row.Read("radius", info.radius);
}

void ReadConfigRow(const ConfigRow& row, sCoinInfo& info) {
    row.Read("id", info.id);
    row.Read("level", info.level);
    ReadCoinReloadFields(row, info);
    row.Read("sound", info.sound);
    while (info.sound.size() < 2) info.sound.emplace_back();
}

void ReadConfigRow(const ConfigRow& row, sBaseInfo& info) {
    row.Read("id", info.id);
    row.Read("x", info.x);
    row.Read("y", info.y);
    row.Read("res", info.res);
    row.Read("collider", info.collider);
}

void ReadConfigRow(const ConfigRow& row, sTechInfo& info) {
    row.Read("type", info.type);
    row.Read("firstTitle", info.firstTitle);
    row.Read("firstDesc", info.firstDesc);
    row.Read("lockingDesc", info.lockingDesc);
    row.Read("preTechItemLevelUpNum", info.preTechItemLevelUpNum);
    row.Read("clip", info.clip);
    row.Read("iconRes", info.iconRes);
}
