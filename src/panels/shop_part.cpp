/*
 * Runs the shop carousel: it builds one card per table entry, sells entries through the store and
 * raffles one for tickets. Buttons only set a target and a flag; update then moves the list frame
 * by frame, for a roll or for centring. Moving the list leads to OnScrollEvent, which makes the
 * row endless by carrying cards from one end to the other and shifts the shared target by the same
 * width. A roll takes its tickets at the start and gives the prize when the spin has ended, so the
 * drawn id is kept in between.
 */
#include "panels/shop_part.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "data/scene_config.h"
#include "data/shop_config.h"
#include "data/tower_config.h"
#include "effects/particle_base.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_scale_rotate_skew.h"
#include "engine/actions/ease_functions.h"
#include "engine/base/saturating.h"
#include "engine/base/vector.h"
#include "engine/platform/random_helper.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widget.h"
#include "online/analytics_manager.h"
#include "online/iap_manager.h"
#include "panels/panel_tools.h"
#include "panels/prize_tips_info.h"
#include "panels/ui_remind_manager.h"
#include "ui/confirm_wnd.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"

using namespace panel_tools;

namespace {

// Full turns of the carousel before it stops on the drawn card.
const int kRollRounds = 3;
// Distance the list must move between two scroll events before the cards tilt; slower movement
// leaves them as they are.
const float kTiltStart = 10.0f;
// Below this angle the decaying tilt is set to exactly 0, because division alone would only creep
// toward it.
const float kTiltRest = 0.00051f;
const float kWobbleDegrees = 3.0f;
const float kWobbleStep = 0.1f;
const char* const kPayTag = "normal";

// A roll category: its weight and its items with their own weights, in file order.
struct RollCategory {
    // Relative to the other categories of the same draw; it need not be a percentage.
    int weight = 0;
    std::vector<const sShopItemInfo*> items;
    // Selects the table column used for the items. Unlocked towers switch to unlockRandRate, the
    // other categories keep this default.
    int sShopItemInfo::*itemWeight = &sShopItemInfo::lockRandRate;
};

// The engine's uniform draw from 0 to the sum of the weights, both included, walked over the weights.
int DrawIndex(const std::vector<int>& weights) {
    int sum = 0;
    for (int weight : weights) sum += weight;
    return ShopPart::PickByWeight(weights, engine::random_int(0, std::max(sum, 0)));
}

// The window is shown before the message because the card is filled by that message. The pointer
// refers to the caller's local variable and is good only during the call.
void ShowCard(sPrizeTipsInfo& card) {
    UIManager* windows = UIManager::GetInstance();
    windows->ShowWndByType(WND_PRIZE_TIPS);
    windows->OnMsgByType(WND_PRIZE_TIPS, "", &card);
}

// The item's icon effect in the holder.
void AddIcon(engine::Node* holder, const std::string& icon) {
    if (!holder || icon.empty()) return;
    if (engine::Node* effect = ParticleManager::GetInstance()->CreateParticle(icon)) holder->addChild(effect);
}

}  // namespace

ShopPart* ShopPart::create(engine::Node* root) {
    return engine::create<ShopPart>(root);
}

