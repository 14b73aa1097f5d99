// DevicePlugin: the phone's handling of the plugin calls: vibration through the system vibrator,
// analytics as lines in the system log (tag "plankfall") for an analytics SDK to pick up later.
package com.plankfall.game;

import android.content.Context;
import android.os.Vibrator;
import android.util.Log;

public class DevicePlugin implements PlankfallActivity.Plugin {
    private static final String TAG = "plankfall";
    private final Vibrator vibrator;

    public DevicePlugin(Context context) {
        Object service = context.getSystemService(Context.VIBRATOR_SERVICE);
        vibrator = service instanceof Vibrator ? (Vibrator) service : null;
    }

    // loop is the repeat index of Android's vibration pattern: -1 vibrates once.
    @SuppressWarnings("deprecation")
    @Override
    public void OnVibrator(int time, int loop) {
        if (vibrator == null || !vibrator.hasVibrator() || time <= 0) return;
        vibrator.vibrate(new long[] {0, time}, loop < 0 ? -1 : Math.min(loop, 1));
    }

    @Override
    public void SetLevel(int level) {
        Log.i(TAG, "SetLevel " + level);
    }

    @Override
    public void MissionOnBegin(String level) {
        Log.i(TAG, "MissionOnBegin " + level);
    }

    @Override
    public void MissionOnCompleted(String level) {
        Log.i(TAG, "MissionOnCompleted " + level);
    }

    @Override
    public void MissionOnFailed(String level, String reason) {
        Log.i(TAG, "MissionOnFailed " + level + " " + reason);
    }

    @Override
    public void OnPurchase(String item) {
        Log.i(TAG, "OnPurchase " + item);
    }
}
