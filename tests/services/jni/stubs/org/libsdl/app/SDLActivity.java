// Compile-time stand-in for SDL's activity: only what the game's activity overrides.
package org.libsdl.app;

public class SDLActivity extends android.content.Context {
    protected void onCreate(android.os.Bundle savedInstanceState) {}

    protected void onDestroy() {}
}
