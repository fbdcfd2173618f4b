#pragma once

#include <cstdint>
#include <string>

#include "data/record_fields.h"

namespace tinyxml2 {
class XMLElement;
}

// Records of the store, the lottery, the like and boss prizes, the run reset and the single tuning values.
// Field names are the attribute names of the files.

// One "Group" of "Config/ShopConfig.xml": the lottery's category weights.
struct sShopGroupInfo {
    int unlockTowerPer = 0;
    int lockTowerPer = 0;
    int moneyPer = 0;
    int pointPer = 0;
};

// What a shop item gives.
enum eShopItemType {
    SHOP_ITEM_TOWER = 0,
    SHOP_ITEM_MONEY = 1,
    SHOP_ITEM_TICKET = 2,
    SHOP_ITEM_OTHER = 3,
};

// One "Item" of "Config/ShopConfig.xml"; what "param" gives depends on "type".
struct sShopItemInfo {
    int id = 0;
    int type = SHOP_ITEM_OTHER;
    std::string feeId;
    int towerID = 0;          // tower items
    int64_t moneyNum = 0;     // money items
    int moneyMultiplier = 0;  // money items: times the best money per second
    int ticketNum = 0;        // ticket items
    int lockRandRate = 0;
    int unlockRandRate = 0;
    int returnTicketNum = 0;
    std::string desc;
    std::string confirmDesc;
    std::string price;
    std::string icon;  // prize card icon of tower, money and ticket items
};

// One tier of "Config/LikePrizeConfig.xml".
struct sLikePrizeInfo {
    int num = 0;
    int gold = 0;
    int point = 0;
    std::string res;
};

// What a boss prize gives.
enum eBossPrizeType {
    BOSS_PRIZE_TOWER = 0,
    BOSS_PRIZE_BONUS = 1,
    BOSS_PRIZE_NONE = 2,
};

// One row of "Config/BossPrizeConfig.xml"; "prizeValue" and "prizeRes" are read by "prizeType".
struct sBossPrizeConfig {
    int curNum = 0;
    int prizeNum = 0;
    int prizeType = BOSS_PRIZE_NONE;
    int prizeTowerID = 0;        // tower prize: "prizeValue"
    float prizeMoneyBonus = 0;   // bonus prize: "prizeValue" item 0
    float prizeDamageBonus = 0;  // bonus prize: "prizeValue" item 1
    int prizeViewID = 0;         // tower prize: "prizeRes", the view of the preview
    std::string prizeText;       // bonus prize: "prizeRes", the text shown as the prize
};

// One reward step of "Config/ResetConfig.xml".
struct sResetConfig {
    int64_t moneyNum = 0;
    float addMoneyPer = 0;
    float addDamagePer = 0;
    int prizePoint = 0;
};

// "Config/MiscConfig.xml": single tuning values.
struct sMiscConfig {
    float offline = 0;
    float offlinedouble = 0;
    float steal = 0;
    float stealdouble = 0;
    float likedouble = 0;
    float likecoin = 0;
    float singleInvite = 0;
    float multiInvite1 = 0;
    float multiInvite2 = 0;
    float multiInvite3 = 0;
    std::string multiInviteRes1;
    std::string multiInviteRes2;
    std::string multiInviteRes3;
    float offlineSec1 = 0;
    std::string offlineRes1;
    std::string offlineRes2;
    std::string offlineRes3;
    int64_t showMaxDPSMin = 0;       // "ShowMaxDPS" "min"
    int64_t showMaxDPSMinDelta = 0;  // "ShowMaxDPS" "minDelta"
};

// The shop, prize and reset records are read by their field tables (ReadConfigRow of config_field.h).
template <>
struct RecordFields<sShopGroupInfo> {
    static const FieldList<sShopGroupInfo> kList;
};
template <>
struct RecordFields<sShopItemInfo> {
    static const FieldList<sShopItemInfo> kList;
};
template <>
struct RecordFields<sLikePrizeInfo> {
    static const FieldList<sLikePrizeInfo> kList;
};
template <>
struct RecordFields<sBossPrizeConfig> {
    static const FieldList<sBossPrizeConfig> kList;
};
template <>
struct RecordFields<sResetConfig> {
    static const FieldList<sResetConfig> kList;
};

// Reads the misc record from the root element of its file.
void ReadMiscConfig(const tinyxml2::XMLElement* root, sMiscConfig& info);
// Whether ReadMiscConfig reads the attribute of an element `depth` levels below the root.
bool MiscConfigReads(const tinyxml2::XMLElement* element, int depth, const char* attribute);
