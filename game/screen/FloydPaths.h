#pragma once
// All-pairs shortest paths over a small way-point graph (Floyd-Warshall with a
// predecessor matrix), computed once per layout so that a walk only reads the table.
// PointsSet adds the way-point positions and the nearest-point search.

#include "framework/graphics/Point.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace Brio {

class FloydPaths
{
public:
    using Matrix = std::vector<std::vector<int32_t>>;

    virtual ~FloydPaths() = default;

    void Clear();
    // A square matrix of integer weights, 0 = no edge. A matrix larger than maxNodes
    // or with rows of unequal length builds nothing.
    void BuildShortestPaths(Matrix matrix);
    // From, ..., to; two unconnected nodes give (from, to). Nodes outside the built
    // graph give (from, to) too, without reading the tables.
    const std::vector<int32_t>& GetPath(int32_t from, int32_t to);
    const std::vector<int32_t>& GetPathWithLength(int32_t from, int32_t to, int32_t* length);

    int32_t GetNodeCount() const { return nodeCount; }
    // True once a build succeeded and left tables of nodeCount by nodeCount.
    bool HasPaths() const { return nodeCount > 0 && weights.size() == static_cast<size_t>(nodeCount); }
    int32_t GetWeight(int32_t from, int32_t to) const;

protected:
    bool InGraph(int32_t node) const { return HasPaths() && node >= 0 && node < nodeCount; }

    Matrix weights;
    Matrix predecessors;
    int32_t maxNodes = 100;
    int32_t nodeCount = 0;
    std::vector<int32_t> lastPath;
};

class PointsSet : public FloydPaths
{
public:
    ~PointsSet() override = default;

    // Replaces the way-points and builds the paths; a linked pair weighs its Euclidean
    // distance truncated toward zero, so points under one unit apart count as unlinked.
    // A connection row or column past the points list is not used.
    virtual void Load(const std::deque<IntPoint>& newPoints, const Matrix& connections);
    virtual int32_t SetRadius(int32_t radius);
    virtual void Reset();

    // The nearest way-point within the radius (any distance with radius 0), lowest
    // index on a tie, -1 when none.
    int32_t FindNearestPoint(int32_t x, int32_t y) const;
    const std::deque<IntPoint>& GetPathPoints(int32_t from, int32_t to);
    const std::deque<IntPoint>& GetPoints() const { return points; }
    int32_t GetRadiusSq() const { return radiusSq; }

protected:
    std::deque<IntPoint> points;
    std::deque<IntPoint> pathPoints;
    int32_t radiusSq = 10000;
};

} // namespace Brio
