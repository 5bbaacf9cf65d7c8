#pragma once
// The special cake decoration as the cake-decoration control sees it: the control
// (libCore, below the game) works through the CakeDecoration interface, and this
// adapter fills it with a SpecialCakeDecoration it shares.

#include "game/food/SpecialCakeDecoration.h"
#include "libCore/controls/CakeDecoration.h"

#include <memory>

namespace Brio {

class SpecialCakeDecorationAdapter : public CakeDecoration
{
public:
    explicit SpecialCakeDecorationAdapter(std::shared_ptr<SpecialCakeDecoration> decoration);

    // The decoration it speaks for; never null.
    SpecialCakeDecoration& Get() const { return *mDecoration; }
    const std::shared_ptr<SpecialCakeDecoration>& GetShared() const { return mDecoration; }

    // A copy of the decoration (copy construction), in an adapter of its own.
    std::shared_ptr<CakeDecoration> Clone() const override;
    void Draw(Graphics* g) override { mDecoration->Draw(g); }
    void UnpaintAll() override { mDecoration->UnpaintAll(); }
    void Paint(int x, int y, const std::wstring& name, const IntPoint& shift, Image* image) override
    {
        mDecoration->Paint(x, y, name, shift, image);
    }
    void SetBackground(Image* image, const IntPoint& position) override { mDecoration->SetBackground(image, position); }
    std::wstring& GetCursorName() override { return mDecoration->GetCursorName(); }
    void Update() override { mDecoration->Update(); }
    void SetAllImages(Image* image, const IntPoint& offset) override { mDecoration->SetAllImages(image, offset); }
    void SetAllDefaultPaintImages(Image* image, const IntPoint& offset) override
    {
        mDecoration->SetAllDefaultPaintImages(image, offset);
    }
    void SetAllMarkerImages(Image* image, const IntPoint& offset) override
    {
        mDecoration->SetAllMarkerImages(image, offset);
    }
    void SetSoundName(const std::wstring& name) override { mDecoration->SetSoundName(name); }

private:
    std::shared_ptr<SpecialCakeDecoration> mDecoration;
};

} // namespace Brio
