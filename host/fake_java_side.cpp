/*
 * Plays the Java side of the app: the methods the game calls over JNI are registered as handlers,
 * and the answers go back through the exported natives on a separate thread. install has to
 * succeed first; it reads the store key, opens the log, registers the handlers and starts run. A
 * handler returns at once and leaves its answer with answerAfter. advance then sets the clock,
 * wakes run and blocks until the due answers are delivered, so they reach the game while advance's
 * caller waits. _mutex guards the clock and the queue, and the log has a lock of its own.
 */
#include "fake_java_side.h"

#include <jni.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common/digest.h"
#include "data/data_center.h"
#include "data/shop_config.h"
#include "engine/jni/java_bridge.h"
#include "game_server.h"
#include "online/java_natives.h"
#include "output_path.h"

using engine::FakeJava;

namespace {

const char kStoreClass[] = "org/kestrel/cpp/IAPManager";
const char kAppClass[] = "org/kestrel/cpp/AppActivity";
const char kAnalyticsClass[] = "org/kestrel/cpp/AnalyticsManager";
const char kAdsClass[] = "org/kestrel/cpp/ADManager";
const char kSocialClass[] = "org/kestrel/cpp/FaceBookManager";
// The delays count on the clock that advance sets, not in real time: a video started at 10.0 is
// answered by the first advance to 12.0 or later.
const double kVideoSeconds = 2.0;
const double kPayAnswerSeconds = 1.0;
const double kSocialAnswerSeconds = 0.5;
// The social id the network's stand-in logs in as.
const char kSocialID[] = "fb-host";
// Calls and answers whose texts carry a store token or social ids: the Java log tells only their sizes.
const char* const kQuietMethods[] = {"ConsumeOrder", "onFacebookAppRequestResult"};

using CodeNative = void (*)(JNIEnv*, jclass, jint);

// A social-network action the stand-in answers with a code, and whether it logs the user in or out.
struct SocialAction {
    // KEEP leaves the login state as it was; the other two set it when the answer is delivered.
    enum Login { KEEP, LOG_IN, LOG_OUT };
    const char* name;
    const char* signature;
    // This name goes just to the Java log, while `native` is what gets called, so the two have to
    // be changed together.
    const char* answer;
    CodeNative native;
    int code;
    Login login;
};

const SocialAction kSocialActions[] = {
    {"LoginFacebook", "()V", "onFacebookLoginResult",
     Java_org_kestrel_cpp_FaceBookManager_onFacebookLoginResult, 1, SocialAction::LOG_IN},
    {"ShareLinkToFacebook", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
     "onFacebookShareLinkResult", Java_org_kestrel_cpp_FaceBookManager_onFacebookShareLinkResult, 1,
     SocialAction::KEEP},
    {"InviteFacebookFriend", "(Ljava/lang/String;Ljava/lang/String;)V", "onFacebookAppInviteResult",
     Java_org_kestrel_cpp_FaceBookManager_onFacebookAppInviteResult, 1, SocialAction::KEEP},
    {"DeleteAppRequest", "(Ljava/lang/String;)V", "onFacebookDeleteAppRequestResult",
     Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteAppRequestResult, 1, SocialAction::KEEP},
    {"DeleteAllAppRequest", "()V", "onFacebookDeleteAppRequestResult",
     Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteAppRequestResult, 1, SocialAction::KEEP},
    {"DeleteCurUserToken", "()V", "onFacebookDeleteUserTokenResult",
     Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteUserTokenResult, 1, SocialAction::LOG_OUT},
};

// A local Java string of the text, for one native call.
struct JavaText {
    // A JNI local reference belongs to the thread that made it, so a JavaText is created and
    // dropped within one delivery.
    explicit JavaText(const std::string& text)
        : value(engine::JavaBridge::newString(FakeJava::env(), text)) {}
    // The answer thread does not return to Java between deliveries, so by JNI's rules nothing else
    // would release these references while it runs.
    ~JavaText() { FakeJava::env()->DeleteLocalRef(value); }
    jstring value;
};

// RSASSA-PKCS1-v1_5 with SHA-256, in Base64, with the PEM private key; empty when signing fails.
std::string Sign(const std::string& pem, const std::string& data) {
    // The BIO reads the PEM text in place without copying it, so `pem` has to outlive it. The
    // smart pointers free what was made on every early return.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())),
                                                  &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr, &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    size_t size = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    // The first EVP_DigestSign gets no buffer and just reports the largest size the signature can
    // have; the second one signs. A PEM text that cannot be read shows up as a null key.
    if (!key || !context ||
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1 ||
        EVP_DigestSign(context.get(), nullptr, &size, bytes, data.size()) != 1)
        return std::string();
    std::string signature(size, '\0');
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size, bytes,
                       data.size()) != 1)
        return std::string();
    // The second call puts the real length into size, which may be below the maximum. A 2048-bit
    // key gives 256 bytes, or 344 characters of Base64.
    signature.resize(size);
    return EncodeBase64(signature);
}

