// Shortest way-point paths and the nearest way-point of a position.
#include "game/screen/FloydPaths.h"

#include <climits>
#include <cmath>

namespace Brio {

void FloydPaths::Clear()
{
    weights.clear();
    predecessors.clear();
    lastPath.clear();
    nodeCount = 0;
}

void FloydPaths::BuildShortestPaths(Matrix matrix)
{
    Clear();
    if (matrix.empty())
        return;
    const size_t n = matrix.front().size();
    if (n == 0 || n > static_cast<size_t>(maxNodes) || matrix.size() != n)
        return;
    for (const auto& row : matrix)
        if (row.size() != n)
            return;

    weights = std::move(matrix);
    predecessors.assign(n, std::vector<int32_t>(n));
    for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j)
            predecessors[i][j] = static_cast<int32_t>(i);

    for (size_t k = 0; k < n; ++k) {
        const auto& rowK = weights[k];
        const auto& predK = predecessors[k];
        for (size_t i = 0; i < n; ++i) {
            if (i == k)
                continue;
            auto& rowI = weights[i];
            const int32_t ik = rowI[k];
            if (ik <= 0)
                continue;
            auto& predI = predecessors[i];
            for (size_t j = 0; j < n; ++j) {
                if (j == i || j == k)
                    continue;
                const int32_t kj = rowK[j];
                if (kj <= 0)
                    continue;
                // 64-bit sum: weights come from data and must not wrap.
                const int64_t through = static_cast<int64_t>(ik) + kj;
                if (through > INT32_MAX)
                    continue;
                if (rowI[j] == 0 || rowI[j] > through) {
                    rowI[j] = static_cast<int32_t>(through);
                    predI[j] = predK[j];
                }
            }
        }
    }
    nodeCount = static_cast<int32_t>(n);
}

int32_t FloydPaths::GetWeight(int32_t from, int32_t to) const
{
    return InGraph(from) && InGraph(to) ? weights[from][to] : 0;
}

const std::vector<int32_t>& FloydPaths::GetPath(int32_t from, int32_t to)
{
    lastPath.clear();
    if (InGraph(from) && InGraph(to)) {
        const auto& pred = predecessors[from];
        int32_t cur = to;
        int64_t steps = 0;
        const int64_t limit = static_cast<int64_t>(nodeCount) * nodeCount;
        std::deque<int32_t> inner;
        while (pred[cur] != from && steps < limit) {
            cur = pred[cur];
            inner.push_front(cur);
            ++steps;
        }
        lastPath.assign(inner.begin(), inner.end());
    }
    lastPath.insert(lastPath.begin(), from);
    lastPath.push_back(to);
    return lastPath;
}

const std::vector<int32_t>& FloydPaths::GetPathWithLength(int32_t from, int32_t to, int32_t* length)
{
    if (length)
        *length = GetWeight(from, to);
    return GetPath(from, to);
}

void PointsSet::Load(const std::deque<IntPoint>& newPoints, const Matrix& connections)
{
    FloydPaths::Clear();
    points = newPoints;
    pathPoints.clear();

    Matrix m(connections.size());
    for (size_t i = 0; i < connections.size(); ++i) {
        m[i].assign(connections[i].size(), 0);
        if (i >= points.size())
            continue;
        for (size_t j = 0; j < connections[i].size() && j < points.size(); ++j) {
            if (connections[i][j] <= 0)
                continue;
            const float dx = static_cast<float>(points[j].mX) - static_cast<float>(points[i].mX);
            const float dy = static_cast<float>(points[j].mY) - static_cast<float>(points[i].mY);
            const float d = std::sqrt(dx * dx + dy * dy);
            m[i][j] = d >= static_cast<float>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(d);
        }
    }
    // A matrix larger than the points list has no meaning: refuse it.
    if (m.size() > points.size())
        return;
    BuildShortestPaths(std::move(m));
}

int32_t PointsSet::SetRadius(int32_t radius)
{
    radiusSq = static_cast<int32_t>(static_cast<int64_t>(radius) * radius > INT32_MAX
            ? INT32_MAX
            : static_cast<int64_t>(radius) * radius);
    return radius;
}

void PointsSet::Reset()
{
    FloydPaths::Clear();
    points.clear();
    pathPoints.clear();
}

int32_t PointsSet::FindNearestPoint(int32_t x, int32_t y) const
{
    int32_t best = -1;
    int64_t bestD = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const int64_t dx = static_cast<int64_t>(x) - points[i].mX;
        const int64_t dy = static_cast<int64_t>(y) - points[i].mY;
        const int64_t d = dx * dx + dy * dy;
        if ((radiusSq == 0 || d <= radiusSq) && (best == -1 || d < bestD)) {
            best = static_cast<int32_t>(i);
            bestD = d;
        }
    }
    return best;
}

const std::deque<IntPoint>& PointsSet::GetPathPoints(int32_t from, int32_t to)
{
    pathPoints.clear();
    if (from == to)
        return pathPoints;
    for (int32_t index : GetPath(from, to))
        if (index >= 0 && static_cast<size_t>(index) < points.size())
            pathPoints.push_back(points[index]);
    return pathPoints;
}

} // namespace Brio
