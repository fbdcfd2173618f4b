package org.kestrel.cpp;

import java.nio.charset.StandardCharsets;
import java.security.GeneralSecurityException;
import java.security.KeyPair;
import java.security.KeyPairGenerator;
import java.security.Signature;
import java.util.ArrayList;
import java.util.Base64;
import java.util.List;

/**
 * The store: starts when asked, reports one product, and answers each payment with a purchase record it
 * signs (SHA256withRSA) with a key pair made for this run. The test takes the public half as the store key.
 */
public final class IAPManager {
    /** A price and an extra value that cross JNI in their hard forms: an emoji and a zero character. */
    static final String PRICE = "1,99 \u20ac \uD83D\uDE00";
    static final String EXTRA = "zero\u0000inside";

    private static final KeyPair keys = makeKeys();
    private static int orders = 0;
    private static boolean tamperNext = false;
    private static String lastProduct = "";
    private static String lastRecord = "";
    private static String lastSignature = "";
    private static final List<String> consumed = new ArrayList<>();

    private IAPManager() {}

    static native void initSucResult();

    static native void productInfoResult(String productId, String price, String extra1, String extra2);

    static native void purchaseRet(String productId, String purchaseData, String signature);

    static native void purchaseFailRet(String productId);

    public static void startup() {
        Answers.send("startup", () -> {
            initSucResult();
            productInfoResult("tickets", PRICE, EXTRA, "");
        });
    }

    public static synchronized void pay(String productId) {
        int order = ++orders;
        String record = "{\"orderId\":\"J-" + order + "\",\"productId\":\"" + productId
                + "\",\"purchaseToken\":\"token-" + order + "\",\"purchaseTime\":" + (1700000000000L + order)
                + "}";
        String signature = sign(record);
        if (tamperNext) record = record.replace("\"J-", "\"K-");
        tamperNext = false;
        lastProduct = productId;
        lastRecord = record;
        lastSignature = signature;
        final String data = record;
        Answers.send("pay", () -> purchaseRet(productId, data, signature));
    }

    public static synchronized void ConsumeOrder(String purchaseData, String signature) {
        consumed.add(purchaseData);
    }

    /** Base64 of the public key's X.509 (SubjectPublicKeyInfo) DER. */
    public static String publicKey() {
        return Base64.getEncoder().encodeToString(keys.getPublic().getEncoded());
    }

    /** The next payment's record is changed after it was signed. */
    public static synchronized void tamperNextRecord() {
        tamperNext = true;
    }

    /** The store reports the last purchase again, as it does for an order it was not asked to consume. */
    public static synchronized void reportLastAgain() {
        final String product = lastProduct, data = lastRecord, signature = lastSignature;
        Answers.send("report again", () -> purchaseRet(product, data, signature));
    }

    /** The records consumed so far, one a line. */
    public static synchronized String consumedRecords() {
        return String.join("\n", consumed);
    }

    static synchronized void reset() {
        tamperNext = false;
        lastProduct = lastRecord = lastSignature = "";
        consumed.clear();
    }

    private static String sign(String record) {
        try {
            Signature signer = Signature.getInstance("SHA256withRSA");
            signer.initSign(keys.getPrivate());
            signer.update(record.getBytes(StandardCharsets.UTF_8));
            return Base64.getEncoder().encodeToString(signer.sign());
        } catch (GeneralSecurityException e) {
            throw new IllegalStateException(e);
        }
    }

    private static KeyPair makeKeys() {
        try {
            KeyPairGenerator generator = KeyPairGenerator.getInstance("RSA");
            generator.initialize(2048);
            return generator.generateKeyPair();
        } catch (GeneralSecurityException e) {
            throw new IllegalStateException(e);
        }
    }
}
