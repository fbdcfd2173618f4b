#pragma once

#include <map>
#include <string>
#include <vector>

#include "world/tower_general.h"

class Coin;

// A firing tower that charges and scans before it attacks: it picks one coin per fire entry (or one boss
// thing in a boss stage) inside its cone and fires at all of them at once, each bullet with its target.
class TowerLightning : public TowerGeneral {
public:
    static TowerLightning* create(const sTowerViewInfo* view);
    static engine::Node* CreatePreview(const sTowerViewInfo* view) {
        return TowerGeneral::CreatePreview(view);
    }

    bool init(const sTowerViewInfo* view) override;
    int GetSubType() override { return 4; }
    bool SetAimDirection(engine::Vec2 direction) override;
    void SetState(int state) override;
    void update(float dt) override;
    void OnAniMovementEvent(engine::Armature* armature, engine::MovementEventType type,
                            const std::string& name) override;
    void OnAniFrameEvent(engine::Bone*, const std::string&, int, int) override {}

    bool IsCoinAttactable(Coin* coin);
    // Fires the entries of the event (every entry with a fire point for an empty name) at the picked targets.
    void Fire(const std::string& frameEvent) override;

    engine::Vec2 GetDetectPos() const { return m_vec2DetectPos; }
    const std::vector<int>& GetFoundCoins() const { return m_vecFoundCoin; }

protected:
    // One search for targets; enough of them start the attack.
    void Scan();
    void ScanBosses();
    // The entries with a fire point, of the event or all of them.
    std::vector<const sTowerViewInfo::sGeneralParamInfo::sFireInfo*> SelectEntries(
        const std::string& frameEvent);
    // Creates one bullet of the entry aimed along its fire point, with its target.
    void FireAt(const sTowerViewInfo::sGeneralParamInfo::sFireInfo& entry, Thing* target);

    const sTowerViewInfo::sLightningParamInfo* m_pLightningParam = nullptr;
    float m_fDetectTime = 0;
    engine::Vec2 m_vec2DetectPos;
    // Thing ids, so a coin gone before the shot is skipped.
    std::vector<int> m_vecFoundCoin;
    std::map<int, float> m_mapBossTarget;
};
