// SortingLayers: names of the fixed layer list.
#include "engine/render/SortingLayers.h"

#include <array>

namespace engine {

namespace {
// Maps layer names to indices and back, with anything unrecognised landing on Default; the
// std::string copies exist so that NameOf can return a reference, which the const char* table
// could not give it.
const std::array<std::string, SortingLayers::kCount> kNameStrings = {
    SortingLayers::kNames[0], SortingLayers::kNames[1], SortingLayers::kNames[2],
    SortingLayers::kNames[3], SortingLayers::kNames[4], SortingLayers::kNames[5]};
}  // namespace

const Field SortingLayers::kFields[3] = {Field::Name("sortingLayerName", kNames),
                                         {"sortingLayerID", Field::kNumber, Field::Ref::None, kNames},
                                         Field::Number("sortingOrder")};

// The match is exact and case-sensitive: "Lead" gives 3, while "lead" falls through to 1.
int SortingLayers::IndexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (kNames[i] == name) return i;
    return kDefault;
}

const std::string& SortingLayers::NameOf(int index) { return kNameStrings[Clamp(index)]; }

}  // namespace engine
