// The distortion mesh: grid set-up, point editing and batched textured drawing.
#include "libCore/scenes/DistortionMesh.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"

#include <algorithm>

namespace Brio {

namespace {

// Opaque white tints nothing; a vertex colour of 0 tells both triangle back ends that
// there is no tint, which takes their plain textured path.
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

int AtLeastTwo(int n, const wchar_t* what)
{
    if (n >= 2)
        return n;
    OutputDebugStrF(L"DistortionMesh: %d %s raised to 2\n", n, what);
    return 2;
}

} // namespace

DistortionMesh::DistortionMesh(int columns, int rows)
    : mRows(AtLeastTwo(rows, L"rows")), mColumns(AtLeastTwo(columns, L"columns"))
{
    mPoints.resize(static_cast<size_t>(mRows) * static_cast<size_t>(mColumns), MeshPoint{0, 0, 0, 0, 0xFFFFFFFFu});
}

bool DistortionMesh::SetImage(Image* image)
{
    if (!image)
    {
        OutputDebugStrF(L"DistortionMesh: no image given; the old one is kept\n");
        return false;
    }
    mImage = image;
    mSourceRect = Rect(0, 0, image->GetCelWidth(), image->GetCelHeight());
    return true;
}

bool DistortionMesh::SetImage(Image* image, const Rect& sourceRect)
{
    if (!SetImage(image))
        return false;
    mSourceRect = sourceRect.Intersection(Rect(0, 0, image->GetWidth(), image->GetHeight()));
    return true;
}

void DistortionMesh::GetSourceRect(float& x, float& y, float& width, float& height) const
{
    x = static_cast<float>(mSourceRect.mX);
    y = static_cast<float>(mSourceRect.mY);
    width = static_cast<float>(mSourceRect.mWidth);
    height = static_cast<float>(mSourceRect.mHeight);
}

void DistortionMesh::SetSize(float width, float height)
{
    mWidth = width;
    mHeight = height;
    mCellWidth = width / static_cast<float>(mColumns - 1);
    mCellHeight = height / static_cast<float>(mRows - 1);
    // Texture coordinates span the source rectangle inside the image: the whole image
    // maps to 0..1, a part of it to its own share.
    const float imageWidth = mImage && mImage->GetWidth() > 0 ? static_cast<float>(mImage->GetWidth()) : 0.0f;
    const float imageHeight = mImage && mImage->GetHeight() > 0 ? static_cast<float>(mImage->GetHeight()) : 0.0f;
    const bool partial = imageWidth > 0.0f && imageHeight > 0.0f && mSourceRect.mWidth > 0 && mSourceRect.mHeight > 0;
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < mColumns; ++c)
        {
            MeshPoint& p = mPoints[Index(c, r)];
            p.x = GridX(c);
            p.y = GridY(r);
            const float fu = static_cast<float>(c) / static_cast<float>(mColumns - 1);
            const float fv = static_cast<float>(r) / static_cast<float>(mRows - 1);
            if (partial)
            {
                p.u = (static_cast<float>(mSourceRect.mX) + fu * static_cast<float>(mSourceRect.mWidth)) / imageWidth;
                p.v = (static_cast<float>(mSourceRect.mY) + fv * static_cast<float>(mSourceRect.mHeight)) / imageHeight;
            }
            else
            {
                p.u = fu;
                p.v = fv;
            }
        }
}

void DistortionMesh::SetColor(uint32_t color)
{
    for (int r = 0; r < mRows; ++r)
        for (int c = 0; c < mColumns; ++c)
        {
            MeshPoint& p = mPoints[Index(c, r)];
            p.color = color;
            p.x = GridX(c);
            p.y = GridY(r);
        }
}

void DistortionMesh::SetPoint(int column, int row, float x, float y, int mode)
{
    if (!Inside(column, row))
        return;
    MeshPoint& p = mPoints[Index(column, row)];
    if (mode == 0)
    {
        p.x = GridX(column) + x;
        p.y = GridY(row) + y;
    }
    else if (mode == 2)
    {
        p.x = CentreX() + x;
        p.y = CentreY() + y;
    }
    else
    {
        p.x = x;
        p.y = y;
    }
}

void DistortionMesh::GetPoint(int column, int row, float& x, float& y, int mode) const
{
    if (!Inside(column, row))
        return;
    const MeshPoint& p = mPoints[Index(column, row)];
    if (mode == 0)
    {
        x = p.x - GridX(column);
        y = p.y - GridY(row);
    }
    else if (mode == 1)
    {
        x = p.x;
        y = p.y;
    }
    else if (mode == 2)
    {
        x = p.x - CentreX();
        y = p.y - CentreY();
    }
}

void DistortionMesh::SetPointColor(int column, int row, uint32_t color)
{
    if (Inside(column, row))
        mPoints[Index(column, row)].color = color;
}

uint32_t DistortionMesh::GetPointColor(int column, int row) const
{
    return Inside(column, row) ? mPoints[Index(column, row)].color : 0u;
}

bool DistortionMesh::Draw(Graphics* g, float x, float y) const
{
    if (!g || !mImage)
        return false;
    Graphics local(*g);
    local.SetDrawMode(mDrawMode);
    // Truncation as the integer translation asks, kept inside the int range.
    local.Translate(static_cast<int>(std::clamp(x, -2147483520.0f, 2147483520.0f)),
        static_cast<int>(std::clamp(y, -2147483520.0f, 2147483520.0f)));
    TriVertex batch[kBatchTriangles][3];
    int count = 0;
    for (int r = 0; r + 1 < mRows; ++r)
        for (int c = 0; c + 1 < mColumns; ++c)
        {
            const size_t i = Index(c, r);
            const size_t below = i + static_cast<size_t>(mColumns);
            batch[count][0] = mPoints[i];
            batch[count][1] = mPoints[i + 1];
            batch[count][2] = mPoints[below + 1];
            batch[count + 1][0] = mPoints[i];
            batch[count + 1][1] = mPoints[below];
            batch[count + 1][2] = mPoints[below + 1];
            for (int t = count; t < count + 2; ++t)
                if (batch[t][0].color == kOpaqueWhite && batch[t][1].color == kOpaqueWhite &&
                    batch[t][2].color == kOpaqueWhite)
                    for (TriVertex& v : batch[t])
                        v.color = 0;
            count += 2;
            if (count == kBatchTriangles)
            {
                local.DrawTrianglesTex(mImage, batch, count);
                count = 0;
            }
        }
    if (count > 0)
        local.DrawTrianglesTex(mImage, batch, count);
    return true;
}

} // namespace Brio
