#pragma once

#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine
class BuildPart;

// The build tab's panel for a locked base: its picture and the price of the next base, which depends only on
// how many bases are unlocked already, with the button that buys it.
class UnlockBasePart : public BasePart {
public:
    static UnlockBasePart* create(engine::Node* root, BuildPart* owner);
    virtual bool init(engine::Node* root, BuildPart* owner);
    // Redraws only when the base changes.
    virtual void SetCurBaseID(int baseID);
    virtual void OnUpdateContent();

    void OnShow() override;
    void OnHide() override;
    void OnMsg(std::string name, int a, int b) override;
    using BasePart::OnMsg;
    void OnUnlockBaseBtnClick(engine::Ref* sender);
    // Red dot of the button (REMIND_BUILD_BUY_BASE for this base).
    void OnRemind(int type, int subType, bool on);

    int GetCurBaseID() const { return m_nBaseID; }

private:
    engine::Node* m_pBg = nullptr;
    engine::Node* m_pBaseNode = nullptr;
    engine::Node* m_pTitleText = nullptr;
    engine::Node* m_pMoneyIcon = nullptr;
    engine::Node* m_pMoneyText = nullptr;
    engine::Node* m_pUnlockBtn = nullptr;
    engine::Node* m_pUnlockText = nullptr;
    engine::Node* m_pRemindMark = nullptr;
    int m_nBaseID = 0;
    BuildPart* m_pBuildPart = nullptr;
};
