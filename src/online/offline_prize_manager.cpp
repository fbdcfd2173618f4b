/*
 * Turns a count reported by the server into money for the player. CheckOfflinePrize sends the
 * question and OnReply stores the answer in the saved record, then arms a repeating timer whose
 * Update opens the prize window once the screen allows it. The count in the saved record is the
 * one that gets paid; the member copy only feeds the display. A collector level below zero stops
 * both the question and the handling of its reply.
 */
#include "online/offline_prize_manager.h"

#include "common/tools.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/scheduler/scheduler.h"
#include "online/client_manager.h"
#include "online/net_manager.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"

OfflinePrizeManager* OfflinePrizeManager::s_Instance = nullptr;

namespace {

constexpr char kWindowCheckKey[] = "offlinePrizeCheck";
// The comparison skips gaps up to and including this value, so a check 59 s after the last is
// dropped and one at 60 s goes out.
constexpr int64_t kCheckGap = 59;

engine::Scheduler* Timers() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

OfflinePrizeManager* OfflinePrizeManager::GetInstance() {
    if (!s_Instance) s_Instance = new OfflinePrizeManager();
    return s_Instance;
}

bool OfflinePrizeManager::Create() {
    ClaimPrize(false);
    CheckOfflinePrize();
    m_bCreated = true;
    return true;
}

void OfflinePrizeManager::OnEnterForeground() {
    if (m_bCreated) CheckOfflinePrize();
}

void OfflinePrizeManager::CheckOfflinePrize() {
    const int64_t now = GetCurrentTimeS();
    if (now - m_llLastCheckTime <= kCheckGap) return;
    // No collector yet: whatever the server counted is not offered, so it is not asked for either.
    if (SaveDataCenter::GetInstance()->GetGlobalData(true)->m_nCollectorLevel < 0) return;
    // Stamped before the reply is known, so a failed request also waits out the gap. The collector
    // test above returns without stamping, which lets the first check after a collector exists go
    // out at once.
    m_llLastCheckTime = now;
    NetManager::GetInstance()->GetOfflinePrize(
        [this](bool ok, int num, std::vector<int>* stealers) { OnReply(ok, num, stealers); });
}

void OfflinePrizeManager::OnReply(bool ok, int num, const std::vector<int>* stealers) {
    if (!ok) return;
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    if (save->GetGlobalData(true)->m_nCollectorLevel < 0) return;
    // Pays the older count at the plain rate before the new one overwrites it. With 5 pending and
    // a reply of 3, the 5 are paid and the record then holds 3.
    ClaimPrize(false);
    m_nOfflineNum = num;
    m_vecStealerID = stealers ? *stealers : std::vector<int32_t>();
    sGlobalData* record = save->GetGlobalData(false);
    record->m_nOfflineNum = num;
    save->SaveGlobalData(record, true);
    m_bWndOpen = false;
    Timers()->schedule([this](float dt) { Update(dt); }, this, 0.2f, false, kWindowCheckKey);
}

// Each early return leaves the timer armed, so the check repeats until the battle window is up
// without the prize window; only then does it stop itself.
void OfflinePrizeManager::Update(float) {
    if (m_sceneReady && !m_sceneReady()) return;
    if (!ClientManager::GetInstance()->IsSelfGameRunning()) return;
    UIManager* ui = UIManager::GetInstance();
    if (ui->IsWndVisible(WND_OFFLINE_PRIZE) || !ui->IsWndVisible(WND_BATTLE)) return;
    ui->ShowWndByType(WND_OFFLINE_PRIZE);
    m_bWndOpen = true;
    Timers()->unschedule(kWindowCheckKey, this);
}

int64_t OfflinePrizeManager::PrizeMoney(int n, bool doubled) {
    const sMiscConfig* misc = DataCenter::GetInstance()->GetMiscConfig();
    const float factor = doubled ? misc->offlinedouble : misc->offline;
    const int64_t base =
        static_cast<int64_t>(n) * SaveDataCenter::GetInstance()->GetGlobalData(true)->m_llMaxDps;
    // The product is formed in 64 bits and the fraction is cut after scaling: 3 × 100 with a
    // factor of 1.5 gives 450.
    return static_cast<int64_t>(static_cast<float>(base) * factor);
}

int64_t OfflinePrizeManager::GetPrizeMoney(bool doubled) const {
    return PrizeMoney(m_nOfflineNum, doubled);
}

void OfflinePrizeManager::ClaimPrize(bool doubled) {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    const int n = save->GetGlobalData(true)->m_nOfflineNum;
    if (n <= 0) return;
    const int64_t money = PrizeMoney(n, doubled);
    sGlobalData* record = save->GetGlobalData(false);
    // The count is cleared in the same record and the same save that credit the money, so a second
    // claim finds 0 and returns.
    record->m_nOfflineNum = 0;
    record->m_llMoney += money;
    record->m_llRunMoneyEarned += money;
    save->SaveGlobalData(record, true);
}

bool OfflinePrizeManager::IsHavePrize() const {
    return SaveDataCenter::GetInstance()->GetGlobalData(true)->m_nOfflineNum > 0;
}
