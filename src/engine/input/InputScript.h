// InputScript: pointer and key events by frame number, read from and written to the JSON form
// shared by headless runs, replays, recordings and solver solutions. Frame 0 is the first frame.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/JsonValue.h"
#include "engine/input/Input.h"

namespace engine {

struct ScriptedEvent {
    int64_t frame = 0;
    InputEvent event;
    // A widget path instead of a position: the event lands on the widget's centre as it is on
    // that frame. A tap is a down and an up there in the same frame.
    std::string target;
    bool tap = false;
};

// Finds a target's centre in canvas pixels; false with the reason when it is missing or inactive.
using TargetLocator = std::function<bool(const std::string& target, Vec2& canvas, std::string* error)>;

class InputScript {
public:
    std::vector<ScriptedEvent> events;  // sorted by frame, file order kept within a frame

    // nullopt with a message naming the place ("events[3].x: must be a number") on bad input.
    static std::optional<InputScript> Parse(const JsonValue& json, std::string* error);
    static std::optional<InputScript> Load(const std::string& file, std::string* error);
    JsonValue ToJson() const;
    // Queues the events of one frame into the input. Targets are placed through locate; a target
    // that cannot be placed (or no locator) stops the feed: false with the reason.
    bool Feed(Input& input, int64_t frame, const TargetLocator& locate = {}, std::string* error = nullptr);
    int64_t GetLastFrame() const { return events.empty() ? -1 : events.back().frame; }

private:
    size_t cursor = 0;
};

// Keeps a copy of every event the input receives, to save as a script.
class InputRecorder {
public:
    void Record(int64_t frame, const InputEvent& e) { script.events.push_back({frame, e, {}, false}); }
    const InputScript& GetScript() const { return script; }

private:
    InputScript script;
};

}  // namespace engine
