#pragma once
// Scene templates: the objects a scene starts with, as {"roots": [node, ...]}
// where each node is an object-template node (or {"prefab": ...}).
#include <string>

namespace engine {

class Scene;

/// Instantiates every root of the scene template at `path` into `scene`, in order.
/// False (and an error naming the file, object and field) when it cannot.
bool LoadSceneTemplate(Scene& scene, const std::string& path);

} // namespace engine
