#include "framework/graphics/d3d/D3DInterface.h"

#include "framework/app/CriticalSection.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/PolygonClip.h"
#include "framework/graphics/d3d/TextureFormats.h"
#include "framework/graphics/d3d/TextureSizing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Brio {

namespace {

constexpr size_t kTriangleBatch = 100;

uint32_t Pack(const Color& c)
{
    return (uint32_t(c.mAlpha & 0xFF) << 24) | (uint32_t(c.mRed & 0xFF) << 16) | (uint32_t(c.mGreen & 0xFF) << 8) |
        uint32_t(c.mBlue & 0xFF);
}

D3DTLVertex Vertex(float x, float y, uint32_t color, float u = 0.0f, float v = 0.0f)
{
    D3DTLVertex t;
    t.sx = x;
    t.sy = y;
    t.sz = 0.0f;
    t.rhw = 1.0f;
    t.color = color;
    t.specular = 0;
    t.tu = u;
    t.tv = v;
    return t;
}

bool Outside(const D3DTLVertex& v, const Rect& clip)
{
    return v.sx < float(clip.mX) || v.sx >= float(clip.mX + clip.mWidth) || v.sy < float(clip.mY) ||
        v.sy >= float(clip.mY + clip.mHeight);
}

} // namespace

// ---- TextureData ----------------------------------------------------------------

void TextureData::ReleaseTextures()
{
    mTextures.clear();
    mPalette.reset();
}

void TextureData::CreateTextureDimensions(MemoryImage* image)
{
    int width = image->GetWidth(), height = image->GetHeight();
    int pw = width, ph = height;
    GetBestTextureDimensions(pw, ph, false, true, mImageFlags);
    pw = std::max(pw, 1);
    ph = std::max(ph, 1);

    int rightW = width % pw, rightH = ph;
    if (rightW > 0)
        GetBestTextureDimensions(rightW, rightH, true, true, mImageFlags);
    else
        rightW = pw;
    int bottomW = pw, bottomH = height % ph;
    if (bottomH > 0)
        GetBestTextureDimensions(bottomW, bottomH, true, true, mImageFlags);
    else
        bottomH = ph;
    int cornerW = width % pw > 0 ? width % pw : pw;
    int cornerH = height % ph > 0 ? height % ph : ph;
    GetBestTextureDimensions(cornerW, cornerH, true, true, mImageFlags);

    mTexPieceWidth = pw;
    mTexPieceHeight = ph;
    mTexVecWidth = (width + pw - 1) / pw;
    mTexVecHeight = (height + ph - 1) / ph;
    mTextures.clear();
    mTextures.resize(static_cast<size_t>(mTexVecWidth) * static_cast<size_t>(mTexVecHeight));
    for (int row = 0; row < mTexVecHeight; ++row)
        for (int col = 0; col < mTexVecWidth; ++col) {
            TexturePiece& p = mTextures[static_cast<size_t>(row * mTexVecWidth + col)];
            bool lastCol = col == mTexVecWidth - 1, lastRow = row == mTexVecHeight - 1;
            p.mWidth = lastCol && lastRow ? cornerW : lastCol ? rightW : lastRow ? bottomW : pw;
            p.mHeight = lastCol && lastRow ? cornerH : lastCol ? rightH : lastRow ? bottomH : ph;
        }
    mMaxTotalU = float(width) / float(pw);
    mMaxTotalV = float(height) / float(ph);
}

