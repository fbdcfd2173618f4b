/*
 * Fills the ranking panel with the own card and one row per listed player, and animates the card
 * when the own rank differs from the last stored one. OnShow asks the server, OnRankReply queues
 * the returned ids, and update turns one queued id into a row per call, so a row's place in the
 * list is the rank it shows. The animation runs on a clone of the own card while the touch mask is
 * visible; a tap on the mask sends the clone back and removes it. Two flags make taps wait until
 * the animation or the hiding is over.
 */
#include "online/rank_part.h"

#include <cstdio>
#include <map>

#include "common/custom_events.h"
#include "common/tools.h"
#include "data/save_data_center.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/storage/user_default.h"
#include "engine/ui/image_view.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/ui/text_bm_font.h"
#include "engine/ui/widget.h"
#include "online/fb_head_node.h"
#include "online/name_node.h"
#include "online/net_manager.h"
#include "panels/panel_tools.h"
#include "ui/localized_format.h"
#include "ui/wnd_base.h"

using namespace panel_tools;

namespace {

constexpr char kLastRankKey[] = "lastRank";
constexpr char kRankIcon[] = "UI/SocialWnd/Rank/rankIcon%d.png";
constexpr int kIconRanks = 3;
const engine::Size kNameBox(150, 70);
constexpr float kSelfHeadSide = 74;
constexpr float kRowHeadSide = 54;
constexpr float kListSpace = 320;
constexpr float kSelfBgGap = 8;
const engine::Color4B kRankOutline(2, 87, 89, 255);
// Font sizes of the own rank by its number of digits.
struct sRankFont {
    int below;
    float size;
};
constexpr sRankFont kRankFonts[] = {{10, 80}, {100, 70}, {1000, 65}};
constexpr float kRankFontFrom1000 = 50;
constexpr int kOutline = 5;
constexpr int kOutlineFrom1000 = 4;
constexpr char kUnranked[] = "???";

engine::Node* Find(engine::Node* root, const char* name) {
    return WndBase::GetWidgetByName(root, name);
}

// A named action with its step tagged 1, a move, retargeted to the point.
engine::FiniteTimeAction* RetargetedMove(const char* id, const engine::Vec2& target) {
    std::map<int, engine::Action*> tags;
    engine::Action* action = ParticleManager::GetInstance()->GeneralAction(id, &tags);
    if (!action) return nullptr;
    auto found = tags.find(1);
    auto* move = found == tags.end() ? nullptr : dynamic_cast<engine::MoveTo*>(found->second);
    if (!move) return nullptr;
    // Starting the move anew keeps its configured duration and replaces only the end point. Just
    // this step is returned, so other steps of the named action do not run; on null the callers
    // leave the move out.
    move->initWithDuration(move->getDuration(), target);
    return move;
}

// Null when the name yields no action or one without a finite duration, so callers test the result
// before running it or adding it to a sequence.
engine::FiniteTimeAction* Named(const char* id) {
    return dynamic_cast<engine::FiniteTimeAction*>(
        ParticleManager::GetInstance()->GeneralAction(id, nullptr));
}

}  // namespace

RankPart* RankPart::create(engine::Node* root) {
    if (!root) return nullptr;
    return engine::create<RankPart>(root);
}

