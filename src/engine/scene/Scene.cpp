// Scene: lifecycle dispatch, frame order and deferred destruction.
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cassert>

#include "base/Log.h"

namespace engine {

namespace {
// Owns the root objects and drives their components through each frame. Objects enter the scene in
// a fixed order: scene pointer, place in the tree, registration, then waking, which runs Awake and
// OnEnable at once and queues Start for the next RunStarts. Update passes walk one flat list in
// registration order, not the tree. Destruction only marks and queues; callbacks and freeing wait
// for the flush near the end of the frame. Until then removed components leave null slots in the
// flat list, and the queues hold weak handles, so entries freed earlier are skipped.
template <class F>
void ForTree(GameObject* o, F&& f) {
    f(o);
    for (size_t i = 0; i < o->GetChildCount(); ++i) ForTree(o->GetChild(i), f);
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    Teardown();
    // Services go after the objects that use them, newest first.
    systems.clear();
    services.clear();
    while (!owned.empty()) owned.pop_back();
}

void Scene::Teardown() {
    // With this set, activation and enable changes made by the callbacks below are ignored, so
    // nothing is woken again while the scene goes down.
    tearingDown = true;
    for (auto& r : roots) FireDestroy(r.get());
    roots.clear();
    registered.clear();
}

void Scene::FireDestroy(GameObject* obj) {
    // Two passes: the whole tree gets OnDisable before the first OnDestroy, so no OnDestroy runs
    // while a component of the tree is still live.
    ForTree(obj, [&](GameObject* o) {
        for (auto& c : o->components) {
            if (c->live) {
                // The flag drops before the callback, so a nested disable or destroy does not call
                // OnDisable twice.
                c->live = false;
                c->OnDisable();
            }
        }
    });
    ForTree(obj, [&](GameObject* o) {
        for (auto& c : o->components) {
            if (c->awoken) {
                c->awoken = false;
                c->OnDestroy();
            }
            Unregister(c.get());
        }
    });
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = obj.get();
    // A new object has no components, so there is nothing to register or wake; with the scene set,
    // AddComponent does both later.
    raw->scene = this;
    if (parent) {
        assert(parent->scene == this && "parent belongs to another scene");
        raw->parent = parent;
        parent->children.push_back(std::move(obj));
    } else {
        roots.push_back(std::move(obj));
    }
    return raw;
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
    std::unique_ptr<GameObject> copy = original.CloneTree();
    GameObject* raw = copy.get();
    // Scene and parent are set before waking, since the active check below walks the parents and
    // Awake may use either.
    ForTree(raw, [&](GameObject* o) { o->scene = this; });
    if (parent) {
        assert(parent->scene == this && "parent belongs to another scene");
        raw->parent = parent;
        parent->children.push_back(std::move(copy));
    } else {
        roots.push_back(std::move(copy));
    }
    Register(raw);
    if (raw->GetActiveInHierarchy()) WakeTree(raw);
    return raw;
}

void Scene::AddRoots(std::vector<std::unique_ptr<GameObject>> trees) {
    std::vector<GameObject*> added;
    for (auto& t : trees) {
        if (!t) continue;
        assert(!t->scene && !t->parent && "AddRoots takes detached trees");
        ForTree(t.get(), [&](GameObject* o) { o->scene = this; });
        added.push_back(t.get());
        roots.push_back(std::move(t));
    }
    // Every tree is in place and registered before the first one wakes, so an Awake in the first
    // tree can already find objects of the last.
    for (GameObject* o : added) Register(o);
    for (GameObject* o : added)
        if (o->GetActiveInHierarchy()) WakeTree(o);
}

GameObject* Scene::AddRoot(std::unique_ptr<GameObject> tree) {
    GameObject* raw = tree.get();
    std::vector<std::unique_ptr<GameObject>> v;
    v.push_back(std::move(tree));
    AddRoots(std::move(v));
    return raw;
}

void Scene::Register(GameObject* tree) {
    ForTree(tree, [&](GameObject* o) {
        for (auto& c : o->components) registered.push_back(c.get());
    });
}

void Scene::Unregister(Component* c) {
    auto it = std::find(registered.begin(), registered.end(), c);
    // The slot is emptied, not erased: a Run loop may be going through the list by index, and a
    // shift would make it skip a component. FlushDestroyed closes the gaps.
    if (it != registered.end()) *it = nullptr;
}

void Scene::Wake(Component* c) {
    GameObject* o = c->owner;
    if (c->destroyRequested || o->destroyRequested) return;
    // Awake runs once per component and does not depend on enabled; OnEnable below does.
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
    }
    // Checked after Awake, which may have disabled the component, switched its object off or asked
    // for its destruction.
    if (c->enabled && !c->live && o->GetActiveInHierarchy() && !c->destroyRequested) {
        c->live = true;
        c->OnEnable();
        // If OnEnable switched the component off again, it is still queued, but RunStarts passes
        // over it.
        QueueStart(c);
    }
}

void Scene::WakeTree(GameObject* obj) {
    // Only the object's own flag is tested here; callers have already made sure that the ancestors
    // are active.
    if (!obj->activeSelf) return;
    // Index loops: a callback may add components or children.
    for (size_t i = 0; i < obj->components.size(); ++i) Wake(obj->components[i].get());
    for (size_t i = 0; i < obj->children.size(); ++i) WakeTree(obj->children[i].get());
}

void Scene::SleepTree(GameObject* obj, bool isRoot) {
    // The object that went inactive is walked whatever its own flag; below it, a subtree that was
    // already inactive has nothing switched on.
    if (!isRoot && !obj->activeSelf) return;
    for (size_t i = 0; i < obj->components.size(); ++i) {
        Component* c = obj->components[i].get();
        if (c->live) {
            // Components that are not live are left alone, so OnDisable always answers an earlier
            // OnEnable.
            c->live = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < obj->children.size(); ++i) SleepTree(obj->children[i].get(), false);
}

void Scene::OnActivationChanged(GameObject* obj, bool nowActive) {
    if (tearingDown) return;
    if (nowActive) {
        WakeTree(obj);
    } else {
        SleepTree(obj, true);
    }
}

void Scene::OnComponentAdded(Component* c) {
    // Registered even when inactive; WakeTree wakes it once its object becomes active.
    registered.push_back(c);
    if (c->owner->GetActiveInHierarchy()) Wake(c);
}

void Scene::OnEnabledChanged(Component* c) {
    // Under an inactive object nothing is due now: WakeTree reads the enabled flag when the object
    // comes back.
    if (tearingDown || !c->owner->GetActiveInHierarchy()) return;
    if (c->enabled) {
        Wake(c);
    } else if (c->live) {
        c->live = false;
        c->OnDisable();
    }
}

void Scene::QueueStart(Component* c) {
    // Switching off and on before the first Start must not queue the component twice.
    if (c->started || c->startQueued) return;
    c->startQueued = true;
    pendingStarts.emplace_back(c);
}

void Scene::Destroy(GameObject* obj) {
    if (!obj || obj->destroyRequested) return;
    assert(obj->scene == this && "destroying an object of another scene");
    // The whole subtree is marked at once, so lookups stop finding it this frame, and a later
    // Destroy of a child returns early because its parent takes it along.
    MarkDestroyRequested(obj);
    destroyQueue.emplace_back(obj);
}

void Scene::MarkDestroyRequested(GameObject* obj) {
    ForTree(obj, [](GameObject* o) { o->destroyRequested = true; });
}

void Scene::Destroy(Component* c) {
    if (!c || c->destroyRequested) return;
    c->destroyRequested = true;
    componentDestroyQueue.emplace_back(c);
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        size_t slash = nameOrPath.find('/');
        std::string_view first = nameOrPath.substr(0, slash);
        // Roots may share a name: if the first "a" lacks the rest of the path, the next "a" is
        // tried.
        for (auto& r : roots)
            if (!r->destroyRequested && r->name == first)
                if (GameObject* g = r->Find(nameOrPath.substr(slash + 1))) return g;
        return nullptr;
    }
    for (auto& r : roots) {
        if (r->destroyRequested) continue;
        if (r->name == nameOrPath) return r.get();
        if (GameObject* g = r->FindDescendant(nameOrPath)) return g;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& r : roots)
        ForTree(r.get(), [&](GameObject* o) {
            if (!o->destroyRequested && o->tag == tag) out.push_back(o);
        });
    return out;
}

void Scene::AddSystem(SceneSystem* s) {
    systems.push_back(s);
    // The stable sort keeps systems of equal order in the sequence they were added.
    std::stable_sort(systems.begin(), systems.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->GetOrder() < b->GetOrder(); });
}

