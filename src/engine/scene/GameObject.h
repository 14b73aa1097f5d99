// GameObject: a named, tagged node of the scene tree with a transform and components.
// Children are owned by their parent; roots by the scene (or, for templates, by whoever loaded them).
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Transform transform{this};

    const std::string& GetName() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    const std::string& GetTag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag == t; }

    bool GetActiveSelf() const { return activeSelf; }
    bool GetActiveInHierarchy() const;
    void SetActive(bool on);

    GameObject* GetParent() const { return parent; }
    // Moves this object under newParent (nullptr: a scene root). worldPositionStays keeps its world
    // placement; otherwise its local values are kept.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    size_t GetChildCount() const { return children.size(); }
    GameObject* GetChild(size_t i) const { return i < children.size() ? children[i].get() : nullptr; }
    size_t GetSiblingIndex() const;
    bool IsDescendantOf(const GameObject* other) const;
    // Relative path of child names, "a/b/c"; nullptr when any step is missing.
    GameObject* Find(std::string_view path) const;
    // Depth-first search of the subtree (this object excluded) for a name.
    GameObject* FindDescendant(std::string_view name) const;

    Scene* GetScene() const { return scene; }
    bool IsDestroyRequested() const { return destroyRequested; }

    Component* AddComponent(std::unique_ptr<Component> c);
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !GetActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !GetActiveInHierarchy()) return;
        for (auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested) out.push_back(t);
        for (auto& ch : children) ch->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& GetAllComponents() const { return components; }

    // Deep copy of this object, its components (settings only) and children, outside any scene.
    std::unique_ptr<GameObject> CloneTree() const;
    // Adds a detached tree as the last child (used while building templates).
    GameObject* AdoptChild(std::unique_ptr<GameObject> child);

private:
    friend class Scene;
    std::unique_ptr<GameObject> DetachFromParent();

    std::string name;
    std::string tag = "Untagged";
    bool activeSelf = true;
    bool destroyRequested = false;
    GameObject* parent = nullptr;
    Scene* scene = nullptr;
    std::vector<std::unique_ptr<GameObject>> children;
    std::vector<std::unique_ptr<Component>> components;
};

}  // namespace engine