void WriteValue(rapidjson::Writer<rapidjson::StringBuffer>& out, const FakeJava::Value& value, bool quiet) {
    using Type = FakeJava::Value::Type;
    switch (value.getType()) {
        case Type::STRING:
            // Quiet mode hides strings alone, so result codes stay readable: a token of 12
            // characters is logged as "(12 characters)".
            if (quiet) {
                out.String(("(" + std::to_string(value.asString().size()) + " characters)").c_str());
            } else {
                out.String(value.asString().c_str());
            }
            break;
        case Type::INT:
            out.Int(value.asInt());
            break;
        case Type::BOOL:
            out.Bool(value.asBool());
            break;
        case Type::INT64:
            out.Int64(value.asInt64());
            break;
        case Type::MAP:
            out.StartObject();
            for (const auto& [key, text] : value.asMap()) {
                out.Key(key.c_str());
                out.String(text.c_str());
            }
            out.EndObject();
            break;
        default:
            // A value of another type still takes its place as null, so the logged arguments keep
            // their positions.
            out.Null();
            break;
    }
}

}  // namespace

FakeJavaSide::FakeJavaSide(Store store, Ads ads, const std::string& javaLog)
    : _store(store), _ads(ads), _javaLogPath(javaLog) {}

FakeJavaSide::~FakeJavaSide() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Set under the lock, so run cannot test the flag, miss the wake-up and then go to sleep
        // for good.
        _stop = true;
    }
    _wake.notify_all();
    // The thread must be gone before the log closes, because an answer in progress may still write
    // to it. Answers not yet begun are dropped. Without a completed install there is no thread to
    // join.
    if (_thread.joinable()) _thread.join();
    if (_javaLog) std::fclose(_javaLog);
}

bool FakeJavaSide::install(std::string& error) {
    std::ifstream key(IDLE_TEST_STORE_KEY_FILE);
    std::ostringstream pem;
    pem << key.rdbuf();
    _storeKeyPem = pem.str();
    // A stream that failed to open just yields no text, so this one test covers a missing file and
    // an empty one.
    if (_storeKeyPem.empty()) {
        error = std::string("the store's test key cannot be read: ") + IDLE_TEST_STORE_KEY_FILE;
        return false;
    }
    // An empty path means no log: _javaLog stays null and log returns at once.
    if (!_javaLogPath.empty()) {
        if (!OutputPath::prepare(_javaLogPath, error)) return false;
        _javaLog = std::fopen(_javaLogPath.c_str(), "w");
        if (!_javaLog) {
            error = "cannot write the Java log " + _javaLogPath;
            return false;
        }
    }
    // Stands before the registrations, so that they are made on a fresh Java side.
    FakeJava::reset();
    registerStore();
    registerApp();
    registerAds();
    registerSocial();
    // The thread starts last, when what it reads is in place, and the failure returns above leave
    // none running.
    _thread = std::thread([this] { run(); });
    return true;
}

void FakeJavaSide::advance(double seconds) {
    std::unique_lock<std::mutex> lock(_mutex);
    // The argument is the time itself, not a step: advance(1.5) after advance(1.0) moves the clock
    // by 0.5.
    _now = seconds;
    _wake.notify_all();
    // The answer being delivered has already left the queue, so _busy has to be tested as well.
    // For the same reason an answer must not call advance: it would wait for its own end. An
    // answer queued during a delivery is due later than _now and does not prolong the wait.
    _idle.wait(lock, [this] {
        return !_busy && std::none_of(_answers.begin(), _answers.end(),
                                      [this](const Answer& a) { return a.due <= _now; });
    });
}

void FakeJavaSide::answerAfter(double seconds, std::function<void()> deliver) {
    // No wake-up is needed here, since the new answer becomes due only when advance moves the
    // clock, and advance notifies. With the clock at 2.0 and a delay of 0, another advance(2.0)
    // does not release it but advance(2.1) does.
    std::lock_guard<std::mutex> lock(_mutex);
    // Never due at the time it was given: an answer leaves with the next release, not during the frame.
    _answers.push_back({_now + std::max(seconds, 1e-9), std::move(deliver)});
}