bool RankPart::init(engine::Node* root) {
    m_pRoot = root;
    m_pSelfBg = Find(root, "selfBg");
    m_pSelfHeadPos = Find(m_pSelfBg, "selfHeadPos");
    m_pSelfName = Find(m_pSelfBg, "selfName");
    m_pSelfNameNode = NameNode::create(dynamic_cast<engine::ui::Text*>(m_pSelfName), kNameBox);
    // The name node hangs on the root and not on the card, so cloning the card does not bring it
    // along and MakeClone builds its own.
    if (m_pSelfNameNode) root->addChild(m_pSelfNameNode);
    m_pSelfDps = Find(m_pSelfBg, "selfDps");
    m_pAddPer = Find(m_pSelfBg, "addPer");
    m_pSelfRank = Find(m_pSelfBg, "selfRank");
    m_pList = WndBase::FindWidget<engine::ui::ListView>(root, "list");
    m_pUpShadow = Find(root, "upShadow");
    m_pDownShadow = Find(root, "downShadow");
    m_pNoRankTips = Find(root, "noRankTips");
    SetVisible(m_pNoRankTips, false);
    SetVisible(m_pUpShadow, false);
    SetVisible(m_pDownShadow, false);
    m_pTemple = Find(root, "temple");
    if (m_pTemple) m_pTemple->setPosition(engine::Vec2::ZERO);
    SetUpRowList(m_pList, m_pTemple, kListSpace);
    if (m_pList) {
        const float h = m_pList->getContentSize().height;
        // The lower edge of a list positioned by its top: at y 500 with height 320 this is 180,
        // and the own card goes to 172. It is read after SetUpRowList so that a height set there
        // counts.
        const float bottom = m_pList->getPositionY() - h;
        if (m_pDownShadow) m_pDownShadow->setPositionY(bottom);
        if (m_pSelfBg) m_pSelfBg->setPositionY(bottom - kSelfBgGap);
        m_pList->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType type) {
            if (type == engine::ui::ScrollView::EventType::SCROLLING) OnScrollEvent();
        });
    }
    // Both arrows stay hidden on the own card; SwapRankTexts shows one of the clone's arrows
    // instead.
    SetVisible(Find(m_pSelfBg, "rankUp"), false);
    SetVisible(Find(m_pSelfBg, "rankDown"), false);
    m_pTouchMask = Find(root, "TouchMask");
    SetVisible(m_pTouchMask, false);
    OnTouchEnded(m_pTouchMask, [this](engine::Ref* sender) { OnClickTouchMask(sender); });
    // The listener captures this and must not outlive the part, so it is kept in the list for
    // later removal.
    m_vecEventListeners.push_back(
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            EVENT_USE_BIND_DATA_SUCCESS, [this](engine::EventCustom*) { OnUserBindDataEvent(); }));
    return true;
}

void RankPart::OnShow() {
    BasePart::OnShow();
    const int64_t now = GetCurrentTimeS();
    if (m_llLastRequestTime == 0 || now - m_llLastRequestTime > kRequestGap) {
        // Stamped before the request because a failed reply sets it back to 0; stamping afterwards
        // would undo that if the callback ran inside the call.
        m_llLastRequestTime = now;
        RequestInfo();
    } else {
        // Within the gap the existing rows stay as they are and only their names are refreshed.
        for (sRankInfo& row : m_vecRows)
            if (row.m_pNameNode) row.m_pNameNode->Refresh();
    }
    OnContentUpdate();
}

void RankPart::OnMsg(std::string name, int, int) {
    // Sends nothing itself; the zero makes the next OnShow ask again whatever the gap.
    if (name == "reset") m_llLastRequestTime = 0;
}

void RankPart::RequestInfo() {
    SetText(m_pSelfRank, kUnranked);
    NetManager::GetInstance()->GetRank(
        1, kRanksShown, [this](bool ok, int rank, std::vector<int>* ids) { OnRankReply(ok, rank, ids); });
}

void RankPart::OnRankReply(bool ok, int rank, const std::vector<int>* ids) {
    SetVisible(m_pNoRankTips, !ok);
    SetVisible(m_pList, ok);
    if (!ok) {
        // Lets the next OnShow retry at once. The old rows are kept but hidden, since the list is
        // visible only after a successful reply.
        m_llLastRequestTime = 0;
        return;
    }
    // Must come before the ids are queued: it empties the queue too, and AddView numbers new rows
    // by how many already exist.
    DeleteAllView();
    if (ids) m_listRankIDs.assign(ids->begin(), ids->end());
    // Unranked: nothing to show or keep.
    if (rank <= 0) {
        // Returning here skips UpdateRank, so the stored last rank survives an unranked reply. The
        // ids queued above still become rows.
        SetText(m_pSelfRank, kUnranked);
        return;
    }
    SetSelfRankText(rank);
    UpdateRank(rank);
}

float RankPart::RankFontSize(int rank) {
    // The first bound above the rank wins, so the table must stay in ascending order: 9 gets size
    // 80, 10 gets 70, 999 gets 65, and 1000 falls through to 50.
    for (const sRankFont& font : kRankFonts)
        if (rank < font.below) return font.size;
    return kRankFontFrom1000;
}

int RankPart::RankOutlineWidth(int rank) {
    return rank < 1000 ? kOutline : kOutlineFrom1000;
}

