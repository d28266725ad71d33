#pragma once
// Spline: an ordered list of nodes joined by cubic Bézier curves (one per pair of
// consecutive nodes), in the local space of its object.
//
//   std::vector<SplineNode> nodes;
//   for (auto& p : points) nodes.emplace_back(p, p + tangent / 3.0f);
//   spline->SetNodes(std::move(nodes));       // or AddNode one by one
//   CurveSample s = spline->GetSampleAtDistance(spline->Length() * 0.5f);
//
// Template: {"type": "Spline", "nodes": [{"position": [0,0,0], "direction": [0,0,1]}, ...]};
// Awake builds the curves of the nodes the template gave.
//
// Notifications (run-time listeners added in code): onNodeListChanged when nodes are
// added, inserted, removed or the curves reset; onCurveChanged after the curves
// changed (lengths are measured when first asked for, so a listener reading them
// sees the new ones). Version() increases on every change, Clear() included, so that a
// consumer can notice changes without listening.
#include <cstdint>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Event.h"
#include "engine/spline/CubicBezierCurve.h"
#include "engine/spline/CurveSample.h"
#include "engine/spline/SplineNode.h"

namespace engine::spline {

class Spline : public Behaviour {
public:
    Event<> onNodeListChanged;
    Event<> onCurveChanged;

    const std::vector<SplineNode>& Nodes() const { return nodes; }
    const std::vector<CubicBezierCurve>& Curves() const { return curves; }
    int NodeCount() const { return static_cast<int>(nodes.size()); }
    int CurveCount() const { return static_cast<int>(curves.size()); }

    /// Removes every node and curve at once, without notifying.
    void Clear();
    /// Appends; from the second node on, adds the curve from the previous node.
    /// Notifies onNodeListChanged, recomputes the length, notifies onCurveChanged.
    void AddNode(const SplineNode& node);
    /// Inserts before `index` (0..NodeCount()); notifies as AddNode. Out of range: error logged, nothing changes.
    void InsertNode(int index, const SplineNode& node);
    /// Removes the node at `index` and joins its neighbours; notifies as AddNode.
    void RemoveNode(int index);
    /// Replaces one node and the curves that touch it; notifies onCurveChanged only.
    void SetNode(int index, const SplineNode& node);
    /// Replaces every node at once: the curves are made and measured once and the
    /// listeners hear one reset, as after RefreshCurves (a stroke sets hundreds).
    void SetNodes(std::vector<SplineNode> newNodes);
    /// Discards all curves and makes one per pair of consecutive nodes; notifies
    /// onNodeListChanged (reset), recomputes the length, notifies onCurveChanged.
    void RefreshCurves();

    /// Total length, local units.
    float Length() const {
        if (isLengthStale) ComputeLength();
        return length;
    }
    /// t in [0, CurveCount()]: the integer part picks the curve, the fraction is the time in it.
    /// No curve: a sample at the only node (or a default sample when there is none).
    CurveSample GetSample(float t) const;
    /// Distance from the first node along the curves, clamped to [0, Length()];
    /// distanceInCurve/timeInCurve are those of the curve it falls in.
    CurveSample GetSampleAtDistance(float distance) const;
    /// The distance along the spline at which curve `index` starts.
    float CurveStartDistance(int index) const;

    std::uint64_t Version() const { return version; }

    void Reflect(FieldVisitor& visitor) override;

protected:
    void Awake() override;

private:
    void RebuildCurves();
    void ComputeLength() const;
    bool CheckIndex(const char* operation, int index, int count) const;
    CurveSample NodeSample() const;

    std::vector<SplineNode> nodes; // serialised as "nodes"
    std::vector<CubicBezierCurve> curves;
    // Measured when first asked for after a change: a cache, hence mutable.
    mutable std::vector<float> curveStarts; // per curve, the distance where it starts
    mutable float length = 0.0f;
    mutable bool isLengthStale = false;
    std::uint64_t version = 0;
};

} // namespace engine::spline
