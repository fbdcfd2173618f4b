/*
 * Carries purchases between the Java store and the player's save. Pay opens a payment and calls
 * Java; the exported natives at the end convert the answers and queue them for the game thread,
 * where all payment state is changed. A reported purchase is held until the store has started,
 * then verified, marked under its order key, granted, reported to the open payment if the product
 * matches, and finally handed back to Java for consumption. The order mark is kept in the user
 * settings, apart from the payment state that ClearPaying resets.
 */
#include "online/iap_manager.h"

#include <jni.h>

#include <rapidjson/document.h>

#include "common/tools.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "data/shop_config.h"
#include "engine/app/director.h"
#include "engine/base/saturating.h"
#include "engine/jni/java_bridge.h"
#include "engine/scheduler/scheduler.h"
#include "engine/storage/user_default.h"
#include "online/energy_manager.h"
#include "online/java_natives.h"
#include "online/store_signature.h"
#include "ui/ui_manager.h"
#include "ui/wnd_base.h"

#ifndef IDLE_STORE_PUBLIC_KEY
#define IDLE_STORE_PUBLIC_KEY ""
#endif

IAPManager* IAPManager::s_Instance = nullptr;

namespace {

const char kJavaClass[] = "org/kestrel/cpp/IAPManager";
const char kFillEnergyProduct[] = "Misc_FillHand";
// How long an unanswered payment blocks the next one: a second Pay is refused 29 seconds after the
// first and accepted at 30.
const int64_t kPayBusySeconds = 29;
const int kTowerPlacements = 3;

// Whether the Java side has the static method.
bool HasJavaMethod(const char* name, const char* signature) {
    engine::JavaMethod method;
    if (!engine::JavaBridge::getStaticMethod(method, kJavaClass, name, signature)) return false;
    // The lookup leaves a local reference to the class, which would otherwise stay until the
    // thread returns to Java.
    method.env->DeleteLocalRef(method.classID);
    return true;
}

// A string member of the record, or "".
std::string Member(const rapidjson::Document& record, const char* name) {
    // A member of another type counts as missing, so a numeric "orderId" gives "".
    auto found = record.FindMember(name);
    return found != record.MemberEnd() && found->value.IsString() ? found->value.GetString() : std::string();
}

void OnGameThread(std::function<void()> work) {
    engine::Director::getInstance()->getScheduler()->performInGameThread(std::move(work));
}

}  // namespace

IAPManager* IAPManager::GetInstance() {
    if (!s_Instance) s_Instance = new IAPManager();
    return s_Instance;
}

IAPManager::IAPManager() : m_strStoreKey(IDLE_STORE_PUBLIC_KEY) {}

bool IAPManager::Create() {
    return ImpCreate();
}

bool IAPManager::ImpCreate() {
    // Looked up first, so a Java side without the method gives false instead of a failed call.
    if (!HasJavaMethod("startup", "()V")) return false;
    engine::JavaBridge::callStaticVoid(kJavaClass, "startup", "()V");
    return true;
}

int IAPManager::Pay(const std::string& productId, const std::string& param, PayCallback callback) {
    // A refusal answers only the new caller: an open payment keeps its callback.
    const bool busy = m_bPaying && GetCurrentTimeS() - m_llPayTime <= kPayBusySeconds;
    if (!m_bInitSuc || busy) {
        if (callback) callback(false);
        return 0;
    }
    // The payment is recorded before Java is asked, because answers are matched against
    // m_strPayProductID.
    m_fnPayCallback = std::move(callback);
    m_bPaying = true;
    m_strPayProductID = productId;
    m_strPayParam = param;
    m_llPayTime = GetCurrentTimeS();
    if (!HasJavaMethod("pay", "(Ljava/lang/String;)V")) {
        // Goes through OnPayResult so that the callback hears false and the payment just opened is
        // closed again.
        OnPayResult(false);
        return 1;
    }
    engine::JavaBridge::callStaticVoid(kJavaClass, "pay", "(Ljava/lang/String;)V", productId);
    return 2;
}

const sProductInfo* IAPManager::GetProductInfo(const std::string& productId) const {
    // The pointer leads into the map. Map entries don't move on insertion, so it stays valid when
    // more products are added, and a repeated report updates the same entry.
    auto found = m_mapProductInfo.find(productId);
    return found == m_mapProductInfo.end() ? nullptr : &found->second;
}

void IAPManager::OnInitSuc() {
    // Must be set before the replay, or OnPurchaseRet would put each purchase back into the queue.
    m_bInitSuc = true;
    std::vector<sTransactionInfo> pending;
    pending.swap(m_vecPendingTransaction);
    for (const sTransactionInfo& t : pending)
        OnPurchaseRet(t.m_strProductID, t.m_strPurchaseData, t.m_strSignature);
}

void IAPManager::AddProductInfo(const std::string& productId, const std::string& price,
                                const std::string& extra1, const std::string& extra2) {
    m_mapProductInfo[productId] = sProductInfo{productId, price, extra1, extra2};
}

bool IAPManager::CheckPurchase(const std::string& productId, const std::string& purchaseData,
                               const std::string& signature, std::string& orderKey) const {
    // The signature covers the exact text of the record, so it is checked before parsing and the
    // text must not be reformatted on the way here.
    if (!StoreSignature::Verify(m_strStoreKey, purchaseData, signature)) return false;
    rapidjson::Document record;
    record.Parse(purchaseData.c_str(), purchaseData.size());
    if (record.HasParseError() || !record.IsObject()) return false;
    // Ties the signed record to the reported product, so a valid record for one product can't be
    // used to grant another.
    if (Member(record, "productId") != productId) return false;
    orderKey = Member(record, "orderId");
    // Without a usable "orderId" the purchase token serves as the key. With neither the record is
    // refused, since no mark could be kept for it.
    if (orderKey.empty()) orderKey = Member(record, "purchaseToken");
    return !orderKey.empty();
}