namespace {

// Copies the image's part at (x, y) into the piece, repeating the last column and
// row once so that filtering at the edge of the picture sees its own pixels.
void CopyImageToTexture(platform::Texture* texture, MemoryImage* image, int x, int y, int pieceWidth,
    int pieceHeight, uint32_t format, D3DInterface& d3d)
{
    platform::LockedTexture l;
    if (d3d.CheckD3DError(texture->Lock(&l, false), "Lock Texture"))
        return;
    int imageWidth = image->GetWidth();
    int width = std::min({pieceWidth, imageWidth - x, l.width});
    int height = std::min({pieceHeight, image->GetHeight() - y, l.height});
    if (width > 0 && height > 0) {
        const uint32_t* bits = image->mBits.get();
        const uint32_t* table = image->GetColorTable();
        const uint8_t* indices = image->GetColorIndices();
        int bytes = format == D3DFORMAT_A8R8G8B8 ? 4 : format == D3DFORMAT_PALETTE8 ? 1 : 2;
        bool extraColumn = width < pieceWidth && width < l.width;
        for (int row = 0; row < height; ++row) {
            uint8_t* out = l.bits + static_cast<ptrdiff_t>(row) * l.pitch;
            size_t at = static_cast<size_t>(y + row) * static_cast<size_t>(imageWidth) + static_cast<size_t>(x);
            for (int col = 0; col < width; ++col, ++at) {
                if (format == D3DFORMAT_PALETTE8) {
                    out[col] = indices ? indices[at] : 0;
                    continue;
                }
                uint32_t p = (table && indices) ? table[indices[at]] : bits ? bits[at] : 0;
                if (format == D3DFORMAT_A8R8G8B8) {
                    std::memcpy(out + col * 4, &p, 4);
                } else {
                    uint16_t w = format == D3DFORMAT_A4R4G4B4
                        ? uint16_t(((p >> 16) & 0xF000) | ((p >> 12) & 0x0F00) | ((p >> 8) & 0x00F0) | ((p >> 4) & 0x000F))
                        : uint16_t(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
                    std::memcpy(out + col * 2, &w, 2);
                }
            }
            if (extraColumn)
                std::memcpy(out + width * bytes, out + (width - 1) * bytes, static_cast<size_t>(bytes));
        }
        if (height < pieceHeight && height < l.height)
            std::memcpy(l.bits + static_cast<ptrdiff_t>(height) * l.pitch,
                l.bits + static_cast<ptrdiff_t>(height - 1) * l.pitch,
                static_cast<size_t>((width + (extraColumn ? 1 : 0)) * bytes));
    }
    d3d.CheckD3DError(texture->Unlock(), "Texture Unlock");
}

} // namespace

void TextureData::CreateTextures(MemoryImage* image, D3DInterface& d3d)
{
    platform::RenderDevice* device = d3d.GetDevice();
    if (!device)
        return;
    image->DeleteSoftwareBuffers();
    image->CommitBits();

    uint32_t& supported = TextureLimits().supportedTextureFormats;
    uint32_t flags = image->mD3DFlags;
    uint32_t format = D3DFORMAT_A8R8G8B8;
    std::shared_ptr<platform::TexturePalette> palette;
    if (!image->HasPartialAlpha() && !image->HasTransparency() && (supported & D3DFORMAT_R5G6B5) &&
        !(flags & D3DIMAGEFLAG_NO_565))
        format = D3DFORMAT_R5G6B5;
    if (image->GetColorIndices() && image->GetColorTable() && (supported & D3DFORMAT_PALETTE8)) {
        platform::PaletteEntry entries[platform::kPaletteSize];
        const uint32_t* table = image->GetColorTable();
        for (int i = 0; i < platform::kPaletteSize; ++i) {
            uint32_t c = table[i];
            entries[i] = platform::PaletteEntry{uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c), uint8_t(c >> 24)};
        }
        if (device->CreatePalette(entries, &palette) == platform::DeviceResult::Ok)
            format = D3DFORMAT_PALETTE8;
        else
            supported &= ~uint32_t(D3DFORMAT_PALETTE8);
    }
    if (format == D3DFORMAT_A8R8G8B8) {
        if ((flags & D3DIMAGEFLAG_USE_4444) && (supported & D3DFORMAT_A4R4G4B4))
            format = D3DFORMAT_A4R4G4B4;
        else if (!(supported & D3DFORMAT_A8R8G8B8))
            format = D3DFORMAT_A4R4G4B4;
    }

    bool laidOut = false;
    if (image->GetWidth() != mWidth || image->GetHeight() != mHeight || format != mPixelFormat ||
        flags != mImageFlags || mTextures.empty()) {
        ReleaseTextures();
        mPixelFormat = format;
        mImageFlags = flags;
        CreateTextureDimensions(image);
        laidOut = true;
    }
    mPalette = palette;

    size_t index = 0;
    for (int y = 0; y < image->GetHeight(); y += mTexPieceHeight) {
        for (int x = 0; x < image->GetWidth(); x += mTexPieceWidth, ++index) {
            if (index >= mTextures.size())
                break;
            TexturePiece& piece = mTextures[index];
            if (laidOut) {
                if (!d3d.SetTexture(nullptr, "SetTexture NULL") ||
                    device->CreateTexture(piece.mWidth, piece.mHeight, TextureFormatForCode(format), &piece.mTexture) !=
                        platform::DeviceResult::Ok) {
                    piece.mTexture.reset();
                    mPixelFormat = D3DFORMAT_NONE;
                    return;
                }
            }
            // A changed colour table comes with a new palette: every piece takes it.
            if (mPalette && piece.mTexture)
                piece.mTexture->SetPalette(mPalette);
            if (piece.mTexture)
                CopyImageToTexture(piece.mTexture.get(), image, x, y, piece.mWidth, piece.mHeight, format, d3d);
        }
    }
    mWidth = image->GetWidth();
    mHeight = image->GetHeight();
    mBitsChangedCount = image->mBitsChangedCount;
    mPixelFormat = format;
}

