#include "engine/spline/SplineMeshTube.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/FieldVisitor.h"
#include "engine/math/FloatMath.h"

namespace engine::spline {

namespace {

constexpr float EPSILON = 1e-6f;
constexpr float MIN_SEGMENT_LENGTH = 1e-4f;
/// Rings per curve at most, whatever segmentLength asks.
constexpr int MAX_STEPS_PER_CURVE = 4096;
/// Directions at a node that differ by more than about 1.5 degrees get a ring each.
constexpr float CORNER_COSINE = 0.9997f;

glm::vec3 Unit(const glm::vec3& v) {
    float len = glm::length(v);
    return len > EPSILON ? v / len : glm::vec3(0.0f);
}

glm::vec3 AnyPerpendicular(const glm::vec3& d) {
    glm::vec3 axis = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(axis - d * glm::dot(axis, d));
}

} // namespace

int SplineMeshTube::Build(const Spline& source) {
    const int n = std::max(3, sides);
    const float r = std::abs(radius);
    const float step = std::isfinite(segmentLength) ? std::max(segmentLength, MIN_SEGMENT_LENGTH) : MIN_SEGMENT_LENGTH;

    // 1. Where the rings go.
    stations.clear();
    float start = 0.0f;
    for (const CubicBezierCurve& curve : source.Curves()) {
        const float length = curve.Length();
        if (!(length > EPSILON)) continue; // a curve between coincident nodes adds nothing
        // A length that is a whole number of steps, give or take rounding, takes exactly that many.
        const float wanted = std::ceil(length / step - 1e-3f);
        const int steps = wanted < 1.0f ? 1 : (wanted > MAX_STEPS_PER_CURVE ? MAX_STEPS_PER_CURVE : static_cast<int>(wanted));
        for (int k = 0; k <= steps; ++k) {
            float d = length * static_cast<float>(k) / static_cast<float>(steps);
            CurveSample s = k == steps ? curve.GetSample(1.0f) : curve.GetSampleAtDistance(d);
            if (k == 0 && !stations.empty()) {
                // The previous curve's last ring is already at this node; add a second
                // one only where the direction jumps.
                const glm::vec3& before = stations.back().sample.tangent;
                if (before == glm::vec3(0.0f) || s.tangent == glm::vec3(0.0f) || glm::dot(before, s.tangent) >= CORNER_COSINE)
                    continue;
                s.location = stations.back().sample.location;
            }
            stations.push_back({s, start + d});
        }
        start += length;
    }
    if (stations.size() < 2) {
        mesh->Clear();
        return 0;
    }

    // 2. Directions: a sample without one (every control point of its curve at one
    // place, or a cusp) borrows the previous one, the first valid one at the start.
    glm::vec3 firstValid(0.0f);
    for (auto& st : stations)
        if (st.sample.tangent != glm::vec3(0.0f)) {
            firstValid = st.sample.tangent;
            break;
        }
    if (firstValid == glm::vec3(0.0f)) firstValid = Unit(stations.back().sample.location - stations.front().sample.location);
    if (firstValid == glm::vec3(0.0f)) firstValid = glm::vec3(0, 0, 1);

    // 3. Vertices: every ring, then the caps, written in place into buffers sized once.
    const size_t ringSize = static_cast<size_t>(n) + 1;
    const size_t sideVertices = stations.size() * ringSize;
    const size_t vertexCount = sideVertices + (capEnds ? 2 * (ringSize + 1) : 0);
    const size_t sideIndices = (stations.size() - 1) * static_cast<size_t>(n) * 6;
    buffers.Clear();
    buffers.vertices.resize(vertexCount);
    buffers.normals.resize(vertexCount);
    buffers.uvs.resize(vertexCount);
    buffers.indices.resize(sideIndices + (capEnds ? 6 * static_cast<size_t>(n) : 0));
    glm::vec3* vertex = buffers.vertices.data();
    glm::vec3* normal = buffers.normals.data();
    glm::vec2* uv = buffers.uvs.data();
    std::uint32_t* index = buffers.indices.data();

    std::vector<float> cosines(ringSize), sines(ringSize);
    for (size_t j = 0; j < ringSize; ++j) {
        float theta = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(n);
        cosines[j] = math::Cos(theta);
        sines[j] = math::Sin(theta);
    }
    cosines[n] = cosines[0]; // the seam closes exactly
    sines[n] = sines[0];

    glm::vec3 tangent = firstValid;
    glm::vec3 up = AnyPerpendicular(tangent);
    glm::vec3 firstTangent = firstValid, lastTangent = firstValid;
    for (size_t k = 0; k < stations.size(); ++k) {
        const CurveSample& s = stations[k].sample;
        if (s.tangent != glm::vec3(0.0f)) tangent = s.tangent;
        // The sample's up at right angles to the tangent; failing that, the previous
        // ring's up carried over (parallel transport), so the cross-section does not spin.
        glm::vec3 u = Unit(s.up - tangent * glm::dot(s.up, tangent));
        if (u == glm::vec3(0.0f)) u = Unit(up - tangent * glm::dot(up, tangent));
        if (u == glm::vec3(0.0f)) u = AnyPerpendicular(tangent);
        up = u;
        glm::vec3 right = glm::cross(up, tangent);
        glm::vec3 ringRight = right, ringUp = up;
        if (s.roll != 0.0f) {
            float a = glm::radians(s.roll), c = math::Cos(a), sn = math::Sin(a);
            ringRight = c * right + sn * up;
            ringUp = c * up - sn * right;
        }
        if (k == 0) firstTangent = tangent;
        lastTangent = tangent;

        const float sx = s.scale.x, sy = s.scale.y;
        const bool isRound = sx == sy;
        const float v = stations[k].distance;
        const float flip = sx >= 0.0f ? 1.0f : -1.0f;
        for (size_t j = 0; j < ringSize; ++j) {
            const float c = cosines[j], sn = sines[j];
            // Component-wise on purpose: whole-vector temporaries here made the compiler
            // spill and reload them through the stack, which doubled the cost of a rebuild.
            const float rx = c * ringRight.x + sn * ringUp.x; // unit: right and up are orthonormal
            const float ry = c * ringRight.y + sn * ringUp.y;
            const float rz = c * ringRight.z + sn * ringUp.z;
            if (isRound) {
                vertex->x = s.location.x + r * sx * rx;
                vertex->y = s.location.y + r * sx * ry;
                vertex->z = s.location.z + r * sx * rz;
                normal->x = flip * rx;
                normal->y = flip * ry;
                normal->z = flip * rz;
                ++vertex;
                ++normal;
            } else {
                const glm::vec3 radial(rx, ry, rz);
                *vertex++ = s.location + r * ((c * sx) * ringRight + (sn * sy) * ringUp);
                // An ellipse's normal: (cos / sx, sin / sy), scaled by sx * sy to avoid dividing by zero.
                glm::vec3 e = Unit((c * sy) * ringRight + (sn * sx) * ringUp);
                *normal++ = e != glm::vec3(0.0f) ? e : radial;
            }
            *uv++ = glm::vec2(static_cast<float>(j) / static_cast<float>(n), v);
        }
    }
    for (size_t k = 0; k + 1 < stations.size(); ++k)
        for (size_t j = 0; j < static_cast<size_t>(n); ++j) {
            auto a = static_cast<std::uint32_t>(k * ringSize + j);
            auto b = a + 1;
            auto d = static_cast<std::uint32_t>(a + ringSize);
            auto c = d + 1;
            index[0] = a, index[1] = b, index[2] = d;
            index[3] = b, index[4] = c, index[5] = d;
            index += 6;
        }

    if (capEnds) {
        for (int end = 0; end < 2; ++end) {
            // Each cap repeats its ring's positions with the axis as the normal.
            const glm::vec3 axis = end ? lastTangent : -firstTangent;
            const glm::vec3* ring = buffers.vertices.data() + (end ? sideVertices - ringSize : 0);
            auto center = static_cast<std::uint32_t>(vertex - buffers.vertices.data());
            *vertex++ = (end ? stations.back() : stations.front()).sample.location;
            *normal++ = axis;
            *uv++ = glm::vec2(0.5f, 0.5f);
            for (size_t j = 0; j < ringSize; ++j) {
                *vertex++ = ring[j];
                *normal++ = axis;
                *uv++ = glm::vec2(0.5f + 0.5f * cosines[j], 0.5f + 0.5f * sines[j]);
            }
            for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(n); ++j) {
                std::uint32_t p = center + 1 + j;
                // The ring turns counter-clockwise about the tangent: the end cap keeps
                // that order, the start cap (seen from behind) reverses it.
                index[0] = center;
                index[1] = end ? p : p + 1;
                index[2] = end ? p + 1 : p;
                index += 3;
            }
        }
    }

