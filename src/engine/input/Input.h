// Input: the primary pointer (mouse button or first touch) and keys, as per-frame state.
// Events are queued by the platform or a script and applied at the start of the next frame:
//
//   event in frame   | GetPointerDown | GetPointer (held) | GetPointerUp
//   down             | true           | true              | false
//   move (held)      | false          | true              | false
//   up               | false          | false             | true
//   down+up same     | true           | false             | true
//   nothing          | false          | as before         | false
//
// Positions are canvas pixels of the 1080x1920 reference (origin top left, y down).
#pragma once
#include <string>
#include <vector>

#include "base/Vec2.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

struct InputEvent {
    enum class Type { Down, Move, Up, Key };
    Type type = Type::Move;
    Vec2 position;    // canvas pixels, for pointer events
    std::string key;  // key name for Key events ("R", "Escape", "Z", "1")
};

class Input : public SceneSystem {
public:
    static constexpr float kCanvasWidth = 1080, kCanvasHeight = 1920, kPixelsPerUnit = 100;

    void Queue(const InputEvent& e) { queued.push_back(e); }
    void QueuePointer(InputEvent::Type type, Vec2 canvas) { queued.push_back({type, canvas, {}}); }
    void QueueKey(std::string key) { queued.push_back({InputEvent::Type::Key, {}, std::move(key)}); }

    bool GetPointerDown() const { return down; }
    bool GetPointer() const { return held; }
    bool GetPointerUp() const { return up; }
    Vec2 GetPointerCanvas() const { return position; }
    Vec2 GetPointerWorld() const { return CanvasToWorld(position); }
    bool GetKeyDown(std::string_view key) const;
    const std::vector<InputEvent>& GetFrameEvents() const { return frameEvents; }

    // The camera shows 10.8 x 19.2 world units centred on the origin, y up.
    static Vec2 CanvasToWorld(Vec2 c) {
        return {(c.x - kCanvasWidth / 2) / kPixelsPerUnit, (kCanvasHeight / 2 - c.y) / kPixelsPerUnit};
    }
    static Vec2 WorldToCanvas(Vec2 w) {
        return {w.x * kPixelsPerUnit + kCanvasWidth / 2, kCanvasHeight / 2 - w.y * kPixelsPerUnit};
    }

    // Applies what was queued; runs first in every frame.
    void PreUpdate(Scene&) override;
    int GetOrder() const override { return -100; }

private:
    std::vector<InputEvent> queued;
    std::vector<InputEvent> frameEvents;
    std::vector<std::string> keys;
    Vec2 position;
    bool down = false, held = false, up = false;
};

}  // namespace engine