void RankPart::SetSelfRankText(int rank) {
    SetText(m_pSelfRank, GetMoneyString(rank));
    if (auto* text = dynamic_cast<engine::ui::Text*>(m_pSelfRank)) {
        text->setFontSize(RankFontSize(rank));
        text->enableOutline(kRankOutline, RankOutlineWidth(rank));
    }
}

void RankPart::OnContentUpdate() {
    const sAccountInfo* account = SaveDataCenter::GetInstance()->GetAccountInfo();
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true);
    if (m_pSelfNameNode) m_pSelfNameNode->SetPlayerName(account->m_strName);
    SetText(m_pSelfDps, GetMoneyString(record->m_llMaxDps));
    if (m_pSelfHeadPos) {
        // This runs on each show, so the previous head is removed first or heads would pile up.
        m_pSelfHeadPos->removeAllChildren();
        m_pSelfHeadPos->addChild(FBHeadNode::createHead(true, account->m_nUserID, account->m_strFbid,
                                                        kSelfHeadSide, kSelfHeadSide));
    }
    // The bonus is a fraction shown as a whole percentage with the rest cut off: 0.25 reads 25 and
    // 0.125 reads 12.
    const bool bonus = record->m_fMoneyBonusPer > 0;
    SetVisible(m_pAddPer, bonus);
    if (bonus)
        SetText(m_pAddPer,
                LocalizedFormat("misc_DpsPerDescShow",
                                {LocalizedArg::Int(static_cast<int>(record->m_fMoneyBonusPer * 100))}));
}

// Taking one id per call spreads the building of rows over several frames instead of stalling one.
void RankPart::update(float) {
    if (m_listRankIDs.empty()) return;
    AddView(m_listRankIDs.front());
    m_listRankIDs.pop_front();
}

void RankPart::AddView(int id) {
    if (!m_pList) return;
    // The place is taken before the row is stored: with two rows present the next one is 3. It
    // decides the stripe, the icon and the number below.
    const int r = static_cast<int>(m_vecRows.size()) + 1;
    m_pList->pushBackDefaultItem();
    if (m_pList->getItems().empty()) return;
    sRankInfo row;
    row.m_pRoot = m_pList->getItems().back();
    row.m_pRoot->setVisible(true);
    row.m_pBg1 = Find(row.m_pRoot, "bg1");
    row.m_pBg2 = Find(row.m_pRoot, "bg2");
    row.m_pHeadPos = Find(row.m_pRoot, "headPos");
    row.m_pName = Find(row.m_pRoot, "name");
    row.m_pDps = Find(row.m_pRoot, "dps");
    row.m_pRank = Find(row.m_pRoot, "rank");
    row.m_pRankIcon = Find(row.m_pRoot, "rankIcon");
    row.m_nUserID = id;
    row.m_pNameNode = NameNode::create(dynamic_cast<engine::ui::Text*>(row.m_pName), kNameBox);
    if (row.m_pNameNode) row.m_pRoot->addChild(row.m_pNameNode);
    SetVisible(row.m_pBg1, r % 2 == 0);
    SetVisible(row.m_pBg2, r % 2 != 0);
    // This overload only reads the cache and sends no request. An id without a cached record still
    // takes its row, so the places after it stay right.
    if (const NetManager::sOtherUserInfo* info = NetManager::GetInstance()->GetOtherData(id)) {
        if (row.m_pHeadPos)
            row.m_pHeadPos->addChild(
                FBHeadNode::createHead(false, id, info->m_strFbid, kRowHeadSide, kRowHeadSide));
        if (row.m_pNameNode) row.m_pNameNode->SetPlayerName(info->m_strName);
        SetText(row.m_pDps, GetMoneyString(info->m_llDps));
    }
    // Places 1 to 3 show a picture, place 3 loading "UI/SocialWnd/Rank/rankIcon3.png"; from 4 on
    // the number is shown instead.
    const bool icon = r <= kIconRanks;
    SetVisible(row.m_pRankIcon, icon);
    SetVisible(row.m_pRank, !icon);
    if (icon) {
        char file[64];
        std::snprintf(file, sizeof(file), kRankIcon, r);
        if (auto* image = dynamic_cast<engine::ui::ImageView*>(row.m_pRankIcon)) image->loadTexture(file);
    } else if (auto* number = dynamic_cast<engine::ui::TextBMFont*>(row.m_pRank)) {
        number->setString(std::to_string(r));
    }
    m_vecRows.push_back(row);
}

