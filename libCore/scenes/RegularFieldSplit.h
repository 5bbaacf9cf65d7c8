#pragma once
// A curved field split into a regular grid: splines through a few curves across the
// field and splines across those give rows x columns of points, and rectangles of the
// flat field map into the curved one cell by cell. Also two helpers that read the
// opaque area of a 32-bit image. Depends on NaturalCubicSpline and framework/graphics.

#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

#include <cstdint>
#include <vector>

namespace Brio {

class MemoryImage;

using Polyline = std::vector<IntPoint>;
using FieldGrid = std::vector<std::vector<IntPoint>>; // row 0 first

class RegularFieldSplit
{
public:
    RegularFieldSplit() = default;
    RegularFieldSplit(const RegularFieldSplit& other) { CopyFrom(other); }
    RegularFieldSplit& operator=(const RegularFieldSplit& other)
    {
        CopyFrom(other);
        return *this;
    }
    virtual ~RegularFieldSplit() = default;

    virtual void CopyFrom(const RegularFieldSplit& other);
    virtual void SetGrid(const FieldGrid& grid) { mGrid = grid; }
    virtual const FieldGrid& GetGrid() const { return mGrid; }
    virtual void SetOutline(const Polyline& points) { mOutline = points; }
    virtual const Polyline& GetOutline() const { return mOutline; }

private:
    FieldGrid mGrid;
    Polyline mOutline;
};

// M rows of N points: row j, column i lies at fraction j / (M - 1) along the i-th
// cross spline, which passes through the points at fraction i / (N - 1) along every
// curve. A curve or cross curve of two points, which has no spline, is the straight
// line between them. N or M of 1 is refused (logged): M empty rows come back, as for 0.
FieldGrid BuildFieldGrid(const std::vector<Polyline>& curves, int columns, int rows);

// The piece's outline sampled clockwise from its top-left corner (A steps across,
// B down) and mapped through the grid cell by cell. Empty when A or B is 0, when the
// piece misses the field or when the grid has fewer than 3 rows or 3 points in every
// row (logged); samples outside the field's cells use the nearest edge cell.
Polyline WarpRectOutline(const Rect& piece, const Rect& field, const FieldGrid& grid, int stepsAcross, int stepsDown);

// The box of every point, always including the origin.
Rect PolylinesBounds(const std::vector<Polyline>& curves);

// Whether the pixel's alpha exceeds the threshold; false outside the image.
bool IsOpaqueAt(MemoryImage* image, int x, int y, int threshold);
// The box of the pixels that pass IsOpaqueAt; (0, 0, 0, 0) when none does.
Rect OpaqueBounds(MemoryImage* image, int threshold);

} // namespace Brio
