#pragma once
// Effects that take over a label's drawing and updating until they finish: the scale
// effect grows (or shrinks) the label's rendered text after a delay and hands the
// label back when it arrives. Also the widget-based label effect that runs a command
// when it finishes. Depends on libCore/controls (GUILabel, ExtendedWidget).

#include "framework/app/Timeline.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"
#include "libCore/controls/ExtendedWidget.h"

#include <memory>
#include <string>
#include <vector>

namespace Brio {

class GUILabel;
class Graphics;
class Image;

class LabelGraphEffect
{
public:
    explicit LabelGraphEffect(GUILabel* label) : mLabel(label) {}
    LabelGraphEffect(const LabelGraphEffect&) = delete;
    LabelGraphEffect& operator=(const LabelGraphEffect&) = delete;
    virtual ~LabelGraphEffect() = default;

    virtual void Draw(Graphics* /*g*/) {}
    virtual void Update() = 0;
    virtual void MarkFinished() { mFinished = true; }
    bool IsFinished() const { return mFinished; }

    std::shared_ptr<Image> mImage;
    GUILabel* mLabel; // not owned: the label owns its effect

protected:
    bool mFinished = false;
};

class LabelScale : public LabelGraphEffect
{
public:
    // Speed in pixels of size per update (its absolute value). A label of zero width
    // or height has nothing to scale: the effect ends at once.
    LabelScale(GUILabel* label, const FloatPoint& from, const FloatPoint& to, float speed);

    void Draw(Graphics* g) override;
    void Update() override;
    virtual void SetArgument(int /*value*/) {}
    virtual void OnDelayEnd() { mStarted = true; }

    bool IsStarted() const { return mStarted; }
    const FloatPoint& GetCurrentSize() const { return mCurrent; }

    Timeline mDelay;
    FloatPoint mCurrent;
    FloatPoint mStart;
    FloatPoint mTarget;
    IntPoint mTextSize;
    IntPoint mHalfTextSize;
    Rect mSavedRect;
    float mSpeed;

private:
    void End();

    bool mStarted = false;
};

// The widget-based label effect: finishing runs its command text at once.
class BaseLabelEfx : public ExtendedWidget
{
public:
    explicit BaseLabelEfx(const std::wstring& command) : ExtendedWidget(3), mCommand(command) {}
    void Finish() override;
    bool IsInManager() const override { return ExtendedWidget::IsInManager(); }

    std::wstring mCommand;
};

// From `from` to `to` when `direct` is set, else the reverse.
std::shared_ptr<LabelGraphEffect> MakeLabelScale(
    GUILabel* label, const FloatPoint& from, const FloatPoint& to, float speed, bool direct);
// Showing grows from (0, 0) to the label's size; hiding shrinks back.
std::shared_ptr<LabelGraphEffect> MakeLabelScaleByDirection(GUILabel* label, float speed, bool show);
// Argument 3 "scale" makes a scale effect at the speed of argument 4 (1.0 when
// missing, "_" or not a number); anything else makes none.
std::shared_ptr<LabelGraphEffect> MakeLabelEffectFromArgs(
    GUILabel* label, const std::vector<std::wstring>& args, bool show);
// The label's current page drawn through its document (markup applied, not shown)
// in its text colour; null for a null label or a size without pixels.
std::unique_ptr<Image> RenderLabelToImage(GUILabel* label);
std::unique_ptr<Image> RenderLabelToImage(GUILabel* label, int width, int height);

} // namespace Brio
