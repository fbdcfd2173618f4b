/*
 * Fills the settings tab from the sound, language and save managers and carries the user through
 * binding the game account to a Facebook account. Widgets are looked up once in init, and OnShow
 * then refreshes them through the three On...Update methods. A binding runs as a chain of
 * callbacks: login, a timer that waits for the user id, a confirmation, the server call and, when
 * the id belongs to another account, a choice between the two accounts. The wait window is the
 * state these steps share, so a path that opens it has to reach a step that hides it.
 */
#include "panels/setting_part.h"

#include <map>

#include "common/custom_events.h"
#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/language_type.h"
#include "data/save_data_center.h"
#include "data/scene_config.h"
#include "data/tower_save_info.h"
#include "engine/app/director.h"
#include "engine/scheduler/scheduler.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "online/energy_manager.h"
#include "online/fb_head_node.h"
#include "online/name_node.h"
#include "online/social_manager.h"
#include "panels/panel_tools.h"
#include "ui/confirm_wnd.h"
#include "ui/localize_manager.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"
#include "world/angle_manager.h"

using namespace panel_tools;

namespace {

// Height kept free around the list: on a visible height of 1136 the list gets 1136 - 173 = 963.
const float kListSpaceAround = 173;
const float kShadowMargin = 10;
const float kHeadSize = 75;
const engine::Size kNameBox(120, 36);
const float kBindPollInterval = 1.0f;
const unsigned kBindPollRepeats = 9998;  // 9999 runs in all

// The answers of the server's binding calls when they failed with a response.
const int kBindCodeAlreadyBound = 1;
// Leads to the question of which account to keep, while the code above is treated as a success.
const int kBindCodeOtherAccount = 2;

// One sound button: what it switches and to which state.
struct SoundButton {
    // Widget name as looked up under the panel's root.
    const char* name;
    // Pointer to the member that receives the widget, so that one loop in init can fill four
    // different fields.
    engine::Node* SettingPart::*widget;
    bool music;
    // State the tap switches to, which is the opposite of the state in the button's name.
    bool on;
};

void PutBindEvent(const std::string& value) {
    AnalyticsManager::GetInstance()->putEvent("social", "fbBind", value);
}

void ShowWait() {
    UIManager::GetInstance()->ShowWndByType(WND_WAIT);
}

void HideWait() {
    UIManager::GetInstance()->HideWndByType(WND_WAIT);
}

engine::Scheduler* Timers() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

SettingPart* SettingPart::create(engine::Node* root) {
    return engine::create<SettingPart>(root);
}

// The poll's callback holds a bare this, so the timer has to go before the part does.
SettingPart::~SettingPart() {
    Timers()->unschedule(kBindPollKey, this);
}

// A null root is refused before anything is stored. Single widgets may be absent, which is why the
// list, the name node and the head holder are tested before use.
bool SettingPart::init(engine::Node* root) {
    if (!root) return false;
    m_pRoot = root;
    m_pUpShadow = WndBase::FindWidget(root, "upShadow");
    m_pDownShadow = WndBase::FindWidget(root, "downShadow");
    SetVisible(m_pUpShadow, false);
    SetVisible(m_pDownShadow, false);
    m_pList = WndBase::FindWidget<engine::ui::ScrollView>(root, "list");
    if (m_pList) {
        m_pList->setScrollBarEnabled(false);
        engine::Size size = m_pList->getContentSize();
        size.height = engine::Director::getInstance()->getVisibleSize().height - kListSpaceAround;
        m_pList->setContentSize(size);
        // Shadows depend on the scroll position alone, so the other scroll events are ignored.
        m_pList->addEventListener([this](engine::Ref*, engine::ui::ScrollView::EventType type) {
            if (type == engine::ui::ScrollView::EventType::CONTAINER_MOVED) OnScrollEvent();
        });
    }
    m_pHeadPos = WndBase::FindWidget(root, "headPos");
    m_pDps = WndBase::FindWidget(root, "dps");
    m_pNameNode = NameNode::create(WndBase::FindWidget<engine::ui::Text>(root, "name"), kNameBox);
    if (m_pNameNode) root->addChild(m_pNameNode);
    m_pBtnBind = WndBase::FindWidget(root, "btnBind");
    m_pTextBind = WndBase::FindWidget(m_pBtnBind, "textBind");
    OnTouchEnded(m_pBtnBind, [this](engine::Ref* sender) { OnBindClick(sender); });

    // Each pair shows the button named after the current state. btnMusicOn is visible while music
    // plays, hence its tap passes false and turns the music off; OnSoundUpdate then swaps the
    // pair.
    static const SoundButton kSoundButtons[] = {
        {"btnMusicOn", &SettingPart::m_pBtnMusicOn, true, false},
        {"btnMusicOff", &SettingPart::m_pBtnMusicOff, true, true},
        {"btnSoundOn", &SettingPart::m_pBtnSoundOn, false, false},
        {"btnSoundOff", &SettingPart::m_pBtnSoundOff, false, true},
    };
    for (const SoundButton& button : kSoundButtons) {
        this->*button.widget = WndBase::FindWidget(root, button.name);
        // The click comes after the switch, so turning effects off is silent.
        OnTouchEnded(this->*button.widget, [this, button](engine::Ref*) {
            SoundManager* sound = SoundManager::GetInstance();
            button.music ? sound->SwitchMusic(button.on) : sound->SwitchEffect(button.on);
            sound->PlayEffect("click");
            OnSoundUpdate();
        });
    }

    engine::Node* langPart = WndBase::FindWidget(root, "langPart");
    // The array is indexed by language and not by button number: language 0 takes "btn2", language
    // 1 "btn1", language 2 "btn3". OnLangUpdate and OnLangClick rely on this index.
    for (int language = 0; language < 6; ++language) {
        m_arrLangBtn[language] =
            WndBase::FindWidget(langPart, "btn" + std::to_string(kLangButtonNumbers[language]));
        OnClick(m_arrLangBtn[language], [this](engine::Ref* sender) { OnLangClick(sender); });
    }
    return true;
}

// Sound, account and language can change while the tab is hidden, so each showing reads them
// again.
void SettingPart::OnShow() {
    BasePart::OnShow();
    OnSoundUpdate();
    OnAccountUpdate();
    OnLangUpdate();
}

void SettingPart::OnHide() {
    BasePart::OnHide();
}

// Visibility is derived from the sound manager and not toggled, so exactly one button of a pair is
// asked to show, however often this runs.
void SettingPart::OnSoundUpdate() {
    SoundManager* sound = SoundManager::GetInstance();
    SetVisible(m_pBtnMusicOn, sound->IsMusicOpen());
    SetVisible(m_pBtnMusicOff, !sound->IsMusicOpen());
    SetVisible(m_pBtnSoundOn, sound->IsEffectOpen());
    SetVisible(m_pBtnSoundOff, !sound->IsEffectOpen());
}

void SettingPart::OnLangUpdate() {
    const int current = LocalizeManager::GetInstance()->GetCurLanguageType();
    for (int language = 0; language < 6; ++language) {
        // The buttons are kept as plain nodes, but enabling belongs to widgets; an absent button
        // or one of another class gives null here and is skipped.
        auto* button = dynamic_cast<engine::ui::Widget*>(m_arrLangBtn[language]);
        // Japanese and Korean cannot be chosen; the current language's button looks pressed.
        const bool offered = language != LANG_JAP && language != LANG_KOR && language != current;
        if (button) button->setEnabled(offered);
    }
}

// The sender is matched by pointer to recover its language. After the change OnLangUpdate disables
// the new language's button and enables the one left behind.
void SettingPart::OnLangClick(engine::Ref* sender) {
    for (int language = 0; language < 6; ++language) {
        if (m_arrLangBtn[language] != sender) continue;
        LocalizeManager::GetInstance()->ChangeLanguageType(language);
        OnLangUpdate();
        return;
    }
}

// Redraws name, best income, head and the binding label from the saved records. The account record
// must exist here, whereas an absent global record counts as an income of 0.
void SettingPart::OnAccountUpdate() {
    const sAccountInfo* account = SaveDataCenter::GetInstance()->GetAccountInfo();
    if (m_pNameNode) m_pNameNode->SetPlayerName(account->m_strName);
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    SetText(m_pDps, GetMoneyString(record ? record->m_llMaxDps : 0));
    if (m_pHeadPos) {
        // The old head goes first, otherwise each refresh would stack another one on the holder.
        m_pHeadPos->removeAllChildren();
        engine::Node* head =
            FBHeadNode::createHead(true, account->m_nUserID, account->m_strFbid, kHeadSize, kHeadSize);
        if (head) m_pHeadPos->addChild(head);
    }
    // Both a live Facebook user id and a stored one are needed. After a logout the stored id alone
    // is not enough, and the label returns to the binding text.
    const bool bound =
        !SocialManager::GetInstance()->GetFacebookUserID().empty() && !account->m_strFbid.empty();
    SetLocalizedText(m_pTextBind, bound ? "DisconnectFromFBText" : "BindAccountText");
}

void SettingPart::OnScrollEvent() {
    ShowScrollShadows(m_pList, m_pUpShadow, m_pDownShadow, kShadowMargin);
}

// The live id decides the case. None: log in first. Equal to the stored id: offer the logout.
// Different from it, or nothing stored: go on to the binding question. The empty test comes first,
// so two empty ids never count as a match.
void SettingPart::OnBindClick(engine::Ref*) {
    SoundManager::GetInstance()->PlayEffect("click");
    PutBindEvent("click");
    const std::string bound = SaveDataCenter::GetInstance()->GetAccountInfo()->m_strFbid;
    const std::string user = SocialManager::GetInstance()->GetFacebookUserID();
    if (user.empty()) {
        ShowWait();
        // The flag only tells OnLoginResult whether a failure is worth a "loginFail" event; it
        // does not alter the login.
        StartLogin(!bound.empty());
    } else if (user == bound) {
        UIManager::GetInstance()->PopTipsWnd(TIPS_YES_NO, "Tips_ConfirmLogout",
                                             [this](bool yes) { OnLogoutConfirm(yes); });
    } else {
        ShowWait();
        BindFBID(user);
    }
}

void SettingPart::StartLogin(bool bound) {
    SocialManager::GetInstance()->FacebookLogin([this, bound](int code) { OnLoginResult(code, bound); });
}

// On success the wait window stays open on purpose, since the user id may not be known yet;
// BindFBID hides it once the poll has found the id.
void SettingPart::OnLoginResult(int code, bool bound) {
    if (code == 1) {
        // A second login replaces a poll still running under the same key, so the wait starts
        // afresh with its full number of runs.
        Timers()->unschedule(kBindPollKey, this);
        Timers()->schedule([this](float) { PollUserID(); }, this, kBindPollInterval, kBindPollRepeats, 0,
                           false, kBindPollKey);
        return;
    }
    if (bound) PutBindEvent("loginFail");
    HideWait();
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES, "Tips_BindFailed", nullptr);
}

