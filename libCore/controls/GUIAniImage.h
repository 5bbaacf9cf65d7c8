#pragma once
// One cel of a multi-cel image, chosen by a sprite animation from the tick counter,
// tinted by colour 0 and shifted by the content offset of its timed actions; a
// shifted picture wraps around once, so a scrolling action makes an endless strip.

#include "libCore/scenes/ActionContext.h"

#include <memory>

namespace Brio {

class Image;
class SprAni;

class GUIAniImage : public ActionContext
{
public:
    explicit GUIAniImage(int id);
    ~GUIAniImage() override;

    // Takes ownership; null leaves cel 0.
    void SetAnimation(std::unique_ptr<SprAni> animation);
    SprAni* GetAnimation() const { return mAnimation.get(); }

    void Draw(Graphics* g) override;

    int mId;
    Image* mImage = nullptr; // not owned
    bool mDrawOutline = false;

private:
    std::unique_ptr<SprAni> mAnimation;
};

} // namespace Brio
