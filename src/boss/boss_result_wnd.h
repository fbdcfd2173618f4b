#pragma once

#include "engine/base/geometry.h"
#include "ui/wnd_base.h"

namespace engine {
namespace ui {
class Text;
}
}  // namespace engine

// The result window of a won boss fight: the prizes pop in slot by slot under a turning halo, and the
// confirm button, usable once the pop-in is over, ends the stage.
class BossResultWnd : public WndBase {
public:
    bool init(const WndSpec& row) override;
    // A sBossResultInfo; null hides the window.
    void OnMsg(const std::string& name, void* data) override;
    using WndBase::OnMsg;
    bool OnReturnKey() override { return true; }
    void OnWinConfirmClick();
    bool IsBusy() const { return m_bBusy; }

private:
    struct sPrizePart {
        engine::Node* root = nullptr;
        engine::Node* iconPos = nullptr;
        engine::ui::Text* desc = nullptr;
    };
    void SlideIn(engine::Node* node, engine::Vec2 home, float dx);
    void PopTag();

    engine::Node* m_pWinPanel = nullptr;
    engine::Node* m_pLeft = nullptr;
    engine::Node* m_pRight = nullptr;
    engine::Vec2 m_vLeftHome;
    engine::Vec2 m_vRightHome;
    engine::Node* m_pHaloPart = nullptr;
    engine::Node* m_pHaloBack = nullptr;
    engine::Node* m_pHaloFront = nullptr;
    engine::Node* m_pTag = nullptr;
    sPrizePart m_arrPrize[3];
    engine::Node* m_pConfirm = nullptr;
    bool m_bBusy = false;
};
