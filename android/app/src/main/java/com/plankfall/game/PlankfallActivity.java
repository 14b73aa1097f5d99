// PlankfallActivity: the game's Android activity. SDL runs the native game inside it; the native
// bridge reads currentActivity once and calls the six plugin methods below by name over JNI.
package com.plankfall.game;

import android.os.Bundle;
import org.libsdl.app.SDLActivity;

public class PlankfallActivity extends SDLActivity {
    /** The running activity, read once by the native bridge. */
    public static PlankfallActivity currentActivity;

    /** What the game's plugin calls do; the phone build's is DevicePlugin. */
    public interface Plugin {
        void OnVibrator(int time, int loop);

        void SetLevel(int level);

        void MissionOnBegin(String level);

        void MissionOnCompleted(String level);

        void MissionOnFailed(String level, String reason);

        void OnPurchase(String item);
    }

    private Plugin plugin;

    public void setPlugin(Plugin p) {
        plugin = p;
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        // Both before SDL starts the native main, so the bridge never sees null.
        if (plugin == null) plugin = new DevicePlugin(this);
        currentActivity = this;
        super.onCreate(savedInstanceState);
    }

    @Override
    protected void onDestroy() {
        if (currentActivity == this) currentActivity = null;
        super.onDestroy();
    }

    // Native calls arrive on SDL's thread; a plugin without a handler drops them.
    public void OnVibrator(int time, int loop) {
        if (plugin != null) plugin.OnVibrator(time, loop);
    }

    public void SetLevel(int level) {
        if (plugin != null) plugin.SetLevel(level);
    }

    public void MissionOnBegin(String level) {
        if (plugin != null) plugin.MissionOnBegin(level);
    }

    public void MissionOnCompleted(String level) {
        if (plugin != null) plugin.MissionOnCompleted(level);
    }

    public void MissionOnFailed(String level, String reason) {
        if (plugin != null) plugin.MissionOnFailed(level, reason);
    }

    public void OnPurchase(String item) {
        if (plugin != null) plugin.OnPurchase(item);
    }
}
