// EffectManager: spawns short-lived particle effects by name under the scene object
// "effectParent" and destroys each a given time later. Templates come from engine::Resources.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Vec3.h"

class EffectManager : public engine::ComponentT<EffectManager>, public PlainSingleton<EffectManager> {
public:
    static constexpr std::string_view kTypeName = "EffectManager";
    static constexpr const char* kEffectParentName = "effectParent";

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Spawns the named effect at world position pos and destroys it dur seconds later.
    // An unknown name spawns nothing.
    void CreateEffect(const std::string& effectName, engine::Vec3 pos, float dur);
    // Deactivates every child of effectParent (they are still destroyed on time).
    void HideAllEffect();

    // Read access for tools and tests.
    const std::map<std::string, const engine::GameObject*>& GetEffectDictionary() const {
        return *effectDictionary;
    }
    engine::GameObject* GetEffectParent() const { return effectParent->Get(); }

private:
    void LoadEffect();

    struct Pending {
        engine::Weak<engine::GameObject> effect;
        double dueTime;  // scene time at which it goes
    };
    // Templates are owned by the resource cache, which outlives every component.
    engine::NotCopied<std::map<std::string, const engine::GameObject*>> effectDictionary;
    engine::NotCopied<engine::Weak<engine::GameObject>> effectParent;
    engine::NotCopied<std::vector<Pending>> pending;
};
