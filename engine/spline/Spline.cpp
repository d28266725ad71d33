#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/data/Log.h"
#include "engine/object/FieldVisitor.h"

namespace engine::spline {

void Spline::Clear() {
    nodes.clear();
    curves.clear();
    curveStarts.clear();
    length = 0.0f;
    isLengthStale = false;
    ++version;
}

void Spline::AddNode(const SplineNode& node) {
    nodes.push_back(node);
    if (nodes.size() > 1) curves.emplace_back(nodes[nodes.size() - 2], nodes.back());
    ++version;
    onNodeListChanged.Invoke();
    isLengthStale = true;
    onCurveChanged.Invoke();
}

void Spline::InsertNode(int index, const SplineNode& node) {
    if (!CheckIndex("InsertNode", index, NodeCount() + 1)) return;
    nodes.insert(nodes.begin() + index, node);
    RebuildCurves();
    ++version;
    onNodeListChanged.Invoke();
    isLengthStale = true;
    onCurveChanged.Invoke();
}

void Spline::RemoveNode(int index) {
    if (!CheckIndex("RemoveNode", index, NodeCount())) return;
    nodes.erase(nodes.begin() + index);
    RebuildCurves();
    ++version;
    onNodeListChanged.Invoke();
    isLengthStale = true;
    onCurveChanged.Invoke();
}

void Spline::SetNode(int index, const SplineNode& node) {
    if (!CheckIndex("SetNode", index, NodeCount())) return;
    auto i = static_cast<size_t>(index);
    nodes[i] = node;
    if (i > 0 && i - 1 < curves.size()) curves[i - 1].SetNodes(nodes[i - 1], nodes[i]);
    if (i < curves.size()) curves[i].SetNodes(nodes[i], nodes[i + 1]);
    ++version;
    isLengthStale = true;
    onCurveChanged.Invoke();
}

void Spline::SetNodes(std::vector<SplineNode> newNodes) {
    nodes = std::move(newNodes);
    RefreshCurves();
}

void Spline::RefreshCurves() {
    RebuildCurves();
    ++version;
    onNodeListChanged.Invoke();
    isLengthStale = true;
    onCurveChanged.Invoke();
}

void Spline::RebuildCurves() {
    curves.clear();
    if (nodes.size() > 1) curves.reserve(nodes.size() - 1);
    for (size_t i = 0; i + 1 < nodes.size(); ++i) curves.emplace_back(nodes[i], nodes[i + 1]);
}

void Spline::ComputeLength() const {
    curveStarts.resize(curves.size());
    float total = 0.0f;
    for (size_t i = 0; i < curves.size(); ++i) {
        curveStarts[i] = total;
        total += curves[i].Length();
    }
    length = total;
    isLengthStale = false;
}

bool Spline::CheckIndex(const char* operation, int index, int count) const {
    if (index >= 0 && index < count) return true;
    Log::Error(Describe(), ": ", operation, " index ", index, " out of range (", NodeCount(), " nodes)");
    return false;
}

CurveSample Spline::NodeSample() const {
    CurveSample s;
    if (nodes.empty()) return s;
    const SplineNode& n = nodes.front();
    s.location = n.position;
    s.up = n.up;
    s.scale = n.scale;
    s.roll = n.roll;
    return s;
}

CurveSample Spline::GetSample(float t) const {
    if (curves.empty()) return NodeSample();
    if (!(t > 0.0f)) t = 0.0f; // NaN too
    float count = static_cast<float>(curves.size());
    if (t >= count) return curves.back().GetSample(1.0f);
    auto index = static_cast<size_t>(std::floor(t));
    return curves[index].GetSample(t - static_cast<float>(index));
}

CurveSample Spline::GetSampleAtDistance(float distance) const {
    if (curves.empty()) return NodeSample();
    if (isLengthStale) ComputeLength();
    if (!(distance > 0.0f)) distance = 0.0f;
    distance = std::min(distance, length);
    // The last curve starting at or before the distance.
    auto it = std::upper_bound(curveStarts.begin(), curveStarts.end(), distance);
    auto index = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - curveStarts.begin()) - 1));
    // A zero-length curve has no direction of its own: prefer the curve that ends there.
    while (index > 0 && curves[index].Length() <= 0.0f) --index;
    return curves[index].GetSampleAtDistance(distance - curveStarts[index]);
}

float Spline::CurveStartDistance(int index) const {
    if (isLengthStale) ComputeLength();
    if (index < 0 || static_cast<size_t>(index) >= curveStarts.size()) return index < 0 ? 0.0f : length;
    return curveStarts[static_cast<size_t>(index)];
}

void Spline::Awake() { RefreshCurves(); }

void Spline::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("nodes", nodes);
}

} // namespace engine::spline
