#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/bullet_config.h"
#include "data/language_type.h"
#include "data/scene_config.h"
#include "data/shop_config.h"
#include "data/string_res_table.h"
#include "data/tower_config.h"

namespace tinyxml2 {
class XMLElement;
}

// The read-only configuration store: every table of "Config/" read at start-up, and the lookups by id, by
// index or for the player's scene. Records belong to the store; pointers handed out stay valid until their
// table is loaded again. Lookups give null for an id or index that is not in the table.
class DataCenter {
public:
    // The game uses the one instance of GetInstance; tests may make stores of their own.
    DataCenter();
    DataCenter(const DataCenter&) = delete;
    DataCenter& operator=(const DataCenter&) = delete;

    static DataCenter* GetInstance();

    // Loads every table in the fixed order; false (and the table's text in the engine log) at the first table
    // that fails. The tables loaded before it stay loaded.
    bool Create();
    // Loads every table again with the reload flag; the result of the last loader.
    bool Refresh();

    // The text of a string id in the current language, else in English, else "".
    const std::string& GetStringResInfo(const std::string& id) const;
    // The current language, one for every store; LocalizeManager, which owns the choice, tells it at every
    // change.
    static void SetCurLanguage(int language) { s_nCurLanguage = language; }
    // The same for a given language number.
    const std::string& GetStringResInfo(const std::string& id, int language) const;

    // The loaders, in the order of Create.
    bool LoadStringResConfig(bool reload);
    bool LoadSceneConfig(bool reload);
    bool LoadBoxConfig(bool reload);
    bool LoadClickPowerConfig(bool reload);
    bool LoadAutoClickConfig(bool reload);
    bool LoadCoinConfig(bool reload);
    bool LoadCollectorConfig(bool reload);
    bool LoadBaseConfig(bool reload);
    bool LoadTowerViewConfig(bool reload);
    bool LoadTowerConfig(bool reload);
    bool LoadBulletConfig(bool reload);
    bool LoadPositionConfig(bool reload);
    bool LoadTechConfig(bool reload);
    bool LoadMaxSceneCoinConfig(bool reload);
    bool LoadLikePrizeConfig(bool reload);
    bool LoadShopConfig(bool reload);
    bool LoadMiscConfig(bool reload);
    bool LoadResetConfig(bool reload);
    bool LoadBossPrizeConfig(bool reload);
    bool LoadTowerWordConfig(bool reload);

    // World economy. Per-scene lookups read the player's own scene unless a scene index is given (a window
    // showing another player's world passes that world's scene).
    using SceneIndex = std::optional<int>;
    const sSceneInfo* GetSceneInfo(int scene) const;
    int GetSceneMaxLevel() const { return static_cast<int>(m_vecScene.size()) - 1; }
    const sBoxInfo* GetBoxInfo(int level, SceneIndex scene = {}) const;
    int GetBoxMaxLevel(SceneIndex scene = {}) const;
    const sClickPowerInfo* GetClickPowerInfo(int level, SceneIndex scene = {}) const;
    int GetClickPowerMaxLevel(SceneIndex scene = {}) const;
    const sAutoClickInfo* GetAutoClickInfo(int level, SceneIndex scene = {}) const;
    int GetAutoClickMaxLevel(SceneIndex scene = {}) const;
    const sMaxSceneCoinInfo* GetMaxSceneCoinInfo(int level, SceneIndex scene = {}) const;
    int GetMaxSceneCoinMaxLevel(SceneIndex scene = {}) const;
    const sCollectorInfo* GetCollectorInfo(int level, SceneIndex scene = {}) const;
    int GetCollectorMaxLevel(SceneIndex scene = {}) const;
    const sTechInfo* GetTechInfoByIndex(int index, SceneIndex scene = {}) const;
    // The first technology line of the scene with that `eTechType`.
    const sTechInfo* GetTechInfoByType(int type, SceneIndex scene = {}) const;
    const std::vector<sTechInfo>& GetAllTechInfo(SceneIndex scene = {}) const;
    const sCoinInfo* GetCoinInfo(int id) const;
    const sBaseInfo* GetBaseInfo(int id) const;
    const std::map<int, sBaseInfo>& GetAllBaseInfo() const { return m_mapBase; }
    // The unlock price of the index-th base bought; 0 outside the price list.
    int64_t GetBasePrice(int index) const;

