// EventSystem: pointer routing to UI widgets in reverse draw order.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace engine {

// Replays the frame's pointer events against the UI, keeping the state of one press between
// frames. Down picks the topmost hit and remembers its widget and scroll view, Move may turn the
// press into a drag, and Up ends the drag or clicks, then clears the gesture. The targets are weak
// references, since objects may be destroyed while the pointer is held. RaycastAll reverses the
// canvases' draw order, so what is drawn last is hit first.
std::vector<Graphic*> EventSystem::RaycastAll(Scene& scene, Vec2 world) const {
    struct Hit {
        Canvas::Entry e;
        size_t seq;
    };
    std::vector<Canvas::Entry> entries;
    // Roots only, because their walk already includes nested canvases.
    for (Canvas* c : scene.FindComponents<Canvas>())
        if (c->IsActiveAndEnabled() && c->IsRootCanvas()) c->CollectGraphics(entries);
    std::vector<Hit> hits;
    hits.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) hits.push_back({entries[i], i});
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.e.key.layer != b.e.key.layer) return a.e.key.layer > b.e.key.layer;
        if (a.e.key.order != b.e.key.order) return a.e.key.order > b.e.key.order;
        // Same layer and order: the graphic collected later lies on top.
        return a.seq > b.seq;
    });
    std::vector<Graphic*> out;
    for (const Hit& h : hits) {
        const Canvas::Entry& e = h.e;
        if (!e.graphic->raycastTarget || !e.blocksRaycasts || !e.graphic->IsActiveAndEnabled()) continue;
        // A point outside the mask misses even where the graphic's own rect reaches it.
        if (e.clip && (world.x < e.clip->min.x || world.x > e.clip->max.x || world.y < e.clip->min.y ||
                       world.y > e.clip->max.y))
            continue;
        if (e.graphic->HitTest(world)) out.push_back(e.graphic);
    }
    return out;
}

Selectable* EventSystem::FindPressHandler(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->GetParent())
        for (auto* s : o->GetComponents<Selectable>())
            if (s->GetEnabled()) return s;
    return nullptr;
}

ScrollRect* EventSystem::FindDragHandler(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->GetParent())
        if (auto* s = o->GetComponent<ScrollRect>(); s && s->GetEnabled()) return s;
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(Scene& scene, Vec2 canvas) const {
    return !RaycastAll(scene, Input::CanvasToWorld(canvas)).empty();
}

void EventSystem::Down(Scene& scene, Vec2 world, Vec2 canvas) {
    // Cleared here too, so a second Down without an Up starts fresh.
    pressed.Reset();
    dragTarget.Reset();
    pressedObject.Reset();
    dragging = false;
    pressOnWidget = false;
    auto hits = RaycastAll(scene, world);
    overUi = !hits.empty();
    captured = overUi;
    if (hits.empty()) return;
    GameObject* obj = hits.front()->GetGameObject();
    pressedObject = Weak<GameObject>(obj);
    pressCanvas = canvas;
    if (Selectable* s = FindPressHandler(obj)) {
        pressed = Weak<Selectable>(s);
        // Read before OnPointerDown, whose handlers could change the answer.
        pressOnWidget = s->IsInteractableInHierarchy();
        s->OnPointerDown();
    }
    dragTarget = Weak<ScrollRect>(FindDragHandler(obj));
}

void EventSystem::Move(Vec2 world, Vec2 canvas) {
    if (!captured) return;
    ScrollRect* sr = dragTarget.Get();
    if (!sr) return;
    // Strictly greater: at the default 20, a move of (12, 16) is exactly 20 px and still a press,
    // while (15, 16), about 21.9, starts a drag.
    if (!dragging && (canvas - pressCanvas).Length() > dragThreshold) {
        dragging = true;
        // The gesture is a drag now: the pressed widget lets go without a click.
        if (Selectable* s = pressed.Get()) s->OnPointerUp();
        pressed.Reset();
        // Measured from the press, so the content follows the finger from where it went down.
        sr->OnBeginDrag(Input::CanvasToWorld(pressCanvas));
    }
    // The move that starts the drag also delivers its first OnDrag.
    if (dragging) sr->OnDrag(world);
}

void EventSystem::Up(Scene& scene, Vec2 world) {
    if (dragging)
        if (ScrollRect* sr = dragTarget.Get()) sr->OnEndDrag(world);
    // Empty once a drag has begun, which is what prevents the click.
    if (Selectable* s = pressed.Get()) {
        s->OnPointerUp();
        auto hits = RaycastAll(scene, world);
        // Compares widgets rather than graphics, so releasing over another child of the same
        // button still clicks.
        Selectable* over = hits.empty() ? nullptr : FindPressHandler(hits.front()->GetGameObject());
        if (over == s && s->IsActiveAndEnabled()) s->OnPointerClick();
    }
    // pressOnWidget and overUi are left as they are until the next Down.
    pressed.Reset();
    dragTarget.Reset();
    pressedObject.Reset();
    dragging = false;
    captured = false;
}

void EventSystem::PreUpdate(Scene& scene) {
    Input* input = scene.GetService<Input>();
    if (!input) return;
    // Handled one by one, so a tap that goes down and up within one frame still clicks.
    for (const InputEvent& e : input->GetFrameEvents()) {
        Vec2 world = Input::CanvasToWorld(e.position);
        switch (e.type) {
            case InputEvent::Type::Down:
                Down(scene, world, e.position);
                break;
            case InputEvent::Type::Move:
                Move(world, e.position);
                break;
            case InputEvent::Type::Up:
                Up(scene, world);
                break;
            case InputEvent::Type::Key:
                break;
        }
    }
}

}  // namespace engine
