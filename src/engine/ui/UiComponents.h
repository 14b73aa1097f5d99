// Registers the UI component types (Canvas, CanvasGroup, RectTransform, RectMask2D, Image, Text,
// Button, Toggle, ToggleGroup, ScrollRect) by name.
#pragma once

namespace engine {

class Scene;

void RegisterUiComponents();
// Adds the EventSystem service to a scene (once).
class EventSystem;
EventSystem& InstallEventSystem(Scene& scene);

}  // namespace engine
