#pragma once

#include <jni.h>

// The natives the app's Java side calls, exported under the names Java derives from its classes; declared
// here for the programs that play the Java side (the host, the tests).
extern "C" {
JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_initSucResult(JNIEnv* env, jclass);
JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_productInfoResult(JNIEnv* env, jclass,
                                                                         jstring productId, jstring price,
                                                                         jstring extra1, jstring extra2);
JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_purchaseRet(JNIEnv* env, jclass, jstring productId,
                                                                   jstring purchaseData, jstring signature);
JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_purchaseFailRet(JNIEnv* env, jclass,
                                                                       jstring productId);
JNIEXPORT void JNICALL Java_org_kestrel_cpp_ADManager_onPlayVideoResult(JNIEnv* env, jclass, jint result);
}