platform::Texture* TextureData::GetTexturePiece(int x, int y, int& width, int& height, float& u1, float& v1,
    float& u2, float& v2)
{
    int col = mTexPieceWidth > 0 ? x / mTexPieceWidth : -1;
    int row = mTexPieceHeight > 0 ? y / mTexPieceHeight : -1;
    if (x < 0 || y < 0 || col < 0 || row < 0 || col >= mTexVecWidth || row >= mTexVecHeight ||
        static_cast<size_t>(row * mTexVecWidth + col) >= mTextures.size()) {
        width = height = 0;
        return nullptr;
    }
    TexturePiece& piece = mTextures[static_cast<size_t>(row * mTexVecWidth + col)];
    int fx = x % mTexPieceWidth, fy = y % mTexPieceHeight;
    int right = std::min(fx + width, piece.mWidth);
    int bottom = std::min(fy + height, piece.mHeight);
    width = right - fx;
    height = bottom - fy;
    u1 = float(fx) / float(piece.mWidth);
    v1 = float(fy) / float(piece.mHeight);
    u2 = float(right) / float(piece.mWidth);
    v2 = float(bottom) / float(piece.mHeight);
    return piece.mTexture.get();
}

namespace {

// Walks the pieces under a source rectangle (kept inside the image), row by row.
template <typename PieceFn>
void ForEachPiece(TextureData& data, const Rect& srcRect, PieceFn fn)
{
    Rect r = srcRect.Intersection(Rect(0, 0, data.mWidth, data.mHeight));
    int bottom = r.mY + r.mHeight, right = r.mX + r.mWidth;
    float oy = 0.0f;
    for (int sy = r.mY; sy < bottom;) {
        float ox = 0.0f;
        int rowHeight = 0;
        for (int sx = r.mX; sx < right;) {
            int w = right - sx, h = bottom - sy;
            float u1, v1, u2, v2;
            platform::Texture* texture = data.GetTexturePiece(sx, sy, w, h, u1, v1, u2, v2);
            if (!texture || w <= 0 || h <= 0)
                return;
            fn(texture, ox, oy, float(w), float(h), u1, v1, u2, v2);
            ox += float(w);
            sx += w;
            rowHeight = h;
        }
        oy += float(rowHeight);
        sy += rowHeight;
    }
}

} // namespace

void TextureData::Blt(D3DInterface& d3d, float x, float y, const Rect& srcRect, const Color& color)
{
    uint32_t c = Pack(color);
    ForEachPiece(*this, srcRect,
        [&](platform::Texture* texture, float ox, float oy, float w, float h, float u1, float v1, float u2, float v2) {
            float left = x + ox - 0.5f, top = y + oy - 0.5f;
            D3DTLVertex quad[4] = {Vertex(left, top, c, u1, v1), Vertex(left, top + h, c, u1, v2),
                Vertex(left + w, top, c, u2, v1), Vertex(left + w, top + h, c, u2, v2)};
            if (d3d.SetTexture(texture, "SetTexture gTexture"))
                d3d.DrawVertices(platform::PrimitiveType::TriangleStrip, quad, 4, "DrawPrimitive (Tri) 1");
        });
}

void TextureData::BltTransformed(D3DInterface& d3d, const Matrix3& matrix, const Rect& srcRect, const Color& color,
    const Rect* clip, float x, float y, bool center)
{
    uint32_t c = Pack(color);
    float startX = center ? -float(srcRect.mWidth) * 0.5f : 0.0f;
    float startY = center ? -float(srcRect.mHeight) * 0.5f : 0.0f;
    float bias = center ? 0.0f : 0.5f;
    ForEachPiece(*this, srcRect,
        [&](platform::Texture* texture, float ox, float oy, float w, float h, float u1, float v1, float u2, float v2) {
            float corners[4][2] = {{startX + ox, startY + oy}, {startX + ox, startY + oy + h},
                {startX + ox + w, startY + oy}, {startX + ox + w, startY + oy + h}};
            float uv[4][2] = {{u1, v1}, {u1, v2}, {u2, v1}, {u2, v2}};
            D3DTLVertex quad[4];
            bool outside = false;
            for (int i = 0; i < 4; ++i) {
                float in[3] = {corners[i][0], corners[i][1], 1.0f}, out[3];
                matrix.TransformVector3(out, in);
                quad[i] = Vertex(out[0] + x - bias, out[1] + y - bias, c, uv[i][0], uv[i][1]);
                outside = outside || (clip && Outside(quad[i], *clip));
            }
            if (!d3d.SetTexture(texture, "SetTexture gTexture"))
                return;
            if (outside) {
                VertexList polygon;
                for (int i : {0, 1, 3, 2})
                    polygon.PushBack(quad[i]);
                d3d.DrawPolyClipped(clip, polygon);
            } else {
                d3d.DrawVertices(platform::PrimitiveType::TriangleStrip, quad, 4, "DrawPrimitive (Tri) 3");
            }
        });
}

