// Registers the render component types (SpriteRenderer, MeshFilter, MeshRenderer) by name.
#pragma once

namespace engine {

void RegisterRenderComponents();

}  // namespace engine
