// The lock effect: its file, its holders and its zooming image.
#include "game/customers/effects/CustomerLocker.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/effects/Ice.h"
#include "game/objects/ImageSource.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <algorithm>

namespace Brio {

const wchar_t* const CustomerLocker::kDefaultFile = L"Data/Resources/Customers/CustomerLocker.xml";
const wchar_t* const CustomerLocker::kBakeryFile = L"Data/Resources/Customers/CustomerLockerBakery.xml";

CustomerLocker::CustomerLocker() { mAnimation.mCallback = [this] { OnAnimationEnd(); }; }

CustomerLocker::CustomerLocker(const CustomerLocker& other) : CustomerLocker() { Assign(other); }

CustomerLocker::~CustomerLocker() = default;

void CustomerLocker::Assign(const CustomerLocker& other)
{
    if (this == &other)
        return;
    mCustomer = other.mCustomer;
    mBubble = other.mBubble;
    mAnimation = other.mAnimation;
    mMaxZoom = other.mMaxZoom;
    mImageID = other.mImageID;
    mImage = other.mImage;
    mPosition = other.mPosition;
    mDoubleBubblePosition = other.mDoubleBubblePosition;
    mShown = other.mShown;
    mFpsPosition = other.mFpsPosition;
    mUseDoublePosition = other.mUseDoublePosition;
    mAnimation.mCallback = [this] { OnAnimationEnd(); };
}

bool CustomerLocker::Load(const std::wstring& file)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(file, document)) {
        OutputDebugStrF(L"%ls: locker file cannot be read or parsed\n", file.c_str());
        return false;
    }
    return ReadDocument(document, file);
}

bool CustomerLocker::ReadDocument(const TiXmlDocument& document, const std::wstring& file)
{
    const TiXmlElement* root = document.FirstChildElement("CustomerLocker");
    const TiXmlElement* animation = root ? root->FirstChildElement("Animation") : nullptr;
    if (!animation) {
        OutputDebugStrF(L"%ls: no element %ls\n", file.c_str(), root ? L"Animation" : L"CustomerLocker");
        return false;
    }
    ReadXmlWString(animation, L"imageID", mImageID);
    ReadXmlXY(animation, mPosition);
    float time = 0.0f;
    ReadBoundedXmlNumber(animation, "animationTime", time, -86400.0f, 86400.0f);
    mAnimation.SetDuration(time);
    float zoom = 1.0f;
    ReadBoundedXmlNumber(animation, "maxZoom", zoom, 0.0f, 100.0f);
    if (zoom >= 0.0f)
        mMaxZoom = zoom;
    const TiXmlElement* doubleBubble = root->FirstChildElement("DoubleBubbleAnimationPos");
    IntPoint at;
    if (doubleBubble && ReadXmlXY(doubleBubble, at))
        mDoubleBubblePosition = at;
    else
        mDoubleBubblePosition = mPosition;
    if (const TiXmlElement* fps = root->FirstChildElement("FPSPosition"))
        ReadXmlXYOfNode(fps, mFpsPosition);
    return true;
}

void CustomerLocker::SetCustomer(Customer* customer)
{
    mCustomer = customer;
    mBubble = customer ? customer->GetBubble().get() : nullptr;
    mImage = GetCustomerImages().GetImageResource(mImageID);
}

void CustomerLocker::Show()
{
    mShown = true;
    mAnimation.Start(Timeline::Up);
}

void CustomerLocker::Hide()
{
    mShown = false;
    mAnimation.Start(Timeline::Down);
    if (mCustomer)
        mCustomer->NotifyWatcher();
}

void CustomerLocker::AddHolder(const void* holder)
{
    if (!mCustomer || mCustomer->HasVip())
        return;
    if (std::find(mHolders.begin(), mHolders.end(), holder) != mHolders.end())
        return;
    mHolders.push_back(holder);
    Show();
}

void CustomerLocker::RemoveHolder(const void* holder)
{
    if (!mCustomer || mCustomer->HasVip())
        return;
    auto it = std::find(mHolders.begin(), mHolders.end(), holder);
    if (it == mHolders.end())
        return;
    mHolders.erase(it);
    if (mHolders.empty())
        Hide();
}

void CustomerLocker::Draw(Graphics* g, int x, int y)
{
    if (!g || !mImage || !(mAnimation.IsRunning() || mShown))
        return;
    const bool colorize = g->GetColorizeImages();
    const Color color = g->GetColor();
    g->SetColorizeImages(true);
    const int w = mImage->GetWidth(), h = mImage->GetHeight();
    const IntPoint& p = mUseDoublePosition != 0 ? mDoubleBubblePosition : mPosition;
    // With no animation time a shown lock is at its end at once, a hidden one gone.
    const float fraction = mAnimation.mDuration > 0.0f ? mAnimation.mValue / mAnimation.mDuration : (mShown ? 1.0f : 0.0f);
    const double zoom = static_cast<double>(mMaxZoom) * static_cast<double>(fraction);
    const int cx = w / 2 + p.mX + x, cy = h / 2 + p.mY + y;
    const int dw = static_cast<int>(w * zoom), dh = static_cast<int>(h * zoom);
    const int alpha = mAnimation.mDuration > 0.0f ? FadeAlpha(mAnimation.mValue, mAnimation.mDuration, 255)
                                                   : (mShown ? 255 : 0);
    g->SetColor(Color(255, 255, 255, alpha));
    g->DrawImageStretched(mImage.get(), cx - dw / 2, cy - dh / 2, dw, dh);
    g->SetColor(color);
    g->SetColorizeImages(colorize);
}

} // namespace Brio
