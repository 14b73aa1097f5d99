// Component: behaviour attached to a GameObject, with the engine's lifecycle callbacks.
// Clone() copies a component's settings; run-time state is rebuilt in Awake/Start (fields that
// hold it are NotCopied<> so a copy never points into its original).
#pragma once
#include <memory>
#include <string_view>

#include "base/JsonValue.h"
#include "engine/scene/LoadContext.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class Renderer;
class Collider2D;
struct Collision2D;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& o) : Object(o), enabled(o.enabled) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject* GetGameObject() const { return owner; }
    Transform& GetTransform() const;
    Scene* GetScene() const;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return started; }
    // Destroy(component) was asked for; the component lives on until the frame's end.
    bool IsDestroyRequested() const { return destroyRequested; }

    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual std::string_view GetTypeName() const = 0;
    // Reads settings from a template. Each override declares its members to the context first
    // (context.Fields); unknown or mistyped members keep their defaults and are noted there.
    virtual void Load(const JsonValue& /*settings*/, LoadContext& /*context*/) {}

    // Lifecycle, called by the scene. Awake: once, when the component first lives in an active
    // object of a scene. Start: once, before its first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}  // once per physics step, before the step
    virtual void OnRender(Renderer& /*renderer*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;  // OnEnable delivered and OnDisable not yet
    bool destroyRequested = false;
    bool startQueued = false;
};

// CRTP base that supplies Clone and the type name: class Foo : public ComponentT<Foo> {
// public: static constexpr std::string_view kTypeName = "Foo"; ... };
template <class Derived, class Base = Component>
class ComponentT : public Base {
public:
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    std::string_view GetTypeName() const override { return Derived::kTypeName; }
};

}  // namespace engine