// The Java thread: delivers the answers that are due, in the order they were given.
void FakeJavaSide::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stop) {
        // Takes the first due entry in the queue, not the earliest: if answers due at 3.0 and then
        // 2.0 were queued and the clock jumps to 4.0, the one for 3.0 goes first.
        auto due =
            std::find_if(_answers.begin(), _answers.end(), [this](const Answer& a) { return a.due <= _now; });
        if (due == _answers.end()) {
            // Nothing is due, which is what advance waits to hear. The wait then gives up the
            // lock, and whatever wakes it, the loop looks at the flag and the queue again.
            _idle.notify_all();
            _wake.wait(lock);
            continue;
        }
        // Moved out before the erase destroys the entry. Once the lock is off, a new answer may
        // also be added to the queue, so `due` could not be used any longer.
        std::function<void()> deliver = std::move(due->deliver);
        _answers.erase(due);
        _busy = true;
        // The game may call a Java method from inside the native, and its handler takes _mutex in
        // answerAfter; holding the lock here would block that for ever.
        lock.unlock();
        deliver();
        lock.lock();
        _busy = false;
    }
}

void FakeJavaSide::log(const char* kind, const char* classPath, const char* name,
                       const std::vector<FakeJava::Value>& args) {
    if (!_javaLog) return;
    const bool quiet = std::any_of(std::begin(kQuietMethods), std::end(kQuietMethods),
                                   [name](const char* q) { return std::string(q) == name; });
    // The line is built without the lock, which then covers just the write. Calls are logged on
    // the caller's thread and answers on the answer thread, so two lines could otherwise mix.
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> out(text);
    out.StartObject();
    // The kind is the key and the method its value, one JSON object a line, so a payment begins
    // with {"call":"pay".
    out.Key(kind);
    out.String(name);
    out.Key("class");
    out.String(classPath);
    out.Key("args");
    out.StartArray();
    for (const FakeJava::Value& arg : args) WriteValue(out, arg, quiet);
    out.EndArray();
    out.EndObject();
    std::lock_guard<std::mutex> lock(_logMutex);
    std::fprintf(_javaLog, "%s\n", text.GetString());
    // Flushed line by line, so the log reaches up to the last call even if the process dies.
    std::fflush(_javaLog);
}

void FakeJavaSide::expose(const char* classPath, const char* name, const char* signature, Handler handler) {
    // The handler keeps the pointers to the class path and the name, not copies, so both must be
    // literals or entries of static tables.
    FakeJava::registerStatic(classPath, name, signature,
                             [this, classPath, name, handler](const std::vector<FakeJava::Value>& args) {
                                 log("call", classPath, name, args);
                                 return handler(args);
                             });
}

void FakeJavaSide::registerStore() {
    expose(kStoreClass, "startup", "()V", [this](const auto&) {
        std::vector<std::pair<std::string, std::string>> products;
        for (const sShopItemInfo& item : DataCenter::GetInstance()->GetAllShopItemInfo())
            products.emplace_back(item.feeId, DataCenter::GetInstance()->GetStringResInfo(item.price));
        products.emplace_back("Misc_FillHand", "$0.99");
        // The list was built during the call, and the answer carries its own copy, so the answer
        // thread does not read the shop tables.
        answerAfter(0, [this, products] {
            log("answer", kStoreClass, "initSucResult", {});
            // Success is reported before the products, and the whole series is one delivery, so no
            // other queued answer comes in between.
            Java_org_kestrel_cpp_IAPManager_initSucResult(FakeJava::env(), nullptr);
            for (const auto& [id, price] : products) {
                log("answer", kStoreClass, "productInfoResult", {id, price, "", ""});
                JavaText a(id), b(price), c(""), d("");
                Java_org_kestrel_cpp_IAPManager_productInfoResult(FakeJava::env(), nullptr, a.value, b.value,
                                                                  c.value, d.value);
            }
        });
        return FakeJava::Value();
    });
    expose(kStoreClass, "pay", "(Ljava/lang/String;)V", [this](const std::vector<FakeJava::Value>& args) {
        const std::string product = args.empty() ? std::string() : args[0].asString();
        // A declined payment gets the failure answer after the same delay, with no order made;
        // other settings go on to a signed record.
        if (_store == Store::DECLINE) {
            answerAfter(kPayAnswerSeconds, [this, product] {
                log("answer", kStoreClass, "purchaseFailRet", {product});
                JavaText id(product);
                Java_org_kestrel_cpp_IAPManager_purchaseFailRet(FakeJava::env(), nullptr, id.value);
            });
            return FakeJava::Value();
        }
        // Order ids stay unique over runs on one stored folder: its grant marks are kept.
        const long long stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::system_clock::now().time_since_epoch())
                                    .count();
        // The counter separates two orders within one millisecond: the first at stamp
        // 1700000000000 is host-1700000000000-1.
        const std::string order = "host-" + std::to_string(stamp) + "-" + std::to_string(++_orders);
        const std::string record = "{\"orderId\":\"" + order + "\",\"productId\":\"" + product +
                                   "\",\"purchaseToken\":\"token-" + order +
                                   "\",\"purchaseTime\":" + std::to_string(stamp) + "}";
        // The signature covers the record's exact bytes, so the same string has to travel to the
        // answer unchanged; even a different spacing would make it fail.
        const std::string signature = Sign(_storeKeyPem, record);
        answerAfter(kPayAnswerSeconds, [this, product, record, signature] {
            // Just the product is logged, which keeps the record with its purchase token out of
            // the Java log.
            log("answer", kStoreClass, "purchaseRet", {product});
            JavaText id(product), data(record), sig(signature);
            Java_org_kestrel_cpp_IAPManager_purchaseRet(FakeJava::env(), nullptr, id.value, data.value,
                                                        sig.value);
        });
        return FakeJava::Value();
    });
    // Consuming needs no answer here. expose still logs the call, with the sizes of its texts, as
    // the name is in kQuietMethods.
    expose(kStoreClass, "ConsumeOrder", "(Ljava/lang/String;Ljava/lang/String;)V",
           [](const auto&) { return FakeJava::Value(); });
}

