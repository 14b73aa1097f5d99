// InputScript: pointer and key events by frame number, read from and written to the JSON form
// shared by headless runs, replays, recordings and solver solutions. Frame 0 is the first frame.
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

    // nullopt with a message naming the place ("events[3].x: must be a number") on bad input.
    static std::optional<InputScript> Parse(const JsonValue& json, std::string* error);
    static std::optional<InputScript> Load(const std::string& file, std::string* error);
    JsonValue ToJson() const;
    // Queues the events of one frame into the input.
    void Feed(Input& input, int64_t frame);
    int64_t GetLastFrame() const { return events.empty() ? -1 : events.back().frame; }

private:
    size_t cursor = 0;
};

// Keeps a copy of every event the input receives, to save as a script.
class InputRecorder {
public:
    void Record(int64_t frame, const InputEvent& e) { script.events.push_back({frame, e}); }
    const InputScript& GetScript() const { return script; }

private:
    InputScript script;
};

}  // namespace engine
