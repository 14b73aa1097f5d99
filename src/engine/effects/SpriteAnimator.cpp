// SpriteAnimator: state machine over boolean parameters and frame stepping.
#include "engine/effects/SpriteAnimator.h"

#include <cmath>

#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

// Picks which state is current and which of its frames the SpriteRenderer shows. Load fills the
// parameters, states and transitions from JSON, Awake turns frame paths into sprites and enters
// the starting state, and Start shows its frame again. After that Update passes the frame time to
// Step, which either switches state through Enter or advances the frame; both end in Apply, which
// hands the sprite to the renderer. States are referred to by their index in the list, with -1
// meaning that none has been entered.
void SpriteAnimator::AddState(State state) { states.push_back(std::move(state)); }

void SpriteAnimator::AddTransition(Transition transition) { transitions.push_back(std::move(transition)); }

void SpriteAnimator::SetBool(std::string_view name, bool value) {
    auto it = parameters.find(name);
    if (it == parameters.end())
        parameters.emplace(std::string(name), value);
    else
        it->second = value;
}

bool SpriteAnimator::GetBool(std::string_view name) const {
    auto it = parameters.find(name);
    // An unknown name reads as false, so a transition with equals false on it can fire before the
    // parameter is ever set.
    return it != parameters.end() && it->second;
}

int SpriteAnimator::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SpriteAnimator::GetStateName() const {
    static const std::string none;
    return *current >= 0 ? states[static_cast<size_t>(*current)].name : none;
}

const std::shared_ptr<Sprite>& SpriteAnimator::GetCurrentSprite() const {
    // Returned by reference, so the empty result needs an object that outlives the call.
    static const std::shared_ptr<Sprite> none;
    if (*current < 0) return none;
    const State& s = states[static_cast<size_t>(*current)];
    if (*frameIndex < 0 || *frameIndex >= static_cast<int>(s.frames.size())) return none;
    return s.frames[static_cast<size_t>(*frameIndex)];
}

bool SpriteAnimator::Play(std::string_view stateName) {
    int i = FindState(stateName);
    if (i < 0) return false;
    Enter(i);
    return true;
}

void SpriteAnimator::Load(const JsonValue& s, LoadContext& context) {
    context.Fields(s, {Field::Object("parameters"), Field::Array("states"), Field::Array("transitions"),
                       Field::String("defaultState")});
    context.Items(
        s["states"], "states",
        {Field::String("name"), Field::Picture("frames"), Field::Number("frameRate"), Field::Bool("loop")});
    context.Items(s["transitions"], "transitions",
                  {Field::String("from"), Field::String("to"), Field::String("when"), Field::Bool("equals")});
    // Parameters are merged by name into those already present, while the states and transitions
    // lists below replace theirs.
    if (const JsonValue* p = s.Find("parameters"); p && p->IsObject())
        for (auto& [name, v] : p->Members()) parameters[name] = v.AsBool(false);
    if (const JsonValue* list = s.Find("states"); list && list->IsArray()) {
        states.clear();
        for (const JsonValue& js : list->Items()) {
            if (!js.IsObject() || !js["name"].IsString()) continue;
            State st;
            st.name = js["name"].AsString();
            for (const JsonValue& f : js["frames"].Items())
                if (f.IsString()) st.framePaths.push_back(f.AsString());
            // A negative rate becomes 0, which Step treats as a still picture.
            st.frameRate = std::max(0.0f, js["frameRate"].AsFloat(st.frameRate));
            st.loop = js["loop"].AsBool(true);
            states.push_back(std::move(st));
        }
    }
    if (const JsonValue* list = s.Find("transitions"); list && list->IsArray()) {
        transitions.clear();
        for (const JsonValue& jt : list->Items()) {
            if (!jt.IsObject() || !jt["to"].IsString() || !jt["when"].IsString()) continue;
            transitions.push_back({jt["from"].AsString("*"), jt["to"].AsString(), jt["when"].AsString(),
                                   jt["equals"].AsBool(true)});
        }
    }
    defaultState = s["defaultState"].AsString(defaultState);
}

void SpriteAnimator::Awake() {
    Scene* scene = GetScene();
    // States that were given frames directly are left alone. A path that yields no sprite is
    // dropped, so later frames move up one index.
    for (State& st : states)
        if (st.frames.empty())
            for (const std::string& path : st.framePaths)
                if (auto sprite = LoadSprite(scene, path)) st.frames.push_back(std::move(sprite));
    spriteRenderer = Weak<SpriteRenderer>(GetGameObject()->GetComponent<SpriteRenderer>());
    int start = defaultState.empty() ? 0 : FindState(defaultState);
    // An unknown default falls back to the first state; with no states the animator stays at -1
    // and Step does nothing.
    if (start < 0 || start >= static_cast<int>(states.size())) start = states.empty() ? -1 : 0;
    if (start >= 0) Enter(start);
}

// The renderer may have loaded its own sprite after our Awake; the state's frame wins.
void SpriteAnimator::Start() {
    if (!*spriteRenderer)
        spriteRenderer = Weak<SpriteRenderer>(GetGameObject()->GetComponent<SpriteRenderer>());
    Apply();
}

void SpriteAnimator::Update() {
    if (Scene* scene = GetScene()) Step(scene->time.deltaTime);
}

void SpriteAnimator::Enter(int state) {
    current = state;
    stateTime = 0.0f;
    frameIndex = 0;
    Apply();
}

void SpriteAnimator::Apply() {
    SpriteRenderer* r = spriteRenderer->Get();
    const std::shared_ptr<Sprite>& sprite = GetCurrentSprite();
    // Without a sprite the renderer keeps what it was showing.
    if (r && sprite) r->SetSprite(sprite);
}

void SpriteAnimator::Step(float dt) {
    if (*current < 0) return;
    const std::string& now = states[static_cast<size_t>(*current)].name;
    for (const Transition& t : transitions) {
        // Skipping transitions into the current state keeps a "*" rule whose condition stays true
        // from restarting it at frame 0 on every step.
        if ((t.from != "*" && t.from != now) || t.to == now) continue;
        if (GetBool(t.parameter) != t.equals) continue;
        // An unknown target is passed over, and later transitions still get a chance.
        if (int next = FindState(t.to); next >= 0) {
            Enter(next);
            return;  // a new state shows its first frame for a whole frame
        }
    }
    const State& st = states[static_cast<size_t>(*current)];
    int count = static_cast<int>(st.frames.size());
    if (count <= 1 || st.frameRate <= 0) return;
    stateTime = *stateTime + dt;
    // A small slack so that float frame times that sum to a frame boundary reach it.
    int step = static_cast<int>(std::floor(*stateTime * st.frameRate + 1e-4f));
    // At frameRate 10 with two frames, a stateTime of 0.25 gives step 2: a looping state shows
    // frame 2 % 2 = 0, one that does not loop stays on min(2, 1) = 1.
    int index = st.loop ? step % count : std::min(step, count - 1);
    if (index != *frameIndex) {
        frameIndex = index;
        Apply();
    }
}

}  // namespace engine