void TextureData::BltTriangles(D3DInterface& d3d, const TriVertex (*triangles)[3], int count, const Rect* clip,
    uint32_t color, float tx, float ty)
{
    if (!triangles || count <= 0 || mTextures.empty())
        return;
    auto out = [&](const TriVertex& t) {
        return Vertex(t.x + tx, t.y + ty, t.color ? t.color : color, t.u * mMaxTotalU, t.v * mMaxTotalV);
    };
    auto crosses = [&](const D3DTLVertex* v) {
        return clip && (Outside(v[0], *clip) || Outside(v[1], *clip) || Outside(v[2], *clip));
    };

    if (mMaxTotalU <= 1.0f && mMaxTotalV <= 1.0f) {
        if (!d3d.SetTexture(mTextures[0].mTexture.get(), "SetTexture gTexture"))
            return;
        std::vector<D3DTLVertex> batch;
        batch.reserve(kTriangleBatch * 3);
        auto flush = [&]() {
            if (!batch.empty())
                d3d.DrawVertices(platform::PrimitiveType::TriangleList, batch.data(), batch.size(),
                    "DrawPrimitive (TriList)");
            batch.clear();
        };
        for (int t = 0; t < count; ++t) {
            D3DTLVertex v[3] = {out(triangles[t][0]), out(triangles[t][1]), out(triangles[t][2])};
            if (crosses(v)) {
                // Triangles that reach over the clip rectangle are cut to it.
                flush();
                VertexList polygon;
                for (const D3DTLVertex& x : v)
                    polygon.PushBack(x);
                d3d.DrawPolyClipped(clip, polygon);
                continue;
            }
            batch.insert(batch.end(), v, v + 3);
            if (batch.size() == kTriangleBatch * 3)
                flush();
        }
        flush();
        return;
    }

    for (int t = 0; t < count; ++t) {
        D3DTLVertex v[3] = {out(triangles[t][0]), out(triangles[t][1]), out(triangles[t][2])};
        float minU = std::min({v[0].tu, v[1].tu, v[2].tu}), maxU = std::max({v[0].tu, v[1].tu, v[2].tu});
        float minV = std::min({v[0].tv, v[1].tv, v[2].tv}), maxV = std::max({v[0].tv, v[1].tv, v[2].tv});
        if (!std::isfinite(minU + maxU + minV + maxV))
            continue;
        int firstCol = std::clamp(int(std::floor(minU)), 0, mTexVecWidth - 1);
        int lastCol = std::clamp(int(std::ceil(maxU)) - 1, 0, mTexVecWidth - 1);
        int firstRow = std::clamp(int(std::floor(minV)), 0, mTexVecHeight - 1);
        int lastRow = std::clamp(int(std::ceil(maxV)) - 1, 0, mTexVecHeight - 1);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int col = firstCol; col <= lastCol; ++col) {
                TexturePiece& piece = mTextures[static_cast<size_t>(row * mTexVecWidth + col)];
                float su = col == mTexVecWidth - 1 ? float(mTexPieceWidth) / float(piece.mWidth) : 1.0f;
                float sv = row == mTexVecHeight - 1 ? float(mTexPieceHeight) / float(piece.mHeight) : 1.0f;
                VertexList polygon;
                for (const D3DTLVertex& x : v) {
                    D3DTLVertex p = x;
                    p.tu = (p.tu - float(col)) * su;
                    p.tv = (p.tv - float(row)) * sv;
                    polygon.PushBack(p);
                }
                ClipPolygonToUnitUV(polygon);
                if (polygon.size() < 3 || !d3d.SetTexture(piece.mTexture.get(), "SetTexture gTexture"))
                    continue;
                if (clip)
                    d3d.DrawPolyClipped(clip, polygon);
                else
                    d3d.DrawVertices(platform::PrimitiveType::TriangleFan, &polygon[0], polygon.size(),
                        "DrawPrimitive (Tri) 4");
            }
    }
}

// ---- D3DInterface ---------------------------------------------------------------

std::string& D3DInterface::ErrorText()
{
    static std::string text;
    return text;
}

D3DInterface::D3DInterface()
{
    D3DTextureLimits& limits = TextureLimits();
    limits = D3DTextureLimits();
}

D3DInterface::~D3DInterface() { Cleanup(); }

bool D3DInterface::CheckD3DError(platform::DeviceResult result, const char* label)
{
    if (result == platform::DeviceResult::Ok)
        return false;
    ErrorText() = std::string(label) + ": " + platform::DeviceResultName(result);
    if (mLink.recordRuntimeError)
        mLink.recordRuntimeError(ErrorText());
    return true;
}

bool D3DInterface::InitFromDisplay(const D3DDisplayLink& link)
{
    ErrorText().clear();
    mLink = link;
    if (!mLink.device || !mLink.drawSurface) {
        CheckD3DError(platform::DeviceResult::InvalidCall, "Query DrawSurface");
        return false;
    }
    return InitD3D();
}

