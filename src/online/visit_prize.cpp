/*
 * Works out money prizes from the player's best income, books them and passes them to the windows
 * that show or offer them. Each window is shown first and then receives its record as a message.
 */
#include "online/visit_prize.h"

#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/base/saturating.h"
#include "panels/prize_tips_info.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"

int64_t VisitPrize::ScaledMoney(int64_t count, float factor) {
    // For example a count of 3 at a best income of 1000 is 3000, and a factor of 1.5 makes it
    // 4500.
    const int64_t base = count * SaveDataCenter::GetInstance()->GetGlobalData(true)->m_llMaxDps;
    return static_cast<int64_t>(static_cast<float>(base) * factor);
}

void VisitPrize::PayMoney(int64_t money, const std::string& icon) {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    // The sums stop at the type's limit instead of wrapping round.
    record->m_llMoney = engine::SaturatingAdd(record->m_llMoney, money);
    record->m_llRunMoneyEarned = engine::SaturatingAdd(record->m_llRunMoneyEarned, money);
    save->SaveGlobalData(record, true);
    ShowMoneyCard(money, icon);
}

void VisitPrize::ShowMoneyCard(int64_t money, const std::string& icon) {
    sPrizeTipsInfo card;
    card.m_nPrizeType = PRIZE_MONEY;
    card.m_strIcon = icon;
    card.m_llNum = money;
    UIManager* windows = UIManager::GetInstance();
    windows->ShowWndByType(WND_PRIZE_TIPS);
    windows->OnMsgByType(WND_PRIZE_TIPS, "", &card);
}

void VisitPrize::OfferDoubled(const sAdPrizeInfo& prize) {
    UIManager* windows = UIManager::GetInstance();
    windows->ShowWndByType(WND_AD_PRIZE);
    // The message takes a writable pointer, so it gets a copy that lives only for this call.
    sAdPrizeInfo copy = prize;
    windows->OnMsgByType(WND_AD_PRIZE, "", &copy);
}
