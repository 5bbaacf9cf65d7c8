#pragma once
// The lock over a customer's bubble while it cannot be served: zooms and fades in
// when shown, out when hidden. Effects show and hide it directly; other customers
// (a Vip) hold it through a list of holders. A customer carrying a Vip ignores
// holders. Depends on the customer, Graphics and the image source.

#include "framework/app/Timeline.h"
#include "framework/graphics/Point.h"
#include "framework/graphics/SharedImageMap.h"

#include <deque>
#include <string>

class TiXmlDocument;

namespace Brio {

class Bubble;
class Customer;
class Graphics;

class CustomerLocker
{
public:
    static const wchar_t* const kDefaultFile; // "Data/Resources/Customers/CustomerLocker.xml"
    static const wchar_t* const kBakeryFile;  // "Data/Resources/Customers/CustomerLockerBakery.xml"

    CustomerLocker();
    CustomerLocker(const CustomerLocker& other);
    CustomerLocker& operator=(const CustomerLocker&) = delete;
    virtual ~CustomerLocker();

    virtual void Assign(const CustomerLocker& other);
    virtual void Draw(Graphics* g, int x, int y);
    virtual void Update() { mAnimation.Step(); }
    virtual void Show();
    virtual void AddHolder(const void* holder);
    virtual void Hide();
    virtual void RemoveHolder(const void* holder);
    virtual void SetCustomer(Customer* customer);
    virtual bool IsShown() const { return mShown; }
    // False, with a message naming the file, when it cannot be read or lacks
    // "CustomerLocker" or "Animation".
    virtual bool Load(const std::wstring& file);
    // The same for a document already parsed; `file` names it in messages.
    bool ReadDocument(const TiXmlDocument& document, const std::wstring& file);
    virtual bool LoadDefault() { return Load(kDefaultFile); }
    virtual void SetUseDoublePosition(int use) { mUseDoublePosition = use; }
    virtual void ClearHolders() { mHolders.clear(); }
    virtual void OnAnimationEnd() {}

    float GetMaxZoom() const { return mMaxZoom; }
    const Timeline& GetAnimation() const { return mAnimation; }
    size_t GetHolderCount() const { return mHolders.size(); }
    const IntPoint& GetDoubleBubblePosition() const { return mDoubleBubblePosition; }

private:
    Customer* mCustomer = nullptr; // not owned
    Bubble* mBubble = nullptr;     // not owned
    Timeline mAnimation;
    float mMaxZoom = 0.0f;
    std::wstring mImageID;
    SharedImageRef mImage;
    IntPoint mPosition;
    IntPoint mDoubleBubblePosition;
    IntPoint mFpsPosition;
    bool mShown = false;
    std::deque<const void*> mHolders; // compared by identity only
    int32_t mUseDoublePosition = 0;
};

} // namespace Brio