// One look per timer run. The timer is removed before BindFBID is called, so the confirmation is
// asked once and not again every second.
void SettingPart::PollUserID() {
    const std::string user = SocialManager::GetInstance()->GetFacebookUserID();
    if (user.empty()) return;
    Timers()->unschedule(kBindPollKey, this);
    BindFBID(user);
    PutBindEvent("loginSuc");
}

// Both callers have opened the wait window, and it is closed here because the next step is a
// question or a final message. An id equal to the stored one, as after logging in again, succeeds
// without asking the server.
void SettingPart::BindFBID(std::string id) {
    HideWait();
    if (id.empty()) return;
    if (id == SaveDataCenter::GetInstance()->GetAccountInfo()->m_strFbid) {
        BindSucceeded();
        OnAccountUpdate();
        return;
    }
    // Also for a first binding.
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES_NO, "Tips_ConfirmChangeFB",
                                         [this, id](bool yes) { OnConfirmChange(id, yes); });
}

// A refusal needs no cleanup: BindFBID has already hidden the wait window and nothing has been
// changed.
void SettingPart::OnConfirmChange(const std::string& id, bool yes) {
    if (!yes) return;
    ShowWait();
    // The token is read once and travels with the id through the callbacks, so a later takeover or
    // rebinding uses the same pair as this first call.
    const std::string token = SocialManager::GetInstance()->GetFacebookUserAccessToken();
    auto answer = [this, id, token](bool ok) {
        NetManager* net = NetManager::GetInstance();
        // A result code means something only when a response arrived.
        const int code = ok || !net->IsResponseReceived() ? 0 : net->GetRetCode();
        // The order sorts the answers. Success and code 1 end well, and whatever is not code 2
        // fails. A lost connection was mapped to 0 above, so it ends in BindFailed and not in the
        // question.
        if (ok) return OnBindResult(true);
        if (code == kBindCodeAlreadyBound) return BindSucceeded();
        if (code != kBindCodeOtherAccount) return BindFailed();
        HideWait();
        UIManager::GetInstance()->PopTipsWnd(TIPS_YES_NO, "Tips_ReplaceLocal",
                                             [this, id, token](bool yes) { OnReplaceLocal(id, token, yes); });
    };
    // A false return is handled as a failure at once, which also closes the wait window opened
    // above.
    if (!NetManager::GetInstance()->BindFB(id, token, answer)) BindFailed();
}

