/*
 * Plays the entrance of the boss win window and ends the fight when it is confirmed. The widgets
 * and the resting positions of the side pieces are looked up once in init. Each winning result
 * then fills the three prize slots and starts a set of timed actions that run side by side. A busy
 * flag, raised with the result and dropped by the confirm button's own pop-in, holds back the
 * click until the show is nearly over.
 */
#include "boss/boss_result_wnd.h"

#include <functional>

#include "boss/boss_events.h"
#include "boss/boss_manager.h"
#include "boss/boss_windows.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/base/string_utils.h"
#include "engine/ui/text.h"
#include "ui/ui_manager.h"

using namespace engine;

namespace {

// Seconds, with all the delays counted from the arrival of the result: the side pieces are home at
// 0.2, the tag starts at 0.3 and the confirm button at 0.7.
const float kSlideTime = 0.2f;
const float kTagDelay = 0.3f;
const float kPrizeDelay = 0.3f;
const float kPrizeStep = 0.1f;
const float kConfirmDelay = 0.7f;

// The named action as a step of a sequence; a wait of nothing when it is missing or endless.
FiniteTimeAction* Step(const char* id) {
    // The cast gives null both for a missing action and for one without a finite duration. Null
    // also ends the argument list of Sequence::create, so passing it on would silently drop every
    // step after it.
    auto* step = dynamic_cast<FiniteTimeAction*>(ParticleManager::GetInstance()->GeneralAction(id, nullptr));
    return step ? step : DelayTime::create(0);
}

// Hidden and shrunk; after the delay shown (then told) and popped in.
void PopInAfter(
    Node* node, float delay, std::function<void()> shown = [] {}) {
    if (!node) return;
    // A second result may arrive while the first still plays; stopping the old actions lets the
    // node start over from hidden.
    node->stopAllActions();
    node->setVisible(false);
    node->setScale(0);
    // The callback runs before the popup action, so the confirm button already takes clicks while
    // it is still growing.
    node->runAction(Sequence::create(DelayTime::create(delay), Show::create(), CallFunc::create(shown),
                                     Step("ui_BossWinWnd_Popup"), nullptr));
}

}  // namespace

bool BossResultWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    setVisible(false);
    m_pWinPanel = FindWidget("winPanel");
    // The panel is the one widget the window can't do without, since OnMsg uses it unchecked.
    if (!m_pWinPanel) return false;
    m_pLeft = FindWidget(m_pWinPanel, "left");
    m_pRight = FindWidget(m_pWinPanel, "right");
    // Read here, before any slide has moved the pieces; a position taken during a slide would
    // become a wrong home.
    if (m_pLeft) m_vLeftHome = m_pLeft->getPosition();
    if (m_pRight) m_vRightHome = m_pRight->getPosition();
    m_pHaloPart = FindWidget(m_pWinPanel, "haloPart");
    m_pHaloBack = FindWidget(m_pHaloPart, "haloBack");
    m_pHaloFront = FindWidget(m_pHaloPart, "haloFront");
    m_pTag = FindWidget(m_pWinPanel, "tag");
    for (int i = 0; i < 3; ++i) {
        sPrizePart& part = m_arrPrize[i];
        part.root = FindWidget(m_pWinPanel, StringUtils::format("prizePart%d", i + 1));
        part.iconPos = FindWidget(part.root, "iconPos");
        part.desc = FindWidget<ui::Text>(part.root, "desc");
    }
    m_pConfirm = FindWidget(m_pWinPanel, "btnConfirm");
    OnBossTap(m_pConfirm, [this] { OnWinConfirmClick(); });
    return true;
}

void BossResultWnd::OnMsg(const std::string&, void* data) {
    auto* result = static_cast<sBossResultInfo*>(data);
    if (!result) {
        OnHide();
        return;
    }
    // A lost fight shows no panel and leaves the prizes and the busy flag untouched.
    if (!result->m_bWin) {
        m_pWinPanel->setVisible(false);
        return;
    }
    m_pWinPanel->setVisible(true);
    m_bBusy = true;
    for (int i = 0; i < 3; ++i) {
        sPrizePart& part = m_arrPrize[i];
        if (part.desc) part.desc->setString(result->m_arrText[i]);
        if (!part.iconPos) continue;
        // Clears the icon of an earlier result, so icons don't pile up; an empty icon name leaves
        // the slot bare.
        part.iconPos->removeAllChildren();
        if (Node* icon = result->m_arrIcon[i].empty()
                             ? nullptr
                             : ParticleManager::GetInstance()->CreateParticle(result->m_arrIcon[i]))
            part.iconPos->addChild(icon);
    }
    // The sign of the offset picks the side: the left piece starts one of its own widths to the
    // left, the right piece one to the right.
    if (m_pLeft) SlideIn(m_pLeft, m_vLeftHome, -m_pLeft->getContentSize().width);
    if (m_pRight) SlideIn(m_pRight, m_vRightHome, m_pRight->getContentSize().width);
    PopTag();
    // The slots follow each other at 0.4, 0.5 and 0.6 seconds, the last one just ahead of the
    // confirm button.
    for (int i = 0; i < 3; ++i) PopInAfter(m_arrPrize[i].root, kPrizeDelay + kPrizeStep * (i + 1));
    PopInAfter(m_pConfirm, kConfirmDelay, [this] { m_bBusy = false; });
}

void BossResultWnd::SlideIn(Node* node, Vec2 home, float dx) {
    node->stopAllActions();
    // The start is also one height above home: with home (100, 50) and a size of 200 by 80, the
    // left piece starts at (-100, 130).
    node->setPosition(home + Vec2(dx, node->getContentSize().height));
    node->setVisible(true);
    node->runAction(MoveTo::create(kSlideTime, home));
}

void BossResultWnd::PopTag() {
    if (m_pHaloPart) m_pHaloPart->setVisible(false);
    if (!m_pTag) return;
    m_pTag->stopAllActions();
    m_pTag->setScale(0);
    m_pTag->setVisible(true);
    // The halo, hidden above, appears and starts turning only after the tag's popup has finished.
    m_pTag->runAction(Sequence::create(DelayTime::create(kTagDelay), Step("ui_BossWinWnd_Tag_Popup"),
                                       CallFunc::create([this] {
                                           if (m_pHaloPart) m_pHaloPart->setVisible(true);
                                           RunBossAction(m_pHaloBack, "haloBackRotate");
                                           RunBossAction(m_pHaloFront, "haloFrontRotate");
                                       }),
                                       nullptr));
}

void BossResultWnd::OnWinConfirmClick() {
    // Clicks during the entrance are dropped, not remembered.
    if (m_bBusy) return;
    BossManager::GetInstance()->ForceDestroyBoss();
    UIManager::GetInstance()->HideWndByType(WND_BOSS_RESULT);
}
