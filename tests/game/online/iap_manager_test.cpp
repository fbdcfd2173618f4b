/*
 * Tests the store purchases from the Java side's report to the granted goods. The fixture builds a
 * small shop and registers fake Java methods; a test then signs purchase records with its own key
 * and reports them through the exported native functions. Reports are handled on a later frame, so
 * a test has to step the engine before it looks at the player's data. The record's signature, its
 * product and whether its order was granted before decide the outcome.
 */
#include <jni.h>
#include <limits>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include "../game_fixture.h"
#include "common/digest.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/jni/fake_java.h"
#include "engine/jni/java_bridge.h"
#include "engine/platform/clock.h"
#include "engine/storage/user_default.h"
#include "engine/testing/test_support.h"
#include "online/energy_manager.h"
#include "online/iap_manager.h"
#include "online/java_natives.h"

namespace {

using engine::FakeJava;

// The Java class in the slash form that JNI uses; the fake methods are registered under it.
const char kStore[] = "org/kestrel/cpp/IAPManager";

// A store key pair of the test's own: signs records as the store would.
class TestStore {
public:
    TestStore() : m_key(EVP_RSA_gen(2048), &EVP_PKEY_free) {}

    // Gives the key as Base64 of its DER form, which is what SetStorePublicKey is fed. With a null
    // pointer i2d_PUBKEY allocates the buffer itself, so it has to be freed with OPENSSL_free.
    std::string PublicKey() const {
        unsigned char* der = nullptr;
        const int size = i2d_PUBKEY(m_key.get(), &der);
        std::string text = EncodeBase64(der, static_cast<size_t>(size));
        OPENSSL_free(der);
        return text;
    }
    // Signs with RSA over SHA-256 and returns Base64. The signature covers the exact bytes of the
    // text, so the same string has to be reported afterwards.
    std::string Sign(const std::string& data) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        size_t size = 0;
        EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key.get());
        // This first call has no output buffer and only asks for the largest possible size; the
        // second call signs and sets the real size, to which the string is then cut.
        EVP_DigestSign(context.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size());
        std::string signature(size, '\0');
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size());
        signature.resize(size);
        return EncodeBase64(signature);
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key;
};

// One key pair serves all tests and is made on first use, because generating an RSA key is slow.
const TestStore& Store() {
    static const TestStore store;
    return store;
}

// The values are pasted in without escaping, so order and product must not contain quotes or
// backslashes.
std::string Record(const std::string& order, const std::string& product) {
    return "{\"orderId\":\"" + order + "\",\"productId\":\"" + product +
           "\",\"purchaseToken\":\"tok\",\"purchaseTime\":1}";
}

}  // namespace

// The store bridge over the shipped tables with a shop of a money, a tower and a ticket item, against the
// fake Java side; the store's answers come through the exported natives and land a frame later.
class IAPManagerTest : public GameFixture {
protected:
    // The shop table has to be in place before DataCenter loads it, and the Java methods have to
    // be registered before IAPManager::Create, which fails if it cannot call "startup".
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
        // Tests work with these numbers: the money item pays 600 times the best income, or 5000
        // without one, the tower item is for tower 1601, and the ticket item gives 100.
        SetFile("Config/ShopConfig.xml", R"(<root><Group unlockTowerPer="30" lockTowerPer="20" moneyPer="40"
            pointPer="10"/><Item id="0" type="1" feeId="money" param="5000,600,Icon"/>
            <Item id="1" type="0" feeId="tower" param="1601,0,Icon"/>
            <Item id="2" type="2" feeId="tickets" param="100,0,Icon"/></root>)");
        ASSERT_TRUE(DataCenter::GetInstance()->Create());
        ASSERT_TRUE(SaveDataCenter::GetInstance()->Create());
        engine::testing::runEmptyScene();
        for (const char* method : {"startup", "pay", "ConsumeOrder"}) Register(method);
        Iap()->SetStorePublicKey(Store().PublicKey());
        ASSERT_TRUE(Iap()->Create());
    }

    // JNI finds a static method by name and signature together, so each must have the signature
    // that the manager asks for. The fake does nothing; its use shows in FakeJava::calls().
    static void Register(const char* method) {
        const std::string signature = std::string(method) == "startup" ? "()V"
                                      : std::string(method) == "pay"
                                          ? "(Ljava/lang/String;)V"
                                          : "(Ljava/lang/String;Ljava/lang/String;)V";
        FakeJava::registerStatic(kStore, method, signature, [](const auto&) { return FakeJava::Value(); });
    }
    static IAPManager* Iap() { return IAPManager::GetInstance(); }
    static sGlobalData* Player() { return SaveDataCenter::GetInstance()->GetGlobalData(false); }

    // Reports that the store is ready. The step is needed because the report takes effect on the
    // next frame.
    static void Started() {
        Java_org_kestrel_cpp_IAPManager_initSucResult(FakeJava::env(), nullptr);
        engine::testing::step();
    }
    // The store reports a purchase as Java would; it is handled on the next frame.
    static void Purchase(const std::string& product, const std::string& data, const std::string& signature) {
        // Makes the three strings as local references and deletes them after the call, as the
        // caller of a native owns them. It does not step, so several purchases can be reported
        // within one frame.
        JNIEnv* env = FakeJava::env();
        jstring args[] = {engine::JavaBridge::newString(env, product),
                          engine::JavaBridge::newString(env, data),
                          engine::JavaBridge::newString(env, signature)};
        Java_org_kestrel_cpp_IAPManager_purchaseRet(env, nullptr, args[0], args[1], args[2]);
        for (jstring arg : args) env->DeleteLocalRef(arg);
    }
    // Reports a purchase with a matching signature; the same string is signed and sent.
    static void Signed(const std::string& product, const std::string& order) {
        const std::string data = Record(order, product);
        Purchase(product, data, Store().Sign(data));
    }
    // Counts all the consume calls recorded so far, so tests in a loop compare the difference.
    static int Consumed() {
        int n = 0;
        for (const auto& call : FakeJava::calls()) n += call.method == "ConsumeOrder";
        return n;
    }
};

