/*
 * Maps the attributes of the shop, prize and reset records onto their fields through tables, and
 * fills the misc record from named child elements. Two attributes, "param" and "prizeValue", and
 * also "prizeRes", change meaning with the record's type, so their reader functions look at the
 * type already stored in the record. ReadMiscConfig and MiscConfigReads walk the same name tables,
 * which keeps what is loaded and what is reported as read in step.
 */
#include "data/shop_config.h"

#include <cstdlib>
#include <cstring>

#include <tinyxml2.h>

#include "common/tools.h"
#include "data/config_field.h"
#include "data/config_row.h"

namespace {

const ConfigField<sShopGroupInfo> kShopGroupFields[] = {
    {"unlockTowerPer", &sShopGroupInfo::unlockTowerPer},
    {"lockTowerPer", &sShopGroupInfo::lockTowerPer},
    {"moneyPer", &sShopGroupInfo::moneyPer},
    {"pointPer", &sShopGroupInfo::pointPer},
};

// "param" by the item's type: the tower, the money (and its multiplier) or the tickets, then the card icon.
void ReadItemParam(const ConfigRow& row, const char* attribute, sShopItemInfo& info) {
    // Other types leave every field of "param" alone, the icon included.
    if (info.type != SHOP_ITEM_TOWER && info.type != SHOP_ITEM_MONEY && info.type != SHOP_ITEM_TICKET) return;
    std::string_view param[3];
    // The count guards each piece, so a short "param" leaves the remaining fields as they were. A
    // tower item with the pieces 7, 0 and card gets towerID 7 and icon "card"; its middle piece is
    // passed over.
    const size_t count = row.Pieces(attribute, param);
    if (count > 0) {
        if (info.type == SHOP_ITEM_TOWER) info.towerID = IntOfText(param[0]);
        if (info.type == SHOP_ITEM_MONEY) info.moneyNum = GetNumberFromString(param[0]);
        if (info.type == SHOP_ITEM_TICKET) info.ticketNum = IntOfText(param[0]);
    }
    if (count > 1 && info.type == SHOP_ITEM_MONEY) info.moneyMultiplier = IntOfText(param[1]);
    // The icon is the third piece for all three types, so tower and ticket items still need
    // something in second place to reach it.
    if (count > 2) info.icon = param[2];
}

// "type" has to be stored before "param" is read. With the two swapped, a new record would still
// hold SHOP_ITEM_OTHER and ReadItemParam would return at once.
const ConfigField<sShopItemInfo> kShopItemFields[] = {
    {"id", &sShopItemInfo::id},
    {"type", &sShopItemInfo::type},
    {"lockRandRate", &sShopItemInfo::lockRandRate},
    {"unlockRandRate", &sShopItemInfo::unlockRandRate},
    {"returnTicketNum", &sShopItemInfo::returnTicketNum},
    {"feeId", &sShopItemInfo::feeId},
    {"param", ReadItemParam},
    {"desc", &sShopItemInfo::desc},
    {"confirmDesc", &sShopItemInfo::confirmDesc},
    {"price", &sShopItemInfo::price},
};

const ConfigField<sLikePrizeInfo> kLikePrizeFields[] = {
    {"num", &sLikePrizeInfo::num},
    {"gold", &sLikePrizeInfo::gold},
    {"point", &sLikePrizeInfo::point},
    {"res", &sLikePrizeInfo::res},
};

// "prizeValue" by the prize's type: the tower, or the money and damage bonus.
void ReadPrizeValue(const ConfigRow& row, const char* attribute, sBossPrizeConfig& info) {
    if (info.prizeType == BOSS_PRIZE_TOWER) row.Read(attribute, info.prizeTowerID);
    if (info.prizeType != BOSS_PRIZE_BONUS) return;
    // The list may be shorter than two: a single number sets the money bonus and leaves the damage
    // bonus as it was.
    std::vector<float> bonus = row.Floats(attribute);
    if (bonus.size() > 0) info.prizeMoneyBonus = bonus[0];
    if (bonus.size() > 1) info.prizeDamageBonus = bonus[1];
}

// "prizeRes" by the prize's type: the view of the tower's preview, or the text shown as the bonus.
void ReadPrizeRes(const ConfigRow& row, const char* attribute, sBossPrizeConfig& info) {
    if (info.prizeType == BOSS_PRIZE_TOWER) row.Read(attribute, info.prizeViewID);
    if (info.prizeType == BOSS_PRIZE_BONUS) row.Read(attribute, info.prizeText);
}

// "prizeType" comes ahead of "prizeValue" and "prizeRes" because both readers branch on it; a new
// record starts as BOSS_PRIZE_NONE, for which they store nothing.
const ConfigField<sBossPrizeConfig> kBossPrizeFields[] = {
    {"curNum", &sBossPrizeConfig::curNum},
    {"prizeNum", &sBossPrizeConfig::prizeNum},
    {"prizeType", &sBossPrizeConfig::prizeType},
    {"prizeValue", ReadPrizeValue},
    {"prizeRes", ReadPrizeRes},
};

const ConfigField<sResetConfig> kResetFields[] = {
    {"moneyNum", &sResetConfig::moneyNum},
    {"addMoneyPer", &sResetConfig::addMoneyPer},
    {"addDamagePer", &sResetConfig::addDamagePer},
    {"prizePoint", &sResetConfig::prizePoint},
};

}  // namespace

