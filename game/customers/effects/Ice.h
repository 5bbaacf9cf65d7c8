#pragma once
// A frozen customer's ice: a block drawn over its seat that fades in, then melts
// while twinkling stars play around it. A quick melt takes the fade-in time.
// Depends on the customer, ImageObject (the stars), Graphics and the image source.

#include "framework/app/Timeline.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/SharedImageMap.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

class TiXmlDocument;

namespace Brio {

class Customer;
class Graphics;
class ImageObject;

struct IceStarDesc
{
    std::wstring imageID;
    std::wstring sequence;
    int32_t ox = 0;
    int32_t oy = 0;
};

class Ice
{
public:
    static const wchar_t* const kDefaultFile; // "Data/Resources/Customers/Ice.xml"

    Ice();
    Ice(const Ice& other);
    Ice& operator=(const Ice&) = delete;
    virtual ~Ice();

    virtual void Assign(const Ice& other);
    virtual void Update();
    virtual void Draw(Graphics* g);
    virtual void UpdateStars();
    virtual void DrawStars(Graphics* g);
    // False, with a message naming the file, when it cannot be read or has no "Ice".
    virtual bool Load(const std::wstring& file = kDefaultFile);
    // The same for a document already parsed; `file` names it in messages.
    bool ReadDocument(const TiXmlDocument& document, const std::wstring& file);
    virtual void PrepareImages();
    virtual void SetCustomer(Customer* customer) { mCustomer = customer; }
    virtual void StartFreezing();
    virtual void Melt(bool quick);
    virtual bool IsActive() const { return mActive; }
    virtual void OnFrozen();
    virtual void OnMelted();
    virtual void Place();
    virtual void SetPosition(int x, int y) { mPosition = IntPoint(x, y); }
    virtual void SetPosition(const IntPoint& point) { mPosition = point; }
    virtual bool ReadStars(const TiXmlElement* element);
    virtual void ReadStar(const TiXmlElement* element);
    // The star sprites put at the position plus their offsets.
    void PlaceStars();

    bool IsFrozenPhase() const { return mFrozen; }
    int GetAlpha() const { return mAlpha; }
    const Timeline& GetFade() const { return mFade; }
    const IntPoint& GetPosition() const { return mPosition; }
    size_t GetStarCount() const { return mStars.size(); }
    float GetTimeToFreazing() const { return mTimeToFreazing; }
    float GetTimeToUnfreeze() const { return mTimeToUnfreeze; }

private:
    bool mActive = false;
    bool mFrozen = false;
    float mTimeToFreazing = 0.0f;
    float mTimeToUnfreeze = 0.0f;
    Timeline mFade;
    int32_t mMaxAlpha = 255;
    int32_t mAlpha = 0;
    SharedImageRef mImage;
    std::wstring mImageID;
    Customer* mCustomer = nullptr; // not owned
    IntPoint mPosition;
    IntPoint mOffset;
    std::vector<std::shared_ptr<ImageObject>> mStars;
    std::deque<IntPoint> mStarPositions;
    std::deque<IceStarDesc> mStarDescs;
    // The stars stand where the last Place puts them; false while a Place has left them
    // for the ice to start.
    bool mStarsPlaced = true;
};

// An alpha from a fade's value over its duration; a zero duration counts as done,
// so an effect with no fade time shows at once.
int FadeAlpha(float value, float duration, int maxAlpha);

} // namespace Brio
