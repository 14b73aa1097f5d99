// Compile-time stand-in for the Android type the activity's onCreate names.
package android.os;

public class Bundle {}
