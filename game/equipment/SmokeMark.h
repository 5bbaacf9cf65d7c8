#pragma once
// The smoke over a broken station: at one mark point two soft grey puffs rise, grow
// and fade in turn for as long as the mark stays in the scene. The mark's value (0.4
// to 0.8) sets the size and pace of its puffs, so the marks of one station differ.
// Built by Equipment::CreateMarkEffect; depends on game/objects (ImageObject).

#include "game/objects/ImageObject.h"

#include <memory>

namespace Brio {

class MemoryImage;

class SmokeMark : public ImageObject
{
public:
    SmokeMark(int x, int y, float value);
    ~SmokeMark() override;

    void Update() override;
    void Draw(Graphics* g) override;

    // Updates one puff takes from the mark point to its fading top.
    int GetPeriod() const { return mPeriod; }
    // The alpha of the puff that has risen least (the one at the mark point).
    int GetPuffAlpha(int puff) const;

private:
    // One white disc with a soft edge, made on the first draw; the draw colour tints it.
    // Each mark has its own: a picture belongs to the application it is drawn in (its
    // texture lives there), and a picture kept past that application's end would be
    // let go after it.
    MemoryImage* PuffImage();
    float PuffPhase(int puff) const;

    float mValue;
    int mPeriod;
    int mTick;
    std::unique_ptr<MemoryImage> mPuff;
};

} // namespace Brio
