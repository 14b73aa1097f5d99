// CleavixAnchor: ties a sliceable object to an anchor region (a collider elsewhere in the scene).
// AttachRigidbody: after a cut, pieces clear of the region get a dynamic body and fall; CancelSlice: a cut
// that would leave every piece touching the region is refused.
// JSON: {"type":"CleavixAnchor", "anchorCollider":"name or root/child path", "anchorType":"AttachRigidbody"|
//        "CancelSlice" (or 0..1)}
#pragma once
#include <string>
#include <vector>

#include "base/EnumNames.h"
#include "engine/scene/Component.h"
#include "geometry/Polygon.h"
#include "geometry/Slice2D.h"

namespace engine {
class Collider2D;
class GameObject;
}  // namespace engine

class CleavixAnchor : public engine::ComponentT<CleavixAnchor> {
public:
    static constexpr std::string_view kTypeName = "CleavixAnchor";
    enum class AnchorType { AttachRigidbody = 0, CancelSlice = 1 };
    static constexpr auto kAnchorTypeNames = MakeEnumNames<AnchorType>("AttachRigidbody", "CancelSlice");

    engine::Weak<engine::Collider2D> anchorCollider;
    AnchorType anchorType = AnchorType::AttachRigidbody;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Start() override;
    void OnDestroy() override;

    // Veto: false when every proposed piece touches the anchor region.
    bool OnSlice(const Slice2D& sliceResult);
    // Pieces clear of the region get a dynamic body.
    void OnSliceResult(const std::vector<engine::GameObject*>& gList);

private:
    PolygonRef AnchorInWorld() const;

    std::string anchorPath;
    engine::NotCopied<PolygonRef> polygon;
    engine::NotCopied<int> vetoId{0};
    engine::NotCopied<int> resultId{0};
};
