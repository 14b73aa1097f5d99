// Scene: owns the object trees, runs the frame in its fixed order and defers destruction to the
// frame's end. Engine services (physics, input, tweens, rendering...) attach as typed services and
// as SceneSystems that join the frame at their stage.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/Random.h"
#include "engine/scene/FrameTime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creation. A new object lives at once: its components get Awake/OnEnable now and Start
    // before their first Update.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Deep copy of original (a template or a live object) under parent, keeping its local values.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    // Takes detached trees as roots. All of them are placed before any component wakes, so Awake
    // can find every object of the batch.
    void AddRoots(std::vector<std::unique_ptr<GameObject>> trees);
    GameObject* AddRoot(std::unique_ptr<GameObject> tree);

    // Destruction happens at the end of the frame; until then the object stays valid.
    void Destroy(GameObject* obj);
    void Destroy(Component* c);

    // Lookup (inactive objects included, objects awaiting destruction skipped).
    // Find takes a name anywhere in the scene, or a path "root/child/grandchild" from a root.
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent() const {
        for (auto& r : roots)
            if (!r->destroyRequested)
                if (T* t = r->GetComponentInChildren<T>(true)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindComponents() const {
        std::vector<T*> out;
        for (auto& r : roots)
            if (!r->destroyRequested) r->GetComponentsInChildren<T>(out, true);
        return out;
    }
    size_t GetRootCount() const { return roots.size(); }
    GameObject* GetRoot(size_t i) const { return i < roots.size() ? roots[i].get() : nullptr; }

    // One whole frame: PreUpdate, pending starts, Update, AfterUpdate (tweens), Simulate (physics),
    // LateUpdate, Render, end-of-frame destruction.
    void Frame(float dt);
    // The stages, public for tests that drive a frame piece by piece.
    void RunStarts();
    void RunUpdate();
    void RunLateUpdate();
    void RunFixedUpdate();  // called by the physics system before each step
    void RunRender(Renderer& r);
    void FlushDestroyed();

    FrameTime time;
    Random random{1};

    // Services: one object per type, owned or borrowed.
    template <class T>
    T* GetService() const {
        auto it = services.find(std::type_index(typeid(T)));
        return it == services.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T* AddService(std::unique_ptr<T> s) {
        T* raw = s.get();
        owned.push_back(std::shared_ptr<void>(std::move(s)));
        services[std::type_index(typeid(T))] = raw;
        if constexpr (std::is_base_of_v<SceneSystem, T>) AddSystem(raw);
        return raw;
    }
    template <class T>
    void SetService(T* s) {
        services[std::type_index(typeid(T))] = s;
    }
    void AddSystem(SceneSystem* s);
    void RemoveSystem(SceneSystem* s);

    // Called by GameObject/Component when activation or enabled state changes.
    void OnActivationChanged(GameObject* obj, bool nowActive);
    void OnComponentAdded(Component* c);
    void OnEnabledChanged(Component* c);
    size_t GetLiveComponentCount() const;

private:
    void Register(GameObject* tree);
    void Wake(Component* c);
    void WakeTree(GameObject* obj);
    void SleepTree(GameObject* obj, bool isRoot);
    void QueueStart(Component* c);
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void Unregister(Component* c);
    void MarkDestroyRequested(GameObject* obj);
    void FireDestroy(GameObject* obj);
    void Teardown();
    std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
    void PutRoot(std::unique_ptr<GameObject> obj);
    friend class GameObject;

    std::vector<std::unique_ptr<GameObject>> roots;
    std::vector<Component*> registered;  // creation order; nullptr holes until the frame's end
    std::vector<Weak<Component>> pendingStarts;
    std::vector<Weak<GameObject>> destroyQueue;
    std::vector<Weak<Component>> componentDestroyQueue;
    std::vector<SceneSystem*> systems;
    std::unordered_map<std::type_index, void*> services;
    std::vector<std::shared_ptr<void>> owned;
    bool tearingDown = false;
};

}  // namespace engine
