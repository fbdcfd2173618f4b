#pragma once

#include <cstdint>
#include <functional>

#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The resource bar at the top of the function and social windows: money, tickets and the five steal-energy
// icons, redrawn each frame where they changed, with a share button and a return button whose action the
// owning window sets. It slides down into place when shown.
class TopPart : public BasePart {
public:
    using Callback = std::function<void(engine::Ref*)>;
    static constexpr int kEnergyIcons = 5;

    static TopPart* create(engine::Node* root);
    virtual bool init(engine::Node* root);

    void SetReturnBtnClickCallback(Callback callback) { m_returnCallback = std::move(callback); }
    void SetShareBtnClickCallback(Callback callback) { m_shareCallback = std::move(callback); }
    void OnShow() override;
    void update(float dt) override;
    void OnUpdateContent();
    void OnReturnBtnClick(engine::Ref* sender);
    void OnShareBtnClick(engine::Ref* sender);

    bool IsSliding() const { return m_bSliding; }

protected:
    // Looks the bar's widgets up under the root.
    void FindWidgets(engine::Node* root, const char* shadowName);

    engine::Node* m_pShareBtn = nullptr;
    engine::Node* m_pBoard = nullptr;
    engine::Node* m_pMoneyText = nullptr;
    engine::Node* m_pTicketText = nullptr;
    engine::Node* m_pMoneyIcon = nullptr;
    engine::Node* m_pTicketIcon = nullptr;
    engine::Node* m_pEnergyIcons[kEnergyIcons] = {};
    // Slot k holds the shadow of icon 5 - k.
    engine::Node* m_pEnergyShadows[kEnergyIcons] = {};
    engine::Node* m_pReturnBtn = nullptr;
    Callback m_shareCallback;
    Callback m_returnCallback;

private:
    float m_fHomeY = 0;
    bool m_bSliding = false;
    int64_t m_llShownMoney = -1;
    int32_t m_nShownTicket = -1;
    int32_t m_nShownEnergy = -1;
};
