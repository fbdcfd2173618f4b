/*
 * Runs one steal as a chain of steps, each started by the end of the one before. A click claims
 * m_bStealing and asks the server, or answers locally for a built-in friend; StealRet then spends
 * the energy and sends the mantis in, the house drops its pile, the mantis goes out and the prize
 * is paid. m_nStorageNum holds what is left and m_nLastStealNum what was taken, so their sum, the
 * storage before the steal, picks both the house movement and the kind of prize. The storage has
 * to be set before OnShow, which draws the scene from it.
 */
#include "online/steal_part.h"

#include <algorithm>

#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/armature/armature_data_manager.h"
#include "engine/base/string_utils.h"
#include "engine/platform/random_helper.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "online/energy_manager.h"
#include "online/iap_manager.h"
#include "online/net_manager.h"
#include "online/visit_prize.h"
#include "panels/panel_tools.h"
#include "panels/prize_tips_info.h"
#include "tutorial/guid_manager.h"
#include "ui/confirm_wnd.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"

using namespace engine;

namespace {

constexpr char kFillProduct[] = "Misc_FillHand";
// These two counts must match the sizes of m_arrHand and of the three cloud arrays in the class.
constexpr int kHands = 5;
constexpr int kClouds = 3;
constexpr float kHolderScale = 0.666f;
constexpr float kCarrotScale = 0.4f;
// Floors that keep a steal worth something at a low income; the doubled floor is exactly twice the
// plain one, 2 × 657 = 1314.
constexpr int64_t kLeastStealPrize = 657;
constexpr int64_t kLeastDoubledStealPrize = 1314;
// A built-in friend's storage and steal: taken from once, 3 of 61.
constexpr int kBuiltInStealNum = 3;
// With the 3 taken this makes 61, just kMiddleStorage, so a built-in friend's house plays
// "zhong_xiao" and the prize is the plain one, not the video offer.
constexpr int kBuiltInStorageLeft = 58;
constexpr float kShakeStep = 0.1f;
// The angles are absolute and end at 0, so the button finishes upright after seven steps of 0.1 s,
// 0.7 s in all.
constexpr float kShakeAngles[] = {-3, 3, -3, 3, -3, 3, 0};
constexpr float kCloudOffset = 10;

int VisitedID() {
    return ClientManager::GetInstance()->GetCurGameUserID();
}

void PlayLooped(Armature* armature, const char* movement) {
    if (armature) armature->getAnimation()->play(movement, -1, 1);
}

// Without the loop the movement comes to an end, and for the house that completion is what moves
// the steal on in OnFangziMovementEvent.
void PlayOnce(Armature* armature, const char* movement) {
    if (armature) armature->getAnimation()->play(movement, -1, 0);
}

float Random(float low, float high) {
    return RandomHelper::random_real(low, high);
}

bool CoinFlip() {
    return RandomHelper::random_int(0, 1) == 1;
}

}  // namespace

StealPart::~StealPart() = default;

// The part is autoreleased only after init succeeds, so the caller must retain it to keep it. A
// failed part can be deleted directly, because init gives up before it binds a callback that holds
// the part.
StealPart* StealPart::create(Node* root) {
    auto* part = new StealPart();
    if (root && part->init(root)) {
        part->autorelease();
        return part;
    }
    delete part;
    return nullptr;
}

