// EventSystem: routes the primary pointer to UI widgets. On pointer down it hit-tests raycast
// targets from the top of the draw order down; the first hit is the one pressed (a picture
// without a widget just swallows it). Release over the same widget clicks it. A move of more
// than dragThreshold canvas px hands the gesture to the enclosing ScrollRect and cancels the click.
//
//   frame event | pressed widget        | scroll view
//   down        | hit, OnPointerDown    | remembered
//   move        | drag past threshold: OnPointerUp, no click | OnBeginDrag / OnDrag
//   up          | OnPointerUp; OnPointerClick when over it again and not dragged | OnEndDrag
//
// Runs in PreUpdate right after Input, so clicks land before the frame's Update.
#pragma once
#include <vector>

#include "base/Vec2.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneSystem.h"

namespace engine {

class Graphic;
class GameObject;
class Selectable;
class ScrollRect;

class EventSystem : public SceneSystem {
public:
    float dragThreshold = 20;  // canvas px

    // Raycast targets under a world point, top-most first.
    std::vector<Graphic*> RaycastAll(Scene& scene, Vec2 world) const;
    // The pressable widget a hit on obj goes to: the nearest Selectable on obj or above it.
    static Selectable* FindPressHandler(GameObject* obj);
    static ScrollRect* FindDragHandler(GameObject* obj);

    // True while the pointer went down on UI and is still held (the world should ignore it).
    bool IsPointerCaptured() const { return captured; }
    // True when the latest press landed on an interactable widget: that press belongs to the UI, the
    // world must not take it as its own. Kept until the next press, so a release in the press's own
    // frame still tells.
    bool IsPressOnWidget() const { return pressOnWidget; }
    // True when the last pointer position is over a raycast target.
    bool IsPointerOverUi() const { return overUi; }
    // Any raycast target under a canvas point (canvas px, top-left origin, y down).
    bool IsPointerOverGameObject(Scene& scene, Vec2 canvas) const;
    Selectable* GetPressed() const { return pressed.Get(); }

    void PreUpdate(Scene& scene) override;
    int GetOrder() const override { return -90; }

private:
    void Down(Scene& scene, Vec2 world, Vec2 canvas);
    void Move(Vec2 world, Vec2 canvas);
    void Up(Scene& scene, Vec2 world);

    Weak<Selectable> pressed;
    Weak<ScrollRect> dragTarget;
    Weak<GameObject> pressedObject;
    Vec2 pressCanvas;
    bool dragging = false;
    bool captured = false;
    bool overUi = false;
    bool pressOnWidget = false;
};

}  // namespace engine
