#include "engine/render/MeshRenderer.h"

#include "engine/resources/Fields.h"

namespace engine {

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
    if (!instance && material) instance = material->Clone();
    return instance;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    material = std::move(value);
    instance.reset();
}

void MeshRenderer::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    if (v("material", material) && v.IsReading()) instance.reset();
    v("castShadows", castShadows);
}

} // namespace engine