bool StealPart::init(Node* root) {
    m_pRoot = root;
    m_pStealBtn = WndBase::GetWidgetByName(root, "StealBtn");
    m_pFillBtn = WndBase::GetWidgetByName(root, "FillBtn");
    m_pPrice = WndBase::GetWidgetByName(m_pFillBtn, "prize");
    m_pClipping = WndBase::GetWidgetByName(WndBase::GetWidgetByName(root, "StoryBg"), "ClippingPart");
    m_pFangziNode = WndBase::GetWidgetByName(m_pClipping, "FangziNode");
    m_pLuoBoNode = WndBase::GetWidgetByName(m_pClipping, "LuoBoNode");
    m_pTangLangNode = WndBase::GetWidgetByName(m_pClipping, "TangLangNode");
    for (int i = 0; i < kClouds; ++i) {
        // The cloud names in the layout count from 1 and the hand names from 0: Cloud1Node to
        // Cloud3Node, but Hand0 to Hand4.
        m_arrCloudNode[i] = WndBase::GetWidgetByName(m_pClipping, StringUtils::format("Cloud%dNode", i + 1));
        // Both ends of a cloud's path are converted once to the clipping node's space, so
        // GenerateCloud can use them as plain positions.
        m_arrCloudLeft[i] =
            PlaceIn(WndBase::GetWidgetByName(m_pClipping, StringUtils::format("Cloud%dLeftSidePos", i + 1)),
                    m_pClipping);
        m_arrCloudRight[i] =
            PlaceIn(WndBase::GetWidgetByName(m_pClipping, StringUtils::format("Cloud%dRightSidePos", i + 1)),
                    m_pClipping);
    }
    m_pHandBoard = WndBase::GetWidgetByName(root, "HandBoard");
    for (int i = 0; i < kHands; ++i)
        m_arrHand[i] = WndBase::GetWidgetByName(m_pHandBoard, StringUtils::format("Hand%d", i));
    m_pRemainTimeBoard = WndBase::GetWidgetByName(root, "RemainTimeBoard");
    m_pRemainTimeText = WndBase::GetWidgetByName(m_pRemainTimeBoard, "RemainTimeText");
    // Later steps use the clipping, the mantis node and the hand board without a null check, so
    // the part is refused here when one of them is missing. Other nodes, such as the house or a
    // cloud, may be absent.
    if (!m_pStealBtn || !m_pClipping || !m_pTangLangNode || !m_pHandBoard) return false;
    m_pTangLang = LoadArmature("tanglang", m_pTangLangNode, kHolderScale, true);
    m_pFangzi = LoadArmature("fangzi_1", m_pFangziNode, kHolderScale, true);
    m_pLuoBo = LoadArmature("luobo1Steal", m_pLuoBoNode, kCarrotScale, false);
    if (m_pFangzi) {
        m_pFangzi->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& movement) {
                // Other event types are dropped, since only a finished movement may carry the
                // steal forward.
                if (type == MovementEventType::COMPLETE) OnFangziMovementEvent(movement);
            });
    }
    panel_tools::OnTouchEnded(m_pStealBtn, [this](Ref*) { OnStealBtnClick(); });
    panel_tools::OnTouchEnded(m_pFillBtn, [this](Ref*) { OnFillBtnClick(); });
    return true;
}

// The scale is set on the holder, not the armature, so the steal effects can copy it from the
// mantis node. The holder owns the armature as its child; the part keeps a plain pointer. The name
// serves as both folder and file: "fangzi_1" loads Image/Misc/fangzi_1/fangzi_1.ExportJson.
Armature* StealPart::LoadArmature(const std::string& name, Node* holder, float scale, bool bottom) {
    if (!holder) return nullptr;
    ArmatureDataManager::getInstance()->addArmatureFileInfo("Image/Misc/" + name + "/" + name +
                                                            ".ExportJson");
    Armature* armature = Armature::create(name);
    if (!armature) return nullptr;
    // The anchor at the middle of the lower edge makes the figure stand on the holder's point
    // instead of being centred on it.
    if (bottom) armature->setAnchorPoint(Vec2(0.5f, 0));
    holder->setScale(scale);
    holder->addChild(armature);
    return armature;
}

// A marker's position in another node's space (both sit in the same clipped story).
Vec2 StealPart::PlaceIn(Node* node, Node* parent) const {
    // A missing marker counts as the origin of the parent's space.
    if (!node) return Vec2();
    // A position is given in the space of the node's own parent, so a direct child needs no
    // conversion and a deeper one goes through world space.
    return node->getParent() == parent
               ? node->getPosition()
               : parent->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}

