// InputScript: pointer and key events by frame number, read from and written to the JSON form
// shared by headless runs, replays, recordings and solver solutions. Frame 0 is the first frame.
// A recording also keeps each frame's duration ("frameTimes", seconds) so a replay steps alike.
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
    std::vector<float> frameTimes;      // duration of frame i; empty when the script has none

    // nullopt with a message naming the place ("events[3].x: must be a number") on bad input.
    static std::optional<InputScript> Parse(const JsonValue& json, std::string* error);
    static std::optional<InputScript> Load(const std::string& file, std::string* error);
    JsonValue ToJson() const;
    // Queues the events of one frame into the input. Targets are placed through locate; a target
    // that cannot be placed (or no locator) stops the feed: false with the reason.
    bool Feed(Input& input, int64_t frame, const TargetLocator& locate = {}, std::string* error = nullptr);
    int64_t GetLastFrame() const { return events.empty() ? -1 : events.back().frame; }
    // The stored duration of that frame, or fallback past the end of the list.
    float GetFrameTime(int64_t frame, float fallback) const {
        return frame >= 0 && frame < static_cast<int64_t>(frameTimes.size()) ? frameTimes[frame] : fallback;
    }

private:
    size_t cursor = 0;
};

// Keeps a copy of every event the input receives and every frame's duration, to save as a script.
class InputRecorder {
public:
    void Record(int64_t frame, const InputEvent& e) { script.events.push_back({frame, e, {}, false}); }
    void RecordFrameTime(float seconds) { script.frameTimes.push_back(seconds); }
    const InputScript& GetScript() const { return script; }

private:
    InputScript script;
};

}  // namespace engine