// OnShow registers a callback that holds this, so it must be gone even when the part is destroyed
// without being hidden.
ShopPart::~ShopPart() {
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

// Finds the widgets, builds the cards and leaves the part hidden until it is shown. Without a list
// or a template the buttons are still connected, and the methods that move the list test for it.
bool ShopPart::init(engine::Node* root) {
    if (!root) return false;
    m_pRoot = root;
    m_pTouchMask = WndBase::FindWidget(root, "TouchMask");
    SetVisible(m_pTouchMask, false);
    m_pRollBtn = WndBase::FindWidget(root, "RollBtn");
    m_pRollMark = WndBase::FindWidget(m_pRollBtn, "remindMark");
    m_pRollText = WndBase::FindWidget(m_pRollBtn, "RollText");
    SetVisible(m_pRollMark, false);
    OnTouchEnded(m_pRollBtn, [this](engine::Ref* sender) { OnRollBtnClick(sender); });
    OnTouchEnded(WndBase::FindWidget(root, "leftClick"),
                 [this](engine::Ref* sender) { OnLeftBtnClick(sender); });
    OnTouchEnded(WndBase::FindWidget(root, "rightClick"),
                 [this](engine::Ref* sender) { OnRightBtnClick(sender); });
    m_pListView = WndBase::FindWidget<engine::ui::ListView>(root, "ListView");
    engine::Node* model = WndBase::FindWidget(root, "ShopItemTemplate");
    // The template itself is never a card. It is hidden here, and AddItem makes each clone visible
    // again.
    SetVisible(model, false);
    if (m_pListView && model) {
        m_pListView->setItemModel(dynamic_cast<engine::ui::Widget*>(model));
        m_pListView->setScrollBarEnabled(false);
        // The width of one card is the unit for the roll's distance and for carrying cards around
        // in OnScrollEvent.
        m_fItemWidth = model->getContentSize().width;
        for (const sShopItemInfo& info : DataCenter::GetInstance()->GetAllShopItemInfo())
            AddItem(info, model);
        // Attached after the cards are in, so filling the list does not run the wrapping code.
        AttachScrollListener();
        m_pListView->setInnerContainerPosition(engine::Vec2(m_pListView->getInnerContainerPosition().x, 0));
    }
    root->setVisible(false);
    return true;
}

// Clones the template, shows the widgets that fit the entry's type and records them under the
// entry's id. A template that is not a widget or cannot be cloned adds nothing and returns false.
bool ShopPart::AddItem(const sShopItemInfo& info, engine::Node* model) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(model);
    engine::ui::Widget* clone = widget ? widget->clone() : nullptr;
    if (!clone) return false;
    clone->setVisible(true);
    m_pListView->pushBackCustomItem(clone);
    sShopItem item;
    item.item = clone;
    item.pivotLayer = WndBase::FindWidget(clone, "PivotLayer");
    item.bg = WndBase::FindWidget(clone, "Bg");
    item.towerNode = WndBase::FindWidget(clone, "towerNode");
    item.towerText = WndBase::FindWidget(clone, "towerText");
    item.coinNode = WndBase::FindWidget(clone, "coinNode");
    item.moneyIcon = WndBase::FindWidget(clone, "moneyIcon");
    item.moneyText = WndBase::FindWidget(clone, "moneyText");
    item.pointNode = WndBase::FindWidget(clone, "pointNode");
    item.pointIcon = WndBase::FindWidget(clone, "pointIcon");
    item.pointText = WndBase::FindWidget(clone, "pointText");
    item.buyBtn = WndBase::FindWidget(clone, "BuyBtn");
    item.touchArea = WndBase::FindWidget(clone, "TouchArea");
    item.priceText = WndBase::FindWidget(clone, "PriceText");
    item.ownTag = WndBase::FindWidget(clone, "ownTag");
    item.id = info.id;
    // Start with the widgets of all three kinds hidden and show one group below; an entry of an
    // unknown type therefore shows none of them.
    for (engine::Node* kindWidget : {item.towerNode, item.towerText, item.coinNode, item.moneyIcon,
                                     item.moneyText, item.pointNode, item.pointIcon, item.pointText})
        SetVisible(kindWidget, false);
    DataCenter* tables = DataCenter::GetInstance();
    if (info.type == SHOP_ITEM_TOWER) {
        const sTowerInfo* tower = tables->GetTowerInfo(info.towerID);
        const sBaseInfo* base = tables->GetBaseInfo(1);
        // An absent tower or base entry is passed on as a null view or an empty name.
        AddTowerPreview(item.towerNode, tower ? tables->GetTowerViewInfo(tower->towerViewID) : nullptr,
                        base ? base->res : std::string());
        SetLocalizedText(item.towerText, info.desc);
        for (engine::Node* shown : {item.towerNode, item.towerText}) SetVisible(shown, true);
    } else if (info.type == SHOP_ITEM_MONEY) {
        // The money text is left open here, since it depends on the player's best income;
        // OnUpdateCoinContext writes it.
        AddIcon(item.coinNode, info.icon);
        for (engine::Node* shown : {item.coinNode, item.moneyIcon, item.moneyText}) SetVisible(shown, true);
    } else if (info.type == SHOP_ITEM_TICKET) {
        AddIcon(item.pointNode, info.icon);
        FillPointText(item, info);
        for (engine::Node* shown : {item.pointNode, item.pointIcon, item.pointText}) SetVisible(shown, true);
    }
    // The button and the larger touch area share a handler, which finds the card through
    // GetShopItemByNode.
    for (engine::Node* button : {item.buyBtn, item.touchArea})
        OnTouchEnded(button, [this](engine::Ref* sender) { OnItemBtnClick(sender); });
    SetVisible(item.priceText, true);
    // The table's price is a first value, which OnUpdatePrize replaces once the store knows the
    // product.
    SetLocalizedText(item.priceText, info.price);
    SetVisible(item.ownTag, false);
    LocalizeManager::GetInstance()->UpdateAllFont(clone);
    // The lookups return pointers into this vector, so adding cards later can invalidate pointers
    // still held.
    m_vecItems.push_back(item);
    return true;
}

