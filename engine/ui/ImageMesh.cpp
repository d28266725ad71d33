#include "engine/ui/ImageMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/FloatMath.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {

constexpr double PI = 3.14159265358979323846;

/// Maps unit-square coordinates to the rectangle and to the sprite's texture.
struct Frame {
    glm::vec2 min, size, uvMin, uvSize;
    ImageMesh::Vertex At(glm::vec2 unit) const { return {min + unit * size, uvMin + unit * uvSize}; }
};

void AddQuad(ImageMesh& mesh, glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1) {
    if (p1.x - p0.x <= 0 || p1.y - p0.y <= 0) return;
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({p0, uv0});
    mesh.vertices.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}});
    mesh.vertices.push_back({p1, uv1});
    mesh.vertices.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}});
    for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(base + k);
}

/// Where the ray from `p` (inside or on the unit square) at `angle` leaves the square.
glm::dvec2 BoundaryHit(glm::dvec2 p, double angle) {
    glm::dvec2 d(math::Cos(static_cast<float>(angle)), math::Sin(static_cast<float>(angle)));
    // A pivot on the square's edge, with a ray along that edge, meets the edge
    // itself at t = 0 (the direction's rounding leans a hair outward): such hits
    // are not the exit.
    double t = 1e9;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-6) continue;
        double hit = ((d[axis] > 0 ? 1.0 : 0.0) - p[axis]) / d[axis];
        if (hit > 1e-6) t = std::min(t, hit);
    }
    if (t == 1e9) t = 0;
    glm::dvec2 hit = p + d * std::max(t, 0.0);
    return glm::clamp(hit, glm::dvec2(0.0), glm::dvec2(1.0));
}

/// The part of the unit square swept from `start` through `sweep` radians (negative:
/// clockwise) about `pivot`, as a fan of triangles. The square is convex and the
/// pivot inside or on it, so the fan from the pivot covers the sector exactly.
void AddSector(ImageMesh& mesh, const Frame& frame, glm::dvec2 pivot, double start, double sweep) {
    double sign = sweep < 0 ? -1.0 : 1.0;
    double span = std::fabs(sweep);
    if (span <= 1e-9) return;
    struct Point {
        double along; // radians from the start, in the sweep's direction
        glm::dvec2 p;
    };
    std::vector<Point> rim;
    rim.push_back({0.0, BoundaryHit(pivot, start)});
    for (glm::dvec2 corner : {glm::dvec2(0, 0), glm::dvec2(1, 0), glm::dvec2(1, 1), glm::dvec2(0, 1)}) {
        glm::dvec2 to = corner - pivot;
        if (glm::length(to) < 1e-9) continue;
        double along = std::fmod(
            (static_cast<double>(math::Atan2(static_cast<float>(to.y), static_cast<float>(to.x))) - start) * sign, 2 * PI);
        if (along < 0) along += 2 * PI;
        if (along > 1e-9 && along < span - 1e-9) rim.push_back({along, corner});
    }
    std::sort(rim.begin() + 1, rim.end(), [](const Point& a, const Point& b) { return a.along < b.along; });
    rim.push_back({span, BoundaryHit(pivot, start + sweep)});

    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back(frame.At(glm::vec2(pivot)));
    for (const Point& r : rim) mesh.vertices.push_back(frame.At(glm::vec2(r.p)));
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(rim.size()) + 1; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + i);
        mesh.indices.push_back(base + i + 1);
    }
}

