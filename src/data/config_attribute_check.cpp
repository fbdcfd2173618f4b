/*
 * Walks a parsed table element by element and asks a predicate, paired with the table's path,
 * whether loading would take each attribute; the refused ones become report lines. Most predicates
 * hand the question to the field lists and row functions of the readers, so a field added to such
 * a list is known here at once. Names written as literals in a predicate have no such link and
 * must be changed together with their reader. The depth passed down tells a predicate which kind
 * of element it is looking at.
 */
#include "data/config_attribute_check.h"

#include <cstring>

#include <tinyxml2.h>

#include "data/boss_config.h"
#include "data/bullet_config.h"
#include "data/config_field.h"
#include "data/config_row.h"
#include "data/scene_config.h"
#include "data/shop_config.h"
#include "data/tower_config.h"
#include "world/angle_manager.h"
#include "world/item_manager.h"

namespace {

using Element = tinyxml2::XMLElement;
// Whether the table's reader reads an attribute of an element `depth` levels below the root (the root is 0).
using Reads = bool (*)(const Element* element, int depth, const char* attribute);

// Exact and case-sensitive, so "ID" is not "id"; both pointers must be non-null.
bool Is(const char* text, const char* expected) {
    return std::strcmp(text, expected) == 0;
}

// Tables whose every child of the root is a row of one record.
template <class Record>
bool Rows(const Element*, int depth, const char* attribute) {
    // The depth test makes a known name count only on a row: the same attribute on the root, or on
    // an element nested inside a row, is reported.
    return depth == 1 && RecordFields<Record>::kList.Reads(attribute);
}

// Tables of one block of rows per scene.
template <class Record>
bool SceneRows(const Element*, int depth, const char* attribute) {
    // The root is 0, a scene's block 1 and its rows 2, so an attribute put on the block itself is
    // reported.
    return depth == 2 && RecordFields<Record>::kList.Reads(attribute);
}

// Has no field list behind it: these two literals are the whole rule.
bool StringRows(const Element*, int depth, const char* attribute) {
    return depth == 1 && (Is(attribute, "id") || Is(attribute, "value"));
}

bool BaseRows(const Element* element, int depth, const char* attribute) {
    // "price" counts on the root alone; on a row it passes only if the record's list has it too.
    return depth == 0 ? Is(attribute, "price") : Rows<sBaseInfo>(element, depth, attribute);
}

bool TowerViewRows(const Element* element, int depth, const char* attribute) {
    if (depth == 0) return Is(attribute, "initAttackStartDelayPre");
    // The whole row is handed over, not just the name; the depth is tested first, so no ConfigRow
    // is made for other levels.
    return depth == 1 && TowerViewRowReads(ConfigRow(element), attribute);
}

bool BulletRows(const Element* element, int depth, const char* attribute) {
    // The answer depends on the row's own "type": an attribute that belongs to another bullet
    // kind's block is reported even though some bullet row may use it.
    return depth == 1 && BulletRowReads(ConfigRow(element), attribute);
}

bool ShopRows(const Element* element, int depth, const char* attribute) {
    // The element's name selects the record, so an attribute of an Item placed on a Group is
    // checked against the Group's list. Other element names have every attribute refused, and so
    // has an Item nested in a Group, being at depth 2.
    if (Is(element->Name(), "Group")) return Rows<sShopGroupInfo>(element, depth, attribute);
    return Is(element->Name(), "Item") && Rows<sShopItemInfo>(element, depth, attribute);
}

bool WordRows(const Element* element, int depth, const char* attribute) {
    // Two kinds of row share the level under the root: a "word" takes the single literal, a "node"
    // the record's list.
    if (Is(element->Name(), "word")) return depth == 1 && Is(attribute, "resID");
    return Is(element->Name(), "node") && Rows<sTowerWordInfo>(element, depth, attribute);
}

// The boss table (read by the boss manager): root timings, bosses, their phases.
bool BossRows(const Element*, int depth, const char* attribute) {
    // Each level has its own list, and sBossInfo supplies two: kList for the boss at depth 1,
    // kPhaseList for its phases at depth 2. Deeper elements have none.
    if (depth == 0) return RecordFields<sBossAppearInfo>::kList.Reads(attribute);
    if (depth == 1) return RecordFields<sBossInfo>::kList.Reads(attribute);
    return depth == 2 && RecordFields<sBossInfo>::kPhaseList.Reads(attribute);
}

// The stage table: the root's two values (read by the boss manager itself), then the stages.
bool BossStageRows(const Element*, int depth, const char* attribute) {
    if (depth == 0) return Is(attribute, "infiniteStartStageID") || Is(attribute, "nextChallengeCD");
    // Rows ignores its element, which is why null can be passed; if Rows came to use it, the
    // element would have to be passed on here.
    return Rows<sBossStageInfo>(nullptr, depth, attribute);
}

bool ItemRows(const Element*, int depth, const char* attribute) {
    return depth == 1 && ItemManager::ReadsRowAttribute(attribute);
}

bool AngelRows(const Element*, int depth, const char* attribute) {
    // Unlike the other predicates, this one passes the depth on and leaves the choice of levels to
    // the manager.
    return AngleManager::ReadsAttribute(depth, attribute);
}

// Pairs a path, compared as exact text, with a plain function pointer, so template instances such
// as Rows<sCoinInfo> and ordinary functions fit alike.
struct CheckedTable {
    const char* path;
    Reads reads;
};

// Every table of the store, in its loading order.
const CheckedTable kCheckedTables[] = {
    {"Config/StringResConfig-Eng.xml", StringRows},
    {"Config/StringResConfig-Sim.xml", StringRows},
    {"Config/StringResConfig-Tra.xml", StringRows},
    {"Config/StringResConfig-Spa.xml", StringRows},
    {"Config/StringResConfig-Jap.xml", StringRows},
    {"Config/StringResConfig-Kor.xml", StringRows},
    {"Config/SceneConfig.xml", Rows<sSceneInfo>},
    {"Config/BoxConfig.xml", SceneRows<sBoxInfo>},
    {"Config/ClickPowerConfig.xml", SceneRows<sClickPowerInfo>},
    {"Config/AutoClickConfig.xml", SceneRows<sAutoClickInfo>},
    {"Config/CoinConfig.xml", Rows<sCoinInfo>},
    {"Config/CollectorConfig.xml", SceneRows<sCollectorInfo>},
    {"Config/BaseConfig.xml", BaseRows},
    {"Config/TowerViewConfig.xml", TowerViewRows},
    {"Config/TowerConfig.xml", Rows<sTowerInfo>},
    {"Config/BulletConfig.xml", BulletRows},
    {"Config/PositionConfig.xml", Rows<sPositionInfo>},
    {"Config/TechConfig.xml", SceneRows<sTechInfo>},
    {"Config/MaxSceneCoinConfig.xml", SceneRows<sMaxSceneCoinInfo>},
    {"Config/LikePrizeConfig.xml", Rows<sLikePrizeInfo>},
    {"Config/ShopConfig.xml", ShopRows},
    {"Config/MiscConfig.xml", MiscConfigReads},
    {"Config/ResetConfig.xml", Rows<sResetConfig>},
    {"Config/BossPrizeConfig.xml", Rows<sBossPrizeConfig>},
    {"Config/WordConfig.xml", WordRows},
    {"Config/BossConfig.xml", BossRows},
    {"Config/BossStageConfig.xml", BossStageRows},
    // The item manager's own table, read at its start-up step.
    {"Config/ItemConfig.xml", ItemRows},
    // The angel manager's, read at its start-up step.
    {"Config/AngleConfig.xml", AngelRows},
};

// Siblings are looped over and children recursed into, each level adding 1 to the depth. An
// element's own attributes come before those of its children, which keeps the report in file
// order; a null element ends the branch.
void CollectUnread(const std::string& path, Reads reads, const Element* element, int depth,
                   std::vector<std::string>& unread) {
    for (; element; element = element->NextSiblingElement()) {
        for (auto* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
            if (reads(element, depth, attribute->Name())) continue;
            unread.push_back(path + ":" + std::to_string(element->GetLineNum()) + " " + element->Name() +
                             " " + attribute->Name());
        }
        CollectUnread(path, reads, element->FirstChildElement(), depth + 1, unread);
    }
}

}  // namespace

const std::vector<std::string>& CheckedConfigTables() {
    // Built once, on the first call, from the same array the check searches, so the two cannot
    // disagree; the returned reference stays valid afterwards.
    static const std::vector<std::string> kPaths = [] {
        std::vector<std::string> paths;
        for (const CheckedTable& table : kCheckedTables) paths.push_back(table.path);
        return paths;
    }();
    return kPaths;
}

std::vector<std::string> UnreadConfigAttributes(const std::string& path, const std::string& text) {
    for (const CheckedTable& table : kCheckedTables) {
        if (path != table.path) continue;
        tinyxml2::XMLDocument document;
        // The root is tested apart from the parse result because text holding only a comment can
        // parse and still have no root element.
        if (document.Parse(text.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement())
            return {path + ": not a table"};
        std::vector<std::string> unread;
        // The report lines are strings of their own, so they outlive the local document.
        CollectUnread(path, table.reads, document.RootElement(), 0, unread);
        return unread;
    }
    // Never an empty list: a caller that takes empty as a pass will not pass an unknown table.
    return {path + ": no reader known to the check"};
}
