// specialPlank16Control: a platform sliding back and forth without end. Plank pieces that land on
// it ride along until it enters the trigger "endSpecial", where all of them are handed back to
// "plankParent"; it captures again once it has left that trigger.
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
    size_t GetCarriedCount() const;

private:
    engine::NotCopied<engine::Weak<engine::GameObject>> plankParent;
    engine::NotCopied<std::vector<engine::Weak<engine::GameObject>>> carried;
};
