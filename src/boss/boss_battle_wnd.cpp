/*
 * Drives the fight window by polling: each frame it looks up the first living boss and copies its
 * time and HP into the widgets, holding no boss pointer between frames. Once that boss has passed
 * its entering state, the HP bar flies from the boss to its place at the top, and the end of that
 * animation reveals the time, the leave button and the item buttons. Until then the HP side is not
 * updated. Item taps go to ItemManager, and leaving goes through a confirm dialog to BossManager.
 */
#include "boss/boss_battle_wnd.h"

#include <algorithm>

#include "app/game_scene.h"
#include "boss/boss.h"
#include "boss/boss_manager.h"
#include "boss/boss_windows.h"
#include "common/tools.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/base/string_utils.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/text.h"
#include "ui/confirm_wnd.h"
#include "ui/ui_manager.h"
#include "world/item_manager.h"

using namespace engine;

const float BossBattleWnd::s_fItemBtnShowTime = 0.3f;
const float BossBattleWnd::s_fHPFlyToTopTime = 0.5f;
const float BossBattleWnd::s_fHPExpandTime = 0.5f;
const float BossBattleWnd::s_fTimeShowDelayTime = 0.5f;
const float BossBattleWnd::s_fTimeToWarn = 20.0f;

namespace {

// The lowest percent of each HP band, from full to empty.
const float kBandFloor[] = {75, 50, 25};

// Counts the floors that the percent has reached or passed. A value equal to a floor belongs to
// the lower band: 76 gives 0, 75 gives 1, 30 gives 2 and 0 gives 3.
int BandOf(float percent) {
    int band = 0;
    while (band < 3 && percent <= kBandFloor[band]) ++band;
    return band;
}

std::string BarPicture(int band) {
    // Bands count from 0 and pictures from 1, so band 2 loads BossHPBar3.
    return StringUtils::format("UI/BossBattleWnd/BossHPBar%d.png", band + 1);
}

void SetVisible(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

bool BossBattleWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    setVisible(false);
    m_pTopPart = FindWidget("TopPart");
    m_pBottomPart = FindWidget("BottomPart");
    m_pHPBg = FindWidget(m_pTopPart, "HPBg");
    m_pHPProgress = FindWidget<ui::LoadingBar>(m_pHPBg, "HPProgress");
    m_pLeftWingPos = FindWidget(m_pHPBg, "LeftWingPos");
    m_pRightWingPos = FindWidget(m_pHPBg, "RightWingPos");
    m_pLeftWing = FindWidget(m_pTopPart, "LeftWingNode");
    m_pRightWing = FindWidget(m_pTopPart, "RightWingNode");
    m_pReturnBtn = FindWidget(m_pTopPart, "ReturnBtn");
    m_pTimeBg = FindWidget(m_pTopPart, "TimeBg");
    m_pTimeText = FindWidget<ui::Text>(m_pTimeBg, "TimeText");
    // Only these three are required, since later code uses them without a null check; the other
    // widgets may be absent.
    if (!m_pTopPart || !m_pBottomPart || !m_pHPBg) return false;
    // The layout position is saved now because TopHPAppear moves the bar away and needs a place to
    // fly back to.
    m_vHPHome = m_pHPBg->getPosition();
    for (int i = 0; i < 3; ++i) {
        m_pItemBtn[i] = FindWidget(m_pBottomPart, StringUtils::format("Item%dBtn", i + 1));
        m_pItemNode[i] = FindWidget(m_pItemBtn[i], "ItemNode");
        SetVisible(FindWidget(m_pItemBtn[i], "Num"), false);
        SetVisible(FindWidget(m_pItemBtn[i], "Red"), false);
        OnBossTap(m_pItemBtn[i], [this, i] { OnItemBtnClick(i); });
    }
    // The first button's height serves for all three, as BottomItemAppear moves them below and
    // back.
    if (m_pItemBtn[0]) m_fItemBtnY = m_pItemBtn[0]->getPositionY();
    OnBossTap(m_pReturnBtn, [this] { OnReturnBtnClick(); });
    return true;
}

Boss* BossBattleWnd::FirstBoss() {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return nullptr;
    // The manager can still list a boss whose thing has left the scene, so each id is looked up
    // and the dead ones are passed over.
    for (const auto& entry : BossManager::GetInstance()->GetAllBoss())
        if (Thing* thing = scene->GetThing(entry.first)) return static_cast<Boss*>(thing);
    return nullptr;
}

void BossBattleWnd::OnShow() {
    WndBase::OnShow();
    scheduleUpdate();
    SetVisible(m_pTopPart, false);
    SetVisible(m_pBottomPart, false);
    m_fHPPercent = 100;
    // Band and picture are reset together; OnUpdateContent reloads the picture only when the band
    // differs from this value.
    m_nHPBand = 0;
    if (m_pHPProgress) {
        m_pHPProgress->setPercent(100);
        m_pHPProgress->loadTexture(BarPicture(0));
    }
    ShowItemIcons();
    Boss* boss = FirstBoss();
    m_bHPAppeared = boss && boss->GetState() > BOSS_ENTER;
    // Far above any warning time, so the first frame at or below 20 seconds pulses at once.
    m_fLastWarnTime = 999.0f;
    if (BossManager::GetInstance()->GetAllBoss().empty()) {
        // No boss came: only the way back is offered.
        SetVisible(m_pTopPart, true);
        SetVisible(m_pHPBg, false);
        SetVisible(m_pTimeBg, false);
        SetVisible(m_pLeftWing, false);
        SetVisible(m_pRightWing, false);
        SetVisible(m_pReturnBtn, true);
    }
}

void BossBattleWnd::OnHide() {
    unscheduleUpdate();
    WndBase::OnHide();
}

void BossBattleWnd::ShowItemIcons() {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    for (int i = 0; i < 3; ++i) {
        if (!m_pItemNode[i]) continue;
        // The window can be shown again, and without this the icons would pile up.
        m_pItemNode[i]->removeAllChildren();
        const sItemInfo* item =
            record ? ItemManager::GetInstance()->GetItemInfo(record->m_arrItemID[i]) : nullptr;
        // A slot without an item, or a missing record, shows the lock picture instead.
        Node* icon = ParticleManager::GetInstance()->CreateParticle(item ? item->m_strIcon : "BossItemLock");
        if (!icon) continue;
        if (!item) icon->setPositionY(2);
        m_pItemNode[i]->addChild(icon);
    }
}

void BossBattleWnd::update(float) {
    Boss* boss = FirstBoss();
    if (!boss) return;
    // The time left may drop below zero; the display stops at 00:00.
    const float t = std::max(boss->GetLingerTimeLeft(), 0.0f);
    int m = 0, s = 0;
    ConvertMSToMinSec(static_cast<long>(t * 1000), m, s);
    if (m_pTimeText) m_pTimeText->setString(StringUtils::format("%02d:%02d", m, s));
    if (!m_bHPAppeared && boss->GetState() > BOSS_ENTER) {
        m_bHPAppeared = true;
        TopHPAppear(boss);
    }
    // Pulses about once a second: after one at 19.9, the next comes when t is 18.9 or less. The
    // difference is measured from the last pulse, so the frame rate does not matter.
    if (t <= s_fTimeToWarn && m_fLastWarnTime - t >= 1.0f) {
        m_fLastWarnTime = t;
        RunBossAction(m_pTimeText, "BossCDWarnAct");
    }
    if (!m_bHPAppeared) return;
    // Runs after TopHPAppear, so in the first frame the wings already start at the boss with the
    // bar.
    PlaceWings();
    OnUpdateContent();
}

void BossBattleWnd::PlaceWings() {
    const std::pair<Node*, Node*> wings[] = {{m_pLeftWing, m_pLeftWingPos}, {m_pRightWing, m_pRightWingPos}};
    for (const auto& wing : wings)
        if (wing.first && wing.second)
            wing.first->setPosition(
                m_pTopPart->convertToNodeSpace(wing.second->convertToWorldSpace(Vec2::ZERO)));
}

void BossBattleWnd::OnUpdateContent() {
    Boss* boss = FirstBoss();
    if (!boss) return;
    const int total = boss->GetTotalHP(0);
    // Mode 1 asks for the shared pool, so with a divided boss it does not matter which copy was
    // found. A total of 0 gives 0 percent instead of a division by zero; 500 of 1000 gives 50,
    // which is band 2.
    m_fHPPercent = total > 0 ? 100.0f * static_cast<float>(std::max(boss->GetCurHP(1), 0)) / total : 0;
    if (m_pHPProgress) m_pHPProgress->setPercent(m_fHPPercent);
    const int band = BandOf(m_fHPPercent);
    if (band == m_nHPBand) return;
    m_nHPBand = band;
    if (m_pHPProgress) m_pHPProgress->loadTexture(BarPicture(band));
}

void BossBattleWnd::TopHPAppear(Boss* boss) {
    m_pTopPart->setVisible(true);
    m_pHPBg->setVisible(true);
    m_pHPBg->setScaleX(0.1f);
    // The bar starts where the boss is, converted into the space of the bar's parent.
    m_pHPBg->setPosition(m_pTopPart->convertToNodeSpace(boss->convertToWorldSpace(Vec2::ZERO)));
    SetVisible(m_pTimeBg, false);
    SetVisible(m_pReturnBtn, false);
    m_pHPBg->stopAllActions();
    // Fly, widen and wait take 0.5 seconds each, so the time and the buttons appear 1.5 seconds
    // after the start.
    m_pHPBg->runAction(Sequence::create(MoveTo::create(s_fHPFlyToTopTime, m_vHPHome),
                                        ScaleTo::create(s_fHPExpandTime, 1.0f),
                                        DelayTime::create(s_fTimeShowDelayTime), CallFunc::create([this] {
                                            SetVisible(m_pTimeBg, true);
                                            SetVisible(m_pReturnBtn, true);
                                            BottomItemAppear();
                                        }),
                                        nullptr));
}

void BossBattleWnd::BottomItemAppear() {
    m_pBottomPart->setVisible(true);
    for (int i = 0; i < 3; ++i) {
        if (!m_pItemBtn[i]) continue;
        m_pItemBtn[i]->stopAllActions();
        m_pItemBtn[i]->setPositionY(-30);
        // The buttons rise one after another, taking 0.3, 0.5 and 0.7 seconds.
        m_pItemBtn[i]->runAction(
            MoveTo::create(s_fItemBtnShowTime + 0.2f * i, Vec2(m_pItemBtn[i]->getPositionX(), m_fItemBtnY)));
    }
}

void BossBattleWnd::OnItemBtnClick(int index) {
    ItemManager* items = ItemManager::GetInstance();
    if (!items->CanUseItem(index)) {
        RunBossAction(m_pItemBtn[index], "btnNoUse");
        return;
    }
    items->UseItem(index);
    RunBossAction(m_pItemBtn[index], "useBossItem");
}

void BossBattleWnd::OnReturnBtnClick() {
    // The callback captures nothing from the window, so it does not depend on the window still
    // existing when the player answers.
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES_NO, "ConfirmLeaveBossMsg", [](bool confirmed) {
        if (confirmed) BossManager::GetInstance()->EndCurBossStage();
    });
}