void Scene::RemoveSystem(SceneSystem* s) {
    systems.erase(std::remove(systems.begin(), systems.end(), s), systems.end());
}

void Scene::RunStarts() {
    // Starts may create objects whose Start also runs now, before any Update.
    while (!pendingStarts.empty()) {
        std::vector<Weak<Component>> batch;
        // Starts queued by the callbacks go to the emptied member, not to the vector being walked,
        // and the outer loop picks them up.
        batch.swap(pendingStarts);
        for (auto& w : batch) {
            Component* c = w.Get();
            if (!c) continue;
            // Cleared before the checks, so a component that is skipped while disabled can be
            // queued again by its next OnEnable.
            c->startQueued = false;
            if (c->started || !c->live || c->destroyRequested || c->owner->destroyRequested) continue;
            c->started = true;
            c->Start();
        }
    }
}

namespace {
// Null covers the slots that Unregister emptied earlier in the same frame.
bool Runs(const Component* c) {
    return c && c->HasStarted() && c->IsActiveAndEnabled() && !c->GetGameObject()->IsDestroyRequested();
}
}  // namespace

void Scene::RunUpdate() {
    const size_t n = registered.size();  // components added during the loop wait for next frame
    for (size_t i = 0; i < n; ++i)
        if (Component* c = registered[i]; Runs(c)) c->Update();
}

