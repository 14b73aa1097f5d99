// specialPlank16Control: a platform sliding back and forth without end. Plank pieces that land on
// it ride along as its children until it enters the trigger "endSpecial", where every plank it
// carries is handed back to "plankParent" (pieces cut while riding included: they are made under
// the platform); it captures again once it has left that trigger.
#pragma once
#include <vector>

#include "engine/scene/Component.h"

class specialPlank16Control : public engine::ComponentT<specialPlank16Control> {
public:
    static constexpr std::string_view kTypeName = "specialPlank16Control";

    bool isEnterEnd = false;
    float moveToX = 210;     // local x the platform slides to and back from
    float moveDuration = 2;  // seconds each way

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;
    void OnCollisionEnter2D(const engine::Collision2D& c) override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
    // The plank-tagged children, the ones it carries.
    size_t GetCarriedCount() const;

private:
    std::vector<engine::GameObject*> Carried() const;

    engine::NotCopied<engine::Weak<engine::GameObject>> plankParent;
};