void RankPart::DeleteAllView() {
    // Emptying the queue keeps update from adding ids of an older reply, and the row records go
    // together with the list items they point into.
    m_listRankIDs.clear();
    m_vecRows.clear();
    if (m_pList) m_pList->removeAllItems();
}

void RankPart::UpdateRank(int rank) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const int last = settings->getIntegerForKey(kLastRankKey, 0);
    if (rank == last) return;
    // Stored before the visibility test, so a change that arrives while the panel is hidden is
    // taken over silently and not replayed later. A stored 0 means no earlier rank, so the first
    // one is not animated either.
    settings->setIntegerForKey(kLastRankKey, rank);
    if (last == 0 || !m_pRoot->isVisible() || !m_pSelfBg || !m_pTouchMask) return;
    m_pTouchMask->setVisible(true);
    engine::Node* clone = MakeClone(last);
    if (!clone) return;
    engine::Node* parent = m_pSelfBg->getParent();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 middle =
        parent->convertToNodeSpaceAR(engine::Vec2(visible.width / 2, visible.height / 2));
    engine::FiniteTimeAction* move = RetargetedMove("RankSelfMoveToMid", middle);
    m_bRankAnimating = true;
    // A larger number is a worse place: going from 8 to 12 turns down, from 12 to 8 turns up.
    engine::FiniteTimeAction* turn = Named(rank > last ? "RankSelfRotateDown" : "RankSelfRotateUp");
    engine::Vector<engine::FiniteTimeAction*> steps;
    if (move) steps.pushBack(move);
    engine::FiniteTimeAction* swap =
        engine::CallFunc::create([this, clone, last, rank] { SwapRankTexts(clone, last, rank); });
    // The texts swap while the card turns, or on their own when the turn action is missing. The
    // step after it clears the flag, so taps count only once the move and the turn are done.
    steps.pushBack(turn ? static_cast<engine::FiniteTimeAction*>(engine::Spawn::create(turn, swap)) : swap);
    steps.pushBack(engine::CallFunc::create([this] { m_bRankAnimating = false; }));
    clone->runAction(engine::Sequence::create(steps));
}

engine::Node* RankPart::MakeClone(int last) {
    auto* model = dynamic_cast<engine::ui::Widget*>(m_pSelfBg);
    engine::ui::Widget* clone = model ? model->clone() : nullptr;
    // Null when the own card is missing or no widget. The mask is already visible then, and a tap
    // closes it through the branch without a clone.
    if (!clone) return nullptr;
    clone->setVisible(true);
    const sAccountInfo* account = SaveDataCenter::GetInstance()->GetAccountInfo();
    if (NameNode* name =
            NameNode::create(dynamic_cast<engine::ui::Text*>(Find(clone, "selfName")), kNameBox)) {
        clone->addChild(name);
        name->SetPlayerName(account->m_strName);
    }
    engine::Node* rankText = Find(clone, "selfRank");
    // The clone starts with the old rank because the own card already carries the new one, set
    // before UpdateRank was called.
    SetText(rankText, GetMoneyString(last));
    SetVisible(rankText, true);
    if (engine::Node* head = Find(clone, "selfHeadPos")) {
        head->removeAllChildren();
        head->addChild(FBHeadNode::createHead(true, account->m_nUserID, account->m_strFbid, kSelfHeadSide,
                                              kSelfHeadSide));
    }
    engine::Node* parent = m_pSelfBg->getParent();
    // At most one clone may carry the tag, since OnClickTouchMask finds the clone to remove by it.
    if (engine::Node* previous = parent->getChildByTag(kCloneTag)) previous->removeFromParent();
    // With a centred anchor the card turns about its middle, and SelfBgCentre gives the matching
    // position so that it starts exactly over the own card.
    clone->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    clone->setPosition(SelfBgCentre());
    clone->setTag(kCloneTag);
    parent->addChild(clone);
    return clone;
}

// Moves from the anchor point to the middle of the unscaled card. For a 400 × 100 card anchored at
// (0, 1) and placed at (10, 200), the offset is (200, -50) and the centre (210, 150).
engine::Vec2 RankPart::SelfBgCentre() const {
    const engine::Vec2 anchor = m_pSelfBg->getAnchorPoint();
    const engine::Size size = m_pSelfBg->getContentSize();
    return m_pSelfBg->getPosition() +
           engine::Vec2((0.5f - anchor.x) * size.width, (0.5f - anchor.y) * size.height);
}