void ShopPart::FillPointText(sShopItem& item, const sShopItemInfo& info) {
    SetText(item.pointText, LocalizedFormat(info.desc, {LocalizedArg::Int(info.ticketNum)}));
}

void ShopPart::AttachScrollListener() {
    if (!m_pListView) return;
    // SCROLLING is passed on as a drag, and every other event type as a movement that may need
    // wrapping.
    m_pListView->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType type) {
        OnScrollEvent(type == engine::ui::ScrollView::EventType::SCROLLING);
    });
}

void ShopPart::OnShow() {
    // Take the present position as the base first, or the jump below would be measured against an
    // old one and could tilt the cards.
    if (m_pListView) m_fLastX = m_pListView->getInnerContainerPosition().x;
    BasePart::OnShow();
    // A list without a centre item stays where it is.
    if (!m_bRolling) {
        // Aligns the card found at the centre without animation. During a roll this is skipped,
        // because the jump would disturb the spin.
        if (sShopItem* centre = GetCenterShopItem()) JumpShopItemCenter(centre->id);
    }
    OnUpdateCoinContext();
    OnUpdateTowerContext();
    OnUpdatePrize();
    // Registered with this as the key; OnHide and the destructor remove it by the same key.
    UIRemindManager::GetInstance()->AddCallBack(
        this, [this](int type, int subType, bool on) { OnRemind(type, subType, on); });
}