bool D3DInterface::InitD3D()
{
    platform::RenderDevice* device = mLink.device;
    if (!device) {
        CheckD3DError(platform::DeviceResult::InvalidCall, "QueryInterface IID_IDirect3D7");
        return false;
    }
    if (CheckD3DError(device->SetRenderTarget(mLink.drawSurface), "CreateDevice IID_IDirect3DHALDevice"))
        return false;

    platform::DeviceCaps caps;
    if (CheckD3DError(device->GetCaps(&caps), ""))
        return false;
    D3DTextureLimits& limits = TextureLimits();
    if (caps.maxTextureWidth == 0) {
        limits.minTextureWidth = limits.minTextureHeight = 64;
        limits.maxTextureWidth = limits.maxTextureHeight = 64;
        limits.maxTextureAspectRatio = 1;
    } else {
        limits.maxTextureWidth = std::min(caps.maxTextureWidth, 1024);
        limits.maxTextureHeight = std::min(caps.maxTextureHeight, 1024);
        limits.minTextureWidth = std::max(caps.minTextureWidth, 1);
        limits.minTextureHeight = std::max(caps.minTextureHeight, 1);
        limits.maxTextureAspectRatio = caps.maxTextureAspectRatio == 0 ? 65536 : caps.maxTextureAspectRatio;
    }
    mLinearFilter = false;

    std::vector<platform::TextureFormat> formats;
    limits.supportedTextureFormats = 0;
    if (CheckD3DError(device->EnumTextureFormats(&formats), "EnumTextureFormats"))
        return false;
    limits.supportedTextureFormats = TextureFormatMask(formats);
    if (!caps.alphaPalette)
        limits.supportedTextureFormats &= ~uint32_t(D3DFORMAT_PALETTE8);

    mViewport = platform::Viewport{0, 0, mLink.width, mLink.height, 0.0f, 1.0f};
    if (CheckD3DError(device->SetViewport(mViewport), "SetViewport"))
        return false;
    if (CheckD3DError(device->Clear(0xFF000000), "Clear"))
        return false;
    return true;
}

bool D3DInterface::PreDraw()
{
    if (mLink.isMinimized && mLink.isMinimized())
        return false;
    if (mSceneBegun)
        return true;
    platform::RenderDevice* device = mLink.device;
    if (!device || !mLink.drawSurface)
        return false;
    if (CheckD3DError(device->SetRenderTarget(mLink.drawSurface), "SetRenderTarget"))
        return false;
    if (CheckD3DError(device->SetViewport(mViewport), "SetViewport") ||
        CheckD3DError(device->BeginScene(), "BeginScene"))
        return false;

    using platform::RenderState;
    using platform::TextureStageState;
    bool failed = CheckD3DError(device->SetRenderState(RenderState::AlphaBlendEnable, 1), "SetRenderState ALPHABLENDENABLE") ||
        CheckD3DError(device->SetRenderState(RenderState::SrcBlend, platform::kBlendSrcAlpha), "SetRenderState SRCBLEND") ||
        CheckD3DError(device->SetRenderState(RenderState::DestBlend, platform::kBlendInvSrcAlpha), "SetRenderState DESTBLEND") ||
        CheckD3DError(device->SetRenderState(RenderState::Lighting, 0), "SetRenderState LIGHTING") ||
        CheckD3DError(device->SetTextureStageState(0, TextureStageState::MinFilter, platform::kFilterPoint),
            "SetTextureStageState MINFILTER") ||
        CheckD3DError(device->SetTextureStageState(0, TextureStageState::MagFilter, platform::kFilterPoint),
            "SetTextureStageState MAGFILTER") ||
        CheckD3DError(device->SetTextureStageState(0, TextureStageState::MipFilter, platform::kMipNone),
            "SetTextureStageState MIPFILTER") ||
        CheckD3DError(device->SetTextureStageState(0, TextureStageState::AlphaOp, platform::kTextureOpModulate),
            "SetTextureStageState ALPHAOP") ||
        CheckD3DError(device->SetTextureStageState(0, TextureStageState::AddressU, platform::kAddressClamp),
            "SetTextureStageState ADDRESSU") ||
        CheckD3DError(device->SetTextureStageState(0, TextureStageState::AddressV, platform::kAddressClamp),
            "SetTextureStageState ADDRESSV") ||
        CheckD3DError(device->SetRenderState(RenderState::DitherEnable, 0), "SetRenderState DITHERENABLE") ||
        CheckD3DError(device->SetRenderState(RenderState::SpecularEnable, 0), "SetRenderState SPECULARENABLE") ||
        CheckD3DError(device->SetRenderState(RenderState::ZWriteEnable, 0), "SetRenderState ZWRITEENABLE") ||
        CheckD3DError(device->SetRenderState(RenderState::ZEnable, 0), "SetRenderState ZENABLE") ||
        CheckD3DError(device->SetRenderState(RenderState::CullMode, platform::kCullNone), "SetRenderState CULLMODE");
    mSceneBegun = true;
    mLinearFilter = false;
    return !failed;
}

