#pragma once
// The animations of a dialog's snapshot that show and hide effects play: scale,
// alpha, scroll and water (a distortion mesh), and the snapshot itself, drawn through
// a temporary widget manager while the dialog is off screen. Depends on
// libCore/controls, libCore/scenes.

#include "framework/graphics/Point.h"

#include <memory>

namespace Brio {

class ControlContainer;
class DistortionMesh;
class Graphics;
class Image;
class Widget;

// Rectangles come from dialog files; a snapshot wider or taller than this is refused.
constexpr int kMaxSnapshotSide = 4096;

// The widget drawn at 0, 0 into a new image of its size; null when it is in a
// widget manager, has no area or is too large.
std::shared_ptr<Image> RenderWidgetToImage(ControlContainer* widget);

bool StepValueToward(float& value, float target, float step);

class DlgGraphEffect
{
public:
    explicit DlgGraphEffect(ControlContainer* dialog);
    DlgGraphEffect(const DlgGraphEffect&) = delete;
    DlgGraphEffect& operator=(const DlgGraphEffect&) = delete;
    virtual ~DlgGraphEffect();
    virtual void Draw(Graphics* /*g*/) { }
    virtual void Update() = 0;
    virtual void MarkFinished() { mDone = true; }
    bool IsDone() const { return mDone; }

    std::shared_ptr<Image> mSnapshot;
    ControlContainer* mDialog; // not owned
    bool mDone = false;
};

class DlgScale : public DlgGraphEffect
{
public:
    DlgScale(ControlContainer* dialog, bool show, float step);
    void Draw(Graphics* g) override;
    void Update() override;
    FloatPoint mSize;
    FloatPoint mTarget;
    float mStep;
};

class DlgAlpha : public DlgGraphEffect
{
public:
    DlgAlpha(ControlContainer* dialog, bool show, float step);
    void Draw(Graphics* g) override;
    void Update() override;
    float mAlpha;
    float mTarget;
    float mStep;
};

class DlgScroll : public DlgGraphEffect
{
public:
    DlgScroll(ControlContainer* dialog, bool show, float step, float edge, bool horizontal);
    void Draw(Graphics* g) override;
    void Update() override;
    float mExtent;
    float mTarget;
    float mStep;
    float mEdge;
    bool mHorizontal;
};

class DlgDistortionMesh : public DlgGraphEffect
{
public:
    DlgDistortionMesh(ControlContainer* dialog, bool show, int columns, int rows, float speed, float frequency,
        float amplitude);
    ~DlgDistortionMesh() override;
    void Draw(Graphics* g) override;
    void Update() override;
    std::shared_ptr<DistortionMesh> mMesh;
    float mTime = 0.0f;
    float mFrequency;
    float mAmplitude;
    float mTimeStep;
    bool mShow;
};

} // namespace Brio
