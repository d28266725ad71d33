#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on the same object with a material.
//
//   {"type": "MeshRenderer", "material": {"asset": "Materials/Track"}, "castShadows": false}
//
//   renderer->GetMaterial()->SetColor("_Color", red);  // this renderer only
//   renderer->GetSharedMaterial();                      // the asset, shared by everyone
//
// Disable it (SetEnabled(false)) to hide the mesh.
#include <memory>

#include "engine/object/Ref.h"
#include "engine/render/Material.h"
#include "engine/render/Renderable.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderable {
public:
    bool castShadows = true;

    /// This renderer's own material: a clone of the shared one, made on the first
    /// call and kept; later changes of the shared material no longer reach it.
    /// Null when there is no shared material.
    std::shared_ptr<Material> GetMaterial();
    std::shared_ptr<Material> GetSharedMaterial() const { return material; }
    /// Replaces the shared material and drops this renderer's own instance.
    void SetSharedMaterial(std::shared_ptr<Material> value);
    /// What gets drawn: the instance if one was made, else the shared material.
    std::shared_ptr<Material> RenderMaterial() const { return instance ? instance : material; }

    bool CollectMesh(MeshDraw& draw) override;
    void Reflect(FieldVisitor& visitor) override;

private:
    std::shared_ptr<Material> material; // serialised as "material"
    std::shared_ptr<Material> instance;
    // The object's filter as last found: every frame asks for it, a lookup is a
    // cast per component. Reads as null once the filter is destroyed.
    Ref<MeshFilter> filter;
};

} // namespace engine