void Scene::RunLateUpdate() {
    // The count is taken anew and includes components added during Update, but Runs holds them
    // back until they have started.
    const size_t n = registered.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = registered[i]; Runs(c)) c->LateUpdate();
}

void Scene::RunFixedUpdate() {
    // Frame does not call this pass or RunRender itself; both are there for other callers.
    const size_t n = registered.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = registered[i]; Runs(c)) c->FixedUpdate();
}

void Scene::RunRender(Renderer& r) {
    const size_t n = registered.size();
    // HasStarted is not asked here, so a component enabled after RunStarts can draw before its
    // Start.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = registered[i]; c && c->IsActiveAndEnabled()) c->OnRender(r);
}

void Scene::DestroyComponentNow(Component* c) {
    if (c->live) {
        c->live = false;
        c->OnDisable();
    }
    if (c->awoken) {
        c->awoken = false;
        c->OnDestroy();
    }
    // Must come before the erase below, which frees the component.
    Unregister(c);
    auto& list = c->owner->components;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Scene::DestroyNow(GameObject* obj) {
    // Callbacks run while the object is still attached, so they can reach its parent and scene.
    FireDestroy(obj);
    std::unique_ptr<GameObject> self = obj->DetachFromParent();
    // self goes out of scope here: the tree and its components are freed.
}

void Scene::FlushDestroyed() {
    // OnDestroy may ask for more destruction; finish it all in this frame.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Weak<Component>> comps;
        comps.swap(componentDestroyQueue);
        for (auto& w : comps)
            if (Component* c = w.Get()) DestroyComponentNow(c);
        std::vector<Weak<GameObject>> objs;
        // Swapped after the components are done, so objects their OnDestroy queued go in this same
        // round.
        objs.swap(destroyQueue);
        for (auto& w : objs)
            if (GameObject* o = w.Get()) DestroyNow(o);
    }
    // Closing the gaps shifts entries, so it waits until the frame's update and render passes are
    // over.
    registered.erase(std::remove(registered.begin(), registered.end(), nullptr), registered.end());
}

size_t Scene::GetLiveComponentCount() const {
    return static_cast<size_t>(
        std::count_if(registered.begin(), registered.end(), [](Component* c) { return c; }));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* obj) {
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == obj; });
    if (it == roots.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    // The pointer has been moved out, so only an empty slot goes.
    roots.erase(it);
    return self;
}

void Scene::PutRoot(std::unique_ptr<GameObject> obj) {
    obj->parent = nullptr;
    // The object goes to the end, so moving it out to the root level makes it last in root order.
    roots.push_back(std::move(obj));
}

void Scene::Frame(float dt) {
    time.deltaTime = dt;
    // Raised before anything runs, so the first frame sees 1.
    time.frameCount++;
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->PreUpdate(*this);
    RunStarts();
    RunUpdate();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->AfterUpdate(*this, dt);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Simulate(*this, dt);
    RunLateUpdate();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Render(*this);
    // Comes after rendering, so objects destroyed during Update stay in memory until every system
    // has drawn.
    FlushDestroyed();
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->EndFrame(*this);
    Log::EndFrame();
    // Advanced last, so time holds the frame's start throughout: with dt 0.5 the first frame sees
    // 0 and the second 0.5.
    time.time += dt;
}

}  // namespace engine