void ShopPart::OnHide() {
    BasePart::OnHide();
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

void ShopPart::OnMsg(std::string name, int, int) {
    if (name != "UpdateLocalizeWidget" || !m_pListView) return;
    LocalizeManager::GetInstance()->UpdateAllFont(m_pListView);
    // The formatted texts are made again in the new language.
    m_llShownMaxDps = -1;
    for (sShopItem& item : m_vecItems) {
        const sShopItemInfo* info = DataCenter::GetInstance()->GetShopItemInfo(item.id);
        // Ticket texts depend on nothing that changes each frame, so they are rewritten here
        // directly.
        if (info && info->type == SHOP_ITEM_TICKET) FillPointText(item, *info);
    }
}

void ShopPart::OnRemind(int type, int, bool on) {
    if (type == REMIND_SHOP_PART) SetRemindMark(m_pRollMark, on);
}

ShopPart::sShopItem* ShopPart::GetShopItemByNode(engine::Node* node) {
    // The null test matters: a card whose button was not found stores null, and a null node would
    // otherwise match it.
    for (sShopItem& item : m_vecItems)
        if (node && (item.item == node || item.buyBtn == node || item.touchArea == node)) return &item;
    return nullptr;
}

ShopPart::sShopItem* ShopPart::GetShopItemByID(int id) {
    for (sShopItem& item : m_vecItems)
        if (item.id == id) return &item;
    return nullptr;
}

// Walks the list's own order, which wrapping changes, and takes the first card that is not left of
// the view's edge. With the inner position at -450 and cards at 100, 300 and 500 the sums are
// -350, -150 and 50, so the third is taken.
ShopPart::sShopItem* ShopPart::GetCenterShopItem() {
    if (!m_pListView) return nullptr;
    const float inner = m_pListView->getInnerContainerPosition().x;
    for (engine::ui::Widget* widget : m_pListView->getItems())
        if (widget->getPositionX() + inner >= 0) return GetShopItemByNode(widget);
    return nullptr;
}

// Places the card at -m_fCenterOffset in view coordinates at once; ScrollShopItemCenter aims at
// the same place but glides there.
void ShopPart::JumpShopItemCenter(int id) {
    sShopItem* item = GetShopItemByID(id);
    if (!item || !m_pListView) return;
    const engine::Vec2 inner = m_pListView->getInnerContainerPosition();
    m_pListView->setInnerContainerPosition(
        engine::Vec2(-item->item->getPositionX() - m_fCenterOffset, inner.y));
}

void ShopPart::ScrollShopItemCenter(int id) {
    sShopItem* item = GetShopItemByID(id);
    if (!item || !m_pListView) return;
    // Only the goal is stored; StepCentring does the moving. It is a member because OnScrollEvent
    // must shift it whenever cards change ends.
    m_target = engine::Vec2(-item->item->getPositionX() - m_fCenterOffset,
                            m_pListView->getInnerContainerPosition().y);
    m_bCentring = true;
}

void ShopPart::OnLeftBtnClick(engine::Ref*) {
    // Centring takes precedence over the spin in update, so starting it now would hold up the
    // roll.
    if (m_bRolling) return;
    SoundManager::GetInstance()->PlayEffect("click");
    const sShopItem* centre = GetCenterShopItem();
    if (!centre) return;
    const int count = static_cast<int>(m_vecItems.size());
    // Relies on ids that run from 0 to count - 1. With 8 cards, the card left of id 0 is id 7; an
    // id without a card would simply not scroll.
    ScrollShopItemCenter(centre->id - 1 < 0 ? count - 1 : centre->id - 1);
}

void ShopPart::OnRightBtnClick(engine::Ref*) {
    if (m_bRolling) return;
    SoundManager::GetInstance()->PlayEffect("click");
    const sShopItem* centre = GetCenterShopItem();
    if (!centre) return;
    // The same ring in the other direction: with 8 cards, id 7 gives (7 + 1) % 8 = 0.
    ScrollShopItemCenter((centre->id + 1) % static_cast<int>(m_vecItems.size()));
}

// Coins, towers and prices ------------------------------------------------------------------------------

void ShopPart::OnUpdateCoinContext() {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    // This runs every frame from update, so the texts are made again only when the best income
    // differs from the one shown.
    if (!record || record->m_llMaxDps == m_llShownMaxDps) return;
    m_llShownMaxDps = record->m_llMaxDps;
    for (sShopItem& item : m_vecItems) {
        const sShopItemInfo* info = DataCenter::GetInstance()->GetShopItemInfo(item.id);
        if (!info || info->type != SHOP_ITEM_MONEY) continue;
        // The amount grows with income but has a floor. With moneyNum 1000 and multiplier 60, an
        // income of 10 gives 600 and so 1000, while 50 gives 3000. The product saturates, so a
        // huge income cannot overflow. The value is stored because the confirmation text and the
        // roll's prize use it too.
        item.coinValue =
            std::max(info->moneyNum,
                     engine::SaturatingMul(m_llShownMaxDps, static_cast<int64_t>(info->moneyMultiplier)));
        SetText(item.moneyText,
                LocalizedFormat(info->desc, {LocalizedArg::String(GetMoneyString(item.coinValue))}));
    }
}

void ShopPart::OnUpdateTowerContext() {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    for (sShopItem& item : m_vecItems) {
        const sShopItemInfo* info = DataCenter::GetInstance()->GetShopItemInfo(item.id);
        if (!info || info->type != SHOP_ITEM_TOWER) continue;
        SetVisible(item.priceText, true);
        // Marks a tower as owned only when it is unlocked and its number of copies has reached the
        // maximum; an unlocked tower with room for more stays unmarked.
        SetVisible(item.ownTag,
                   saves->IsTowerUnlocked(info->towerID) && saves->IsNumTowerIsMax(info->towerID));
    }
}

void ShopPart::OnUpdatePrize() {
    for (sShopItem& item : m_vecItems) {
        const sShopItemInfo* info = DataCenter::GetInstance()->GetShopItemInfo(item.id);
        const sProductInfo* product = info ? IAPManager::GetInstance()->GetProductInfo(info->feeId) : nullptr;
        // Without product data from the store the text keeps the price it already has.
        if (product) SetText(item.priceText, product->m_strPrice);
    }
}

// Buying ------------------------------------------------------------------------------------------------

void ShopPart::OnItemBtnClick(engine::Ref* sender) {
    if (m_bRolling) return;
    sShopItem* item = GetShopItemByNode(dynamic_cast<engine::Node*>(sender));
    const sShopItemInfo* info = item ? DataCenter::GetInstance()->GetShopItemInfo(item->id) : nullptr;
    if (!info) return;
    SoundManager::GetInstance()->PlayEffect("click");
    if (item->pivotLayer) {
        engine::Vector<engine::FiniteTimeAction*> wobble;
        // Swings -3, 3, -3, 3, -3, 3 and then back to 0: seven steps of 0.1 seconds, 0.7 in all.
        for (int i = 0; i < 6; ++i)
            wobble.pushBack(engine::RotateTo::create(kWobbleStep, i % 2 ? kWobbleDegrees : -kWobbleDegrees));
        wobble.pushBack(engine::RotateTo::create(kWobbleStep, 0));
        item->pivotLayer->runAction(engine::Sequence::create(wobble));
    }
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    // A tower that cannot take another copy still wobbles as an answer to the tap, but no purchase
    // is offered.
    if (info->type == SHOP_ITEM_TOWER && saves->IsTowerUnlocked(info->towerID) &&
        saves->IsNumTowerIsMax(info->towerID))
        return;
    std::string text = Localized(info->confirmDesc);
    if (info->type == SHOP_ITEM_MONEY) {
        text = LocalizedFormat(info->confirmDesc, {LocalizedArg::String(GetMoneyString(item->coinValue))});
    } else if (info->type == SHOP_ITEM_TICKET) {
        text = LocalizedFormat(info->confirmDesc, {LocalizedArg::Int(info->ticketNum)});
    }
    // The question is answered later, so the callback keeps the id and looks the entry up again
    // instead of holding a pointer.
    const int id = item->id;
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES_NO, text, [this, id](bool yes) {
        const sShopItemInfo* chosen = DataCenter::GetInstance()->GetShopItemInfo(id);
        if (!yes || !chosen) return;
        UIManager::GetInstance()->ShowWndByType(WND_WAIT);
        const bool tower = chosen->type == SHOP_ITEM_TOWER;
        // The result callback adds no goods itself: it closes the wait window, reports the outcome
        // and, after a paid tower, refreshes the owned tags.
        IAPManager::GetInstance()->Pay(chosen->feeId, kPayTag, [this, tower](bool paid) {
            UIManager* windows = UIManager::GetInstance();
            windows->HideWndByType(WND_WAIT);
            windows->PopTipsWnd(TIPS_EMPTY, paid ? "Tips_PaySuc" : "Tips_PayFail", nullptr);
            if (paid && tower) OnUpdateTowerContext();
        });
    });
}

