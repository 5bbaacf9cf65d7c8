#pragma once
// A muddled customer's wishes: over its order bubble, images from a list one at a
// time in random passes, changing every "timeToSequence" seconds of menu time; with
// "drawOrder" one step of each pass shows the real order on the same spot.
// Depends on the customer, its bubble, Graphics and the customers' image source.

#include "framework/app/Timeline.h"
#include "framework/graphics/Rect.h"
#include "framework/graphics/SharedImageMap.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;

namespace Brio {

class Bubble;
class Customer;
class Graphics;

class Delirium
{
public:
    static const wchar_t* const kDefaultFile; // "Data/Resources/Customers/Delirium.xml"

    Delirium();
    Delirium(const Delirium& other);
    Delirium& operator=(const Delirium&) = delete;

    void Assign(const Delirium& other);
    void Draw(Graphics* g);
    void Update();
    void Attach(Customer* customer);
    void LoadImages();
    // False, with a message naming the file, when it cannot be read or has no
    // "Delirium" element; nothing changes then.
    bool Load(const std::wstring& file);
    // The same for a document already parsed; `file` names it in messages.
    bool ReadDocument(const TiXmlDocument& document, const std::wstring& file);
    bool LoadDefault() { return Load(kDefaultFile); }
    void Shuffle();
    void NextImage();
    void Start();
    void SetBubble(Bubble* bubble);

    const std::vector<std::wstring>& GetImageIds() const { return mImageIds; }
    int GetCurrent() const { return mCurrent; }
    bool GetDrawOrder() const { return mDrawOrder; }
    const Timeline& GetSequence() const { return mSequence; }

private:
    void RefreshItemsBounds();

    Customer* mCustomer = nullptr; // not owned
    std::vector<SharedImageRef> mImages;
    int mX = 0, mY = 0;
    Timeline mSequence;
    std::vector<std::wstring> mImageIds;
    Bubble* mBubble = nullptr; // not owned
    bool mDrawOrder = false;
    std::deque<int> mQueue;
    int mCurrent = 0;
    Rect mItemsBounds;
};

} // namespace Brio
