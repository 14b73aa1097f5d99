// specialPlank16Control: endless slide, capture and release at "endSpecial".
#include "level/specialPlank16Control.h"

#include "base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

void specialPlank16Control::Load(const JsonValue& s, engine::LoadContext& context) {
    context.Fields(s, {engine::Field::Number("moveToX"), engine::Field::Number("moveDuration")});
    moveToX = s["moveToX"].AsFloat(moveToX);
    moveDuration = s["moveDuration"].AsFloat(moveDuration);
}

void specialPlank16Control::Awake() {
    *plankParent = GetScene()->Find("plankParent");
    if (auto* tw = engine::TweenSystem::Of(*this))
        tw->LocalMoveX(GetGameObject(), moveToX, moveDuration)
            .SetEase(engine::Ease::Linear)
            .SetLoops(-1, engine::LoopType::Yoyo);
}

std::vector<engine::GameObject*> specialPlank16Control::Carried() const {
    std::vector<engine::GameObject*> out;
    engine::GameObject* self = GetGameObject();
    for (size_t i = 0; i < self->GetChildCount(); ++i) {
        engine::GameObject* c = self->GetChild(i);
        if (c->GetTag() == "plank" && !c->IsDestroyRequested()) out.push_back(c);
    }
    return out;
}

size_t specialPlank16Control::GetCarriedCount() const { return Carried().size(); }

void specialPlank16Control::OnCollisionEnter2D(const engine::Collision2D& c) {
    engine::GameObject* o = c.gameObject;
    if (!o || o->GetTag() != "plank" || isEnterEnd || o->GetParent() == GetGameObject()) return;
    Log::Info(o->GetName());
    o->SetParent(GetGameObject(), true);
}

void specialPlank16Control::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || other->GetGameObject()->GetName() != "endSpecial") return;
    // A snapshot, so re-parenting cannot skip any.
    const std::vector<engine::GameObject*> load = Carried();
    if (load.empty()) return;
    isEnterEnd = true;
    for (engine::GameObject* o : load) o->SetParent(plankParent->Get(), true);
}

void specialPlank16Control::OnTriggerExit2D(engine::Collider2D* other) {
    if (other && other->GetGameObject()->GetName() == "endSpecial") isEnterEnd = false;
}
