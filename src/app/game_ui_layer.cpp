/*
 * Makes itself the window manager's canvas, then chooses the first windows by whose world is
 * running and, in the player's own, by the open-UI type that the client manager holds.
 */
#include "app/game_ui_layer.h"

#include "online/client_manager.h"
#include "ui/ui_manager.h"

GameUILayer* GameUILayer::create() {
    return engine::create<GameUILayer>();
}

bool GameUILayer::init() {
    if (!Layer::init()) return false;
    UIManager* ui = UIManager::GetInstance();
    ui->SetCanvas(this);
    ClientManager* client = ClientManager::GetInstance();
    // A visited world returns from this branch, so the open-UI type is never looked at there.
    if (!client->IsSelfGameRunning()) {
        ui->ShowWndByType(WND_FRIEND_BATTLE);
        ui->HideWndByType(WND_BATTLE);
        return true;
    }
    ui->HideWndByType(WND_FRIEND_BATTLE);
    switch (client->GetOpenUIType()) {
        case OPEN_UI_OFFLINE_PRIZE:
            ui->ShowWndByType(WND_BATTLE);
            ui->ShowWndByType(WND_OFFLINE_PRIZE);
            break;
        case OPEN_UI_FRIEND:
            ui->ShowWndByType(WND_SOCIAL);
            // The friend and like cases differ just in this number, 0 or 1.
            ui->OnMsgByType(WND_SOCIAL, "changeTag", 0, 0);
            break;
        case OPEN_UI_LIKE:
            ui->ShowWndByType(WND_SOCIAL);
            ui->OnMsgByType(WND_SOCIAL, "changeTag", 1, 0);
            break;
        default:
            ui->ShowWndByType(WND_BATTLE);
            break;
    }
    return true;
}
