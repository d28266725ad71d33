#include "engine/render/GraphicMaterial.h"

#include "engine/object/FieldVisitor.h"

namespace engine {

void GraphicMaterial::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("material", material);
}

} // namespace engine
