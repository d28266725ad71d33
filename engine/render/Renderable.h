#pragma once
// Renderable: a component that the render pipeline draws in the cameras' world
// pass (mesh renderers, line renderers, particle systems, spline tubes).
//
// A renderable joins the RenderRegistry when it becomes active and enabled and
// leaves it when it stops being so or is destroyed, so a frame walks a list of what
// can be seen instead of the whole scene, and the pipeline knows no component type.
// A subclass says what it draws this frame through one of two hooks:
//   - CollectMesh: a mesh with its model matrix and material; the pipeline culls it
//     by its box and sorts it with the opaque (front to back) or transparent (back
//     to front) meshes;
//   - CollectDynamic / BuildDynamic: geometry made for each camera (camera-facing
//     ribbons and quads), sorted by a world centre and drawn with the transparent pass.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"

namespace engine {

class Material;
class Mesh;

class Renderable : public RenderRegistryMember<Renderable> {
public:
    struct MeshDraw {
        std::shared_ptr<Mesh> mesh;
        glm::mat4 model{1.0f};
        const Material* material = nullptr; ///< null: the pipeline's error material
    };
    /// Fills `draw` and returns true when a mesh is to be drawn this frame.
    virtual bool CollectMesh(MeshDraw& draw) {
        (void)draw;
        return false;
    }

    /// True when there is camera-made geometry this frame; `center` (world) orders it.
    virtual bool CollectDynamic(glm::vec3& center) const {
        (void)center;
        return false;
    }
    struct DynamicGeometry {
        std::vector<DynamicVertex> vertices; ///< world positions
        std::vector<std::uint32_t> indices;
    };
    /// Appends this frame's geometry as seen by a camera at `camera` and returns the
    /// material to draw it with (null: plain unlit colour).
    virtual const Material* BuildDynamic(const Transform& camera, DynamicGeometry& out) const {
        (void)camera;
        (void)out;
        return nullptr;
    }
};

} // namespace engine
