// RectMask2D: clips the UI drawn under its object to its rect (axis-aligned), and pointer hits
// outside it miss the clipped widgets. Scroll view viewports carry one.
// JSON: {"type":"RectMask2D"}
#pragma once
#include "engine/scene/Component.h"

namespace engine {

class RectMask2D : public ComponentT<RectMask2D> {
public:
    static constexpr std::string_view kTypeName = "RectMask2D";
};

}  // namespace engine
