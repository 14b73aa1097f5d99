// Slice2DLayer: a stroke's layer filter. All matches every sliceable object; Selected matches those
// whose slicing layer has its flag set.
#pragma once
#include <array>
#include <cstddef>

class Slice2DLayer {
public:
    enum class Type { All = 0, Selected = 1 };

    Type layer = Type::All;
    std::array<bool, 10> layers{};

    static Slice2DLayer Create() { return {}; }
    void SetLayerType(Type type) { layer = type; }
    // Out-of-range ids are ignored (set) or read as false (get).
    void SetLayer(int id, bool value);
    void DisableLayers() { layers.fill(false); }
    Type GetLayerType() const { return layer; }
    bool GetLayerState(int id) const;
    // Whether an object on slicingLayer is affected; an absent filter (nullptr) matches everything.
    static bool Matches(const Slice2DLayer* filter, int slicingLayer);
};
