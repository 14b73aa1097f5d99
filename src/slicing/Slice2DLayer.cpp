// Slice2DLayer: layer flags and matching.
#include "slicing/Slice2DLayer.h"

// Reads and writes the flags behind one range check, ids 0 to 9. SetLayer leaves the type alone,
// so flags set under All change no match.
void Slice2DLayer::SetLayer(int id, bool value) {
    if (id >= 0 && id < static_cast<int>(layers.size())) layers[static_cast<size_t>(id)] = value;
}

bool Slice2DLayer::GetLayerState(int id) const {
    return id >= 0 && id < static_cast<int>(layers.size()) && layers[static_cast<size_t>(id)];
}

bool Slice2DLayer::Matches(const Slice2DLayer* filter, int slicingLayer) {
    return !filter || filter->layer == Type::All || filter->GetLayerState(slicingLayer);
}
