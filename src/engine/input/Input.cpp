// Input: per-frame pointer and key state from queued events.
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

// Turns the events queued since the last frame into the pointer and key state for this one.
bool Input::GetKeyDown(std::string_view key) const {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

void Input::PreUpdate(Scene&) {
    down = up = false;
    keys.clear();
    // Swapping keeps this frame's events readable through GetFrameEvents while new ones collect in
    // queued.
    frameEvents.swap(queued);
    queued.clear();
    for (const auto& e : frameEvents) {
        switch (e.type) {
            case InputEvent::Type::Down:
                down = held = true;
                position = e.position;
                break;
            case InputEvent::Type::Move:
                position = e.position;
                break;
            case InputEvent::Type::Up:
                // A release without a press is not reported, but still moves the position.
                if (held) up = true;
                held = false;
                position = e.position;
                break;
            case InputEvent::Type::Key:
                keys.push_back(e.key);
                break;
        }
    }
}

}  // namespace engine
