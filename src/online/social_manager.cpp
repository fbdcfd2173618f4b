#include "online/social_manager.h"

// Until the Java side answers, the network knows nobody: login and deletes fail at once, the id and token
// are empty and nothing is asked.

SocialManager* SocialManager::s_Instance = nullptr;

SocialManager* SocialManager::GetInstance() {
    if (!s_Instance) s_Instance = new SocialManager();
    return s_Instance;
}

bool SocialManager::Create() {
    return true;
}

std::string SocialManager::GetFacebookUserID() const {
    return "";
}

std::string SocialManager::GetFacebookUserAccessToken() const {
    return "";
}

void SocialManager::FacebookLogin(ResultSink callback) {
    if (callback) callback(0);
}

void SocialManager::SetLoginStateChangeSink(ResultSink callback) {
    m_fnLoginStateSink = std::move(callback);
}

void SocialManager::ShareLinkToFacebook(const std::string&, const std::string&, const std::string&,
                                        ResultSink callback) {
    m_fnShareLinkSink = std::move(callback);
}

void SocialManager::NativeShare(const std::string&, const std::string&, ResultSink callback) {
    m_fnNativeShareSink = std::move(callback);
}

void SocialManager::InviteFacebookFriend(const std::string&, const std::string&, ResultSink callback) {
    m_fnInviteSink = std::move(callback);
}

void SocialManager::DeleteFacebookFriendAppRequest(const std::string&, ResultSink callback) {
    if (callback) callback(0);
}

void SocialManager::DeleteAllFacebookFriendRequest(ResultSink callback) {
    if (callback) callback(0);
}

void SocialManager::DeleteCurFacebookUserToken(ResultSink callback) {
    if (callback) callback(0);
}

void SocialManager::GetAppFacebookAppRequest(AppRequestSink) {}

void SocialManager::CheckFacebookAppRequest(int) {}
