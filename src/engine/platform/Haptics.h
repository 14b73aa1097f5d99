// Haptics: short vibrations for the player. On the desktop that is the rumble of the first connected
// game controller; SDL's controller subsystem is opened on first use, so only programs that ask for
// rumble pay for it. Holds no state of its own.
#pragma once

namespace engine {

class Haptics {
public:
    Haptics() = delete;
    // Vibrates for milliseconds (0 or less: nothing). False when nothing could vibrate.
    static bool Rumble(int milliseconds);
};

}  // namespace engine
