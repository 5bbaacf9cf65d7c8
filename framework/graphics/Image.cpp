#include "framework/graphics/Image.h"

#include <algorithm>
#include <numeric>

namespace Brio {

void AnimInfo::SetPerFrameDelay(int frame, int delay)
{
    if (frame < 0)
        return;
    if (static_cast<int>(mPerFrameDelay.size()) < frame + 1)
        mPerFrameDelay.resize(static_cast<size_t>(frame) + 1, 0);
    mPerFrameDelay[static_cast<size_t>(frame)] = delay;
}

void AnimInfo::Compute(int numCels, int beginDelay, int endDelay)
{
    mNumCels = std::max(numCels, 1);
    mFrameDelay = std::max(mFrameDelay, 1);

    if (mAnimType == AnimType_PingPong && mNumCels >= 2) {
        mFrameMap.clear();
        for (int i = 0; i < mNumCels; ++i)
            mFrameMap.push_back(i);
        for (int i = mNumCels - 2; i >= 1; --i)
            mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty())
        mNumCels = static_cast<int>(mFrameMap.size());

    if (beginDelay > 0) {
        if (mPerFrameDelay.empty())
            mPerFrameDelay.resize(1, 0);
        mPerFrameDelay[0] = beginDelay;
    }
    if (endDelay > 0) {
        if (static_cast<int>(mPerFrameDelay.size()) < mNumCels)
            mPerFrameDelay.resize(static_cast<size_t>(mNumCels), 0);
        mPerFrameDelay[static_cast<size_t>(mNumCels) - 1] = endDelay;
    }

    if (!mPerFrameDelay.empty()) {
        mPerFrameDelay.resize(static_cast<size_t>(mNumCels), 0);
        int64_t total = 0;
        for (int& delay : mPerFrameDelay) {
            if (delay < 1)
                delay = mFrameDelay;
            total += delay;
        }
        mTotalAnimTime = static_cast<int>(std::min<int64_t>(total, INT32_MAX));
    } else {
        mTotalAnimTime = static_cast<int>(std::min<int64_t>(int64_t(mNumCels) * mFrameDelay, INT32_MAX));
    }
}

int AnimInfo::GetPerFrameCel(int time) const
{
    int64_t t = time;
    for (int frame = 0; frame < mNumCels && frame < static_cast<int>(mPerFrameDelay.size()); ++frame) {
        t -= mPerFrameDelay[static_cast<size_t>(frame)];
        if (t < 0)
            return frame;
    }
    return std::max(mNumCels - 1, 0);
}

int AnimInfo::GetCel(int time) const
{
    time = std::max(time, 0);
    int numCels = std::max(mNumCels, 1);
    int frame;
    if (mAnimType == AnimType_Once && time >= mTotalAnimTime) {
        if (!mFrameMap.empty())
            return mFrameMap.back();
        return numCels - 1;
    }
    // An animation that was never computed has no length; it stays on its first frame.
    int t = mTotalAnimTime > 0 ? time % mTotalAnimTime : 0;
    if (mPerFrameDelay.empty())
        frame = (t / std::max(mFrameDelay, 1)) % numCels;
    else
        frame = GetPerFrameCel(t);
    if (!mFrameMap.empty())
        return mFrameMap[static_cast<size_t>(std::clamp(frame, 0, static_cast<int>(mFrameMap.size()) - 1))];
    return frame;
}

Image::~Image() = default;

bool Image::PolyFill(const IntPoint*, int, const Rect&, const Color&, int, int, int, intptr_t) { return false; }
void Image::FillRect(const Rect&, const Color&, int) {}

void Image::DrawRect(const Rect& r, const Color& color, int drawMode)
{
    FillRect(Rect(r.mX, r.mY, r.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(r.mX, r.mY + r.mHeight, r.mWidth + 1, 1), color, drawMode);
    FillRect(Rect(r.mX, r.mY + 1, 1, r.mHeight - 1), color, drawMode);
    FillRect(Rect(r.mX + r.mWidth, r.mY + 1, 1, r.mHeight - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) {}
void Image::DrawLine(double, double, double, double, const Color&, int) {}
void Image::DrawLineAA(double, double, double, double, const Color&, int) {}

void Image::FillScanLines(const Span* spans, int count, const Color& color, int drawMode)
{
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1), color, drawMode);
}

void Image::FillScanLinesWithCoverage(const Span*, int, const Color&, int, const uint8_t*, int, int, int, int) {}
void Image::Blt(Image*, int, int, const Rect&, const Color&, int) {}
void Image::BltF(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}
void Image::BltRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}
void Image::StretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}
void Image::BltMatrix(Image*, float, float, const Matrix3&, const Rect&, const Color&, int, const Rect&, bool) {}
void Image::BltTrianglesTex(Image*, const TriVertex (*)[3], int, const Rect&, const Color&, int, float, float, bool) {}
void Image::BltMirror(Image*, int, int, const Rect&, const Color&, int) {}
void Image::StretchBltMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

Rect Image::GetCelRect(int cel)
{
    int columns = GetCelColumns();
    int w = GetCelWidth(), h = GetCelHeight();
    return Rect((cel % columns) * w, (cel / columns) * h, w, h);
}

Rect Image::GetCelRectRowCol(int column, int row)
{
    int w = GetCelWidth(), h = GetCelHeight();
    return Rect(column * w, row * h, w, h);
}

int Image::GetAnimCel(int time) const { return mAnimInfo ? mAnimInfo->GetCel(time) : 0; }

void Image::CopyAttributes(const Image& other)
{
    mNumRows = other.mNumRows;
    mNumCols = other.mNumCols;
    mAnimInfo.reset();
    if (other.mAnimInfo)
        mAnimInfo = std::make_unique<AnimInfo>(*other.mAnimInfo);
}

} // namespace Brio
