// CleavixJoint: keeps 2D joints on the right piece after a slice. A joint the sliced object carried stays
// only on the piece holding its anchor point; another object's joint that held the sliced object moves to
// the piece containing the sliced object's pivot.
// JSON: {"type":"CleavixJoint"}
#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class AnchoredJoint2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

class CleavixJoint : public engine::ComponentT<CleavixJoint> {
public:
    static constexpr std::string_view kTypeName = "CleavixJoint";

    void Start() override;
    void OnDestroy() override;
    // The first anchored joint of the scene (tree order) whose connected body is this object's body.
    engine::AnchoredJoint2D* GetJoint();
    void OnSlice(const std::vector<engine::GameObject*>& gList);

private:
    engine::NotCopied<engine::Weak<engine::AnchoredJoint2D>> anchoredJoint;
    engine::NotCopied<engine::Weak<engine::Rigidbody2D>> body2D;
    engine::NotCopied<int> resultId{0};
};
