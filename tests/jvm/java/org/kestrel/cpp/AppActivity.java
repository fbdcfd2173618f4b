package org.kestrel.cpp;

import java.util.stream.Collectors;

/**
 * The app's main activity: its channel, version and manifest values. A manifest value is its name read
 * back, so texts make the round trip; the name "null" gives null and "throw" throws. It also tells the test
 * about the threads that call it.
 */
public final class AppActivity {
    private static String lastCodePoints = "";

    private AppActivity() {}

    public static synchronized String GetMetaData(String name) {
        if (name.equals("throw")) throw new IllegalStateException("no such manifest value");
        if (name.equals("null")) return null;
        lastCodePoints = name.codePoints().mapToObj(Integer::toHexString).collect(Collectors.joining(" "));
        return name;
    }

    public static String GetChannel() {
        return "jvm";
    }

    public static String GetVersion() {
        return "17";
    }

    /** The code points of the last manifest name asked for, in hexadecimal, blank-separated. */
    public static synchronized String lastCodePoints() {
        return lastCodePoints;
    }

    public static String currentThreadName() {
        return Thread.currentThread().getName();
    }

    /** Whether a live thread has that name: an attached native thread stays one until it detaches. */
    public static boolean isThreadAlive(String name) {
        return Thread.getAllStackTraces().keySet().stream().anyMatch(t -> t.getName().equals(name));
    }

    static synchronized void reset() {
        lastCodePoints = "";
    }
}
