#include "engine/render/UiRenderable.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

UiRenderable::~UiRenderable() { RenderRegistry::Remove(*this); }

void UiRenderable::OnEnable() { RenderRegistry::Add(*this); }

void UiRenderable::OnDisable() { RenderRegistry::Remove(*this); }

} // namespace engine
