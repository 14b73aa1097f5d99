// InputScript: validation and conversion of the scripted-input JSON form.
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>

#include "base/TextFile.h"

namespace engine {

// Converts scripted input between JSON and a list of events sorted by frame, and plays that list
// into Input. Load reads a file and hands it to Parse, which stops at the first bad entry and
// names its place; ToJson writes the same form back. During a run Feed is called with the frame
// number and queues that frame's events, moving a shared cursor forward only, so frames must be
// fed in ascending order. Events that name a target get their position at that moment from the
// locator.
std::optional<InputScript> InputScript::Parse(const JsonValue& json, std::string* error) {
    auto fail = [&](const std::string& m) -> std::optional<InputScript> {
        if (error) *error = m;
        return std::nullopt;
    };
    if (!json.IsObject()) return fail("$: an input script is a JSON object");
    const JsonValue& evs = json["events"];
    if (!evs.IsArray()) return fail("events: must be an array");
    InputScript s;
    // Canvas pixels, finite and bounded, for both of x and y.
    auto readPosition = [&](const JsonValue& e, const std::string& at, Vec2& out) {
        // Both axes are checked before either is read, so out is untouched on failure.
        for (const char* axis : {"x", "y"}) {
            const JsonValue& v = e[axis];
            if (!v.IsNumber() || !std::isfinite(v.AsNumber()) || std::fabs(v.AsNumber()) > 1e6) {
                fail(at + "." + axis + ": must be a number (canvas pixels)");
                return false;
            }
        }
        out = {e["x"].AsFloat(), e["y"].AsFloat()};
        return true;
    };
    for (size_t i = 0; i < evs.Size(); ++i) {
        const JsonValue& e = evs[i];
        std::string at = "events[" + std::to_string(i) + "]";
        if (!e.IsObject()) return fail(at + ": must be an object");
        const JsonValue& fr = e["frame"];
        // The upper bound keeps the cast to int64_t exact, and NaN is refused because it never
        // equals its own floor.
        if (!fr.IsNumber() || fr.AsNumber() < 0 || fr.AsNumber() != std::floor(fr.AsNumber()) ||
            fr.AsNumber() > 1e9)
            return fail(at + ".frame: must be a whole number from 0");
        const std::string& type = e["type"].AsString();
        ScriptedEvent se;
        se.frame = static_cast<int64_t>(fr.AsNumber());
        if (type == "key") {
            if (!e["key"].IsString() || e["key"].AsString().empty())
                return fail(at + ".key: must be a key name");
            se.event.type = InputEvent::Type::Key;
            se.event.key = e["key"].AsString();
            // Keys that act at a place (the wheel, the middle button) may say where.
            if (e.Find("x") || e.Find("y")) {
                if (!readPosition(e, at, se.event.position)) return std::nullopt;
            }
        } else if (type == "down" || type == "move" || type == "up" || type == "tap") {
            // A tap is stored as a Down with the tap flag; Feed adds the matching Up.
            se.tap = type == "tap";
            se.event.type = type == "down" || se.tap ? InputEvent::Type::Down
                            : type == "move"         ? InputEvent::Type::Move
                                                     : InputEvent::Type::Up;
            // With a target, any x and y are ignored, since the widget's place is only looked up
            // in Feed.
            if (const JsonValue* t = e.Find("target")) {
                if (!t->IsString() || t->AsString().empty())
                    return fail(at + ".target: must be a widget path");
                se.target = t->AsString();
            } else if (se.tap) {
                return fail(at + ".type: a \"tap\" lands on a widget: it needs a \"target\"");
            } else {
                if (!readPosition(e, at, se.event.position)) return std::nullopt;
            }
        } else {
            return fail(at + ".type: must be \"down\", \"move\", \"up\", \"tap\" or \"key\"");
        }
        s.events.push_back(std::move(se));
    }
    if (const JsonValue& times = json["frameTimes"]; !times.IsNull()) {
        if (!times.IsArray()) return fail("frameTimes: must be an array of seconds");
        for (size_t i = 0; i < times.Size(); ++i) {
            // Testing !(t > 0) rather than t <= 0 also refuses NaN.
            const JsonValue& t = times[i];
            // A window run clamps its steps to at most 0.1 s; anything far outside is not a frame.
            if (!t.IsNumber() || !(t.AsNumber() > 0) || t.AsNumber() > 1)
                return fail("frameTimes[" + std::to_string(i) + "]: must be seconds above 0, at most 1");
            s.frameTimes.push_back(t.AsFloat());
        }
    }
    // Feed walks the list once from front to back, so it must be in frame order. The stable sort
    // keeps a down and an up of the same frame in the order they were written; swapped, Input
    // would see the release first and end with the pointer held.
    std::stable_sort(s.events.begin(), s.events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return s;
}

std::optional<InputScript> InputScript::Load(const std::string& file, std::string* error) {
    std::string text;
    if (!TextFile::Read(file, text, error)) return std::nullopt;
    JsonError jerr;
    auto json = ParseJson(text, &jerr);
    if (!json) {
        if (error) *error = file + ": " + jerr.message;
        return std::nullopt;
    }
    std::string why;
    // Parse names only the place inside the script, so its message is caught here and prefixed
    // with the file.
    auto s = Parse(*json, &why);
    if (!s && error) *error = file + ": " + why;
    return s;
}

JsonValue InputScript::ToJson() const {
    JsonValue root = JsonValue::MakeObject();
    JsonValue arr = JsonValue::MakeArray();
    for (const auto& se : events) {
        JsonValue e = JsonValue::MakeObject();
        e.Set("frame", JsonValue(static_cast<int64_t>(se.frame)));
        switch (se.event.type) {
            case InputEvent::Type::Key:
                e.Set("type", "key");
                e.Set("key", se.event.key);
                // Both axes are written when either is nonzero, because Parse wants x and y
                // together. A key at (0, 0) is saved without them.
                if (se.event.position.x != 0 || se.event.position.y != 0) {
                    e.Set("x", JsonValue(se.event.position.x));
                    e.Set("y", JsonValue(se.event.position.y));
                }
                break;
            default:
                e.Set("type", se.tap                                    ? "tap"
                              : se.event.type == InputEvent::Type::Down ? "down"
                              : se.event.type == InputEvent::Type::Up   ? "up"
                                                                        : "move");
                // The target is saved in place of a position, so a replay looks the widget up
                // again.
                if (!se.target.empty()) {
                    e.Set("target", se.target);
                } else {
                    // Exact values: a replay must see the very floats the recorded run saw.
                    e.Set("x", JsonValue(se.event.position.x));
                    e.Set("y", JsonValue(se.event.position.y));
                }
        }
        arr.Push(std::move(e));
    }
    root.Set("events", std::move(arr));
    if (!frameTimes.empty()) {
        JsonValue times = JsonValue::MakeArray();
        for (float t : frameTimes) times.Push(JsonValue(t));
        root.Set("frameTimes", std::move(times));
    }
    return root;
}

bool InputScript::Feed(Input& input, int64_t frame, const TargetLocator& locate, std::string* error) {
    while (cursor < events.size() && events[cursor].frame < frame) ++cursor;  // skipped frames are dropped
    for (; cursor < events.size() && events[cursor].frame == frame; ++cursor) {
        const ScriptedEvent& se = events[cursor];
        // Working on a copy leaves the script's own event unchanged when the locator fills in the
        // position.
        InputEvent e = se.event;
        if (!se.target.empty()) {
            std::string why = "no widget lookup in this run";
            if (!locate || !locate(se.target, e.position, &why)) {
                if (error) *error = "frame " + std::to_string(frame) + ": target '" + se.target + "': " + why;
                // Steps past the failed event, so another call for the same frame goes on with the
                // ones after it. Events queued before it stay queued.
                ++cursor;
                return false;
            }
        }
        input.Queue(e);
        // The Up follows at the same position in the same frame, so Input reports pointer down and
        // up together and held as false.
        if (se.tap) input.Queue({InputEvent::Type::Up, e.position, {}});
    }
    return true;
}

}  // namespace engine
