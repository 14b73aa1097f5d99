// LevelSliceHooks: the level side of the slicing kit's game hooks. A component on a scene object that
// installs itself while it exists: strokes count while the game root plays, the first cut starts the
// lead and hides the tips button, straight cuts spend the budget and show the scissors.
#pragma once
#include "engine/scene/Component.h"
#include "slicing/SliceGameHooks.h"

class LevelSliceHooks : public engine::ComponentT<LevelSliceHooks>, public SliceGameHooks {
public:
    static constexpr std::string_view kTypeName = "LevelSliceHooks";

    bool IsPlaying() override;
    int GetSliceCount() override;
    bool StartLeadIfIdle() override;
    void HideTipsButton() override;
    void SubSliceCount() override;
    void ShowScissor(Vec2 a, Vec2 b, float z) override;

    void Awake() override;
    void OnDestroy() override;
};