// These definitions follow the arrays in the same source file, so the arrays are initialised
// before the lists are built from them.
const FieldList<sShopGroupInfo> RecordFields<sShopGroupInfo>::kList = kShopGroupFields;
const FieldList<sShopItemInfo> RecordFields<sShopItemInfo>::kList = kShopItemFields;
const FieldList<sLikePrizeInfo> RecordFields<sLikePrizeInfo>::kList = kLikePrizeFields;
const FieldList<sBossPrizeConfig> RecordFields<sBossPrizeConfig>::kList = kBossPrizeFields;
const FieldList<sResetConfig> RecordFields<sResetConfig>::kList = kResetFields;

namespace {

// The children of "prize", each holding its value in "value", in read order.
struct MiscFloat {
    const char* name;
    // A pointer to member lets one loop fill whichever field the row names. It also fixes the
    // field's type, which is why texts have a table of their own.
    float sMiscConfig::*field;
};
struct MiscText {
    const char* name;
    std::string sMiscConfig::*field;
};

// A new number under "prize" needs a field in sMiscConfig and a row here; the reader and
// MiscConfigReads then both pick it up.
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

// "ShowMaxDPS": when the best damage per second is shown.
const ConfigField<sMiscConfig> kShowMaxDpsFields[] = {
    {"min", &sMiscConfig::showMaxDPSMin},
    {"minDelta", &sMiscConfig::showMaxDPSMinDelta},
};

}  // namespace

// The root must not be null. A missing element is no error: its fields keep the values they had,
// and a missing "prize" does not stop "ShowMaxDPS" from being read.
void ReadMiscConfig(const tinyxml2::XMLElement* root, sMiscConfig& info) {
    if (const tinyxml2::XMLElement* prize = root->FirstChildElement("prize")) {
        // Only the first child of each name counts. A "steal" child whose "value" is 0.5 sets
        // info.steal to 0.5.
        for (const MiscFloat& value : kMiscFloats)
            if (const tinyxml2::XMLElement* child = prize->FirstChildElement(value.name))
                ConfigRow(child).Read("value", info.*value.field);
        for (const MiscText& value : kMiscTexts)
            if (const tinyxml2::XMLElement* child = prize->FirstChildElement(value.name))
                ConfigRow(child).Read("value", info.*value.field);
    }
    // Unlike the children of "prize", this element carries its values in its own attributes, so a
    // field table can read it directly.
    if (const tinyxml2::XMLElement* showMaxDps = root->FirstChildElement("ShowMaxDPS"))
        FieldList(kShowMaxDpsFields).Read(ConfigRow(showMaxDps), info);
}

bool MiscConfigReads(const tinyxml2::XMLElement* element, int depth, const char* attribute) {
    const char* name = element->Name();
    // At this depth "prize" is only a container, so its own attributes are reported as not read.
    if (depth == 1)
        return std::strcmp(name, "ShowMaxDPS") == 0 && FieldList(kShowMaxDpsFields).Reads(attribute);
    const tinyxml2::XMLNode* parent = element->Parent();
    // The depth is tested first for a reason: the root's parent is the document, whose Value() is
    // null in tinyxml2 and must not reach strcmp.
    if (depth != 2 || std::strcmp(parent->Value(), "prize") != 0 || std::strcmp(attribute, "value") != 0)
        return false;
    // For example, "value" on a "likecoin" child of "prize" gives true, while "value" on a child
    // in neither table falls through to false.
    for (const MiscFloat& value : kMiscFloats)
        if (std::strcmp(name, value.name) == 0) return true;
    for (const MiscText& value : kMiscTexts)
        if (std::strcmp(name, value.name) == 0) return true;
    return false;
}