TEST_F(IAPManagerTest, WithoutStartupTheStepFails) {
    // Drops the methods that SetUp registered, so that "startup" can no longer be called.
    FakeJava::reset();
    EXPECT_FALSE(Iap()->Create());
}

TEST_F(IAPManagerTest, EarlyPurchasesAreGrantedAfterTheStartInReportOrderAndOncePerOrder) {
    const int tickets = Player()->m_nTicket;
    // Two orders arrive before the store has started. Both are kept, and the start then grants 2 *
    // 100 tickets.
    Signed("tickets", "A");
    Signed("tickets", "B");
    engine::testing::step();
    EXPECT_EQ(Player()->m_nTicket, tickets) << "held until the store has started";
    Started();
    EXPECT_EQ(Player()->m_nTicket, tickets + 200);
    // A granted order is remembered in the user defaults under its own id, which is how a repeated
    // report is recognised.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("A"));
    EXPECT_EQ(Consumed(), 2);

    Signed("tickets", "A");  // the same order again
    engine::testing::step();
    EXPECT_EQ(Player()->m_nTicket, tickets + 200);
    EXPECT_EQ(Consumed(), 3) << "consumed again, granted once";
}

TEST_F(IAPManagerTest, GrantsByTheShopItemsKind) {
    Started();
    struct Case {
        // With a best income of 1000 the item pays 1000 * 600 = 600000; with 0 the product would
        // be nothing, so the fixed 5000 is paid.
        int64_t bestIncome;
        int64_t granted;
    } cases[] = {{1000, 600000}, {0, 5000}};
    int order = 0;
    for (const Case& c : cases) {
        Player()->m_llMaxDps = c.bestIncome;
        const int64_t money = Player()->m_llMoney;
        // Each purchase needs an order id of its own, as a repeated one would grant nothing.
        Signed("money", "M" + std::to_string(order++));
        engine::testing::step();
        EXPECT_EQ(Player()->m_llMoney - money, c.granted) << c.bestIncome;
    }
    // A best income so high that 600 times it leaves the 64-bit range grants the most there is, not a wrap.
    Player()->m_llMaxDps = std::numeric_limits<int64_t>::max() / 100;
    const int64_t before = Player()->m_llMoney;
    Signed("money", "M" + std::to_string(order++));
    engine::testing::step();
    EXPECT_GT(Player()->m_llMoney, before);

    SaveDataCenter* save = SaveDataCenter::GetInstance();
    ASSERT_FALSE(save->IsTowerUnlocked(1601));
    // The first purchase unlocks the tower, marks it as new and allows 3 of them; a second one
    // adds another 3.
    Signed("tower", "T1");
    engine::testing::step();
    EXPECT_TRUE(save->IsTowerUnlocked(1601));
    EXPECT_TRUE(save->IsTowerNew(1601));
    EXPECT_EQ(save->GetNumTowerMaxNum(1601), 3);
    // Cleared by hand, so that the second purchase would be caught if it set the mark again.
    save->SetTowerNew(1601, false);
    Signed("tower", "T2");
    engine::testing::step();
    EXPECT_FALSE(save->IsTowerNew(1601));
    EXPECT_EQ(save->GetNumTowerMaxNum(1601), 6);

    Player()->m_nEnergyUnitNum = 1;
    Player()->m_llEnergyRefillBeginTime = 100;
    // This product is not in the shop table above; it fills the steal energy from 1 to the full 5.
    Signed("Misc_FillHand", "E1");
    engine::testing::step();
    EXPECT_EQ(EnergyManager::GetInstance()->GetCurEnergyUnitNum(), 5);
}