void RankPart::MoveOntoMask(engine::Node* node) {
    // The world position has to be taken while the node still has its parent; converted to the
    // mask's space, it keeps the node at the same spot on screen.
    const engine::Vec2 world = node->getParent()->convertToWorldSpace(node->getPosition());
    // Detaching may drop the last reference, so the node is held until the mask owns it.
    node->retain();
    node->removeFromParent();
    node->setPosition(m_pTouchMask->convertToNodeSpace(world));
    m_pTouchMask->addChild(node);
    node->release();
}

// Splits the number in two: the clone's own label changes to the new rank, while a copy with the
// old rank is laid over it on the mask and plays the leaving action.
void RankPart::SwapRankTexts(engine::Node* clone, int last, int rank) {
    const bool worse = rank > last;
    engine::Node* rankText = Find(clone, "selfRank");
    if (rankText) {
        engine::Vector<engine::FiniteTimeAction*> steps;
        if (engine::FiniteTimeAction* out = Named("RankSelfTextNew")) steps.pushBack(out);
        // The label takes the new number only after the named action has finished, or at once when
        // that action is missing.
        steps.pushBack(
            engine::CallFunc::create([rankText, rank] { SetText(rankText, GetMoneyString(rank)); }));
        rankText->runAction(engine::Sequence::create(steps));
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(rankText)) {
            if (engine::ui::Widget* old = widget->clone()) {
                old->setVisible(true);
                SetText(old, GetMoneyString(last));
                const engine::Vec2 world =
                    rankText->getParent()->convertToWorldSpace(rankText->getPosition());
                old->setPosition(m_pTouchMask->convertToNodeSpace(world));
                m_pTouchMask->addChild(old);
                if (engine::FiniteTimeAction* away =
                        Named(worse ? "RankSelfTextOldDown" : "RankSelfTextOldUp"))
                    old->runAction(away);
            }
        }
    }
    if (engine::Node* arrow = Find(clone, worse ? "rankDown" : "rankUp")) {
        // Once on the mask, the arrow no longer follows the clone's turning or moving.
        MoveOntoMask(arrow);
        arrow->setVisible(true);
        if (engine::FiniteTimeAction* rise = Named("RankUpArrowUpMove")) arrow->runAction(rise);
    }
}

void RankPart::OnClickTouchMask(engine::Ref*) {
    // Taps during the animation or while the clone is already going back are ignored, so the
    // closing sequence cannot start twice.
    if (m_bRankAnimating || m_bRankHiding || !m_pSelfBg || !m_pTouchMask) return;
    m_bRankHiding = true;
    engine::Node* parent = m_pSelfBg->getParent();
    engine::Node* clone = parent->getChildByTag(kCloneTag);
    auto closeMask = [this] {
        m_pTouchMask->setVisible(false);
        m_pTouchMask->stopAllActions();
        m_bRankHiding = false;
    };
    if (!clone) {
        closeMask();
        return;
    }
    // Arrows may sit on the clone or, once shown, on the mask, so both are searched. Each pass
    // removes the one it found, and the search repeats until none is left.
    for (engine::Node* holder : {clone, m_pTouchMask})
        for (const char* arrow : {"rankUp", "rankDown"})
            while (engine::Node* found = Find(holder, arrow)) found->removeFromParent();
    // The target is worked out at the time of the tap, so the clone lands on the card where it is
    // now. Without this action the clone disappears at once.
    engine::FiniteTimeAction* back = RetargetedMove("RankSelfHide", SelfBgCentre());
    engine::Vector<engine::FiniteTimeAction*> steps;
    if (back) steps.pushBack(back);
    // Runs after this method has returned, so closeMask is captured as a copy. The hiding flag is
    // cleared only here, once the clone is gone.
    steps.pushBack(engine::CallFunc::create([clone, closeMask] {
        clone->removeFromParent();
        closeMask();
    }));
    clone->runAction(engine::Sequence::create(steps));
}

// Called only for scrolling events; until the first one both shadows keep the hidden state set in
// init.
void RankPart::OnScrollEvent() {
    ShowScrollShadows(m_pList, m_pUpShadow, m_pDownShadow);
}
