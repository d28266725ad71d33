/*
 * Fills a MeshDraw from the object's MeshFilter, its world matrix and a material, where a
 * renderer's own instance wins until the shared material is replaced.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/object/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/object/FieldVisitor.h"

namespace engine {

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    if (!instance && material) instance = material->Clone();
    return instance;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    instance.reset();
}

bool MeshRenderer::CollectMesh(MeshDraw& draw) {
    const MeshFilter* found = filter.Get();
    if (!found) {
        // Runs on each call until a filter is found, so one added later is picked up.
        filter = GetGameObject().GetComponent<MeshFilter>();
        found = filter.Get();
    }
    if (!found || !found->mesh) return false;
    draw.mesh = found->mesh;
    draw.model = GetTransform().LocalToWorldMatrix();
    draw.material = instance ? instance.get() : material.get();
    return true;
}

void MeshRenderer::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    // Writing keeps the instance; only reading drops it.
    if (v("material", material) && v.IsReading()) instance.reset();
    v("castShadows", castShadows);
}

} // namespace engine
