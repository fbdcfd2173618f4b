#pragma once

#include <functional>
#include <string>
#include <vector>

// The bridge to the social network on the Java side: login, the user's id and token, sharing, friend
// invitations, the invitations received and crediting the friend who invited this player. Every sink and
// callback runs on the game thread; a sink holds one waiting callback per kind. Result codes: 1 is success
// (login, invitations, the deletes of requests and of the user's token); anything else failed or was
// cancelled.
class SocialManager {
public:
    using ResultSink = std::function<void(int code)>;
    // The sinks a plain result code reaches, as the natives name them.
    enum eResultSink {
        SINK_LOGIN,
        SINK_LOGIN_STATE,
        SINK_SHARE_LINK,
        SINK_INVITE,
        SINK_DELETE_REQUEST,
        SINK_DELETE_TOKEN,
    };
    // (code, triple count, first values, second values, third values); the lists are null without requests.
    using AppRequestSink = std::function<void(int, int, std::vector<std::string>*, std::vector<std::string>*,
                                              std::vector<std::string>*)>;

    static SocialManager* GetInstance();
    virtual ~SocialManager() = default;

    // Start-up step; always true.
    bool Create();

    // The logged-in social-network user's id and access token; empty when none.
    std::string GetFacebookUserID() const;
    std::string GetFacebookUserAccessToken() const;

    void FacebookLogin(ResultSink callback);
    void SetLoginStateChangeSink(ResultSink callback);
    void ShareLinkToFacebook(const std::string& a, const std::string& b, const std::string& c,
                             ResultSink callback);
    // No result ever reaches the native-share sink.
    void NativeShare(const std::string& a, const std::string& b, ResultSink callback);
    // Java takes the two texts the other way round: (b, a).
    void InviteFacebookFriend(const std::string& a, const std::string& b, ResultSink callback);
    void DeleteFacebookFriendAppRequest(const std::string& id, ResultSink callback);
    void DeleteAllFacebookFriendRequest(ResultSink callback);
    void DeleteCurFacebookUserToken(ResultSink callback);
    // An empty callback asks nothing.
    void GetAppFacebookAppRequest(AppRequestSink callback);

    void RemoveLoginSink() { m_fnLoginSink = nullptr; }
    void RemoveShareLinkSink() { m_fnShareLinkSink = nullptr; }
    void RemoveFacebookInviteLinkSink() { m_fnInviteSink = nullptr; }
    void RemoveNativeShare() {}

    // Credits the friend whose invitation brought this player: walks the received invitations' senders from
    // `index` until the server accepts one.
    void CheckFacebookAppRequest(int index);

    // On the game thread: a result for one sink; the delete sinks keep their callback, the others hear once.
    void OnResult(eResultSink sink, int code);
    // On the game thread: the received invitations as one text of comma-separated triples.
    void OnAppRequestResult(int code, const std::string& text);

private:
    SocialManager() = default;
    // Asks the server to credit the sender at `index`; the reply goes on with the walk up to `count`.
    void AskToCreditSender(int index, int count);
    // The server's answer for one sender: deletes the requests once credited, or tries the next sender.
    void OnCreditReply(bool ok, int next, int count, bool first);

    friend class GameServices;  // deletes the instance between tests
    static SocialManager* s_Instance;

    ResultSink m_fnLoginSink;
    ResultSink m_fnLoginStateSink;
    ResultSink m_fnShareLinkSink;
    ResultSink m_fnNativeShareSink;
    ResultSink m_fnInviteSink;
    AppRequestSink m_fnAppRequestSink;
    ResultSink m_fnDeleteRequestSink;
    ResultSink m_fnDeleteTokenSink;
    std::vector<std::string> m_vecInviteSenders;
};
