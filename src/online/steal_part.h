#pragma once

#include <cstdint>
#include <string>

#include "engine/base/geometry.h"
#include "ui/base_part.h"

namespace engine {
class Armature;
class Node;
}  // namespace engine
class ParticleBase;

// The steal game of a visited world: the visited player's storage as a house, a carrot and a mantis under
// drifting clouds, the five energy hands, and the steal button. A steal costs one unit of energy and pays
// from the storage, doubled by a video when the storage was large; the mantis fetches the prize.
class StealPart : public BasePart {
public:
    // Storage levels of the house and the carrot.
    static constexpr int kMiddleStorage = 61;  // the house's middle pile from here
    static constexpr int kFullStorage = 81;    // its full pile from here
    static constexpr int kFlyingHandTag = 999;

    ~StealPart() override;
    // The part on the layout's "StealPart"; null when it is missing.
    static StealPart* create(engine::Node* root);
    bool init(engine::Node* root);

    void OnShow() override;
    void OnHide() override;
    void update(float dt) override;
    void SetStorageNum(int storage) { m_nStorageNum = storage; }
    int GetStorageNum() const { return m_nStorageNum; }
    bool IsStealing() const { return m_bStealing; }
    // 1: the steal button; anything else: the part's root.
    engine::Node* GetGuidNode(int index);

    // Hands, buttons, the mantis, house, carrot and clouds for the energy and storage now.
    void OnUpdateContent();
    // The server's (or a built-in friend's) answer to a steal.
    void StealRet(bool ok, int stealNum, int storageLeft);
    void TangLangSteal();
    void TangLangStealOut();
    void OnUpdateFangZiAnimation();
    void OnUpdateLuoBoAnimation();
    void GenerateCloud(int index);
    void OnStealBtnClick();
    void OnFillBtnClick();
    // The steal-in effect reported (its completion): the house drops its pile or the mantis goes out.
    void OnStealInParticleEvent(ParticleBase* effect);
    void OnFangziMovementEvent(const std::string& movement);

private:
    StealPart() = default;

    void Shake(engine::Node* button);
    void FlyHand();
    // The prize of the finished steal, once: money at once or offered doubled.
    void PayStealPrize();
    engine::Armature* LoadArmature(const std::string& name, engine::Node* holder, float scale, bool bottom);
    engine::Vec2 PlaceIn(engine::Node* node, engine::Node* parent) const;

    engine::Node* m_pStealBtn = nullptr;
    engine::Node* m_pFillBtn = nullptr;
    engine::Node* m_pPrice = nullptr;
    engine::Node* m_pClipping = nullptr;
    engine::Node* m_pFangziNode = nullptr;
    engine::Node* m_pLuoBoNode = nullptr;
    engine::Node* m_pTangLangNode = nullptr;
    engine::Node* m_arrCloudNode[3] = {};
    engine::Vec2 m_arrCloudLeft[3];
    engine::Vec2 m_arrCloudRight[3];
    engine::Node* m_pHandBoard = nullptr;
    engine::Node* m_arrHand[5] = {};
    engine::Node* m_pRemainTimeBoard = nullptr;
    engine::Node* m_pRemainTimeText = nullptr;
    engine::Armature* m_pTangLang = nullptr;
    engine::Armature* m_pFangzi = nullptr;
    engine::Armature* m_pLuoBo = nullptr;
    int m_nStorageNum = 0;
    int m_nLastStealNum = 0;
    bool m_bStealing = false;
    float m_fCountdown = 0;
    // One steal's steps run once each: the steal-in's report and the prize.
    bool m_bStealInHandled = false;
    bool m_bPrizePaid = false;
};