void IAPManager::OnPurchaseRet(const std::string& productId, const std::string& purchaseData,
                               const std::string& signature) {
    if (!m_bInitSuc) {
        m_vecPendingTransaction.push_back({productId, purchaseData, signature});
        return;
    }
    if (purchaseData.empty() || signature.empty()) return;
    std::string orderKey;
    if (!CheckPurchase(productId, purchaseData, signature, orderKey)) {
        // Refused: nothing granted, nothing consumed, the open payment fails.
        if (m_bPaying) OnPayResult(false);
        return;
    }
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // An order already marked skips the grant but still goes on to the answer and to ConsumeOrder,
    // so a purchase the store reports again can still be consumed.
    if (!settings->getBoolForKey(orderKey, false)) {
        settings->setBoolForKey(orderKey, true);  // the mark first: a purchase is never granted twice
        if (!OnPrizeProcess(productId)) return;
    }
    // A purchase of some other product is granted and consumed without closing the open payment.
    if (productId == m_strPayProductID) OnPayResult(true);
    engine::JavaBridge::callStaticVoid(kJavaClass, "ConsumeOrder", "(Ljava/lang/String;Ljava/lang/String;)V",
                                       purchaseData, signature);
}

void IAPManager::OnPurchaseFailRet(const std::string& productId) {
    if (productId == m_strPayProductID) OnPayResult(false);
}

void IAPManager::OnPayResult(bool success) {
    // The callback is moved out and the state cleared before the call, so the callback may start a
    // new Pay. Clearing afterwards would wipe that new payment, and calling first would have it
    // refused as busy.
    PayCallback callback = std::move(m_fnPayCallback);
    ClearPaying();
    if (callback) callback(success);
}

void IAPManager::ClearPaying() {
    m_bPaying = false;
    m_strPayProductID.clear();
    m_strPayParam.clear();
    m_fnPayCallback = nullptr;
    m_llPayTime = 0;
}

void IAPManager::GrantTower(int towerID) {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    // Read before unlocking, because the message at the end depends on whether the tower was
    // already owned. Either way the count grows by kTowerPlacements.
    const bool known = save->IsTowerUnlocked(towerID);
    if (!known) {
        save->UnlockTower(towerID);
        save->SetTowerNew(towerID, true);
    }
    save->AddNumTowerNum(towerID, kTowerPlacements);
    UIManager::GetInstance()->OnMsgByType(WND_FUNC, known ? "AddTowerNum" : "NewTower", 0, 0);
}

bool IAPManager::OnPrizeProcess(const std::string& productId) {
    if (!m_bInitSuc) return false;
    // This product is handled by its id alone and never reaches the shop table.
    if (productId == kFillEnergyProduct) {
        EnergyManager::GetInstance()->FillEnergyNow();
        return true;
    }
    const sShopItemInfo* item = DataCenter::GetInstance()->GetShopItemInfoByFeeID(productId);
    if (!item) return true;
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    switch (item->type) {
        case SHOP_ITEM_MONEY: {
            const sGlobalData* record = save->GetGlobalData();
            // Pays the larger of a fixed sum and one scaled by m_llMaxDps. With moneyNum 1000 and
            // multiplier 100, an m_llMaxDps of 50 pays 5000, while 5 gives 500 and so pays 1000.
            // Without a record the scaled part is 0.
            const int64_t scaled =
                engine::SaturatingMul(record ? record->m_llMaxDps : 0, item->moneyMultiplier);
            save->AddMoney(std::max(item->moneyNum, scaled), true);
            break;
        }
        case SHOP_ITEM_TOWER:
            GrantTower(item->towerID);
            break;
        case SHOP_ITEM_TICKET:
            save->AddTicket(item->ticketNum);
            break;
        default:
            break;
    }
    return true;
}

// The store's answers, on the Java thread: converted here, handled on the game thread in report order.
extern "C" {

JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_initSucResult(JNIEnv*, jclass) {
    OnGameThread([] { IAPManager::GetInstance()->OnInitSuc(); });
}

JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_productInfoResult(JNIEnv* env, jclass,
                                                                         jstring productId, jstring price,
                                                                         jstring extra1, jstring extra2) {
    using engine::JavaBridge;
    // The jstrings are valid only during this native call, so the captures turn them into UTF-8
    // strings before the work is queued.
    OnGameThread([id = JavaBridge::toUtf8(env, productId), p = JavaBridge::toUtf8(env, price),
                  e1 = JavaBridge::toUtf8(env, extra1), e2 = JavaBridge::toUtf8(env, extra2)] {
        IAPManager::GetInstance()->AddProductInfo(id, p, e1, e2);
    });
}

JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_purchaseRet(JNIEnv* env, jclass, jstring productId,
                                                                   jstring purchaseData, jstring signature) {
    using engine::JavaBridge;
    OnGameThread([id = JavaBridge::toUtf8(env, productId), data = JavaBridge::toUtf8(env, purchaseData),
                  sig = JavaBridge::toUtf8(env, signature)] {
        IAPManager::GetInstance()->OnPurchaseRet(id, data, sig);
    });
}

JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_purchaseFailRet(JNIEnv* env, jclass,
                                                                       jstring productId) {
    OnGameThread([id = engine::JavaBridge::toUtf8(env, productId)] {
        IAPManager::GetInstance()->OnPurchaseFailRet(id);
    });
}

}  // extern "C"