void FakeJavaSide::registerApp() {
    expose(kAppClass, "GetChannel", "()Ljava/lang/String;",
           [](const auto&) { return FakeJava::Value("host"); });
    expose(kAppClass, "GetVersion", "()Ljava/lang/String;",
           [](const auto&) { return FakeJava::Value("1.0.0"); });
    // The answer is the empty string whichever key is asked for.
    expose(kAppClass, "GetMetaData", "(Ljava/lang/String;)Ljava/lang/String;",
           [](const auto&) { return FakeJava::Value(""); });
    expose(kAnalyticsClass, "putEvent", "(Ljava/lang/String;Ljava/util/Map;)V",
           [](const auto&) { return FakeJava::Value(); });
}

void FakeJavaSide::registerAds() {
    expose(kAdsClass, "canPlayVideoAd", "()Z",
           [this](const auto&) { return FakeJava::Value(_ads != Ads::NONE); });
    expose(kAdsClass, "playVideoAd", "()V", [this](const auto&) {
        // Settings other than WATCH answer 0 after the same delay, NONE included if the game plays
        // a video without asking canPlayVideoAd.
        const int watched = _ads == Ads::WATCH ? 1 : 0;
        answerAfter(kVideoSeconds, [this, watched] {
            log("answer", kAdsClass, "onPlayVideoResult", {watched});
            Java_org_kestrel_cpp_ADManager_onPlayVideoResult(FakeJava::env(), nullptr, watched);
        });
        return FakeJava::Value();
    });
    expose(kAdsClass, "updateConfig", "(Ljava/lang/String;)V", [](const auto&) { return FakeJava::Value(); });
}

void FakeJavaSide::registerSocial() {
    for (const SocialAction& action : kSocialActions) {
        // The reference is to a row of the static table, not to a loop copy, so it still holds
        // when the delayed answer runs.
        expose(kSocialClass, action.name, action.signature, [this, &action](const auto&) {
            answerAfter(kSocialAnswerSeconds, [this, &action] {
                // The login state changes before the native is called, so a getter the game calls
                // from that callback already sees the new state.
                if (action.login != SocialAction::KEEP)
                    _socialLoggedIn = action.login == SocialAction::LOG_IN;
                log("answer", kSocialClass, action.answer, {action.code});
                action.native(FakeJava::env(), nullptr, action.code);
            });
            return FakeJava::Value();
        });
    }
    expose(kSocialClass, "NativeShare", "(Ljava/lang/String;Ljava/lang/String;)V",
           [](const auto&) { return FakeJava::Value(); });
    expose(kSocialClass, "GetAllAppRequest", "()V", [this](const auto&) {
        answerAfter(kSocialAnswerSeconds, [this] {
            // The list of requests is answered as code 0 with an empty text, whoever is logged in.
            log("answer", kSocialClass, "onFacebookAppRequestResult", {0, ""});
            JavaText none("");
            Java_org_kestrel_cpp_FaceBookManager_onFacebookAppRequestResult(FakeJava::env(), nullptr, 0,
                                                                            none.value);
        });
        return FakeJava::Value();
    });
    expose(kSocialClass, "GetFacebookLoginedUserID", "()Ljava/lang/String;",
           [this](const auto&) { return FakeJava::Value(_socialLoggedIn ? kSocialID : ""); });
    // The token the loopback server takes for the stand-in's id; the Java log never holds a getter's result.
    expose(kSocialClass, "GetFacebookLoginedUserAccessToken", "()Ljava/lang/String;", [this](const auto&) {
        // Logged out, the token is empty, just as the user id is, so the two getters agree.
        return FakeJava::Value(_socialLoggedIn ? GameServer::MakeSocialToken(kSocialID) : std::string());
    });
}
