#pragma once
// GraphicMaterial: the material a UI graphic (Image, Text) on the same object draws
// with, instead of the default UI material. The graphic draws the assigned
// material itself, not a copy: every graphic that shares it changes together.
//
//   {"type": "Image", "color": [1, 1, 1, 1]},
//   {"type": "GraphicMaterial", "material": {"asset": "Materials/UIShine"}}
#include <memory>

#include "engine/object/Behaviour.h"
#include "engine/render/Material.h"

namespace engine {

class GraphicMaterial : public Behaviour {
public:
    std::shared_ptr<Material> material;

    void Reflect(FieldVisitor& visitor) override;
};

} // namespace engine