void StealPart::OnShow() {
    BasePart::OnShow();
    // A spent countdown makes the next update write the refill time at once instead of leaving an
    // old text for up to a second.
    m_fCountdown = 0;
    OnUpdateContent();
    m_pRoot->stopAllActions();
    m_pRoot->setScale(0);
    panel_tools::RunNamedAction(m_pRoot, "ui_PopShow");
    // When no pop action started, nothing would bring the scale back from 0 and the part would
    // stay invisible.
    if (!m_pRoot->getNumberOfRunningActions()) m_pRoot->setScale(1);
    const sProductInfo* product = IAPManager::GetInstance()->GetProductInfo(kFillProduct);
    // The store's own price is preferred; until the product is known with a price, a localized
    // text stands in.
    if (product && !product->m_strPrice.empty()) {
        panel_tools::SetText(m_pPrice, product->m_strPrice);
    } else {
        panel_tools::SetText(m_pPrice, panel_tools::Localized("StealFillPrice"));
    }
}

// Removes a hand still in flight, so it is not left hanging on the board when the part is shown
// again.
void StealPart::OnHide() {
    if (m_pHandBoard) m_pHandBoard->removeChildByTag(kFlyingHandTag);
    BasePart::OnHide();
}

void StealPart::update(float dt) {
    if (!IsVisible()) return;
    // The work below runs about once a second, not every frame.
    m_fCountdown -= dt;
    if (m_fCountdown > 0) return;
    m_fCountdown = 1.0f;
    if (!m_pRemainTimeBoard || !m_pRemainTimeBoard->isVisible()) return;
    EnergyManager* energy = EnergyManager::GetInstance();
    panel_tools::SetText(m_pRemainTimeText, ConvertSecToString(energy->GetOneUnitRefillRemainTime()));
    // The first refilled unit redraws the part, which hides this board and brings the steal button
    // back; from then on update stops at the check above until the energy runs out again.
    if (energy->GetCurEnergyUnitNum() > 0) OnUpdateContent();
}

Node* StealPart::GetGuidNode(int index) {
    return index == 1 ? m_pStealBtn : m_pRoot;
}

void StealPart::OnUpdateContent() {
    const int units = EnergyManager::GetInstance()->GetCurEnergyUnitNum();
    // The hands are filled from the last one: 2 units show Hand3 and Hand4. FlyHand takes the
    // lowest visible hand, here Hand3, so the redraw after the steal with 1 unit shows just the
    // Hand4 that was left.
    for (int i = 0; i < kHands; ++i) panel_tools::SetVisible(m_arrHand[i], i >= kHands - units);
    const bool hasEnergy = units > 0;
    panel_tools::SetVisible(m_pFillBtn, !hasEnergy);
    panel_tools::SetVisible(m_pStealBtn, hasEnergy);
    panel_tools::SetVisible(m_pHandBoard, hasEnergy);
    panel_tools::SetVisible(m_pRemainTimeBoard, !hasEnergy);
    // TangLangSteal hid the mantis for the length of the steal; this redraw brings it back.
    if (m_pTangLang) m_pTangLang->setVisible(true);
    PlayLooped(m_pTangLang, "daiji");
    OnUpdateFangZiAnimation();
    OnUpdateLuoBoAnimation();
    for (int i = 0; i < kClouds; ++i) GenerateCloud(i);
}

void StealPart::OnUpdateFangZiAnimation() {
    // A storage of 60 gives the first pile, 61 to 80 the second and 81 or more the third.
    const char* pile = m_nStorageNum < kMiddleStorage ? "fangzi1"
                       : m_nStorageNum < kFullStorage ? "fangzi2"
                                                      : "fangzi3";
    PlayLooped(m_pFangzi, pile);
}

void StealPart::OnUpdateLuoBoAnimation() {
    PlayLooped(m_pLuoBo, m_nStorageNum >= kMiddleStorage ? "idle" : "attack");
}

