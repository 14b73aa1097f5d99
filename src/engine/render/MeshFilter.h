// MeshFilter: holds the mesh its object's MeshRenderer draws.
// JSON: {"type":"MeshFilter"} (meshes are built in code).
#pragma once
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace engine {

class MeshFilter : public ComponentT<MeshFilter> {
public:
    static constexpr std::string_view kTypeName = "MeshFilter";

    // Copies of a filter share the mesh until one of them is given a new one.
    const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { mesh = std::move(m); }

private:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
