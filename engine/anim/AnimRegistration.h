#pragma once
// The animation components' template names and the clip and controller loaders.
namespace engine {
void RegisterAnimationTypes();
}
