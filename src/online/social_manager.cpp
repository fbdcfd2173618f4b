/*
 * Carries requests to a Java class through static calls and brings the answers back. A request
 * stores its callback in a member and then calls Java; the answer enters through a JNI function at
 * the end, is queued for the game thread and there looks up the stored callback. A second request
 * of the same kind therefore replaces a callback still waiting. On top of this runs the credit
 * walk: it fetches the received invitations, then asks the server about one sender at a time, the
 * reply deciding whether the next is asked.
 */
#include "online/social_manager.h"

#include <jni.h>

#include <utility>

#include "common/tools.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/base/log.h"
#include "engine/jni/java_bridge.h"
#include "engine/scheduler/scheduler.h"
#include "online/java_natives.h"
#include "online/net_manager.h"

SocialManager* SocialManager::s_Instance = nullptr;

namespace {

const char kJavaClass[] = "org/kestrel/cpp/FaceBookManager";
// JNI descriptors: the argument types stand in the brackets and the return type after them, V
// meaning void. They have to match the Java methods exactly, as JNI looks a method up by name and
// descriptor together.
const char kTextGetter[] = "()Ljava/lang/String;";
const char kNoArguments[] = "()V";
const char kOneText[] = "(Ljava/lang/String;)V";
const char kTwoTexts[] = "(Ljava/lang/String;Ljava/lang/String;)V";
const char kThreeTexts[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";

// Server codes of a refused credit: the player was credited already, or the sender is unknown.
const int kCreditDone = 1;
const int kCreditTryNext = 2;

// The signature is plain text to the compiler, so nothing checks here that the arguments agree
// with it in number and type.
template <class... A>
void CallJava(const char* name, const char* signature, const A&... args) {
    engine::JavaBridge::callStaticVoid(kJavaClass, name, signature, args...);
}

// Java may call in on a thread of its own. Queuing the work keeps the sinks and the callbacks off
// that thread.
void OnGameThread(std::function<void()> work) {
    engine::Director::getInstance()->getScheduler()->performInGameThread(std::move(work));
}

// The instance is looked up when the work runs, not when it is queued; the queued work itself
// holds just two plain values.
void DeliverResult(SocialManager::eResultSink sink, int code) {
    OnGameThread([sink, code] { SocialManager::GetInstance()->OnResult(sink, code); });
}

}  // namespace

SocialManager* SocialManager::GetInstance() {
    if (!s_Instance) s_Instance = new SocialManager();
    return s_Instance;
}

bool SocialManager::Create() {
    return true;
}

std::string SocialManager::GetFacebookUserID() const {
    return engine::JavaBridge::callStaticString(kJavaClass, "GetFacebookLoginedUserID", kTextGetter);
}

std::string SocialManager::GetFacebookUserAccessToken() const {
    return engine::JavaBridge::callStaticString(kJavaClass, "GetFacebookLoginedUserAccessToken", kTextGetter);
}

void SocialManager::FacebookLogin(ResultSink callback) {
    // The callback is stored before Java is called, so an answer cannot come in ahead of it.
    m_fnLoginSink = std::move(callback);
    CallJava("LoginFacebook", kNoArguments);
}

// OnResult empties this sink when it fires, so a listener that wants the next change as well has
// to set it again.
void SocialManager::SetLoginStateChangeSink(ResultSink callback) {
    m_fnLoginStateSink = std::move(callback);
}

void SocialManager::ShareLinkToFacebook(const std::string& a, const std::string& b, const std::string& c,
                                        ResultSink callback) {
    m_fnShareLinkSink = std::move(callback);
    CallJava("ShareLinkToFacebook", kThreeTexts, a, b, c);
}

void SocialManager::NativeShare(const std::string& a, const std::string& b, ResultSink callback) {
    m_fnNativeShareSink = std::move(callback);
    CallJava("NativeShare", kTwoTexts, a, b);
}

void SocialManager::InviteFacebookFriend(const std::string& a, const std::string& b, ResultSink callback) {
    m_fnInviteSink = std::move(callback);
    CallJava("InviteFacebookFriend", kTwoTexts, b, a);
}

// Shares its sink with DeleteAllFacebookFriendRequest: the callback given last hears the results
// of both.
void SocialManager::DeleteFacebookFriendAppRequest(const std::string& id, ResultSink callback) {
    m_fnDeleteRequestSink = std::move(callback);
    CallJava("DeleteAppRequest", kOneText, id);
}

void SocialManager::DeleteAllFacebookFriendRequest(ResultSink callback) {
    // A null callback also clears one left by an earlier single delete, which is what
    // OnCreditReply's call does.
    m_fnDeleteRequestSink = std::move(callback);
    CallJava("DeleteAllAppRequest", kNoArguments);
}

void SocialManager::DeleteCurFacebookUserToken(ResultSink callback) {
    m_fnDeleteTokenSink = std::move(callback);
    CallJava("DeleteCurUserToken", kNoArguments);
}

void SocialManager::GetAppFacebookAppRequest(AppRequestSink callback) {
    // Returning before the store leaves a callback that is already waiting in place.
    if (!callback) return;
    m_fnAppRequestSink = std::move(callback);
    CallJava("GetAllAppRequest", kNoArguments);
}

void SocialManager::OnResult(eResultSink sink, int code) {
    struct sSinkRow {
        ResultSink SocialManager::*member;
        bool kept;
    };
    // The sink value is the index, so the rows have to stand in the order of eResultSink:
    // SINK_INVITE is 3 and picks the fourth row. A new value needs its row at the same position.
    // The native-share and app-request sinks have none, the first getting no result and the second
    // taking other arguments.
    static const sSinkRow kRows[] = {
        {&SocialManager::m_fnLoginSink, false},        {&SocialManager::m_fnLoginStateSink, false},
        {&SocialManager::m_fnShareLinkSink, false},    {&SocialManager::m_fnInviteSink, false},
        {&SocialManager::m_fnDeleteRequestSink, true}, {&SocialManager::m_fnDeleteTokenSink, true},
    };
    const sSinkRow& row = kRows[sink];
    // The callback is taken out first, so that it may ask again and leave a new one waiting.
    ResultSink callback = row.kept ? this->*row.member : std::move(this->*row.member);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared by hand;
    // otherwise a late result might call it again.
    if (!row.kept) this->*row.member = nullptr;
    if (callback) callback(code);
}

void SocialManager::OnAppRequestResult(int code, const std::string& text) {
    // The waiting callback also marks that an answer is expected: an answer without one is dropped
    // before the text is split.
    if (!m_fnAppRequestSink) return;
    AppRequestSink sink = std::move(m_fnAppRequestSink);
    m_fnAppRequestSink = nullptr;
    const std::vector<std::string> values = Func_Split(text, ',');
    // The values carry the senders' social ids: the log tells only how many there are.
    engine::log("OnFacebookAppRequestResult: %d", static_cast<int>(values.size()));
    // Without requests the sink still hears the code, but gets null lists, not empty ones, so it
    // has to test the pointers before using them.
    if (text.empty()) {
        sink(code, 0, nullptr, nullptr, nullptr);
        return;
    }
    std::vector<std::string> lists[3];
    // Integer division leaves out an incomplete triple at the end: 7 values give 2 triples, the
    // loop stops after 6 and the last value is dropped. Value i goes to list i % 3, so value 3
    // opens the second triple in lists[0].
    const size_t triples = values.size() / 3;
    for (size_t i = 0; i < triples * 3; ++i) lists[i % 3].push_back(values[i]);
    engine::log("OnFacebookAppRequestResult2: %d", static_cast<int>(triples));
    // The lists are locals of this call. A sink that needs the values later has to copy them, as
    // the credit walk does with the senders.
    sink(code, static_cast<int>(triples), &lists[0], &lists[1], &lists[2]);
}

// Index 0 starts the walk by fetching the invitations; a higher index goes on with the senders
// stored then. The login and the stored invite id are tested at every step, so the walk also stops
// if the user logs out or an id above 0 appears between two replies.
void SocialManager::CheckFacebookAppRequest(int index) {
    if (GetFacebookUserID().empty()) return;
    const int inviteID = SaveDataCenter::GetInstance()->GetAccountInfo()->m_nInviteID;
    engine::log("----pAccountInfo->nInviteID == %d", inviteID);
    if (inviteID > 0) return;
    if (index == 0) {
        m_vecInviteSenders.clear();
        engine::log("----GetAppFacebookAppRequest");
        GetAppFacebookAppRequest([](int code, int count, std::vector<std::string>*, std::vector<std::string>*,
                                    std::vector<std::string>* senders) {
            engine::log("----GetAppFacebookAppRequest num: %d", count);
            if (code >= 1 || count == 0 || !senders) return;
            SocialManager* social = SocialManager::GetInstance();
            social->m_vecInviteSenders = *senders;
            social->AskToCreditSender(0, count);
        });
    } else if (index > 0) {
        engine::log("RequestIndex > 0");
        AskToCreditSender(index, static_cast<int>(m_vecInviteSenders.size()));
    }
}

void SocialManager::AskToCreditSender(int index, int count) {
    // A walk started afresh meanwhile may have fewer senders.
    if (index >= static_cast<int>(m_vecInviteSenders.size())) return;
    // The reply comes later, so the position travels with it by value: asking for index 0 of 3
    // hands on next 1, count 3 and first true.
    NetManager::GetInstance()->FBInviteRet(m_vecInviteSenders[index], [index, count](bool ok) {
        SocialManager::GetInstance()->OnCreditReply(ok, index + 1, count, index == 0);
    });
}

// Here next is the index after the sender just answered for, and count the number of senders when
// that one was asked. With 3 senders, kCreditTryNext for the first arrives with next 1 and leads
// to index 1; for the last it arrives with next 3, nobody is left and the requests are deleted.
void SocialManager::OnCreditReply(bool ok, int next, int count, bool first) {
    NetManager* net = NetManager::GetInstance();
    if (first) {
        if (ok) {
            engine::log("----FBInviteRet succeed");
        } else {
            engine::log("----FBInviteRet falied: %d", net->GetRetCode());
        }
    }
    // Without a response the result code is an earlier exchange's: nothing to act on.
    const int code = ok ? 0 : net->IsResponseReceived() ? net->GetRetCode() : -1;
    // Other codes, the -1 for a missing response among them, match neither branch: the walk ends
    // and the requests stay, so a later start from index 0 can ask for them again.
    if (ok || code == kCreditDone || (code == kCreditTryNext && next >= count)) {
        DeleteAllFacebookFriendRequest(nullptr);
    } else if (code == kCreditTryNext) {
        CheckFacebookAppRequest(next);
    }
}

extern "C" {

// JNI builds the name of a native function from the package, class and method, so these names have
// to change together with the Java side.
JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookLoginResult(JNIEnv*, jclass,
                                                                                  jint code) {
    DeliverResult(SocialManager::SINK_LOGIN, code);
}

JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookLoginStateChange(JNIEnv*, jclass,
                                                                                       jint code) {
    DeliverResult(SocialManager::SINK_LOGIN_STATE, code);
}

JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookShareLinkResult(JNIEnv*, jclass,
                                                                                      jint code) {
    DeliverResult(SocialManager::SINK_SHARE_LINK, code);
}

JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookAppInviteResult(JNIEnv*, jclass,
                                                                                      jint code) {
    DeliverResult(SocialManager::SINK_INVITE, code);
}

JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookAppRequestResult(JNIEnv* env, jclass,
                                                                                       jint code,
                                                                                       jstring requests) {
    // The text is converted in the capture, while this call still runs: env belongs to this thread
    // and the jstring reference ends with the call, so neither may be used by the queued work.
    OnGameThread([code, text = engine::JavaBridge::toUtf8(env, requests)] {
        SocialManager::GetInstance()->OnAppRequestResult(code, text);
    });
}

JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteAppRequestResult(JNIEnv*, jclass,
                                                                                             jint code) {
    DeliverResult(SocialManager::SINK_DELETE_REQUEST, code);
}

JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteUserTokenResult(JNIEnv*, jclass,
                                                                                            jint code) {
    DeliverResult(SocialManager::SINK_DELETE_TOKEN, code);
}

}  // extern "C"
