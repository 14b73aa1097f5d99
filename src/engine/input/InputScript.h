// InputScript: pointer and key events by frame number, read from and written to the JSON form
// shared by headless runs, replays, recordings and solver solutions. Frame 0 is the first frame.
// A recording also keeps each frame's duration ("frameTimes", seconds) so a replay steps alike.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/JsonValue.h"
#include "engine/input/Input.h"

namespace engine {

struct ScriptedEvent {
    int64_t frame = 0;
    InputEvent event;
};

class InputScript {
public:
    std::vector<ScriptedEvent> events;  // sorted by frame, file order kept within a frame
    std::vector<float> frameTimes;      // duration of frame i; empty when the script has none

    // nullopt with a message naming the place ("events[3].x: must be a number") on bad input.
    static std::optional<InputScript> Parse(const JsonValue& json, std::string* error);
    static std::optional<InputScript> Load(const std::string& file, std::string* error);
    JsonValue ToJson() const;
    // Queues the events of one frame into the input.
    void Feed(Input& input, int64_t frame);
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
    void Record(int64_t frame, const InputEvent& e) { script.events.push_back({frame, e}); }
    void RecordFrameTime(float seconds) { script.frameTimes.push_back(seconds); }
    const InputScript& GetScript() const { return script; }

private:
    InputScript script;
};

}  // namespace engine
