#pragma once
// The control on which the player decorates a special cake: it shows a copy of a
// decoration template and a palette of decoration buttons. A click first hands the
// picked decoration to the cake at the point, then picks anew from the palette; the
// picked decoration's image follows the mouse in place of the system cursor.
// Depends on framework/widgets and the CakeDecoration interface.

#include "framework/widgets/Widget.h"
#include "libCore/controls/CPButton.h"

#include <deque>
#include <memory>
#include <string>

class TiXmlElement;

namespace Brio {

class CakeDecoration;

class GUICakePlace : public Widget
{
public:
    GUICakePlace();
    ~GUICakePlace() override;

    // "Size" (x y width height), "Buttons" (one element a palette button) and
    // "SegmentSound". False only for a null element.
    virtual bool Load(const TiXmlElement* element);
    // Nothing when other is this place. The decoration is shared, the palette copied;
    // the image shift, the overlay counter and the segment sound are not taken.
    virtual void CopyFrom(const GUICakePlace& other);
    // The place works on a copy of the template, then picks its default decoration.
    virtual void SetDecoration(const CakeDecoration& decorationTemplate);
    virtual std::shared_ptr<CakeDecoration>& GetDecoration() { return mDecoration; }
    // By name, letter case aside; an empty name takes the decoration's default. No
    // match keeps the current pick.
    virtual void SelectDecoration(const std::wstring& name);
    virtual void UpdateButtons(const std::deque<std::wstring>& names);
    virtual void SetCakeImage(Image* image, const IntPoint& position);
    virtual void ClearDecoration();
    virtual void SetSelectedImage(Image* image) { mSelectedImage = image; }
    virtual void SetImageShift(const IntPoint& shift) { mImageShift = shift; }
    virtual void SetOverlay(Image* image, const IntPoint& position);
    virtual void SetSegmentImage(Image* image, const IntPoint& offset);
    virtual void SetSegmentSecondImage(Image* image, const IntPoint& offset);
    virtual void SetSegmentHighlight(Image* image, const IntPoint& offset);
    // Updates left until the overlay is fully shown; 200 fades it in over 2 seconds.
    virtual void SetOverlayCounter(int count) { mOverlayCounter = count; }

    void AddedToManager(WidgetManager* manager) override;
    void Update() override;
    void Draw(Graphics* g) override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int, int, int, int) override { }

    IntPoint mCursorPos;
    Image* mCakeImage = nullptr; // not owned
    Image* mOverlayImage = nullptr; // not owned
    std::shared_ptr<CakeDecoration> mDecoration;
    std::wstring mSelectedName;
    std::deque<std::shared_ptr<CPButton>> mButtons;
    Image* mSelectedImage = nullptr; // not owned; null: nothing picked
    IntPoint mCursorShift;
    IntPoint mImageShift;
    IntPoint mOverlayPos;
    int mOverlayCounter = 0;
    std::wstring mSegmentSound;

private:
    void Pick(const CPButton& button);
    void FollowManagerMouse();
};

} // namespace Brio