// Sends a cloud across once and then calls itself from the end of the sequence, so the drifting
// goes on with a new look, direction and speed each time. The sequence runs on the cloud node
// itself.
void StealPart::GenerateCloud(int index) {
    Node* cloud = m_arrCloudNode[index];
    if (!cloud) return;
    // OnUpdateContent also calls this in the middle of a crossing; without the stop, two sequences
    // would pull at the same cloud.
    cloud->stopAllActions();
    cloud->removeAllChildren();
    if (ParticleBase* effect = ParticleManager::GetInstance()->CreateParticle(
            StringUtils::format("StealStoryCloud%d", RandomHelper::random_int(1, 3))))
        cloud->addChild(effect);
    const float scale = Random(0.95f, 1.1f);
    cloud->setScaleY(scale);
    // A negative horizontal scale mirrors the cloud, which gives more variety from the same
    // effects.
    cloud->setScaleX(CoinFlip() ? -scale : scale);
    const bool fromLeft = CoinFlip();
    const Vec2 from = fromLeft ? m_arrCloudLeft[index] : m_arrCloudRight[index];
    const Vec2 to = fromLeft ? m_arrCloudRight[index] : m_arrCloudLeft[index];
    // Only the start is scattered, by up to 10 units each way; the move ends exactly on the
    // opposite marker.
    cloud->setPosition(from + Vec2(Random(-kCloudOffset, kCloudOffset), Random(-kCloudOffset, kCloudOffset)));
    // With the wait of 3 to 10 s and the move of 8 to 20 s, one round takes 11 to 30 s, and the
    // clouds drift out of step.
    cloud->runAction(Sequence::create(DelayTime::create(Random(3, 10)), MoveTo::create(Random(8, 20), to),
                                      CallFunc::create([this, index] { GenerateCloud(index); }), nullptr));
}

void StealPart::Shake(Node* button) {
    if (!button) return;
    // A new click restarts the shake instead of stacking a second one; as the angles are absolute,
    // it may start from any tilt.
    button->stopAllActions();
    Vector<FiniteTimeAction*> steps;
    for (float angle : kShakeAngles) steps.pushBack(RotateTo::create(kShakeStep, angle));
    button->runAction(Sequence::create(steps));
}

void StealPart::OnStealBtnClick() {
    SoundManager::GetInstance()->PlayEffect("click");
    // The flag stays set until PayStealPrize ends the steal or StealRet gets a refusal, so a
    // second click cannot spend another unit meanwhile.
    if (m_bStealing) return;
    // Without energy or with an empty storage the button only shakes and no request is sent. A
    // refused steal sets the storage to 0, so later clicks end here too until a new storage is
    // set.
    if (SaveDataCenter::GetInstance()->GetGlobalData(true)->m_nEnergyUnitNum <= 0 || m_nStorageNum == 0)
        return Shake(m_pStealBtn);
    // All three flags are set before the request, because a built-in friend's answer runs the next
    // steps within this very call.
    m_bStealing = true;
    m_bStealInHandled = false;
    m_bPrizePaid = false;
    const int id = VisitedID();
    if (ClientManager::IsBuiltInFriend(id)) {
        sOthersData* data = ClientManager::GetInstance()->GetOthersData(id);
        // PayStealPrize sets m_bStolen, so a built-in friend can be taken from once and is refused
        // afterwards.
        if (!data || data->m_bStolen) return StealRet(false, 0, 0);
        return StealRet(true, kBuiltInStealNum, kBuiltInStorageLeft);
    }
    // A steal that cannot be sent fails at once, so the button never stays busy.
    if (!NetManager::GetInstance()->Steal(
            id, [this](bool ok, int stealNum, int left) { StealRet(ok, stealNum, left); }))
        StealRet(false, 0, 0);
}

