// Compile-time stand-in: the vibrator calls the device plugin makes.
package android.os;

public abstract class Vibrator {
    public abstract boolean hasVibrator();

    public abstract void vibrate(long[] pattern, int repeat);
}
