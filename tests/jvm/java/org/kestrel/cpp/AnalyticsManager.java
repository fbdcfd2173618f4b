package org.kestrel.cpp;

import java.util.Map;
import java.util.TreeMap;

/** Analytics: keeps the last event as "name class {pairs}"; an event named "throw" throws. */
public final class AnalyticsManager {
    private static String last = "";

    private AnalyticsManager() {}

    public static synchronized void putEvent(String name, Map<String, String> params) {
        if (name.equals("throw")) throw new IllegalStateException("analytics refused the event");
        last = name + " " + params.getClass().getName() + " " + new TreeMap<>(params);
    }

    public static synchronized String lastEvent() {
        return last;
    }

    static synchronized void reset() {
        last = "";
    }
}