TEST_F(IAPManagerTest, OnlyARecordTheStoreSignedForThatProductIsGranted) {
    Started();
    const std::string data = Record("S1", "tickets");
    // A genuine signature, but over the record of order S2; the case below sends it with S3.
    std::string sigOfOther = Store().Sign(Record("S2", "tickets"));
    // Correctly signed and naming the right product, so the missing order id and token are the one
    // reason left to refuse it.
    const std::string noOrder = "{\"productId\":\"tickets\"}";
    struct Case {
        const char* what;
        std::string product, data, signature, key;
        bool granted;
    } cases[] = {
        {"valid", "tickets", data, Store().Sign(data), Store().PublicKey(), true},
        {"a signature of another record", "tickets", Record("S3", "tickets"), sigOfOther, Store().PublicKey(),
         false},
        {"a record naming another product", "money", Record("S4", "tickets"),
         Store().Sign(Record("S4", "tickets")), Store().PublicKey(), false},
        {"bad Base64", "tickets", Record("S5", "tickets"), "%%not base64%%", Store().PublicKey(), false},
        {"no key", "tickets", Record("S6", "tickets"), Store().Sign(Record("S6", "tickets")), "", false},
        {"neither order nor token", "tickets", noOrder, Store().Sign(noOrder), Store().PublicKey(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because one case runs with no key.
        Iap()->SetStorePublicKey(c.key);
        // Starts as true, so in the refused cases a false can only come from the callback.
        bool result = true;
        ASSERT_EQ(Iap()->Pay(c.product, "normal", [&result](bool ok) { result = ok; }), 2);
        const int tickets = Player()->m_nTicket;
        const int consumed = Consumed();
        Purchase(c.product, c.data, c.signature);
        engine::testing::step();
        EXPECT_EQ(Player()->m_nTicket > tickets, c.granted);
        // A refused record must not be consumed either.
        EXPECT_EQ(Consumed() - consumed, c.granted ? 1 : 0);
        EXPECT_EQ(result, c.granted) << "the open payment hears the outcome";
        // Closes the payment so that the next case's Pay is not refused as a second one.
        Iap()->ClearPaying();
    }
}

TEST_F(IAPManagerTest, ASecondPaymentWithin29SecondsIsRefusedAndTheFirstStaysOpen) {
    int refused = 0;
    // Before the start, Pay returns 0 and still calls back with false, so a caller is not left
    // waiting.
    EXPECT_EQ(Iap()->Pay("money", "normal", [&refused](bool ok) { refused += !ok; }), 0) << "not started";
    EXPECT_EQ(refused, 1);
    Started();
    // A fixed wall clock makes the distance between payments exact.
    engine::Clock::setWallTimeForTest(1000);
    bool first = false, firstCalled = false;
    ASSERT_EQ(Iap()->Pay("money", "normal", [&](bool ok) { first = ok, firstCalled = true; }), 2);
    // Only 10 s after the first payment: the second is refused at once, and the first one's
    // callback must not run because of it.
    engine::Clock::setWallTimeForTest(1010);
    bool second = true;
    EXPECT_EQ(Iap()->Pay("tickets", "normal", [&second](bool ok) { second = ok; }), 0);
    EXPECT_FALSE(second);
    EXPECT_FALSE(firstCalled);
    Signed("money", "P1");
    engine::testing::step();
    EXPECT_TRUE(firstCalled && first) << "the first payment was still open";

    // The clock still stands at 1010, yet this is sent, because the purchase just granted has
    // closed the first payment. A null callback is allowed.
    ASSERT_EQ(Iap()->Pay("money", "normal", nullptr), 2);
    engine::Clock::setWallTimeForTest(1040);
    EXPECT_EQ(Iap()->Pay("tickets", "normal", nullptr), 2) << "30 s later it is sent";
    int pays = 0;
    for (const auto& call : FakeJava::calls()) pays += call.method == "pay";
    // Money at 1000, money at 1010 and tickets at 1040 reached Java; the refused calls did not.
    EXPECT_EQ(pays, 3);

    // A failure for the open product closes it with false.
    bool failed = true;
    // 60 s after the last payment, so the one still open no longer blocks a new one.
    engine::Clock::setWallTimeForTest(1100);
    ASSERT_EQ(Iap()->Pay("money", "normal", [&failed](bool ok) { failed = ok; }), 2);
    JNIEnv* env = FakeJava::env();
    jstring product = engine::JavaBridge::newString(env, "money");
    // The failure names the product alone; matching it with the open payment is enough to close
    // that payment.
    Java_org_kestrel_cpp_IAPManager_purchaseFailRet(env, nullptr, product);
    env->DeleteLocalRef(product);
    engine::testing::step();
    EXPECT_FALSE(failed);
}
