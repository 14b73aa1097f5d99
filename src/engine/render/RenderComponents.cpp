// Registration of the render components.
#include "engine/render/RenderComponents.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Enters the sprite and mesh component types in the component registry. MeshFilter and
// MeshRenderer belong together, as the renderer draws nothing without a filter's mesh.
void RegisterRenderComponents() {
    auto& reg = ComponentRegistry::Instance();
    reg.Register<SpriteRenderer>();
    reg.Register<MeshFilter>();
    reg.Register<MeshRenderer>();
}

}  // namespace engine
