// SpriteAnimator: flip-book animation of the SpriteRenderer on the same object. States hold
// sprite frames and a frame rate; transitions switch state when a boolean parameter takes a value
// (the lead's "isMove" switches standing and walking). Transitions are checked every Update.
//
// Settings (template JSON):
//   {"type": "SpriteAnimator",
//    "parameters": {"isMove": false},
//    "defaultState": "stand",                 (the first state when absent)
//    "states": [{"name": "stand", "frames": ["Skins/skin1_stand"], "frameRate": 1},
//               {"name": "walk", "frames": ["Skins/skin1_walk1", "Skins/skin1_walk2"], "frameRate": 10,
//                "loop": true}],
//    "transitions": [{"from": "stand", "to": "walk", "when": "isMove", "equals": true},
//                    {"from": "walk", "to": "stand", "when": "isMove", "equals": false}]}
//   frames are sprite resource paths; "from": "*" matches any state; "loop" (default true) false
//   holds the last frame. The first matching transition wins.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class SpriteRenderer;

class SpriteAnimator : public ComponentT<SpriteAnimator> {
public:
    static constexpr std::string_view kTypeName = "SpriteAnimator";

    struct State {
        std::string name;
        std::vector<std::string> framePaths;
        std::vector<std::shared_ptr<Sprite>> frames;  // loaded from framePaths when empty
        float frameRate = 10;
        bool loop = true;
    };
    struct Transition {
        std::string from;  // "*" for any state
        std::string to;
        std::string parameter;
        bool equals = true;
    };

    // Building in code (before the component wakes, or later: frames given directly need no loading).
    void AddState(State state);
    void AddTransition(Transition transition);
    void SetDefaultState(std::string name) { defaultState = std::move(name); }

    // Parameters. Setting one that does not exist creates it; reading one answers false.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Jumps to a state now (frame 0); false when there is no such state.
    bool Play(std::string_view stateName);
    const std::string& GetStateName() const;
    int GetFrameIndex() const { return *frameIndex; }
    const std::shared_ptr<Sprite>& GetCurrentSprite() const;

    void Load(const JsonValue& settings, engine::LoadContext& context) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    // Checks the transitions and moves the frame on by dt (what Update does with the frame time).
    void Step(float dt);

private:
    int FindState(std::string_view name) const;
    void Enter(int state);
    void Apply();

    std::vector<State> states;
    std::vector<Transition> transitions;
    std::map<std::string, bool, std::less<>> parameters;
    std::string defaultState;

    NotCopied<int> current{-1};
    NotCopied<float> stateTime;
    NotCopied<int> frameIndex;
    NotCopied<Weak<SpriteRenderer>> spriteRenderer;
};

}  // namespace engine