Rect Fitted(const Rect& r, const Sprite* sprite) {
    if (!sprite) return r;
    float aspect = sprite->TextureRect().width / sprite->TextureRect().height;
    float w = r.width, h = r.height;
    if (w / std::max(h, 1e-6f) > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return Rect{r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

void BuildSliced(ImageMesh& mesh, const Image& image, const Rect& r, glm::vec2 uvMin, glm::vec2 uvMax) {
    const Sprite& sprite = *image.sprite;
    glm::vec4 border = sprite.Border(); // left, bottom, right, top in pixels
    float unitsPerPixel = REFERENCE_PIXELS_PER_UNIT / (sprite.PixelsPerUnit() * std::max(image.pixelsPerUnitMultiplier, 1e-6f));
    glm::vec4 size = border * unitsPerPixel;
    // Corners larger than the rectangle shrink together, keeping their proportions.
    float sx = size.x + size.z > r.width ? r.width / (size.x + size.z) : 1.0f;
    float sy = size.y + size.w > r.height ? r.height / (size.y + size.w) : 1.0f;
    size.x *= sx, size.z *= sx, size.y *= sy, size.w *= sy;
    float texW = static_cast<float>(sprite.Texture()->Width()), texH = static_cast<float>(sprite.Texture()->Height());
    float xs[4] = {r.x, r.x + size.x, r.x + r.width - size.z, r.x + r.width};
    float ys[4] = {r.y, r.y + size.y, r.y + r.height - size.w, r.y + r.height};
    float us[4] = {uvMin.x, uvMin.x + border.x / texW, uvMax.x - border.z / texW, uvMax.x};
    float vs[4] = {uvMin.y, uvMin.y + border.y / texH, uvMax.y - border.w / texH, uvMax.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !image.fillCenter) continue;
            AddQuad(mesh, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {us[column], vs[row]},
                    {us[column + 1], vs[row + 1]});
        }
}

void BuildFilled(ImageMesh& mesh, const Image& image, const Frame& frame) {
    float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (f <= 0.0f) return;
    int origin = image.fillOrigin;
    double turn = image.fillClockwise ? -1.0 : 1.0;
    switch (image.fillMethod) {
    case FillMethod::Horizontal: {
        glm::vec2 a = origin == static_cast<int>(OriginHorizontal::Right) ? glm::vec2(1 - f, 0) : glm::vec2(0, 0);
        glm::vec2 b = a + glm::vec2(f, 1);
        AddQuad(mesh, frame.At(a).position, frame.At(b).position, frame.At(a).uv, frame.At(b).uv);
        return;
    }
    case FillMethod::Vertical: {
        glm::vec2 a = origin == static_cast<int>(OriginVertical::Top) ? glm::vec2(0, 1 - f) : glm::vec2(0, 0);
        glm::vec2 b = a + glm::vec2(1, f);
        AddQuad(mesh, frame.At(a).position, frame.At(b).position, frame.At(a).uv, frame.At(b).uv);
        return;
    }
    case FillMethod::Radial90: {
        static const glm::dvec2 CORNERS[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}}; // by Origin90
        glm::dvec2 pivot = CORNERS[std::clamp(origin, 0, 3)];
        glm::dvec2 toCentre = glm::dvec2(0.5) - pivot;
        double middle = math::Atan2(static_cast<float>(toCentre.y), static_cast<float>(toCentre.x));
        AddSector(mesh, frame, pivot, middle - turn * PI / 4, turn * PI / 2 * f);
        return;
    }
    case FillMethod::Radial180: {
        static const glm::dvec2 EDGES[4] = {{0.5, 0}, {0, 0.5}, {0.5, 1}, {1, 0.5}}; // by Origin180
        int o = std::clamp(origin, 0, 3);
        glm::dvec2 inward = glm::dvec2(0.5) - EDGES[o];
        double normal = math::Atan2(static_cast<float>(inward.y), static_cast<float>(inward.x));
        AddSector(mesh, frame, EDGES[o], normal - turn * PI / 2, turn * PI * f);
        return;
    }
    case FillMethod::Radial360: {
        static const double STARTS[4] = {-PI / 2, 0, PI / 2, PI}; // toward the origin side, by Origin360
        AddSector(mesh, frame, glm::dvec2(0.5), STARTS[std::clamp(origin, 0, 3)], turn * 2 * PI * f);
        return;
    }
    }
}

} // namespace

float ImageMesh::Area() const {
    float area = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        glm::vec2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position, c = vertices[indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

ImageMesh BuildImageMesh(const Image& image, const Rect& rect) {
    ImageMesh mesh;
    const Sprite* sprite = image.sprite.get();
    glm::vec2 uvMin = sprite ? sprite->UvMin() : glm::vec2(0.0f);
    glm::vec2 uvMax = sprite ? sprite->UvMax() : glm::vec2(1.0f);
    if (image.type == ImageType::Sliced && sprite && sprite->HasBorder()) {
        BuildSliced(mesh, image, rect, uvMin, uvMax);
        return mesh;
    }
    Rect r = image.preserveAspect ? Fitted(rect, sprite) : rect;
    Frame frame{{r.x, r.y}, {r.width, r.height}, uvMin, uvMax - uvMin};
    if (image.type == ImageType::Filled)
        BuildFilled(mesh, image, frame);
    else
        AddQuad(mesh, frame.min, frame.min + frame.size, uvMin, uvMax);
    return mesh;
}

} // namespace engine
