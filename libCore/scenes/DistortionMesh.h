#pragma once
// An image drawn warped by a grid of movable, tintable points: each grid cell is two
// textured triangles, handed to Graphics::DrawTrianglesTex 100 at a time from a fixed
// buffer. Dialog water ripples and the bending screen transitions draw through it.

#include "framework/graphics/Image.h"
#include "framework/graphics/Rect.h"

#include <vector>

namespace Brio {

class Graphics;

using MeshPoint = TriVertex;

class DistortionMesh
{
public:
    static constexpr int kBatchTriangles = 100;

    // Fewer than two columns or rows are raised to two (and logged): a grid needs both edges.
    DistortionMesh(int columns, int rows);

    // A null image is refused (false, logged) and the image kept. The source rectangle
    // is the given one limited to the image, or else its first cel.
    bool SetImage(Image* image);
    bool SetImage(Image* image, const Rect& sourceRect);
    void SetSourceRect(const Rect& rect) { mSourceRect = rect; }
    void GetSourceRect(float& x, float& y, float& width, float& height) const;
    // Puts every point on its grid position over the size and maps the source onto it.
    void SetSize(float width, float height);
    void SetDrawMode(int mode) { mDrawMode = mode; }
    // Every point gets the colour and goes back to its grid position.
    void SetColor(uint32_t color);
    // Mode 0: offset from the grid position; 2: offset from the mesh centre; other: the
    // position itself. Points outside the mesh are ignored.
    void SetPoint(int column, int row, float x, float y, int mode);
    void GetPoint(int column, int row, float& x, float& y, int mode) const;
    void SetPointColor(int column, int row, uint32_t color);
    uint32_t GetPointColor(int column, int row) const;
    int GetRows() const { return mRows; }
    int GetColumns() const { return mColumns; }
    const MeshPoint* GetPoints() const { return mPoints.data(); }
    // False, drawing nothing, without an image.
    bool Draw(Graphics* g, float x, float y) const;

private:
    bool Inside(int column, int row) const { return column >= 0 && row >= 0 && column < mColumns && row < mRows; }
    size_t Index(int column, int row) const { return static_cast<size_t>(row) * static_cast<size_t>(mColumns) + static_cast<size_t>(column); }
    float GridX(int column) const { return static_cast<float>(column) * mCellWidth; }
    float GridY(int row) const { return static_cast<float>(row) * mCellHeight; }
    float CentreX() const { return static_cast<float>(mColumns - 1) * mCellWidth / 2.0f; }
    float CentreY() const { return static_cast<float>(mRows - 1) * mCellHeight / 2.0f; }

    std::vector<MeshPoint> mPoints;
    int mRows;
    int mColumns;
    float mCellWidth = 0.0f;
    float mCellHeight = 0.0f;
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    Image* mImage = nullptr; // not owned
    int mDrawMode = 0;
    Rect mSourceRect;
};

} // namespace Brio
