// Component: enabled state and access to the owner.
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Links a component to its owner's transform and scene, and tells the scene, if any, when the
// enabled flag changes.
Transform& Component::GetTransform() const { return owner->transform; }

Scene* Component::GetScene() const { return owner ? owner->GetScene() : nullptr; }

void Component::SetEnabled(bool on) {
    // Setting the same value again sends the scene no second notice.
    if (enabled == on) return;
    enabled = on;
    if (Scene* s = GetScene()) s->OnEnabledChanged(this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->GetActiveInHierarchy() && !destroyRequested;
}

}  // namespace engine
