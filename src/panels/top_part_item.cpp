/*
 * Fills a bar with the saved money and tickets, reusing TopPart's widget lookup but not its change
 * checks.
 */
#include "panels/top_part_item.h"

#include <string>

#include "common/tools.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "panels/panel_tools.h"

using namespace panel_tools;

TopPartItem* TopPartItem::create(engine::Node* root) {
    return engine::create<TopPartItem>(root);
}

bool TopPartItem::init(engine::Node* root) {
    if (!root) return false;
    FindWidgets(root, "StealIcon");
    OnTouchEnded(m_pReturnBtn, [this](engine::Ref* sender) {
        if (m_returnCallback) m_returnCallback(sender);
    });
    OnTouchEnded(m_pShareBtn, [this](engine::Ref* sender) {
        if (m_shareCallback) m_shareCallback(sender);
    });
    return true;
}

// Hides TopPart's non-virtual method rather than overriding it, so a call through a TopPart
// pointer runs the base version. Without a record the old texts stay.
void TopPartItem::OnUpdateContent() {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true, true);
    if (!record) return;
    SetText(m_pMoneyText, GetMoneyString(record->m_llMoney));
    SetText(m_pTicketText, std::to_string(record->m_nTicket));
}