void D3DInterface::Flush()
{
    if (!mSceneBegun)
        return;
    // Cleared before the scene ends, so a failure to end it is still seen by the
    // display at its next frame.
    ErrorText().clear();
    mSceneBegun = false;
    if (mLink.device)
        CheckD3DError(mLink.device->EndScene(), "EndScene");
}

void D3DInterface::SetDrawMode(int drawMode)
{
    if (!mLink.device)
        return;
    CheckD3DError(mLink.device->SetRenderState(platform::RenderState::SrcBlend, platform::kBlendSrcAlpha),
        "SetRenderState SRCBLEND");
    CheckD3DError(mLink.device->SetRenderState(platform::RenderState::DestBlend,
                      drawMode == 0 ? platform::kBlendInvSrcAlpha : platform::kBlendOne),
        "SetRenderState DESTBLEND");
}

void D3DInterface::SetLinearFilter(bool linear)
{
    if (linear == mLinearFilter || !mLink.device)
        return;
    using platform::TextureStageState;
    const char* label = linear ? "SetTextureStageState LINEAR" : "SetTextureStageState Point";
    uint32_t filter = linear ? platform::kFilterLinear : platform::kFilterPoint;
    uint32_t mip = linear ? platform::kMipPoint : platform::kMipNone;
    CheckD3DError(mLink.device->SetTextureStageState(0, TextureStageState::MinFilter, filter), label);
    CheckD3DError(mLink.device->SetTextureStageState(0, TextureStageState::MagFilter, filter), label);
    CheckD3DError(mLink.device->SetTextureStageState(0, TextureStageState::MipFilter, mip), label);
    mLinearFilter = linear;
}

bool D3DInterface::SetTexture(platform::Texture* texture, const char* label)
{
    return mLink.device && !CheckD3DError(mLink.device->SetTexture(0, texture), label);
}

bool D3DInterface::DrawVertices(platform::PrimitiveType type, const D3DTLVertex* vertices, size_t count,
    const char* label)
{
    if (!mLink.device || !vertices)
        return false;
    mScratch.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const D3DTLVertex& v = vertices[i];
        platform::TLVertex& t = mScratch[i];
        t.x = v.sx;
        t.y = v.sy;
        t.z = v.sz;
        t.rhw = v.rhw;
        t.diffuse = v.color;
        t.specular = v.specular;
        t.u = v.tu;
        t.v = v.tv;
    }
    return !CheckD3DError(mLink.device->DrawPrimitive(type, mScratch.data(), count), label);
}

bool D3DInterface::PrepareImageTexture(MemoryImage* image)
{
    if (!image || !mLink.device)
        return false;
    bool isNew = false;
    bool purge = false;
    if (!image->mD3DData) {
        image->mD3DData = std::make_unique<TextureData>().release();
        isNew = true;
        purge = image->mPurgeBits;
        if (mLink.displayLock) {
            ScopedCriticalSection guard(*mLink.displayLock);
            mImageSet.insert(image);
        } else {
            mImageSet.insert(image);
        }
    }
    TextureData* data = image->mD3DData;
    if (data->mPixelFormat == D3DFORMAT_NONE || image->GetWidth() != data->mWidth ||
        image->GetHeight() != data->mHeight || image->mBitsChangedCount != data->mBitsChangedCount ||
        image->mD3DFlags != data->mImageFlags)
        data->CreateTextures(image, *this);
    if (isNew && purge)
        image->PurgeBits();
    return data->mPixelFormat != D3DFORMAT_NONE;
}

void D3DInterface::Blt(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode, bool linear)
{
    auto* image = dynamic_cast<MemoryImage*>(src);
    if (!image || !PreDraw() || !PrepareImageTexture(image))
        return;
    SetDrawMode(drawMode);
    SetLinearFilter(linear);
    image->mD3DData->Blt(*this, x, y, srcRect, color);
}

void D3DInterface::BltF(Image* src, float x, float y, const Rect& srcRect, const Rect* clip, const Color& color,
    int drawMode)
{
    Matrix3 m;
    m.Translate(x, y);
    BltTransformed(src, clip, color, drawMode, srcRect, m, true, 0.0f, 0.0f, false);
}

void D3DInterface::BltMirror(Image* src, float x, float y, const Rect& srcRect, const Color& color, int drawMode,
    bool linear)
{
    Matrix3 m;
    m.Translate(-float(srcRect.mWidth), 0.0f);
    m.Scale(-1.0f, 1.0f);
    m.Translate(x, y);
    BltTransformed(src, nullptr, color, drawMode, srcRect, m, linear, 0.0f, 0.0f, false);
}