// The roll ----------------------------------------------------------------------------------------------

int ShopPart::PickByWeight(const std::vector<int>& weights, int c) {
    for (size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] >= c) return static_cast<int>(i);
        c -= weights[i];
    }
    return -1;
}

// Draws in two stages, first a category and then an item inside it, so a category's share does not
// grow with its number of items. Returns the shop id, or -1 when no rates or no candidates exist.
int ShopPart::DrawRollItem() {
    DataCenter* tables = DataCenter::GetInstance();
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    RollCategory coins, locked, open, tickets;
    open.itemWeight = &sShopItemInfo::unlockRandRate;
    int unlocked = 0;
    for (const sShopItemInfo& info : tables->GetAllShopItemInfo()) {
        if (info.type == SHOP_ITEM_MONEY) coins.items.push_back(&info);
        if (info.type == SHOP_ITEM_TICKET) tickets.items.push_back(&info);
        if (info.type != SHOP_ITEM_TOWER) continue;
        if (!saves->IsTowerUnlocked(info.towerID)) {
            locked.items.push_back(&info);
            continue;
        }
        // Counted before the copy limit is tested: a full tower still raises the number that
        // selects the rates, but it cannot be drawn itself.
        ++unlocked;
        if (!saves->IsNumTowerIsMax(info.towerID)) open.items.push_back(&info);
    }
    // The category weights depend on how many of the shop's towers are unlocked, so the odds shift
    // as the player progresses.
    const sShopGroupInfo* group = tables->GetShopItemTowerRate(unlocked);
    if (!group) return -1;
    coins.weight = group->moneyPer;
    locked.weight = group->lockTowerPer;
    open.weight = group->unlockTowerPer;
    tickets.weight = group->pointPer;
    // A category counts only with items; tickets also only with a weight.
    std::vector<const RollCategory*> categories;
    for (const RollCategory* category : {&coins, &locked, &open, &tickets})
        if (!category->items.empty() && (category != &tickets || tickets.weight > 0))
            categories.push_back(category);
    std::vector<int> weights;
    // Built in the order of the filtered categories, so the drawn index fits both vectors.
    for (const RollCategory* category : categories) weights.push_back(category->weight);
    const int chosen = DrawIndex(weights);
    if (chosen < 0) return -1;
    const RollCategory& category = *categories[chosen];
    std::vector<int> itemWeights;
    // Reads the column that the chosen category points to, unlockRandRate for open towers and
    // lockRandRate for the rest.
    for (const sShopItemInfo* info : category.items) itemWeights.push_back(info->*category.itemWeight);
    const int item = DrawIndex(itemWeights);
    return item < 0 ? -1 : category.items[item]->id;
}

