// Button: click delivery.
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick() {
    if (!IsActiveAndEnabled() || !IsInteractableInHierarchy()) return;
    onClick.Invoke();
}

}  // namespace engine
