// Canvas: the root of a UI tree. It draws every Graphic under it in hierarchy order (later
// siblings on top) with its sorting layer and order; a nested Canvas with overrideSorting gives
// its subtree its own. A root canvas in ScreenSpace mode sits on the camera's centre at scale
// 0.01, so its canvas pixels (1080 x 1920 reference, origin at the centre, y up) line up with
// world units (100 px = 1 unit).
// JSON: {"type":"Canvas","sortingLayerName":"UI","sortingOrder":0,"overrideSorting":false,
//        "renderMode":"ScreenSpace"|"WorldSpace"}
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Vertex.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic;

class Canvas : public ComponentT<Canvas> {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    static constexpr float kPixelScale = 0.01f;

    bool overrideSorting = false;
    bool screenSpace = true;

    const std::string& GetSortingLayerName() const { return sortingLayerName; }
    void SetSortingLayerName(const std::string& name);
    int GetSortingLayerID() const { return sortingLayerID; }
    int GetSortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int order) { sortingOrder = order; }
    DrawKey GetDrawKey() const { return {sortingLayerID, sortingOrder, 0}; }

    // The canvas that draws this one (nullptr: this is a root canvas).
    Canvas* GetParentCanvas() const;
    bool IsRootCanvas() const { return GetParentCanvas() == nullptr; }
    // The Canvas whose sorting applies to obj (nearest root or overriding canvas above it).
    static Canvas* FindSortingCanvas(const GameObject* obj);

    // Graphics of this canvas tree in draw order, with their keys and the alpha of canvas groups.
    struct Entry {
        Graphic* graphic;
        DrawKey key;
        float groupAlpha;
        bool blocksRaycasts;
        bool interactable;
        std::optional<WorldRect> clip;
    };
    void CollectGraphics(std::vector<Entry>& out) const;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void OnRender(Renderer& renderer) override;
    void Awake() override;

private:
    std::string sortingLayerName = "UI";
    int sortingLayerID = 5;
    int sortingOrder = 0;
};

}  // namespace engine
