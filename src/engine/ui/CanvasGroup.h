// CanvasGroup: alpha, interactable and raycast blocking for a whole UI subtree (panels fading).
// JSON: {"type":"CanvasGroup","alpha":1,"interactable":true,"blocksRaycasts":true}
#pragma once
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public ComponentT<CanvasGroup> {
public:
    static constexpr std::string_view kTypeName = "CanvasGroup";

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    void Load(const JsonValue& settings, engine::LoadContext& context) override;
};

}  // namespace engine