// Draws the result first, pays for it and then sets up a spin that ends on it; the animation has
// no influence on the prize.
void ShopPart::OnRollBtnClick(engine::Ref*) {
    if (m_bRolling) return;
    SoundManager::GetInstance()->PlayEffect("click");
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    if (saves->GetTicket() < kRollTickets) {
        RestartNamedAction(m_pRollBtn, "btnNoUse");
        return;
    }
    // The tickets go only when something was drawn that the carousel can stop on.
    m_nRolledID = DrawRollItem();
    sShopItem* item = GetShopItemByID(m_nRolledID);
    if (!item || !m_pListView) return;
    saves->AddTicket(-kRollTickets);
    const engine::Vec2 inner = m_pListView->getInnerContainerPosition();
    // Whole turns bring the same card back. With 8 cards of width 200 this is 3 * 8 * 200 = 4800.
    const float rounds = kRollRounds * static_cast<float>(m_vecItems.size()) * m_fItemWidth;
    m_target = engine::Vec2(-item->item->getPositionX() - m_fCenterOffset + rounds, inner.y);
    // A glide still under way is dropped, because update would not advance the roll while it
    // lasts.
    m_bCentring = false;
    m_bRolling = true;
    m_fRollTime = 0;
    m_fRollDuration = kRollSeconds;
    // Start and last position begin equal, so the first step moves only by what the easing has
    // covered.
    m_fRollStartX = m_fRollLastX = inner.x;
    // Fixed for the whole spin. Wrapping shifts m_target and the list together, which leaves the
    // distance between them unchanged.
    m_fRollDistance = m_target.x - inner.x;
    SetVisible(m_pTouchMask, true);
}

