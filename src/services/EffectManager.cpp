// EffectManager: effect templates by name, placement under effectParent, timed destruction.
#include "services/EffectManager.h"

#include <algorithm>

#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"

namespace {
// Spawns named effects from templates and destroys each when its time is up. Start loads the
// templates into a map, CreateEffect instantiates one and queues it with a due time, and
// LateUpdate works through that queue. Queue entries hold weak references, so an effect destroyed
// elsewhere simply drops out.
struct EffectEntry {
    const char* name;
    const char* path;
};
constexpr EffectEntry kEffects[] = {
    {"smoke", "Effects/effect_smoke"},
    {"cloud", "Effects/effect_cloud"},
};
// Frame times add up in floats; an effect due within this much of a frame's end goes in that frame.
constexpr double kTimeSlack = 1e-4;
}  // namespace

void EffectManager::Awake() {
    RegisterInstance();
    // The parent is looked up once; if it is absent, effects are spawned without being given a
    // parent.
    if (engine::Scene* scene = GetScene())
        effectParent = engine::Weak<engine::GameObject>(scene->Find(kEffectParentName));
}

void EffectManager::OnDestroy() { UnregisterInstance(); }

void EffectManager::Start() { LoadEffect(); }

void EffectManager::LoadEffect() {
    effectDictionary->clear();
    engine::Scene* scene = GetScene();
    auto* resources = scene ? scene->GetService<engine::Resources>() : nullptr;
    if (!resources) return;
    // A template that does not load gets no entry, so CreateEffect treats its name as unknown.
    for (const EffectEntry& e : kEffects)
        if (const engine::GameObject* tmpl = resources->LoadTemplate(e.path))
            (*effectDictionary)[e.name] = tmpl;
}

void EffectManager::CreateEffect(const std::string& effectName, engine::Vec3 pos, float dur) {
    auto it = effectDictionary->find(effectName);
    if (it == effectDictionary->end()) return;
    engine::Scene* scene = GetScene();
    if (!scene) return;
    engine::GameObject* effect = scene->Instantiate(*it->second);
    // Parenting comes first, so the position and the local scale of 1 set below are final and
    // apply under the parent.
    if (engine::GameObject* parent = effectParent->Get()) effect->SetParent(parent, true);
    effect->transform.SetPosition(pos);
    effect->transform.SetLocalScale({1, 1, 1});
    pending->push_back(
        {engine::Weak<engine::GameObject>(effect), static_cast<double>(scene->time.time) + dur});
}

void EffectManager::LateUpdate() {
    engine::Scene* scene = GetScene();
    if (!scene || pending->empty()) return;
    // The frame ends at time + deltaTime; destruction itself happens at that end.
    double frameEnd = static_cast<double>(scene->time.time) + scene->time.deltaTime;
    auto& list = *pending;
    for (auto& p : list) {
        engine::GameObject* obj = p.effect.Get();
        // With a due time of 2.0, a frame ending at 1.99995 already qualifies, because the slack
        // raises its limit to 2.00005.
        if (obj && p.dueTime <= frameEnd + kTimeSlack) {
            scene->Destroy(obj);
            // The object still exists until the frame ends, so the reference is cleared here to
            // let the erase below drop the entry now.
            p.effect.Reset();
        }
    }
    list.erase(std::remove_if(list.begin(), list.end(), [](const Pending& p) { return !p.effect; }),
               list.end());
}

void EffectManager::HideAllEffect() {
    engine::GameObject* parent = effectParent->Get();
    if (!parent) return;
    for (size_t i = 0; i < parent->GetChildCount(); ++i) parent->GetChild(i)->SetActive(false);
}