void D3DInterface::StretchBlt(Image* src, const Rect& dest, const Rect& srcRect, const Rect& clip, const Color& color,
    int drawMode, bool fastStretch, bool mirror)
{
    if (srcRect.mWidth <= 0 || srcRect.mHeight <= 0)
        return;
    float sx = float(dest.mWidth) / float(srcRect.mWidth);
    float sy = float(dest.mHeight) / float(srcRect.mHeight);
    Matrix3 m;
    if (mirror) {
        m.Translate(-float(srcRect.mWidth), 0.0f);
        m.Scale(-sx, sy);
    } else {
        m.Scale(sx, sy);
    }
    m.Translate(float(dest.mX), float(dest.mY));
    BltTransformed(src, &clip, color, drawMode, srcRect, m, !fastStretch, 0.0f, 0.0f, false);
}

void D3DInterface::BltRotated(Image* src, float x, float y, const Rect& clip, const Color& color, int drawMode,
    double angle, float centerX, float centerY, const Rect& srcRect)
{
    Matrix3 m;
    m.Translate(-centerX, -centerY);
    m.RotateRad(float(angle));
    m.Translate(x + centerX, y + centerY);
    BltTransformed(src, &clip, color, drawMode, srcRect, m, true, 0.0f, 0.0f, false);
}

void D3DInterface::BltTransformed(Image* image, const Rect* clip, const Color& color, int drawMode,
    const Rect& srcRect, const Matrix3& matrix, bool linear, float x, float y, bool center)
{
    auto* memory = dynamic_cast<MemoryImage*>(image);
    if (!memory || !PreDraw() || !PrepareImageTexture(memory))
        return;
    SetDrawMode(drawMode);
    SetLinearFilter(linear);
    memory->mD3DData->BltTransformed(*this, matrix, srcRect, color, clip, x, y, center);
}

void D3DInterface::DrawTrianglesTex(Image* texture, const TriVertex (*triangles)[3], int count, const Rect& clip,
    const Color& color, int drawMode, float tx, float ty, bool linear)
{
    auto* image = dynamic_cast<MemoryImage*>(texture);
    if (!image || !triangles || count <= 0 || !PreDraw() || !PrepareImageTexture(image))
        return;
    SetDrawMode(drawMode);
    SetLinearFilter(linear);
    image->mD3DData->BltTriangles(*this, triangles, count, &clip, Pack(color), tx, ty);
}

void D3DInterface::DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode)
{
    if (!PreDraw())
        return;
    SetDrawMode(drawMode);
    uint32_t c = Pack(color);
    D3DTLVertex line[3] = {Vertex(float(x1), float(y1), c), Vertex(float(x2), float(y2), c),
        Vertex(float(x2) + 0.5f, float(y2) + 0.5f, c)};
    if (SetTexture(nullptr, "SetTexture NULL"))
        DrawVertices(platform::PrimitiveType::LineStrip, line, 3, "DrawPrimitive (Line)");
}

void D3DInterface::FillRect(const Rect& rect, const Color& color, int drawMode)
{
    if (!PreDraw())
        return;
    SetDrawMode(drawMode);
    uint32_t c = Pack(color);
    float left = float(rect.mX) - 0.5f, top = float(rect.mY) - 0.5f;
    float w = float(rect.mWidth), h = float(rect.mHeight);
    D3DTLVertex quad[4] = {Vertex(left, top, c), Vertex(left, top + h, c), Vertex(left + w, top, c),
        Vertex(left + w, top + h, c)};
    if (SetTexture(nullptr, "SetTexture NULL"))
        DrawVertices(platform::PrimitiveType::TriangleStrip, quad, 4, "DrawPrimitive (Rect)");
}

void D3DInterface::FillPoly(const IntPoint* points, int count, const Rect* clip, const Color& color, int drawMode,
    int tx, int ty)
{
    if (!points || count < 3 || !PreDraw())
        return;
    SetDrawMode(drawMode);
    if (!SetTexture(nullptr, "SetTexture NULL"))
        return;
    uint32_t c = Pack(color);
    VertexList polygon;
    polygon.Reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        polygon.PushBack(Vertex(float(points[i].mX + tx), float(points[i].mY + ty), c));
    if (clip)
        DrawPolyClipped(clip, polygon);
    else
        DrawVertices(platform::PrimitiveType::TriangleFan, &polygon[0], polygon.size(), "DrawPrimitive (FillPoly)");
}

