#pragma once

#include <deque>
#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "panels/video_prize_wnd.h"

namespace engine {
namespace ui {
class ListView;
class Text;
class Widget;
}  // namespace ui
}  // namespace engine
class NameNode;

// The money earned while the game was away, with the players who stole meanwhile (one row each, added one a
// frame, each with a button that visits the stealer). The offline prize manager pays the prize, plain or,
// after a watched video, doubled; then only the button home is left.
class OfflinePrizeWnd : public VideoPrizeWnd {
public:
    // One stealer's row.
    struct sStealerInfo {
        engine::ui::Widget* row = nullptr;
        engine::Node* btnVisit = nullptr;
        engine::Node* headPos = nullptr;
        engine::ui::Text* name = nullptr;
        NameNode* nameLabel = nullptr;  // the label the name is shown in
        int userID = 0;
    };

    static constexpr float kStealStartX = -240;
    static constexpr float kStealOvershoot = 80;

    bool init(const WndSpec& row) override;
    void OnShow() override;
    void OnHide() override;
    // Adds the next queued stealer's row.
    void update(float dt) override;

    // The faces, the buttons and the stealer queue from the offline prize manager.
    void OnContentUpdate();
    // Appends a stealer's row to the list.
    void AddView(int userID);
    // Empties the list of rows.
    void DeleteAllView();

    // The coin picture of an offline count.
    static const char* IconOfCount(int offlineNum);
    const std::vector<sStealerInfo>& GetStealers() const { return m_vecStealers; }
    size_t GetQueuedNum() const { return m_queueStealerIDs.size(); }

protected:
    std::string GetAdKey() const override { return "offline"; }
    void OnVideoWatched() override;

private:
    void OnGetClick();
    void OnHomeClick();
    void OnVisitClick(int userID);
    // The stealer list slides in from the left after the delay, past its place and back onto it.
    void SlideInStealPart(float delay);
    // One pop-in of the showing has ended; the last frees the buttons.
    void OnPopEnded();

    sPrizeCard m_card;
    engine::Node* m_pHaloPart = nullptr;
    engine::Node* m_pTitlePart = nullptr;
    engine::Node* m_pBtnHome = nullptr;
    engine::ui::Widget* m_pStealTemp = nullptr;
    engine::Node* m_pStealPart = nullptr;
    engine::ui::ListView* m_pListView = nullptr;
    std::vector<sStealerInfo> m_vecStealers;
    std::deque<int> m_queueStealerIDs;
    engine::Vec2 m_vStealPartHome;
    int m_nPopsRunning = 0;
};
