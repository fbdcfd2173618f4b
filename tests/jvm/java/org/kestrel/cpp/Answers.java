package org.kestrel.cpp;

import java.util.ArrayList;
import java.util.List;

/**
 * The stand-ins answer the native side from threads of their own, as the phone's Java half does. The test
 * waits for every answer sent so far and hears about any that failed (an unbound native, an exception).
 */
public final class Answers {
    private static final List<Thread> running = new ArrayList<>();
    private static final List<String> failures = new ArrayList<>();

    private Answers() {}

    /** Runs the answer on a new Java thread. */
    static synchronized void send(String what, Runnable answer) {
        Thread thread = new Thread(() -> {
            try {
                answer.run();
            } catch (Throwable failure) {
                synchronized (Answers.class) {
                    failures.add(what + ": " + failure);
                }
            }
        }, "answer-" + what);
        running.add(thread);
        thread.start();
    }

    /** Waits for every answer sent so far; "" when they all ran cleanly, else what failed. */
    public static String awaitAll() throws InterruptedException {
        List<Thread> sent;
        synchronized (Answers.class) {
            sent = new ArrayList<>(running);
            running.clear();
        }
        for (Thread thread : sent) thread.join();
        synchronized (Answers.class) {
            String text = String.join("; ", failures);
            failures.clear();
            return text;
        }
    }

    /** Every stand-in back at its start, between tests. */
    public static void resetAll() throws InterruptedException {
        awaitAll();
        IAPManager.reset();
        ADManager.reset();
        AnalyticsManager.reset();
        FaceBookManager.reset();
        AppActivity.reset();
    }
}
