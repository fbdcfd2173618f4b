/*
 * Declares the entry points through which Java reports store, ad video and social network results.
 * C linkage keeps the names unmangled, as the Java runtime looks them up by name, and the jclass
 * parameter means the Java methods are static. The jstring arguments are local references that end
 * with the call, so an implementation that passes work to another thread has to convert them
 * first.
 */
#pragma once

#include <jni.h>

// The natives the app's Java side calls, exported under the names Java derives from its classes; declared
// here for the programs that play the Java side (the host, the tests).
extern "C" {
// Purchases reported before this call are queued and handled once it has been processed.
JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_initSucResult(JNIEnv* env, jclass);
// Called once per product; a second report of the same id replaces the first.
JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_productInfoResult(JNIEnv* env, jclass,
                                                                         jstring productId, jstring price,
                                                                         jstring extra1, jstring extra2);
// purchaseData has to be the very text that was signed, and its "productId" has to equal the
// productId passed beside it.
JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_purchaseRet(JNIEnv* env, jclass, jstring productId,
                                                                   jstring purchaseData, jstring signature);
// Closes the open payment only when productId is the one being paid for.
JNIEXPORT void JNICALL Java_org_kestrel_cpp_IAPManager_purchaseFailRet(JNIEnv* env, jclass,
                                                                       jstring productId);
JNIEXPORT void JNICALL Java_org_kestrel_cpp_ADManager_onPlayVideoResult(JNIEnv* env, jclass, jint result);
JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookLoginResult(JNIEnv* env, jclass,
                                                                                  jint code);
JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookLoginStateChange(JNIEnv* env, jclass,
                                                                                       jint code);
JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookShareLinkResult(JNIEnv* env, jclass,
                                                                                      jint code);
JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookAppInviteResult(JNIEnv* env, jclass,
                                                                                      jint code);
// requests: comma-separated triples; the third value of each is the sender's social id.
JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookAppRequestResult(JNIEnv* env, jclass,
                                                                                       jint code,
                                                                                       jstring requests);
// Carries only a code; it doesn't tell which request the answer belongs to.
JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteAppRequestResult(JNIEnv* env,
                                                                                             jclass,
                                                                                             jint code);
JNIEXPORT void JNICALL Java_org_kestrel_cpp_FaceBookManager_onFacebookDeleteUserTokenResult(JNIEnv* env,
                                                                                            jclass,
                                                                                            jint code);
}
