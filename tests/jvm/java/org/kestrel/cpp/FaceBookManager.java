package org.kestrel.cpp;

import java.util.ArrayList;
import java.util.List;

/**
 * The social network: every method the game calls. Login always works, sharing and inviting succeed,
 * deletes answer 1, and the app requests are the text the test sets. Each call is kept as
 * "method(arguments|...)".
 */
public final class FaceBookManager {
    private static String userId = "";
    private static String token = "";
    private static String appRequests = "";
    private static final List<String> calls = new ArrayList<>();

    private FaceBookManager() {}

    static native void onFacebookLoginResult(int code);

    static native void onFacebookLoginStateChange(int code);

    static native void onFacebookShareLinkResult(int code);

    static native void onFacebookAppInviteResult(int code);

    static native void onFacebookAppRequestResult(int code, String requests);

    static native void onFacebookDeleteAppRequestResult(int code);

    static native void onFacebookDeleteUserTokenResult(int code);

    public static synchronized String GetFacebookLoginedUserID() {
        return userId;
    }

    public static synchronized String GetFacebookLoginedUserAccessToken() {
        return token;
    }

    public static synchronized void LoginFacebook() {
        record("LoginFacebook");
        userId = "jvm-social-1";
        token = "jvm-token";
        Answers.send("LoginFacebook", () -> {
            onFacebookLoginResult(1);
            onFacebookLoginStateChange(1);
        });
    }

    public static void ShareLinkToFacebook(String a, String b, String c) {
        record("ShareLinkToFacebook", a, b, c);
        Answers.send("ShareLinkToFacebook", () -> onFacebookShareLinkResult(1));
    }

    public static void NativeShare(String a, String b) {
        record("NativeShare", a, b);
    }

    public static void InviteFacebookFriend(String a, String b) {
        record("InviteFacebookFriend", a, b);
        Answers.send("InviteFacebookFriend", () -> onFacebookAppInviteResult(1));
    }

    public static void DeleteAppRequest(String id) {
        record("DeleteAppRequest", id);
        Answers.send("DeleteAppRequest", () -> onFacebookDeleteAppRequestResult(1));
    }

    public static void DeleteAllAppRequest() {
        record("DeleteAllAppRequest");
        Answers.send("DeleteAllAppRequest", () -> onFacebookDeleteAppRequestResult(1));
    }

    public static synchronized void DeleteCurUserToken() {
        record("DeleteCurUserToken");
        userId = "";
        token = "";
        Answers.send("DeleteCurUserToken", () -> onFacebookDeleteUserTokenResult(1));
    }

    public static synchronized void GetAllAppRequest() {
        record("GetAllAppRequest");
        final String requests = appRequests;
        Answers.send("GetAllAppRequest", () -> onFacebookAppRequestResult(0, requests));
    }

    /** The app requests the next GetAllAppRequest reports: id,data,sender triples joined by ",". */
    public static synchronized void setAppRequests(String text) {
        appRequests = text;
    }

    /** The calls so far, one a line. */
    public static synchronized String calls() {
        return String.join("\n", calls);
    }

    static synchronized void reset() {
        userId = token = appRequests = "";
        calls.clear();
    }

    private static synchronized void record(String method, String... args) {
        calls.add(method + "(" + String.join("|", args) + ")");
    }
}
