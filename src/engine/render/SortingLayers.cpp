// SortingLayers: names of the fixed layer list.
#include "engine/render/SortingLayers.h"

#include <array>

namespace engine {

namespace {
const std::array<std::string, SortingLayers::kCount> kNames = {"Background", "Default", "Plank",
                                                               "Lead",       "Effect",  "UI"};
}

int SortingLayers::IndexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (kNames[i] == name) return i;
    return kDefault;
}

const std::string& SortingLayers::NameOf(int index) { return kNames[Clamp(index)]; }

}  // namespace engine
