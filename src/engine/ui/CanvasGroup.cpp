// CanvasGroup: settings.
#include "engine/ui/CanvasGroup.h"

#include "base/JsonValue.h"

namespace engine {

// Loads the group's settings, keeping the present value for a missing field; the canvas walk
// combines them with those of enclosing groups.
void CanvasGroup::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Number("alpha"), Field::Bool("interactable"), Field::Bool("blocksRaycasts")});
    alpha = s["alpha"].AsFloat(alpha);
    interactable = s["interactable"].AsBool(interactable);
    blocksRaycasts = s["blocksRaycasts"].AsBool(blocksRaycasts);
}

}  // namespace engine
