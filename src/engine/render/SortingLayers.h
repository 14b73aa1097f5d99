// SortingLayers: the fixed list of sorting layers, back to front. A layer's ID is its index;
// unknown names and IDs answer Default.
#pragma once
#include <string>
#include <string_view>

#include "engine/scene/LoadContext.h"

namespace engine {

class SortingLayers {
public:
    static constexpr int kBackground = 0, kDefault = 1, kPlank = 2, kLead = 3, kEffect = 4, kUI = 5;
    static constexpr int kCount = 6;
    static constexpr const char* kNames[kCount] = {"Background", "Default", "Plank", "Lead", "Effect", "UI"};
    // The settings members of every sorted drawing: "sortingLayerName", "sortingLayerID", "sortingOrder".
    static const Field kFields[3];

    static int IndexOf(std::string_view name);
    static const std::string& NameOf(int index);
    static int Clamp(int index) { return index >= 0 && index < kCount ? index : kDefault; }
};

}  // namespace engine
