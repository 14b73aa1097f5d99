// GameRoot: starts the game. At creation it starts the attribution SDK; at its first frame it runs
// the managers' start-up steps in their fixed order and then publishes "INIT_UI". It also holds
// the playing flag that gates slicing and the slice-budget failure.
#pragma once
#include "core/Singleton.h"
#include "engine/scene/Component.h"

class GameRoot : public engine::ComponentT<GameRoot>, public GuardedSingleton<GameRoot> {
public:
    static constexpr std::string_view kTypeName = "GameRoot";

    void SetIsPlaying(bool isOn) { isPlaying = isOn; }
    bool GetIsPlaying() const { return isPlaying; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool isPlaying = false;
};
