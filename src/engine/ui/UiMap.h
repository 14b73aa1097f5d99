// UiMap: where the pressable widgets are, for scripted input and for tools. A widget is named by
// its path of object names from a scene root ("UI_Canvas/EntrancePanel/startBtn").
#pragma once
#include <string>
#include <string_view>

#include "base/JsonValue.h"
#include "base/Vec2.h"

namespace engine {

class GameObject;
class Scene;

class UiMap {
public:
    // Centre of the widget's rect in canvas pixels (top-left origin, y down). False with the
    // reason when the path names nothing, an inactive object or one without a rect.
    static bool Locate(const Scene& scene, std::string_view path, Vec2& canvas, std::string* error);
    // Every button and toggle in scene order: {"path", "kind", "rect": [x, y, w, h] (canvas px,
    // the bounds of the drawn rect), "active", "interactable"}.
    static JsonValue Describe(const Scene& scene);
    // The same list, one widget per line.
    static std::string DescribeText(const Scene& scene);
    static std::string PathOf(const GameObject* obj);
};

}  // namespace engine
