// specialPlank11Control: a body that stays put until a plank piece hits it, then falls; the first
// time the lead stands on it after that, it gives the lead one push and lift.
#pragma once
#include "engine/scene/Component.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

class specialPlank11Control : public engine::ComponentT<specialPlank11Control> {
public:
    static constexpr std::string_view kTypeName = "specialPlank11Control";

    bool isLeadTouch = false;

    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnCollisionStay2D(const engine::Collision2D& c) override;

private:
    engine::NotCopied<engine::Rigidbody2D*> rigidbody2D;
    engine::NotCopied<engine::Collider2D*> collider2D;
};
