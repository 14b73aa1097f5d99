// UiMap: widget lookup by path and the widget listing.
#include "engine/ui/UiMap.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

// Canvas-pixel bounds of the rect as drawn now (pop animations scale it).
bool CanvasBounds(const RectTransform& rt, Vec2& min, Vec2& max) {
    Vec2 corners[4];
    rt.GetWorldCorners(corners);
    // Starts from a real corner, so the bounds do not take in the canvas origin by accident.
    min = max = Input::WorldToCanvas(corners[0]);
    // All four corners are needed: canvas y runs down and the rect may be rotated, so no fixed
    // corner is the minimum.
    for (const Vec2& w : corners) {
        Vec2 c = Input::WorldToCanvas(w);
        min = {std::min(min.x, c.x), std::min(min.y, c.y)};
        max = {std::max(max.x, c.x), std::max(max.y, c.y)};
    }
    return true;
}

void Collect(const GameObject* obj, JsonValue& out) {
    // Button is looked up first, so an object carrying both is listed once, as a button.
    const Selectable* widget = obj->GetComponent<Button>();
    const char* kind = "button";
    if (!widget) {
        widget = obj->GetComponent<Toggle>();
        kind = "toggle";
    }
    if (widget) {
        JsonValue w = JsonValue::MakeObject();
        w.Set("path", UiMap::PathOf(obj));
        w.Set("kind", kind);
        JsonValue rect = JsonValue::MakeArray();
        // Without a RectTransform the widget is still listed, with an empty rect array.
        if (auto* rt = obj->GetComponent<RectTransform>()) {
            Vec2 min, max;
            CanvasBounds(*rt, min, max);
            // Position and size are rounded to one decimal: 12.34 becomes 123.4, then 123, then
            // 12.3.
            for (float v : {min.x, min.y, max.x - min.x, max.y - min.y})
                rect.Push(JsonValue(std::round(static_cast<double>(v) * 10) / 10));
        }
        w.Set("rect", std::move(rect));
        w.Set("active", obj->GetActiveInHierarchy());
        w.Set("interactable", widget->IsInteractableInHierarchy());
        out.Push(std::move(w));
    }
    // Children are visited even when the object itself is no widget, and a parent is listed before
    // its children.
    for (size_t i = 0; i < obj->GetChildCount(); ++i) Collect(obj->GetChild(i), out);
}

}  // namespace

std::string UiMap::PathOf(const GameObject* obj) {
    std::string path;
    // Walks up to the root, putting each name in front: "startBtn", then "EntrancePanel/startBtn".
    // A null object gives an empty path.
    for (const GameObject* o = obj; o; o = o->GetParent())
        path = o->GetName() + (path.empty() ? "" : "/") + path;
    return path;
}

bool UiMap::Locate(const Scene& scene, std::string_view path, Vec2& canvas, std::string* error) {
    // The error pointer may be null; canvas is left untouched on failure.
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return false;
    };
    GameObject* obj = scene.Find(path);
    if (!obj) return fail("no such object");
    if (!obj->GetActiveInHierarchy()) return fail("inactive");
    auto* rt = obj->GetComponent<RectTransform>();
    if (!rt) return fail("not a widget (no RectTransform)");
    Vec2 min, max;
    CanvasBounds(*rt, min, max);
    canvas = (min + max) * 0.5f;
    return true;
}

JsonValue UiMap::Describe(const Scene& scene) {
    JsonValue out = JsonValue::MakeArray();
    // Roots already marked for destruction are left out with everything below them.
    for (size_t i = 0; i < scene.GetRootCount(); ++i)
        if (const GameObject* r = scene.GetRoot(i); !r->IsDestroyRequested()) Collect(r, out);
    return out;
}

std::string UiMap::DescribeText(const Scene& scene) {
    JsonValue all = Describe(scene);
    std::string s = "[\n";
    // The comma goes after every entry but the last, so the text stays a valid JSON array.
    for (size_t i = 0; i < all.Size(); ++i) s += "  " + all[i].Dump() + (i + 1 < all.Size() ? ",\n" : "\n");
    return s + "]\n";
}

}  // namespace engine