// Credits the prize to the save and then announces it. An empty entry or an unknown type gives
// nothing and shows no card.
void ShopPart::GiveItemPrice(const sShopItemInfo* info, sShopItem* item) {
    if (!info) return;
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    sPrizeTipsInfo card;
    card.m_strIcon = info->icon;
    switch (info->type) {
        case SHOP_ITEM_TOWER:
            card.m_nTowerID = info->towerID;
            // Must be asked before anything is changed: the first copy unlocks the tower and flags
            // it as new, a further copy also returns tickets, whose number appears on the card.
            if (!saves->IsTowerUnlocked(info->towerID)) {
                saves->UnlockTower(info->towerID);
                saves->SetTowerNew(info->towerID, true);
                saves->AddNumTowerNum(info->towerID, 1);
                UIManager::GetInstance()->OnMsgByType(WND_FUNC, "NewTower", 0, 0);
                card.m_nPrizeType = PRIZE_TOWER_NEW;
            } else {
                saves->AddNumTowerNum(info->towerID, 1);
                saves->AddTicket(info->returnTicketNum);
                UIManager::GetInstance()->OnMsgByType(WND_FUNC, "AddTowerNum", 0, 0);
                card.m_nPrizeType = PRIZE_TOWER_FREE;
                card.m_llNum = info->returnTicketNum;
            }
            OnUpdateTowerContext();
            break;
        case SHOP_ITEM_MONEY:
            card.m_nPrizeType = PRIZE_MONEY;
            // Pays the amount written on the card, with the table's base sum as a fallback when
            // there is no card.
            card.m_llNum = item ? item->coinValue : info->moneyNum;
            saves->AddMoney(card.m_llNum, true);
            break;
        case SHOP_ITEM_TICKET:
            card.m_nPrizeType = PRIZE_POINT;
            card.m_llNum = info->ticketNum;
            saves->AddTicket(info->ticketNum);
            break;
        default:
            return;
    }
    ShowCard(card);
}

// The carousel ------------------------------------------------------------------------------------------

void ShopPart::update(float dt) {
    OnUpdateCoinContext();
    if (m_bTilting) {
        m_fTilt /= kTiltDecay;
        if (std::fabs(m_fTilt) <= kTiltRest) {
            m_fTilt = 0;
            m_bTilting = false;
        }
        SetTilt(m_fTilt);
    }
    if (m_bRolling && !m_bCentring) StepRoll(dt);
    if (m_bCentring) StepCentring(dt);
}

// Turns elapsed time into an eased position. Halfway through the time half the distance is done,
// but a quarter of the time covers only an eighth: 600 of 4800. Time is capped at the duration, so
// the spin cannot overshoot.
void ShopPart::StepRoll(float dt) {
    m_fRollTime += dt;
    const float p = engine::ease::quadraticEaseInOut(std::min(m_fRollTime / m_fRollDuration, 1.0f));
    const float x = m_fRollStartX + p * m_fRollDistance;
    // The spin moves by steps, so the carousel's wraps in between do not disturb it.
    MoveInnerX(x - m_fRollLastX);
    m_fRollLastX = x;
    if (p < 1.0f) return;
    // Snaps to the target, which removes rounding left by the many small steps. The target has
    // been shifted with each wrap and therefore still fits the drawn card.
    m_pListView->setInnerContainerPosition(
        engine::Vec2(m_target.x, m_pListView->getInnerContainerPosition().y));
    // The roll is over before the prize is given, so the carousel accepts input again by the time
    // the prize card appears.
    m_bRolling = false;
    SetVisible(m_pTouchMask, false);
    const sShopItemInfo* info = DataCenter::GetInstance()->GetShopItemInfo(m_nRolledID);
    GiveItemPrice(info, GetShopItemByID(m_nRolledID));
    AnalyticsManager::GetInstance()->putEvent("shop", "roll", std::to_string(m_nRolledID));
}

