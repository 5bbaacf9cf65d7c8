#pragma once
// A smoked customer: tinted with the smoke colour, held on the first frame of its
// idle animation, a smoke image blinking over it in a pattern, until the smoke time
// runs out. Read from a template's "Smoke" element.
// Depends on the customer, its status stack, Graphics and the image source.

#include "framework/app/Timeline.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/SharedImageMap.h"

#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace Brio {

class Customer;
class CustomerStatusStack;
class Graphics;

class CustomerSmoke
{
public:
    CustomerSmoke();
    CustomerSmoke(const CustomerSmoke& other);
    CustomerSmoke& operator=(const CustomerSmoke&) = delete;
    virtual ~CustomerSmoke();

    virtual void Assign(const CustomerSmoke& other);
    // False, with a message naming the element and its line, without "Sequence" or
    // "Image".
    virtual bool Load(const TiXmlElement* element);
    virtual void Update();
    virtual void Draw(Graphics* g);
    virtual void SetCustomer(Customer* customer);
    virtual const Color& GetSmokeColor() const { return mSmokeColor; }
    virtual const Color& GetNormalColor() const { return mNormalColor; }
    virtual void Start();
    virtual void Stop();
    virtual bool IsSmoking() const { return mSmoke.IsRunning(); }
    virtual void RestartBlink();

    const std::vector<bool>& GetPattern() const { return mPattern; }
    int GetPatternIndex() const { return mPatternIndex; }
    // Whether the image shows at the blink's present value.
    bool IsImageShown() const;
    const Timeline& GetSmokeTimeline() const { return mSmoke; }
    const Timeline& GetBlink() const { return mBlink; }

private:
    std::vector<bool> mPattern;
    Timeline mBlink;
    int32_t mLastIndex = 0;
    int32_t mPatternIndex = 0;
    SharedImageRef mImage;
    std::wstring mImageID;
    IntPoint mOffset;
    Customer* mCustomer = nullptr; // not owned
    Color mSmokeColor{0, 0, 0, 255};
    Color mNormalColor{255, 255, 255, 255};
    Timeline mSmoke;
    std::shared_ptr<CustomerStatusStack> mSavedStatus;
};

// The template reader's hook: the smoke of a "Smoke" element, or null when refused.
std::shared_ptr<CustomerSmoke> LoadCustomerSmoke(const TiXmlElement* element);

} // namespace Brio
