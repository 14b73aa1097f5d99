// Compile-time stand-in for Android's system log.
package android.util;

public final class Log {
    public static int i(String tag, String msg) {
        return 0;
    }
}
