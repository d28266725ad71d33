#include "engine/render/GraphicMaterial.h"

#include "engine/resources/Fields.h"

namespace engine {

void GraphicMaterial::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("material", material);
}

} // namespace engine
