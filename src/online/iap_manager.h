#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One store product as the store reports it.
struct sProductInfo {
    std::string m_strProductID;  // ShopConfig "feeId"
    std::string m_strPrice;      // price text for display
    std::string m_strExtra1;
    std::string m_strExtra2;
};

// The bridge to the store on the Java side: starts the store, keeps the products it reports, opens one
// payment at a time and grants each purchase the store signed exactly once per order, then asks the store
// to consume it. The store's answers arrive through the exported natives and are handed to the game thread.
class IAPManager {
public:
    // A purchase reported before the store finished starting.
    struct sTransactionInfo {
        std::string m_strProductID;
        std::string m_strPurchaseData;  // the store's purchase record, a JSON text
        std::string m_strSignature;     // the store's signature of that record
    };
    using PayCallback = std::function<void(bool)>;

    static IAPManager* GetInstance();

    // Start-up step: asks the store to start; false when the Java side has no "startup".
    bool Create();
    // 0 refused, 1 "pay" missing, 2 the store was asked; the callback hears false at once unless 2.
    int Pay(const std::string& productId, const std::string& param, PayCallback callback);
    const sProductInfo* GetProductInfo(const std::string& productId) const;
    bool IsInitSuc() const { return m_bInitSuc; }

    void OnInitSuc();
    void AddProductInfo(const std::string& productId, const std::string& price, const std::string& extra1,
                        const std::string& extra2);
    void OnPurchaseRet(const std::string& productId, const std::string& purchaseData,
                       const std::string& signature);
    void OnPurchaseFailRet(const std::string& productId);
    // Tells the open payment's callback and closes the payment.
    void OnPayResult(bool success);
    void ClearPaying();
    // Grants one purchase of the product; false only while the store has not started.
    bool OnPrizeProcess(const std::string& productId);

    // The store's verifying key (Base64 DER); the build's setting unless a test sets another.
    void SetStorePublicKey(const std::string& base64) { m_strStoreKey = base64; }

private:
    IAPManager();
    bool ImpCreate();
    // The grant mark's key of a verified record naming the product; false when the record is refused.
    bool CheckPurchase(const std::string& productId, const std::string& purchaseData,
                       const std::string& signature, std::string& orderKey) const;
    void GrantTower(int towerID);

    friend class GameServices;  // deletes the instance between tests
    static IAPManager* s_Instance;

    std::vector<sTransactionInfo> m_vecPendingTransaction;
    bool m_bInitSuc = false;
    bool m_bPaying = false;
    int64_t m_llPayTime = 0;
    std::string m_strPayProductID;
    std::string m_strPayParam;
    PayCallback m_fnPayCallback;
    std::map<std::string, sProductInfo> m_mapProductInfo;
    std::string m_strStoreKey;
};
