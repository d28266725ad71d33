#pragma once
// ImageMesh: the triangles an Image draws, in its rectangle's local space, with
// texture coordinates into its sprite's texture. The render pipeline turns them
// into vertices; tests read them directly.
//
//   ImageMesh mesh = BuildImageMesh(image, rect->GetRect());
//   for (const ImageMesh::Vertex& v : mesh.vertices) ...;   // position, uv
//
// Radial fills turn about a pivot: Radial90 about the origin corner, Radial180
// about the middle of the origin edge, Radial360 about the centre, starting from
// the origin side; clockwise as seen on the screen (y up). Simple and filled
// images honour preserveAspect; sliced ones fill the whole rectangle.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object/RectTransform.h"

namespace engine {

class Image;

struct ImageMesh {
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices; ///< three per triangle, counter-clockwise or not

    bool IsEmpty() const { return indices.empty(); }
    /// Total area of the triangles (rectangle units squared).
    float Area() const;
};

/// Canvas units per sprite pixel at pixels per unit 100 and multiplier 1: the
/// border of a sliced sprite is drawn this many units per pixel.
inline constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

ImageMesh BuildImageMesh(const Image& image, const Rect& rect);

} // namespace engine
