// UiFixture: a scene with input, the event system and a root canvas, and helpers that build UI
// nodes in canvas pixels and drive the pointer like a finger (canvas-local points, y up).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"

namespace engine {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        input = scene.AddService(std::make_unique<Input>());
        events = &InstallEventSystem(scene);
        canvas = scene.CreateObject("UI_Canvas");
        canvas->AddComponent<Canvas>();
    }
    GameObject* Node(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        GameObject* o = scene.CreateObject(name, parent ? parent : canvas);
        o->transform.SetLocalPosition({pos.x, pos.y, 0});
        o->AddComponent<RectTransform>()->size = size;
        return o;
    }
    Image* MakeImage(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        return Node(name, parent, pos, size)->AddComponent<Image>();
    }
    // A button that logs its name when clicked.
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
        Image* img = MakeImage(name, parent, pos, size);
        auto* b = img->GetGameObject()->AddComponent<Button>();
        b->onClick.AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    static Vec2 ToInput(Vec2 local) { return {local.x + 540, 960 - local.y}; }
    void Frame() { scene.Frame(1.0f / 60); }
    void Down(Vec2 p) {
        input->QueuePointer(InputEvent::Type::Down, ToInput(p));
        Frame();
    }
    void Move(Vec2 p) {
        input->QueuePointer(InputEvent::Type::Move, ToInput(p));
        Frame();
    }
    void Up(Vec2 p) {
        input->QueuePointer(InputEvent::Type::Up, ToInput(p));
        Frame();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    // Press at a, move there in steps (one frame each), release at b.
    void Drag(Vec2 a, Vec2 b, int steps = 5) {
        Down(a);
        for (int i = 1; i <= steps; ++i) Move(a + (b - a) * (static_cast<float>(i) / steps));
        Up(b);
    }

    Scene scene;
    Input* input = nullptr;
    EventSystem* events = nullptr;
    GameObject* canvas = nullptr;
    std::vector<std::string> clicks;
};

}  // namespace engine
