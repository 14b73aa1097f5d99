// specialPlank16Control: endless slide, capture and release at "endSpecial".
#include "level/specialPlank16Control.h"

#include "base/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenSystem.h"

// Slides a platform to and fro and carries plank pieces by making them its children. Awake starts
// the slide from the loaded values, so Load must come first. Collisions add pieces to the carried
// list, and the end trigger empties it while isEnterEnd blocks new captures.
void specialPlank16Control::Load(const JsonValue& s, engine::LoadContext& context) {
    context.Fields(s, {engine::Field::Number("moveToX"), engine::Field::Number("moveDuration")});
    // The current values serve as defaults, so an absent field keeps 210 or 2.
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

size_t specialPlank16Control::GetCarriedCount() const {
    size_t n = 0;
    // A listed piece may have been destroyed or moved to another parent since, so only live,
    // present children count.
    for (const auto& w : *carried)
        if (w && w->GetParent() == GetGameObject()) ++n;
    return n;
}

void specialPlank16Control::OnCollisionEnter2D(const engine::Collision2D& c) {
    engine::GameObject* o = c.gameObject;
    // The parent test keeps a piece that is already riding from being listed twice.
    if (!o || o->GetTag() != "plank" || isEnterEnd || o->GetParent() == GetGameObject()) return;
    Log::Info(o->GetName());
    o->SetParent(GetGameObject(), true);
    carried->push_back(o);
}

void specialPlank16Control::OnTriggerEnter2D(engine::Collider2D* other) {
    // An empty platform returns before the flag is set.
    if (!other || other->GetGameObject()->GetName() != "endSpecial" || GetCarriedCount() == 0) return;
    isEnterEnd = true;
    // Everything carried goes back (a snapshot, so re-parenting cannot skip any).
    std::vector<engine::Weak<engine::GameObject>> load;
    load.swap(*carried);
    for (auto& w : load) {
        engine::GameObject* o = w.Get();
        if (!o || o->GetParent() != GetGameObject()) continue;
        o->SetParent(plankParent->Get(), true);
    }
}

void specialPlank16Control::OnTriggerExit2D(engine::Collider2D* other) {
    if (other && other->GetGameObject()->GetName() == "endSpecial") isEnterEnd = false;
}