void StealPart::StealRet(bool ok, int stealNum, int storageLeft) {
    if (!ok) {
        // A refusal empties the storage shown, so the house falls to its smallest pile. No energy
        // has been spent at this point.
        m_nStorageNum = 0;
        m_nLastStealNum = 0;
        OnUpdateFangZiAnimation();
        OnUpdateLuoBoAnimation();
        Shake(m_pStealBtn);
        m_bStealing = false;
        return;
    }
    // The unit is spent only once the steal is granted. The hands still show the old count here,
    // which leaves FlyHand a visible one to send off.
    EnergyManager::GetInstance()->UseEnergy(1);
    // Both numbers must be stored before the animations start, since the later steps add them up.
    m_nStorageNum = storageLeft;
    m_nLastStealNum = stealNum;
    FlyHand();
    TangLangSteal();
}

void StealPart::FlyHand() {
    Node* hand = nullptr;
    for (Node* candidate : m_arrHand)
        if (!hand && candidate && candidate->isVisible()) hand = candidate;
    if (!hand) return;
    hand->setVisible(false);
    // Keeps at most one flying hand on the board.
    m_pHandBoard->removeChildByTag(kFlyingHandTag);
    ParticleBase* flight = ParticleManager::GetInstance()->CreateParticle("StealHandMoveToLuoBo");
    // Without the flight effect the carrot changes its movement at once, instead of at the event
    // the effect would report.
    if (!flight) return PlayLooped(m_pLuoBo, "shuijiao");
    flight->setTag(kFlyingHandTag);
    flight->setPosition(hand->getPosition());
    flight->setEventCallFunc([this](ParticleBase*, std::string&) { PlayLooped(m_pLuoBo, "shuijiao"); });
    m_pHandBoard->addChild(flight);
}

void StealPart::TangLangSteal() {
    if (m_pTangLang) m_pTangLang->setVisible(false);
    ParticleBase* effect = ParticleManager::GetInstance()->CreateParticle("tangLangStealMoveIn");
    // A missing effect counts as one already finished, so the steal still goes on.
    if (!effect) return OnStealInParticleEvent(nullptr);
    // The effect is a child of the clipping node, not of the mantis node, so it has to copy the
    // position and scale to appear in the hidden mantis's place.
    effect->setPosition(m_pTangLangNode->getPosition());
    effect->setScale(m_pTangLangNode->getScale());
    effect->setMovementEventCallFunc([this](ParticleBase* in, ParticleBase::MovementEventType type) {
        if (type == ParticleBase::MOVEMENT_COMPLETE) OnStealInParticleEvent(in);
    });
    m_pClipping->addChild(effect);
}

void StealPart::OnStealInParticleEvent(ParticleBase* effect) {
    if (effect) effect->RemoveSelf();
    // The steal-in may report more than once; the steal goes on from its first report only.
    if (m_bStealInHandled) return;
    m_bStealInHandled = true;
    // The storage before the steal says which pile was standing: 75 left and 10 taken give 85, a
    // full pile that must drop. Below 61 the house has no pile to lose and the mantis leaves
    // directly.
    const int total = m_nStorageNum + m_nLastStealNum;
    if (total >= kFullStorage) return PlayOnce(m_pFangzi, "da_zhong");
    if (total >= kMiddleStorage) return PlayOnce(m_pFangzi, "zhong_xiao");
    TangLangStealOut();
}

void StealPart::OnFangziMovementEvent(const std::string& movement) {
    // Outside a steal a finished house movement must not send the mantis out.
    if (!m_bStealing) return;
    if (movement == "da_zhong") {
        // A steal that crosses both levels plays both drops: from 85 down to 58 "zhong_xiao"
        // follows, while from 85 down to 75 the house settles on the middle pile.
        if (m_nStorageNum < kMiddleStorage) return PlayOnce(m_pFangzi, "zhong_xiao");
        PlayLooped(m_pFangzi, "fangzi2");
        return TangLangStealOut();
    }
    if (movement == "zhong_xiao") {
        PlayLooped(m_pFangzi, "fangzi1");
        TangLangStealOut();
    }
}

