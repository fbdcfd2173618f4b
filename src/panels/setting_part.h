#pragma once

#include <string>

#include "online/net_manager.h"
#include "ui/base_part.h"

namespace engine {
class Node;
class Ref;
namespace ui {
class ScrollView;
}
}  // namespace engine
class NameNode;

// The social window's settings tab: the player's head, name and best income, music and sound switches, the
// language buttons and the binding of the game account to a social-network account, with the takeover of
// the server's account when the social account is already bound to another one.
class SettingPart : public BasePart {
public:
    // Language buttons "btn%d" by language: English is button 2, Simplified Chinese button 1.
    static constexpr int kLangButtonNumbers[6] = {2, 1, 3, 4, 5, 6};
    // The key of the poll that waits for the social user id after a login.
    static constexpr char kBindPollKey[] = "bindFBID";

    static SettingPart* create(engine::Node* root);
    ~SettingPart() override;
    virtual bool init(engine::Node* root);

    void OnShow() override;
    void OnHide() override;

    void OnSoundUpdate();
    void OnLangUpdate();
    void OnLangClick(engine::Ref* sender);
    void OnAccountUpdate();
    void OnScrollEvent();
    void OnBindClick(engine::Ref* sender);
    // Asks to bind the account to the social id (a first binding or a change).
    void BindFBID(std::string id);

    engine::Node* GetLangButton(int language) const { return m_arrLangBtn[language]; }
    NameNode* GetNameNode() const { return m_pNameNode; }

private:
    // The login's result: 1 starts polling for the user id; the "loginFail" event only for a bound account.
    void OnLoginResult(int code, bool bound);
    void StartLogin(bool bound);
    void PollUserID();
    void OnConfirmChange(const std::string& id, bool yes);
    void OnBindResult(bool ok);
    // Code 2: the social id belongs to another game account; yes takes it over, no moves the binding here.
    void OnReplaceLocal(const std::string& id, const std::string& token, bool yes);
    void OnReBindResult(bool ok);
    void OnTakeOver(bool ok, NetManager::sSelfUserInfo* info);
    void OnLogoutConfirm(bool yes);
    void OnLogoutResult(int code);
    // Hides the wait window and tells the binding failed.
    static void BindFailed();
    static void BindSucceeded();

    engine::Node* m_pUpShadow = nullptr;
    engine::Node* m_pDownShadow = nullptr;
    engine::ui::ScrollView* m_pList = nullptr;
    engine::Node* m_pHeadPos = nullptr;
    engine::Node* m_pDps = nullptr;
    engine::Node* m_pBtnBind = nullptr;
    engine::Node* m_pTextBind = nullptr;
    engine::Node* m_pBtnMusicOn = nullptr;
    engine::Node* m_pBtnMusicOff = nullptr;
    engine::Node* m_pBtnSoundOn = nullptr;
    engine::Node* m_pBtnSoundOff = nullptr;
    engine::Node* m_arrLangBtn[6] = {};
    NameNode* m_pNameNode = nullptr;
};
