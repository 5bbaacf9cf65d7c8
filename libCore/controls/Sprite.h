#pragma once
// An animated picture: a cel animation over an image strip, drawn with a colour,
// scale, mirroring, origin, reference point and rotation. Depends on
// libCore/controls (SprAni), framework/graphics.

#include "framework/graphics/Color.h"
#include "framework/graphics/Math2D.h"
#include "framework/graphics/Point.h"
#include "libCore/controls/SprAni.h"

#include <memory>

class TiXmlElement;

namespace Brio {

class Graphics;
class Image;

class Sprite
{
public:
    virtual ~Sprite() = default;

    // Reads a sprite element; false (nothing read) without an "Image" the
    // resource manager knows.
    static bool Load(const TiXmlElement* element, Sprite& sprite);

    void SetImage(const std::wstring& resourceId);
    void SetImage(Image* image) { mImage = image; }
    Image* GetImage() const { return mImage; }
    // Relative to the cel's centre and the origin.
    void SetReferencePoint(const IntPoint& point);
    void SetFlips(const FlipPair& flips)
    {
        mFlipH = flips.first;
        mFlipV = flips.second;
    }
    void SetAnimation(const std::shared_ptr<SprAni>& animation) { mAnimation = animation; }
    const std::shared_ptr<SprAni>& GetAnimation() const { return mAnimation; }
    int CelWidth() const;
    int CelHeight() const;

    void Draw(Graphics* g, const FloatPoint& position, int timeMs, float rotation, const Color& color,
        const FloatPoint& scale, const FloatPoint& origin);
    void Draw(Graphics* g, const FloatPoint& position, int timeMs)
    {
        Draw(g, position, timeMs, mRotation, mColor, mScale, mOrigin);
    }

    Image* mImage = nullptr;
    float mRotation = 0.0f; // degrees
    FloatPoint mOrigin;
    IntPoint mReferencePoint;
    FloatPoint mScale{1.0f, 1.0f};
    Color mColor{255, 255, 255, 255};
    bool mFlipH = false;
    bool mFlipV = false;
    bool mLinear = true;
    Transform2D mTransform;
    std::shared_ptr<SprAni> mAnimation;
};

} // namespace Brio
