#include "libCore/DlgGraphEffect.h"

#include "framework/app/BrioAppBase.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/ValueHelpers.h"
#include "libCore/controls/ControlContainer.h"
#include "libCore/scenes/DistortionMesh.h"

#include "platform/system/DebugOutput.h"

#include <cmath>
#include <string>

namespace Brio {

std::shared_ptr<Image> RenderWidgetToImage(ControlContainer* widget)
{
    if (!widget || widget->IsInManager() || widget->mWidth <= 0 || widget->mHeight <= 0)
        return nullptr;
    if (widget->mWidth > kMaxSnapshotSide || widget->mHeight > kMaxSnapshotSide) {
        platform::DebugOutput("Dialog effect: no snapshot of a " + std::to_string(widget->mWidth) + "x" +
            std::to_string(widget->mHeight) + " dialog (sides up to " + std::to_string(kMaxSnapshotSide) + ")\n");
        return nullptr;
    }
    auto image = std::make_shared<MemoryImage>();
    image->Create(widget->mWidth, widget->mHeight);
    widget->Resize(widget->mX, widget->mY, widget->mWidth, widget->mHeight);
    WidgetManager temporary(gAppBase);
    temporary.mWidth = widget->mWidth;
    temporary.mHeight = widget->mHeight;
    temporary.AddWidget(widget);
    temporary.UpdateFrame();
    Graphics g(image.get());
    g.Translate(-widget->mX, -widget->mY);
    temporary.DrawWidgetsTo(&g);
    temporary.RemoveWidget(widget);
    image->CommitBits();
    return image;
}

bool StepValueToward(float& value, float target, float step)
{
    if (std::fabs(step) >= std::fabs(target - value))
        return true;
    value += target > value ? std::fabs(step) : -std::fabs(step);
    return false;
}

DlgGraphEffect::DlgGraphEffect(ControlContainer* dialog)
    : mSnapshot(RenderWidgetToImage(dialog))
    , mDialog(dialog)
{
}

DlgGraphEffect::~DlgGraphEffect() = default;

namespace {
float DialogWidth(const ControlContainer* d) { return d ? static_cast<float>(d->mWidth) : 0.0f; }
float DialogHeight(const ControlContainer* d) { return d ? static_cast<float>(d->mHeight) : 0.0f; }
} // namespace

DlgScale::DlgScale(ControlContainer* dialog, bool show, float step)
    : DlgGraphEffect(dialog)
    , mSize(show ? FloatPoint() : FloatPoint(DialogWidth(dialog), DialogHeight(dialog)))
    , mTarget(show ? FloatPoint(DialogWidth(dialog), DialogHeight(dialog)) : FloatPoint())
    , mStep(std::fabs(step))
{
}

void DlgScale::Update()
{
    if (MoveTowards(mSize, mTarget, mStep))
        MarkFinished();
}

void DlgScale::Draw(Graphics* g)
{
    if (!mSnapshot || !g)
        return;
    const int cx = mSnapshot->GetWidth() / 2;
    const int cy = mSnapshot->GetHeight() / 2;
    const int cw = static_cast<int>(mSize.mX);
    const int ch = static_cast<int>(mSize.mY);
    g->DrawImageStretched(mSnapshot.get(), cx - cw / 2, cy - ch / 2, cw, ch);
}

DlgAlpha::DlgAlpha(ControlContainer* dialog, bool show, float step)
    : DlgGraphEffect(dialog)
    , mAlpha(show ? 0.0f : 255.0f)
    , mTarget(show ? 255.0f : 0.0f)
    , mStep(std::fabs(step))
{
}

void DlgAlpha::Update()
{
    if (StepValueToward(mAlpha, mTarget, mStep))
        MarkFinished();
}

void DlgAlpha::Draw(Graphics* g)
{
    if (!mSnapshot || !g)
        return;
    Graphics faded(*g);
    faded.SetColor(Color(255, 255, 255, static_cast<int>(mAlpha)));
    faded.SetColorizeImages(true);
    faded.DrawImage(mSnapshot.get(), 0, 0);
}

DlgScroll::DlgScroll(ControlContainer* dialog, bool show, float step, float edge, bool horizontal)
    : DlgGraphEffect(dialog)
    , mStep(std::fabs(step))
    , mEdge(edge)
    , mHorizontal(horizontal)
{
    const float full = (horizontal ? DialogWidth(dialog) : DialogHeight(dialog)) - 2.0f * edge;
    mExtent = show ? 0.0f : full;
    mTarget = show ? full : 0.0f;
}

void DlgScroll::Update()
{
    if (StepValueToward(mExtent, mTarget, mStep))
        MarkFinished();
}

void DlgScroll::Draw(Graphics* g)
{
    if (!mSnapshot || !g)
        return;
    Image* image = mSnapshot.get();
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    const int e = static_cast<int>(mExtent);
    const int k = static_cast<int>(mEdge);
    if (mHorizontal) {
        const int start = w / 2 - e / 2;
        Graphics band(*g);
        band.ClipRect(start, 0, e, h);
        band.DrawImage(image, 0, 0);
        if (k > 0) {
            g->DrawImageRect(image, Rect(start - k, 0, k, h), Rect(0, 0, k, h));
            g->DrawImageRect(image, Rect(start + e, 0, k, h), Rect(w - k, 0, k, h));
        }
    } else {
        const int start = h / 2 - e / 2;
        Graphics band(*g);
        band.ClipRect(0, start, w, e);
        band.DrawImage(image, 0, 0);
        if (k > 0) {
            g->DrawImageRect(image, Rect(0, start - k, w, k), Rect(0, 0, w, k));
            g->DrawImageRect(image, Rect(0, start + e, w, k), Rect(0, h - k, w, k));
        }
    }
}

DlgDistortionMesh::DlgDistortionMesh(ControlContainer* dialog, bool show, int columns, int rows, float speed,
    float frequency, float amplitude)
    : DlgGraphEffect(dialog)
    , mMesh(std::make_shared<DistortionMesh>(columns, rows))
    , mFrequency(frequency)
    , mAmplitude(amplitude)
    , mTimeStep(std::fabs(speed / 100.0f))
    , mShow(show)
{
    if (mSnapshot) {
        mMesh->SetImage(mSnapshot.get());
        mMesh->SetSize(static_cast<float>(mSnapshot->GetWidth()), static_cast<float>(mSnapshot->GetHeight()));
    }
    mMesh->SetColor(0xFFFFFFFFu);
}

DlgDistortionMesh::~DlgDistortionMesh() = default;

void DlgDistortionMesh::Update()
{
    mTime += mTimeStep;
    const float span = std::fabs(mAmplitude);
    // Also ends an amplitude of 0 at once, which has no wave and no fade to run.
    if (span - mTime <= 0.0f) {
        MarkFinished();
        return;
    }
    const float f = mShow ? mFrequency - mTime : mFrequency;
    const float a = mShow ? mAmplitude - mTime : mAmplitude;
    const float fade = mTime * 255.0f / span;
    const float alpha = mShow ? fade : 255.0f - fade;
    const uint32_t colour = Color(255, 255, 255, static_cast<int>(alpha)).ToInt();
    for (int r = 0; r < mMesh->GetRows(); ++r)
        for (int c = 0; c < mMesh->GetColumns(); ++c) {
            const float phase = mTime * f + static_cast<float>((r + c) / 2);
            mMesh->SetPoint(c, r, std::cos(phase) * a, std::sin(phase) * a, 0);
            mMesh->SetPointColor(c, r, colour);
        }
}

void DlgDistortionMesh::Draw(Graphics* g)
{
    if (mSnapshot && g)
        mMesh->Draw(g, 0.0f, 0.0f);
}

} // namespace Brio
