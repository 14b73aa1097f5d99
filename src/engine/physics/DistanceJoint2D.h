// DistanceJoint2D: keeps the two anchor points at `distance` apart (or at most that far with
// maxDistanceOnly, like a rope). With autoConfigureDistance the distance is the one found when the
// joint is built.
// JSON: {"type":"DistanceJoint2D", "anchor":[0,0], "connectedAnchor":[0,0], "connectedBody":"path",
//        "distance":1, "autoConfigureDistance":true, "maxDistanceOnly":false,
//        "autoConfigureConnectedAnchor":false}
#pragma once
#include "engine/physics/AnchoredJoint2D.h"

namespace engine {

class DistanceJoint2D : public ComponentT<DistanceJoint2D, AnchoredJoint2D> {
public:
    static constexpr std::string_view kTypeName = "DistanceJoint2D";
    // The connected anchor defaults to the connected body's origin here, not to this anchor.
    DistanceJoint2D() { autoConfigureConnectedAnchor = false; }

    float distance = 1;
    bool autoConfigureDistance = true;
    bool maxDistanceOnly = false;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;

protected:
    b2Joint* CreateB2Joint(b2World& world, const BuildInfo& info) override;
    void UpdateB2Joint() override;
};

}  // namespace engine