void SettingPart::OnBindResult(bool ok) {
    if (!ok) return BindFailed();
    BindSucceeded();
    OnAccountUpdate();
}

// "No" is not a cancel here: both answers send a request, so the wait window opens before the
// answer is looked at.
void SettingPart::OnReplaceLocal(const std::string& id, const std::string& token, bool yes) {
    ShowWait();
    NetManager* net = NetManager::GetInstance();
    const bool sent =
        yes ? net->UseBindFB(id, token,
                             [this](bool ok, NetManager::sSelfUserInfo* info) { OnTakeOver(ok, info); })
            : net->ReBindFB(id, token, [this](bool ok) { OnReBindResult(ok); });
    if (!sent) BindFailed();
}

// Shows no success message; the refreshed head and label are the visible result.
void SettingPart::OnReBindResult(bool ok) {
    if (!ok) return BindFailed();
    HideWait();
    SocialManager::GetInstance()->CheckFacebookAppRequest(0);
    OnAccountUpdate();
}

// Switches the game to the server's account in a fixed order: parse, account record, connection,
// progress, then the listeners and windows that display them. Up to the parse a failure leaves the
// local data untouched.
void SettingPart::OnTakeOver(bool ok, NetManager::sSelfUserInfo* info) {
    // The server's save is read before anything changes: one that does not parse keeps the old account.
    sGlobalData record;
    std::map<int, sTowerSaveInfo> towers;
    if (!ok || !info || !ClientManager::GetInstance()->ParseGlobalData(info->m_strData, record, towers))
        return BindFailed();
    HideWait();
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    // Points into the save centre's own record, so the assignments below change the live account,
    // and SaveAccountData then stores it.
    sAccountInfo* account = saves->GetAccountInfo();
    account->m_nUserID = info->m_nID;
    account->m_strUid = info->m_strUid;
    account->m_strKey = info->m_strKey;
    account->m_strName = info->m_strName;
    account->m_strFbid = info->m_strFbid;
    account->m_nLikeNum = info->m_nLikeNum;
    account->m_nInviteNum = info->m_nInviteNum;
    account->m_nInviteID = info->m_nInviteID;
    account->m_llUpdateTime = info->m_llUpdateTime;
    saves->SaveAccountData();
    // The connection takes the new uid and key as soon as they are stored, ahead of the later
    // steps that may contact the server.
    NetManager::GetInstance()->SetConnectInfo(account->m_strUid, account->m_strKey);
    // An account without a save on the server keeps the local progress.
    if (!info->m_strData.empty()) {
        // The parsed values go through BoundServerSave before they replace the local towers and
        // record; after the assignments below it would have no effect on what is saved.
        ClientManager::BoundServerSave(record, towers);
        saves->GetAllTowerInfo() = towers;
        saves->SaveTowerData();
        saves->SaveGlobalData(&record, true);
        AngleManager::GetInstance()->SetWaitToAppearTime(record.m_fAngleWaitTime);
    }
    DispatchCustomEvent(EVENT_CLIENT_UPDATE_DATA);
    saves->GetGlobalData(false, false);
    OnAccountUpdate();
    EnergyManager::GetInstance()->LoadSavedData();
    SocialManager::GetInstance()->CheckFacebookAppRequest(0);
    DispatchCustomEvent(EVENT_USE_BIND_DATA_SUCCESS);
    ClientManager::GetInstance()->GoToMyGame();
    UIManager* windows = UIManager::GetInstance();
    // The function and social windows were filled for the old account, so both are told to reset
    // after the data has been replaced.
    windows->OnMsgByType(WND_FUNC, "reset", 0, 0);
    windows->OnMsgByType(WND_SOCIAL, "reset", 0, 0);
    windows->HideWndByType(WND_FUNC);
}

// The logout is finished in OnLogoutResult, which also closes the wait window for either result.
void SettingPart::OnLogoutConfirm(bool yes) {
    if (!yes) return;
    ShowWait();
    SocialManager::GetInstance()->DeleteCurFacebookUserToken([this](int code) { OnLogoutResult(code); });
}

void SettingPart::OnLogoutResult(int code) {
    HideWait();
    // The network answers 1 for a deleted token.
    if (code != 1) {
        UIManager::GetInstance()->PopTipsWnd(TIPS_EMPTY, "Tips_LogoutFailed", nullptr);
        return;
    }
    // The stored Facebook id is not cleared here. The label changes through the live id, and a
    // later login with the same id is recognised in BindFBID.
    OnAccountUpdate();
    PutBindEvent("logout");
}

void SettingPart::BindFailed() {
    HideWait();
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES, "Tips_BindFailed", nullptr);
}

// Closes the wait window itself, so callers need not. It does not redraw the account; callers that
// changed it call OnAccountUpdate as well.
void SettingPart::BindSucceeded() {
    HideWait();
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES, "Tips_BindSucceed", nullptr);
    SocialManager::GetInstance()->CheckFacebookAppRequest(0);
}
