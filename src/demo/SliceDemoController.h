// SliceDemoController: the slicing kit's showcase scene driver. Keeps the game root playing so strokes
// are handled, and lets the number keys 1-6 switch the controller between its modes (Linear, Complex,
// Point, Polygon, Explode, Create).
// JSON: {"type":"SliceDemoController"}
#pragma once
#include "engine/scene/Component.h"

class SliceDemoController : public engine::ComponentT<SliceDemoController> {
public:
    static constexpr std::string_view kTypeName = "SliceDemoController";

    void Start() override;
    void Update() override;
};
