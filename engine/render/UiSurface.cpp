#include "engine/render/UiSurface.h"

#include "engine/render/RenderRegistry.h"

namespace engine {

UiSurface::~UiSurface() { RenderRegistry::Remove(*this); }

void UiSurface::OnEnable() { RenderRegistry::Add(*this); }

void UiSurface::OnDisable() { RenderRegistry::Remove(*this); }

} // namespace engine