// Ends when GlideToward returns the target itself. The flag is cleared first, and the list is
// touched only if the position really changes.
void ShopPart::StepCentring(float dt) {
    const engine::Vec2 inner = m_pListView->getInnerContainerPosition();
    const float x = GlideToward(inner.x, m_target.x, dt);
    if (x == m_target.x) m_bCentring = false;
    if (x != inner.x) m_pListView->setInnerContainerPosition(engine::Vec2(x, inner.y));
}

// Reads the current position each time, so a wrap since the last step is already included.
void ShopPart::MoveInnerX(float dx) {
    if (!m_pListView) return;
    const engine::Vec2 inner = m_pListView->getInnerContainerPosition();
    m_pListView->setInnerContainerPosition(engine::Vec2(inner.x + dx, inner.y));
}

void ShopPart::SetTilt(float tilt) {
    m_fTilt = tilt;
    for (sShopItem& item : m_vecItems)
        if (item.pivotLayer) item.pivotLayer->setRotation(tilt);
}

// Keeps the row endless and tilts the cards with the speed of the movement. A drag only cancels
// centring, so the list does not pull against the finger.
void ShopPart::OnScrollEvent(bool dragged) {
    // A width of 0 would leave x unchanged in the loops below, and they would not end.
    if (!m_pListView || m_fItemWidth <= 0) return;
    if (dragged) {
        m_bCentring = false;
        return;
    }
    const float start = m_pListView->getInnerContainerPosition().x;
    float x = start;
    const float w = m_fItemWidth;
    // How far the inner container can travel; at x = -span the view stands at its right end.
    const float span = m_pListView->getInnerContainerSize().width - m_pListView->getContentSize().width;
    // The moves below set the inner position themselves: no event while they do.
    m_pListView->addEventListener(nullptr);
    const float y = m_pListView->getInnerContainerPosition().y;
    // Near the left end the last card moves to the front and everything shifts by one width, so
    // the picture stays the same. With w = 200, x = -150 becomes -350 and a target of 1000 becomes
    // 800; -350 is below -200, so the loop stops.
    while (x >= -w && m_pListView->getItems().size() > 1) {
        engine::ui::Widget* last = m_pListView->getItems().back();
        // Removal drops the list's reference, so an extra one keeps the widget alive until it is
        // inserted again.
        last->retain();
        m_pListView->removeLastItem();
        m_pListView->insertCustomItem(last, 0);
        last->release();
        x -= w;
        m_target.x -= w;
        m_pListView->setInnerContainerPosition(engine::Vec2(x, y));
    }
    // The mirror case at the right end: with w = 200 and span = 1000, x = -850 leaves 150, so the
    // first card goes to the back and x becomes -650, which leaves 350.
    while (x + span <= w && m_pListView->getItems().size() > 1) {
        engine::ui::Widget* first = m_pListView->getItems().front();
        first->retain();
        m_pListView->removeItem(0);
        m_pListView->pushBackCustomItem(first);
        first->release();
        x += w;
        m_target.x += w;
        m_pListView->setInnerContainerPosition(engine::Vec2(x, y));
    }
    // Must be reached on every path after the listener was taken off, otherwise the carousel would
    // stop wrapping.
    AttachScrollListener();
    // Measured from the position before wrapping, so carrying a card around does not look like a
    // jump of a whole width.
    const float d = start - m_fLastX;
    if (d >= kTiltStart || d <= -kTiltStart) {
        // The angle follows the distance moved, sign included, and is held within kMaxTilt on
        // either side; update then lets it fade.
        SetTilt(std::max(std::min(d, kMaxTilt), -kMaxTilt));
        m_bTilting = true;
    }
    // The base for the next event is the position after wrapping, since that is where the next
    // movement starts.
    m_fLastX = m_pListView->getInnerContainerPosition().x;
}
