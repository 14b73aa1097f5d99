// Haptics: game-controller rumble through SDL.
#include "engine/platform/Haptics.h"

#include <SDL.h>

namespace engine {

bool Haptics::Rumble(int milliseconds) {
    if (milliseconds <= 0) return false;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            // The first pad is the player's.
            return SDL_GameControllerRumble(pad, 0x6000, 0xC000, static_cast<Uint32>(milliseconds)) == 0;
        }
    }
    return false;
}

}  // namespace engine
