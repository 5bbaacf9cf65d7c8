#pragma once
// What the cake-decoration control needs of the special cake decoration it shows:
// the decoration belongs to the game's food layer above libCore, which fills this
// interface; the control copies a template and then only calls these operations.

#include "framework/graphics/Point.h"

#include <memory>
#include <string>

namespace Brio {

class Graphics;
class Image;

class CakeDecoration
{
public:
    virtual ~CakeDecoration() = default;

    // A new decoration copied from this one.
    virtual std::shared_ptr<CakeDecoration> Clone() const = 0;
    // The background at its position, every segment, then its own overlay.
    virtual void Draw(Graphics* g) = 0;
    // Every segment becomes undecorated.
    virtual void UnpaintAll() = 0;
    // Nothing for a null image; otherwise decorates the first undecorated segment in
    // reach of the point that takes the name, playing the sound when it does.
    virtual void Paint(int x, int y, const std::wstring& name, const IntPoint& shift, Image* image) = 0;
    virtual void SetBackground(Image* image, const IntPoint& position) = 0;
    // The decoration picked when none is named.
    virtual std::wstring& GetCursorName() = 0;
    virtual void Update() = 0;
    // Given to every segment as its first image, second image and highlight.
    virtual void SetAllImages(Image* image, const IntPoint& offset) = 0;
    virtual void SetAllDefaultPaintImages(Image* image, const IntPoint& offset) = 0;
    virtual void SetAllMarkerImages(Image* image, const IntPoint& offset) = 0;
    // Played on each successful paint.
    virtual void SetSoundName(const std::wstring& name) = 0;
};

} // namespace Brio