    // Towers, words and positions.
    const sTowerViewInfo* GetTowerViewInfo(int id) const;
    float GetTowerViewInitAttackDelayPre() const { return m_fTowerViewInitAttackDelayPre; }
    const sTowerInfo* GetTowerInfo(int id) const;
    const std::map<int, sTowerInfo>& GetAllTowerInfo() const { return m_mapTower; }
    const sTowerInfo* GetTowerNextLevelInfo(int id) const;
    // The lowest-id first level of a tower type.
    const sTowerInfo* GetTowerTypeFirstLevelTowerInfo(int type) const;
    // The last level reached from the type's first level by "nextLevel"; 0 without a first level.
    int GetTowerTypeMaxLevelTowerID(int type) const;
    // Tower types without repeats: those unlocked through the shop first, each part in order of first row.
    const std::vector<int>& GetAllTowerType() const { return m_vecTowerType; }
    // Money paid back for a tower: the costs of its chain up to it, less the first level's for a stocked
    // type.
    int64_t GetTowerSellAccMoney(int towerID, int baseID) const;
    const std::vector<sTowerWordTableInfo>& GetAllTowerWordTable() const { return m_vecTowerWordTable; }
    const sTowerWordTableInfo* GetTowerWordTable(int index) const;
    const sTowerWordInfo* GetTowerWordInfo(int id) const;
    const sPositionInfo* GetPositionInfo(int id) const;

    const sBulletInfo* GetBulletInfo(int id) const;

    // Shop, prizes and tuning values.
    const sShopItemInfo* GetShopItemInfo(int index) const;
    const sShopItemInfo* GetShopItemInfoByFeeID(const std::string& feeId) const;
    const std::vector<sShopItemInfo>& GetAllShopItemInfo() const { return m_vecShopItem; }
    // The lottery group of an index; past the end the last group.
    const sShopGroupInfo* GetShopItemTowerRate(int index) const;
    // The first tier above a like count, else the last tier.
    const sLikePrizeInfo* GetLikePrizeInfo(int likeNum) const;
    const std::vector<sLikePrizeInfo>& GetAllLikePrizeInfo() const { return m_vecLikePrize; }
    // The last row whose "curNum" is not above the prizes received.
    const sBossPrizeConfig* GetBossPrizeConfig(int prizeNum) const;
    // The last row whose "moneyNum" is not above the money earned in the run.
    const sResetConfig* GetResetConfig(int64_t runMoney) const;
    const sMiscConfig* GetMiscConfig() const { return &m_miscConfig; }

private:
    template <class T>
    using SceneTable = std::vector<std::vector<T>>;

    // The scene index a per-scene lookup uses.
    static int SceneOf(SceneIndex scene);
    template <class T>
    static const std::vector<T>* SceneRows(const SceneTable<T>& table, SceneIndex scene);
    template <class T>
    static const T* SceneRow(const SceneTable<T>& table, int level, SceneIndex scene);
    template <class T>
    static int SceneMaxLevel(const SceneTable<T>& table, SceneIndex scene);
    template <class T>
    static bool LoadSceneTable(const char* path, SceneTable<T>& table);
    template <class T>
    static bool LoadList(const char* path, std::vector<T>& list);

    void BuildTowerTypeList(const std::vector<const sTowerInfo*>& rowsInFileOrder);

    friend class GameServices;  // deletes the instance between tests
    static DataCenter* s_Instance;
    static int s_nCurLanguage;

    StringResTable m_stringRes;
    std::vector<sSceneInfo> m_vecScene;
    SceneTable<sBoxInfo> m_vecBox;
    SceneTable<sClickPowerInfo> m_vecClickPower;
    SceneTable<sAutoClickInfo> m_vecAutoClick;
    std::map<int, sCoinInfo> m_mapCoin;
    SceneTable<sCollectorInfo> m_vecCollector;
    std::map<int, sBaseInfo> m_mapBase;
    std::vector<int64_t> m_vecBasePrice;
    std::map<int, sTowerViewInfo> m_mapTowerView;
    float m_fTowerViewInitAttackDelayPre = 0;
    std::map<int, sTowerInfo> m_mapTower;
    std::vector<int> m_vecTowerType;
    std::map<int, sBulletInfo> m_mapBullet;
    std::map<int, sPositionInfo> m_mapPosition;
    SceneTable<sTechInfo> m_vecTech;
    SceneTable<sMaxSceneCoinInfo> m_vecMaxSceneCoin;
    std::vector<sLikePrizeInfo> m_vecLikePrize;
    std::vector<sShopGroupInfo> m_vecShopGroup;
    std::vector<sShopItemInfo> m_vecShopItem;
    sMiscConfig m_miscConfig;
    std::vector<sResetConfig> m_vecReset;
    std::vector<sBossPrizeConfig> m_vecBossPrize;
    std::vector<sTowerWordTableInfo> m_vecTowerWordTable;
    std::map<int, sTowerWordInfo> m_mapTowerWord;
};