void StealPart::TangLangStealOut() {
    ParticleBase* effect = ParticleManager::GetInstance()->CreateParticle("tangLangStealMoveOut");
    // Without the effect there is no marked moment to wait for, so the prize is paid at once.
    if (!effect) return PayStealPrize();
    effect->setPosition(m_pTangLangNode->getPosition());
    effect->setScale(m_pTangLangNode->getScale());
    effect->setEventCallFunc([this](ParticleBase*, std::string&) { PayStealPrize(); });
    // An effect that never reaches its marked moment pays when it ends, so the steal always finishes.
    effect->setMovementEventCallFunc([this](ParticleBase* out, ParticleBase::MovementEventType type) {
        if (type != ParticleBase::MOVEMENT_COMPLETE) return;
        PayStealPrize();
        out->RemoveSelf();
    });
    m_pClipping->addChild(effect);
}

void StealPart::PayStealPrize() {
    // The way out can call this twice, at its event and at its completion; the first call pays and
    // the second ends here.
    if (m_bPrizePaid || !m_bStealing) return;
    m_bPrizePaid = true;
    OnUpdateLuoBoAnimation();
    const sMiscConfig* misc = DataCenter::GetInstance()->GetMiscConfig();
    const int total = m_nStorageNum + m_nLastStealNum;
    // For example 3 taken at a best income of 100 and a factor of 2 come to 600, which the floor
    // raises to 657.
    const int64_t money = std::max(kLeastStealPrize, VisitPrize::ScaledMoney(m_nLastStealNum, misc->steal));
    // The storage before the steal decides, not what is left: 85 reduced to 75 still earns the
    // video offer.
    if (total >= kFullStorage) {
        sAdPrizeInfo prize;
        prize.m_nPrizeType = PRIZE_MONEY;
        prize.m_strLabel = "steal";
        prize.m_strAdBtnText = "stealDouble";
        prize.m_strTitle = "Tips_StealAd";
        prize.m_strIcon = "CoinPrize5";
        prize.m_strDoubleIcon = "CoinPrize6";
        prize.m_llNum = money;
        prize.m_llDoubleNum =
            std::max(kLeastDoubledStealPrize, VisitPrize::ScaledMoney(m_nLastStealNum, misc->stealdouble));
        // No money is added in this branch; the offer window pays the plain or doubled amount when
        // the player picks one.
        VisitPrize::OfferDoubled(prize);
        AnalyticsManager::GetInstance()->putEvent("social", "steal", "big");
    } else {
        // The money is added here because the card that follows only shows the amount.
        SaveDataCenter::GetInstance()->AddMoney(money, true);
        VisitPrize::ShowMoneyCard(money, "CoinPrize3");
        AnalyticsManager::GetInstance()->putEvent("social", "steal", "mid");
    }
    const int id = VisitedID();
    if (ClientManager::IsBuiltInFriend(id)) {
        if (sOthersData* data = ClientManager::GetInstance()->GetOthersData(id)) data->m_bStolen = true;
        if (GuidManager* guide = GuidManager::GetInstance()) guide->StealGoldOver();
    }
    // The steal ends before the redraw, which then sets hands, buttons, house and mantis to the
    // new energy and storage.
    m_bStealing = false;
    OnUpdateContent();
}

void StealPart::OnFillBtnClick() {
    // A purchase during a steal would redraw the scene in the middle of its animations.
    if (m_bStealing) return;
    SoundManager::GetInstance()->PlayEffect("click");
    UIManager::GetInstance()->ShowWndByType(WND_WAIT);
    IAPManager::GetInstance()->Pay(kFillProduct, "normal", [this](bool ok) {
        // The wait window is closed first for either result, so a failed payment does not leave it
        // covering the screen.
        UIManager::GetInstance()->HideWndByType(WND_WAIT);
        UIManager::GetInstance()->PopTipsWnd(TIPS_EMPTY, ok ? "Tips_PaySuc" : "Tips_PayFail", nullptr);
        // This only redraws from the energy the manager now reports; no units are added here.
        if (ok) OnUpdateContent();
    });
}
