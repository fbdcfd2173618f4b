package org.kestrel.cpp;

/** Rewarded videos: one can always play, and each is watched to the reward. */
public final class ADManager {
    private static String config = "";

    private ADManager() {}

    static native void onPlayVideoResult(int result);

    public static boolean canPlayVideoAd() {
        return true;
    }

    public static void playVideoAd() {
        Answers.send("playVideoAd", () -> onPlayVideoResult(1));
    }

    public static synchronized void updateConfig(String text) {
        config = text;
    }

    /** The last ad configuration handed over. */
    public static synchronized String lastConfig() {
        return config;
    }

    static synchronized void reset() {
        config = "";
    }
}
