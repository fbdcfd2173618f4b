#include "data/shop_config.h"

#include <cstdlib>

#include "common/tools.h"
#include "data/config_row.h"

void ReadConfigRow(const ConfigRow& row, sShopGroupInfo& info) {
    row.Read("unlockTowerPer", info.unlockTowerPer);
    row.Read("lockTowerPer", info.lockTowerPer);
    row.Read("moneyPer", info.moneyPer);
    row.Read("pointPer", info.pointPer);
}

void ReadConfigRow(const ConfigRow& row, sShopItemInfo& info) {
    row.Read("id", info.id);
    row.Read("type", info.type);
    row.Read("lockRandRate", info.lockRandRate);
    row.Read("unlockRandRate", info.unlockRandRate);
    row.Read("returnTicketNum", info.returnTicketNum);
    row.Read("feeId", info.feeId);
    std::vector<std::string> param = row.Strings("param");
    if (info.type == SHOP_ITEM_TOWER || info.type == SHOP_ITEM_MONEY || info.type == SHOP_ITEM_TICKET) {
        if (param.size() > 0) {
            if (info.type == SHOP_ITEM_TOWER) info.towerID = std::atoi(param[0].c_str());
            if (info.type == SHOP_ITEM_MONEY) info.moneyNum = GetNumberFromString(param[0]);
            if (info.type == SHOP_ITEM_TICKET) info.ticketNum = std::atoi(param[0].c_str());
        }
        if (param.size() > 1 && info.type == SHOP_ITEM_MONEY)
            info.moneyMultiplier = std::atoi(param[1].c_str());
        if (param.size() > 2) info.icon = param[2];
    }
    row.Read("desc", info.desc);
    row.Read("confirmDesc", info.confirmDesc);
    row.Read("price", info.price);
}

void ReadConfigRow(const ConfigRow& row, sLikePrizeInfo& info) {
    row.Read("num", info.num);
    row.Read("gold", info.gold);
    row.Read("point", info.point);
    row.Read("res", info.res);
}

void ReadConfigRow(const ConfigRow& row, sBossPrizeConfig& info) {
    row.Read("curNum", info.curNum);
    row.Read("prizeNum", info.prizeNum);
    row.Read("prizeType", info.prizeType);
    if (info.prizeType == BOSS_PRIZE_TOWER) {
        row.Read("prizeValue", info.prizeTowerID);
        row.Read("prizeRes", info.prizeViewID);
    } else if (info.prizeType == BOSS_PRIZE_BONUS) {
        std::vector<float> bonus = row.Floats("prizeValue");
        if (bonus.size() > 0) info.prizeMoneyBonus = bonus[0];
        if (bonus.size() > 1) info.prizeDamageBonus = bonus[1];
        row.Read("prizeRes", info.prizeText);
    }
}

void ReadConfigRow(const ConfigRow& row, sResetConfig& info) {
    row.Read("moneyNum", info.moneyNum);
    row.Read("addMoneyPer", info.addMoneyPer);
    row.Read("addDamagePer", info.addDamagePer);
    row.Read("prizePoint", info.prizePoint);
}

namespace {

// The children of "prize", each holding its value in "value", in read order.
struct MiscFloat {
    const char* name;
    float sMiscConfig::*field;
};
struct MiscText {
    const char* name;
    std::string sMiscConfig::*field;
};

const MiscFloat kMiscFloats[] = {
    {"offline", &sMiscConfig::offline},
    {"offlinedouble", &sMiscConfig::offlinedouble},
    {"steal", &sMiscConfig::steal},
    {"stealdouble", &sMiscConfig::stealdouble},
    {"likedouble", &sMiscConfig::likedouble},
    {"likecoin", &sMiscConfig::likecoin},
    {"singleInvite", &sMiscConfig::singleInvite},
    {"multiInvite1", &sMiscConfig::multiInvite1},
    {"multiInvite2", &sMiscConfig::multiInvite2},
    {"multiInvite3", &sMiscConfig::multiInvite3},
    {"offlineSec1", &sMiscConfig::offlineSec1},
};

const MiscText kMiscTexts[] = {
    {"multiInviteRes1", &sMiscConfig::multiInviteRes1}, {"multiInviteRes2", &sMiscConfig::multiInviteRes2},
    {"multiInviteRes3", &sMiscConfig::multiInviteRes3}, {"offlineRes1", &sMiscConfig::offlineRes1},
    {"offlineRes2", &sMiscConfig::offlineRes2},         {"offlineRes3", &sMiscConfig::offlineRes3},
};

}  // namespace

void ReadMiscConfig(const tinyxml2::XMLElement* root, sMiscConfig& info) {
    if (const tinyxml2::XMLElement* prize = root->FirstChildElement("prize")) {
        for (const MiscFloat& value : kMiscFloats)
            if (const tinyxml2::XMLElement* child = prize->FirstChildElement(value.name))
                ConfigRow(child).Read("value", info.*value.field);
        for (const MiscText& value : kMiscTexts)
            if (const tinyxml2::XMLElement* child = prize->FirstChildElement(value.name))
                ConfigRow(child).Read("value", info.*value.field);
    }
    if (const tinyxml2::XMLElement* showMaxDps = root->FirstChildElement("ShowMaxDPS")) {
        ConfigRow row(showMaxDps);
        row.Read("min", info.showMaxDPSMin);
        row.Read("minDelta", info.showMaxDPSMinDelta);
    }
}
