#pragma once
// A text that bursts into its letters: each letter flies off from where it stood on
// the line with a random push upwards and sideways, falls back under a steady pull
// and leaves the widget at the bottom; when the last one is out the widget takes
// itself out of its parent and finishes. It covers the screen and never takes the
// mouse. Depends on libCore/controls (ExtendedWidget), framework/graphics (Font).

#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"
#include "libCore/controls/ExtendedWidget.h"

#include <string>
#include <vector>

namespace Brio {

class Font;

class FontBlowUp : public ExtendedWidget
{
public:
    // The line is centred on `start` (its baseline at start y). The font is borrowed
    // and must outlive the widget; without one nothing is drawn. Joins the parent, or
    // the application's widget manager without one.
    FontBlowUp(
        const std::wstring& text, const IntPoint& start, Font* font, const Color& color, Widget* parent = nullptr);
    FontBlowUp(const FontBlowUp&) = delete;
    FontBlowUp& operator=(const FontBlowUp&) = delete;

    void Update() override;
    void Draw(Graphics* g) override;

    bool IsDone() const { return mDone; }
    const std::vector<FloatPoint>& GetPositions() const { return mPositions; }
    const std::vector<FloatPoint>& GetVelocities() const { return mVelocities; }

private:
    Font* mFont; // not owned
    IntPoint mStart;
    std::wstring mText;
    Color mColor;
    std::vector<FloatPoint> mPositions;
    std::vector<FloatPoint> mVelocities;
    bool mDone = false;
};

} // namespace Brio
