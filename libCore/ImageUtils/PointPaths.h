#pragma once
// Polylines of integer points for paths drawn or followed on screen: sine waves,
// rows of arcs (bounces), ellipse arcs, and offsets of whole point lists. The wave,
// bounce and arc functions take the path's first point as their origin.

#include <vector>

#include "framework/graphics/Point.h"

namespace Brio {

using PointPath = std::vector<IntPoint>;
using PointList = std::vector<PointPath>;

// A wave whose step length widens along the way and whose amplitude moves from
// startAmplitude towards endAmplitude; rotated about the origin when 0 < angle < 360.
void AppendSineWavePoints(PointPath& path, int length, int startAmplitude, int endAmplitude, int angle,
    int halfWaves, int pointsPerHalfWave);
// A row of equal arcs of height amplitude on one side of the origin's row.
void AppendSineWavePointsEx(PointPath& path, int length, int amplitude, bool positiveSide, int angle,
    int halfWaves, int pointsPerHalfWave);
// Replaces the path by points of an ellipse arc around its first point.
void AppendArcPoints(PointPath& path, unsigned int radiusX, unsigned int radiusY, unsigned int stepDivisor,
    int angle, int startAngle, int endAngle);

PointList& OffsetPointLists(PointList& lists, const IntPoint& d);
PointList& OffsetPointListsNegative(PointList& lists, const IntPoint& d);
PointList operator+(const PointList& lists, const IntPoint& d);
PointList operator+(const IntPoint& d, const PointList& lists);
PointList operator-(const PointList& lists, const IntPoint& d);
PointList operator-(const IntPoint& d, const PointList& lists);

} // namespace Brio
