// GameObject: hierarchy, activation and component ownership.
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/Scene.h"

namespace engine {

// Builds and edits the object tree, in which each parent owns its children through unique_ptr and
// the parent and scene pointers only look back. Moving an object first takes its owning pointer
// out of the old list, then hands it to the new parent or to the scene's roots. Changes of
// activation and new components are reported to the scene, which runs the callbacks; in a detached
// tree the scene pointer is null and nothing runs. Cloning yields such a detached tree.
GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Children first, then components, so a component never outlives what it may reach.
    children.clear();
    components.clear();
}

bool GameObject::GetActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent)
        if (!o->activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool on) {
    if (activeSelf == on) return;
    // Compares the state before and after, ancestors included: switching an object on under an
    // inactive parent gives false both times, so the scene is not told.
    bool was = GetActiveInHierarchy();
    activeSelf = on;
    bool now = GetActiveInHierarchy();
    if (scene && was != now) scene->OnActivationChanged(this, now);
}

size_t GameObject::GetSiblingIndex() const {
    if (!parent) return 0;
    for (size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this) return i;
    return 0;
}

bool GameObject::IsDescendantOf(const GameObject* other) const {
    for (const GameObject* o = parent; o; o = o->parent)
        if (o == other) return true;
    return false;
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    if (parent) {
        auto& sib = parent->children;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& p) { return p.get() == this; });
        assert(it != sib.end() && "child missing from its parent's list");
        // Ownership leaves the slot before erase, which then removes an empty pointer instead of
        // deleting this object.
        std::unique_ptr<GameObject> self = std::move(*it);
        sib.erase(it);
        parent = nullptr;
        return self;
    }
    if (scene) return scene->TakeRoot(this);
    return nullptr;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // Moving an object below itself would form a cycle that no root owns, and the walks up the
    // parent chain would never end.
    assert((!newParent || !newParent->IsDescendantOf(this)) && newParent != this && "parent cycle");
    assert((!newParent || newParent->scene == scene) && "re-parenting across scenes");
    bool was = GetActiveInHierarchy();
    // World values must be read before detaching, while the old parent still contributes to them.
    Vec3 wp = transform.GetPosition();
    Quat wr = transform.GetRotation();
    Vec3 ws = transform.GetLossyScale();

    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;  // a detached template root cannot be moved by pointer
    if (newParent) {
        parent = newParent;
        newParent->children.push_back(std::move(self));
    } else if (scene) {
        scene->PutRoot(std::move(self));
    } else {
        // A template root with no owner left: nothing sensible to do.
        assert(false && "detached object without a new parent");
        return;
    }
    if (worldPositionStays) {
        transform.SetPosition(wp);
        transform.SetRotation(wr);
        Vec3 ps = newParent ? newParent->transform.GetLossyScale() : Vec3{1, 1, 1};
        // Local scale is world scale over parent scale, for example 3 under a parent of 2 gives
        // 1.5; a zero parent scale leaves the world value undivided.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform.SetLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    bool now = GetActiveInHierarchy();
    if (scene && was != now) scene->OnActivationChanged(this, now);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty steps are skipped, so "a//b" equals "a/b", and an empty path answers this object.
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (auto& c : cur->children) {
            // The first live match is entered for good: with two children named "a", "a/b" never
            // looks into the second.
            if (!c->destroyRequested && c->name == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::FindDescendant(std::string_view n) const {
    for (auto& c : children) {
        if (c->destroyRequested) continue;
        if (c->name == n) return c.get();
        if (GameObject* g = c->FindDescendant(n)) return g;
    }
    return nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner = this;
    components.push_back(std::move(c));
    // The owner must be set by now, because the scene reads it and may run Awake before this call
    // returns.
    if (scene) scene->OnComponentAdded(raw);
    return raw;
}

std::unique_ptr<GameObject> GameObject::CloneTree() const {
    auto copy = std::make_unique<GameObject>(name);
    copy->tag = tag;
    copy->activeSelf = activeSelf;
    copy->transform.CopyLocalFrom(transform);
    for (auto& c : components) {
        if (c->destroyRequested) continue;
        auto cc = c->Clone();
        // The copy is linked by hand, not through AddComponent; Scene::Instantiate registers and
        // wakes it later.
        cc->owner = copy.get();
        copy->components.push_back(std::move(cc));
    }
    for (auto& ch : children) {
        if (ch->destroyRequested) continue;
        copy->AdoptChild(ch->CloneTree());
    }
    return copy;
}

GameObject* GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
    assert(!scene && !child->scene && !child->parent && "AdoptChild builds detached trees only");
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

}  // namespace engine
