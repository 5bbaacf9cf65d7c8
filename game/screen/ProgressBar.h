#pragma once
// A horizontal bar drawn into the object's own canvas: animation 0 is the back
// picture (it also fixes the canvas size), animation 1 the fill picture whose offset
// is the place of the fill. Without pictures a 280 x 30 white bar is filled with the
// bar colour. Built on ImageObject.

#include "framework/graphics/Color.h"
#include "game/objects/ImageObject.h"

namespace Brio {

class ProgressBar : public ImageObject
{
public:
    static constexpr int kDefaultWidth = 280, kDefaultHeight = 30;
    static constexpr int kDefaultFillX = 12, kDefaultFillY = 11, kDefaultFillWidth = 253, kDefaultFillHeight = 9;

    ProgressBar();
    ~ProgressBar() override;

    void Draw(Graphics* g) override;

    // Stored and painted at once; values outside 0..1 are held to it, so a clip never
    // reaches past the fill place.
    void SetFraction(float value);
    float GetFraction() const { return fraction; }
    void SetBarColor(const Color& color) { barColor = color; }
    const Color& GetBarColor() const { return barColor; }
    // Back to an empty bar without painting.
    void Reset() override;
    // Paints the canvas from the pictures, the fraction and the colour.
    void Redraw();

protected:
    float fraction = 0.0f;
    Color barColor { 255, 255, 255, 255 };
};

} // namespace Brio
