#include "engine/render/Renderable.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

Renderable::~Renderable() { RenderRegistry::Remove(*this); }

void Renderable::OnEnable() { RenderRegistry::Add(*this); }

void Renderable::OnDisable() { RenderRegistry::Remove(*this); }

} // namespace engine
