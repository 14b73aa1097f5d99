// RecordingPlugin: stands in for the device plugin in the JVM test and records every call, with
// each argument's characters escaped so the native side can compare them byte for byte.
package com.plankfall.game;

import java.util.ArrayList;
import java.util.List;

public class RecordingPlugin implements PlankfallActivity.Plugin {
    public static final List<String> calls = new ArrayList<>();
    /** A method of this name throws instead of recording. */
    public static String throwOn = "";

    /** A fresh activity with a recorder, published as the current one; returns its number. */
    public static int install() {
        PlankfallActivity a = new PlankfallActivity();
        a.setPlugin(new RecordingPlugin(++activities));
        PlankfallActivity.currentActivity = a;
        return activities;
    }

    /** The calls so far, one per line ("2 OnVibrator 120 -1"), then forgets them. */
    public static String drain() {
        String all = String.join("\n", calls);
        calls.clear();
        return all;
    }

    private static int activities = 0;
    private final int id;

    private RecordingPlugin(int id) {
        this.id = id;
    }

    private static String escape(String s) {
        StringBuilder b = new StringBuilder();
        for (char c : s.toCharArray()) {
            if (c >= 0x20 && c < 0x7f) b.append(c);
            else b.append(String.format("\\u%04x", (int) c));
        }
        return b.toString();
    }

    private void record(String method, Object... args) {
        if (method.equals(throwOn)) throw new IllegalStateException("refused " + method);
        StringBuilder b = new StringBuilder().append(id).append(' ').append(method);
        for (Object a : args) b.append(' ').append(a instanceof String ? escape((String) a) : a);
        calls.add(b.toString());
    }

    @Override
    public void OnVibrator(int time, int loop) {
        record("OnVibrator", time, loop);
    }

    @Override
    public void SetLevel(int level) {
        record("SetLevel", level);
    }

    @Override
    public void MissionOnBegin(String level) {
        record("MissionOnBegin", level);
    }

    @Override
    public void MissionOnCompleted(String level) {
        record("MissionOnCompleted", level);
    }

    @Override
    public void MissionOnFailed(String level, String reason) {
        record("MissionOnFailed", level, reason);
    }

    @Override
    public void OnPurchase(String item) {
        record("OnPurchase", item);
    }
}