void D3DInterface::DrawPolyClipped(const Rect* clip, const VertexList& vertices)
{
    if (vertices.size() < 3)
        return;
    VertexList a = vertices, b;
    if (clip) {
        ClipPolygonMin(CLIP_X, float(clip->mX), a, b);
        a.Clear();
        ClipPolygonMin(CLIP_Y, float(clip->mY), b, a);
        b.Clear();
        ClipPolygonMax(CLIP_X, float(clip->mX + clip->mWidth), a, b);
        a.Clear();
        ClipPolygonMax(CLIP_Y, float(clip->mY + clip->mHeight), b, a);
    }
    if (a.size() >= 3)
        DrawVertices(platform::PrimitiveType::TriangleFan, &a[0], a.size(), "DrawPrimitive (Tri) 2");
}

bool D3DInterface::ReadTextureBits(MemoryImage* image)
{
    if (!image || !image->mD3DData)
        return false;
    TextureData* data = image->mD3DData;
    if (data->mBitsChangedCount != image->mBitsChangedCount || data->mPixelFormat == D3DFORMAT_NONE)
        return false;
    uint32_t* bits = image->mBits.get();
    int imageWidth = image->GetWidth(), imageHeight = image->GetHeight();
    if (!bits || imageWidth != data->mWidth || imageHeight != data->mHeight)
        return false;
    std::vector<platform::PaletteEntry> palette(platform::kPaletteSize);
    if (data->mPalette)
        data->mPalette->GetEntries(0, platform::kPaletteSize, palette.data());

    size_t index = 0;
    for (int y = 0; y < imageHeight; y += data->mTexPieceHeight) {
        for (int x = 0; x < imageWidth; x += data->mTexPieceWidth, ++index) {
            if (index >= data->mTextures.size() || !data->mTextures[index].mTexture)
                return false;
            TexturePiece& piece = data->mTextures[index];
            platform::LockedTexture l;
            if (CheckD3DError(piece.mTexture->Lock(&l, true), "Lock Texture"))
                return false;
            int w = std::min({piece.mWidth, imageWidth - x, l.width});
            int h = std::min({piece.mHeight, imageHeight - y, l.height});
            for (int row = 0; row < h; ++row) {
                const uint8_t* in = l.bits + static_cast<ptrdiff_t>(row) * l.pitch;
                uint32_t* out = bits + static_cast<size_t>(y + row) * static_cast<size_t>(imageWidth) + x;
                for (int col = 0; col < w; ++col) {
                    uint32_t p = 0;
                    switch (data->mPixelFormat) {
                    case D3DFORMAT_A8R8G8B8:
                        std::memcpy(&p, in + col * 4, 4);
                        break;
                    case D3DFORMAT_A4R4G4B4: {
                        uint16_t t;
                        std::memcpy(&t, in + col * 2, 2);
                        // The alpha nibble is widened to the whole byte, so what was
                        // see-through stays so; the colours keep the nibble on top.
                        uint32_t a = (t >> 12) & 0xF;
                        p = ((a * 17) << 24) | (uint32_t((t >> 8) & 0xF) << 20) | (uint32_t((t >> 4) & 0xF) << 12) |
                            (uint32_t(t & 0xF) << 4);
                        break;
                    }
                    case D3DFORMAT_R5G6B5: {
                        uint16_t t;
                        std::memcpy(&t, in + col * 2, 2);
                        p = 0xFF000000u | (uint32_t((t >> 11) & 0x1F) << 19) | (uint32_t((t >> 5) & 0x3F) << 10) |
                            (uint32_t(t & 0x1F) << 3);
                        break;
                    }
                    default: {
                        const platform::PaletteEntry& e = palette[in[col]];
                        p = (uint32_t(e.alpha) << 24) | (uint32_t(e.red) << 16) | (uint32_t(e.green) << 8) | e.blue;
                        break;
                    }
                    }
                    out[col] = p;
                }
            }
            CheckD3DError(piece.mTexture->Unlock(), "Texture Unlock");
        }
    }
    return true;
}

void D3DInterface::DeleteTextureData(MemoryImage* image)
{
    std::unique_ptr<TextureData> owned(image->mD3DData);
    image->mD3DData = nullptr;
}

void D3DInterface::RemoveImageTexture(MemoryImage* image)
{
    if (!image)
        return;
    DeleteTextureData(image);
    if (mLink.displayLock) {
        ScopedCriticalSection guard(*mLink.displayLock);
        mImageSet.erase(image);
    } else {
        mImageSet.erase(image);
    }
}

void D3DInterface::Cleanup()
{
    if (mSceneBegun) {
        mSceneBegun = false;
        ErrorText().clear();
        if (mLink.device)
            mLink.device->EndScene();
    }
    {
        std::unique_ptr<ScopedCriticalSection> guard;
        if (mLink.displayLock)
            guard = std::make_unique<ScopedCriticalSection>(*mLink.displayLock);
        for (MemoryImage* image : mImageSet)
            DeleteTextureData(image);
        mImageSet.clear();
    }
    mLink.device = nullptr;
    mLink.drawSurface = nullptr;
}

} // namespace Brio
