#pragma once
// The flower that grows inside the flower machine and withers there when nobody takes
// it: two cel animations on their own timelines. The fade's end loses the flower on the
// machine's tray 0 with its price. Owned and placed by the machine's door.
// Depends on Timeline, the station (trays, products) and the images.

#include "framework/app/Timeline.h"
#include "framework/graphics/Point.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Equipment;
class Graphics;
class Image;

class FlowerCarcase
{
public:
    enum Animation { Grow = 0, Fade = 1 };

    FlowerCarcase();
    FlowerCarcase(const FlowerCarcase& other);
    FlowerCarcase& operator=(const FlowerCarcase&) = delete;
    virtual ~FlowerCarcase() = default;

    // Everything but the owner.
    virtual void AssignFrom(const FlowerCarcase& other);
    virtual void Draw(Graphics* g);
    virtual void Update();
    // 0 grows, 1 fades; anything else does nothing.
    virtual void Start(int which);
    virtual void SetPosition(const IntPoint& point);
    virtual void DrawGrow(Graphics* g);
    virtual void DrawFade(Graphics* g);
    virtual void ResolveImages();
    // True only when both "GrowAnimation" and "FadeAnimation" are present.
    virtual bool LoadFromXml(const TiXmlElement* element);
    virtual float GetGrowTime() const { return mGrow.mDuration; }
    virtual float GetFadeTime() const { return mFade.mDuration; }
    virtual void SetOwner(Equipment* owner) { mOwner = owner; }
    virtual bool IsFading() const { return mFade.IsRunning(); }
    // Takes tray 0's product and charges its price.
    virtual void Spoil();

    bool IsGrowing() const { return mGrow.IsRunning(); }
    IntPoint GetPosition() const { return mPosition; }
    const std::vector<int>& GetGrowSequence() const { return mGrowSequence; }

private:
    struct Part
    {
        std::wstring imageId;
        std::weak_ptr<Image> image;
        std::vector<int> sequence;
        IntPoint offset;
    };
    void DrawAnimation(Graphics* g, const Timeline& timeline, const std::vector<int>& sequence,
        const std::weak_ptr<Image>& image, const IntPoint& offset);
    bool LoadAnimation(const TiXmlElement* element, Timeline& timeline, std::vector<int>& sequence,
        std::wstring& imageId, IntPoint& offset);

    IntPoint mOffset;
    IntPoint mPosition;
    std::wstring mGrowImageId;
    std::wstring mFadeImageId;
    std::weak_ptr<Image> mGrowImage;
    std::weak_ptr<Image> mFadeImage;
    Timeline mGrow;
    Timeline mFade;
    std::vector<int> mGrowSequence;
    std::vector<int> mFadeSequence;
    Equipment* mOwner = nullptr; // not owned
    IntPoint mGrowOffset;
    IntPoint mFadeOffset;
};

// The cel a timeline shows from a list of cel numbers, each for an equal share of its
// time: -1 when the list is empty; a duration of 0 or less shows the first.
int SequenceIndexAt(size_t count, float value, float duration);
// Draws cel `cel` of the image when it is one of its rows; other numbers draw nothing.
void DrawCelIfValid(Graphics* g, const std::weak_ptr<Image>& image, int x, int y, int cel);

} // namespace Brio
