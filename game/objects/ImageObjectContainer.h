#pragma once
// An ImageObject that owns child objects built from image descriptions and runs each
// through a repeating show cycle: play from the start, follow its path (straight
// steps or a spline), play its start sound; when done stop, restart at once, or wait
// its pause and restart, playing its end sound. Screens show their animated
// background decorations with it. Children are drawn relative to the container and
// take its alpha every update.

#include "game/objects/ImageObject.h"
#include "game/objects/ImageObjectDesc.h"
#include "game/objects/ImageSource.h"

#include <memory>
#include <string>
#include <vector>

namespace Brio {

class ImageObjectContainer : public ImageObject
{
public:
    ImageObjectContainer();
    ~ImageObjectContainer() override;

    void ClearAnimations() override;
    unsigned GetAnimationCount() override;
    void Stop() override;
    void Draw(Graphics* g) override;
    bool CoversOpaquely(const Rect& area) override;
    void Update() override;
    void UpdateF(float elapsed) override;
    bool HitTest(int x, int y, unsigned char minAlpha, int frame) override;
    void SetAlpha(uint8_t alpha) override;

    virtual bool LoadFromFile(const std::wstring& fileName, ImageSource& images = GetResourceImages());
    virtual bool BuildChildren(const ImageObjectDescList& descriptions, ImageSource& images = GetResourceImages());
    virtual bool IsAnyChildRunning();
    virtual void StartChildren(int unused);

    const std::vector<std::shared_ptr<ImageObject>>& GetChildren() const { return mChildren; }

private:
    void StartCycle(ImageObject& child, bool clearQueue);
    static bool IsDone(ImageObject& child);

    std::vector<std::shared_ptr<ImageObject>> mChildren;
};

} // namespace Brio