    mesh->SwapData(buffers);
    return static_cast<int>(stations.size());
}

std::shared_ptr<Mesh> SplineMeshTube::GetMesh() {
    if (IsStale()) Rebuild();
    return mesh;
}

bool SplineMeshTube::IsStale() const {
    const Spline* current = spline.Get();
    if (isDirty || current != builtSpline) return true;
    if (current && current->Version() != builtVersion) return true;
    return radius != builtRadius || sides != builtSides || segmentLength != builtSegmentLength || capEnds != builtCapEnds;
}

void SplineMeshTube::Rebuild() {
    if (!spline) FindSpline();
    const Spline* current = spline.Get();
    if (current)
        ringCount = Build(*current);
    else {
        mesh->Clear();
        ringCount = 0;
    }
    builtSpline = current;
    builtVersion = current ? current->Version() : 0;
    builtRadius = radius;
    builtSides = sides;
    builtSegmentLength = segmentLength;
    builtCapEnds = capEnds;
    isDirty = false;
}

glm::mat4 SplineMeshTube::LocalToWorldMatrix() const {
    if (const Spline* s = spline.Get()) return s->GetTransform().LocalToWorldMatrix();
    return GetTransform().LocalToWorldMatrix();
}

bool SplineMeshTube::CollectMesh(MeshDraw& draw) {
    draw.mesh = GetMesh();
    draw.model = LocalToWorldMatrix();
    draw.material = material.get();
    return true;
}

void SplineMeshTube::FindSpline() {
    Spline* found = GetComponent<Spline>();
    if (!found) found = GetComponentInParent<Spline>();
    spline = found;
}

void SplineMeshTube::Listen() {
    StopListening();
    Spline* s = spline.Get();
    if (!s) return;
    listened = s;
    nodeListenerId = s->onNodeListChanged.AddListener([this] { isDirty = true; });
    curveListenerId = s->onCurveChanged.AddListener([this] { isDirty = true; });
}

void SplineMeshTube::StopListening() {
    if (Spline* s = listened.Get()) {
        s->onNodeListChanged.RemoveListener(nodeListenerId);
        s->onCurveChanged.RemoveListener(curveListenerId);
    }
    listened.Reset();
}

void SplineMeshTube::Awake() {
    if (!spline) FindSpline();
    Listen();
    isDirty = true;
}

void SplineMeshTube::OnDestroy() { StopListening(); }

void SplineMeshTube::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("radius", radius);
    v("sides", sides);
    v("segmentLength", segmentLength);
    v("capEnds", capEnds);
    v("material", material);
    v("spline", spline);
}

} // namespace engine::spline
