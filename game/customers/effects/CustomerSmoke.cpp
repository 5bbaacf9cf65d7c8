// The smoke effect: its element, its run and its blinking image.
#include "game/customers/effects/CustomerSmoke.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/customers/CustomerStatusStack.h"
#include "game/objects/ImageSource.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"

namespace Brio {

CustomerSmoke::CustomerSmoke()
{
    mBlink.mCallback = [this] { RestartBlink(); };
    mSmoke.mCallback = [this] { Stop(); };
}

CustomerSmoke::CustomerSmoke(const CustomerSmoke& other) : CustomerSmoke() { Assign(other); }

CustomerSmoke::~CustomerSmoke() = default;

void CustomerSmoke::Assign(const CustomerSmoke& other)
{
    if (this == &other)
        return;
    mPattern = other.mPattern;
    mLastIndex = other.mLastIndex;
    mBlink = other.mBlink;
    mSmoke = other.mSmoke;
    mImage = other.mImage;
    mImageID = other.mImageID;
    mOffset = other.mOffset;
    mSmokeColor = other.mSmokeColor;
    mNormalColor = other.mNormalColor;
    mSavedStatus = other.mSavedStatus ? std::make_shared<CustomerStatusStack>(nullptr, other.mSavedStatus.get())
                                      : std::make_shared<CustomerStatusStack>(nullptr);
    mBlink.mCallback = [this] { RestartBlink(); };
    mSmoke.mCallback = [this] { Stop(); };
}

bool CustomerSmoke::Load(const TiXmlElement* element)
{
    if (!element)
        return false;
    const TiXmlElement* sequence = element->FirstChildElement("Sequence");
    const TiXmlElement* image = element->FirstChildElement("Image");
    if (!sequence || !image) {
        OutputDebugStrF(L"element Smoke (line %d): no %ls element; the template keeps no smoke\n", element->Row(),
            sequence ? L"Image" : L"Sequence");
        return false;
    }
    float time = 6.0f;
    ReadBoundedXmlNumber(element, "timeToSmoke", time, -86400.0f, 86400.0f);
    mSmoke.SetDuration(time);
    std::wstring text;
    ReadXmlWStringText(sequence, text);
    float winking = 2.0f;
    ReadBoundedXmlNumber(sequence, "timeToWinking", winking, -86400.0f, 86400.0f);
    mBlink.SetDuration(winking);
    ReadXmlWString(image, L"imageID", mImageID);
    ReadXmlXY(image, mOffset);
    if (const TiXmlElement* normal = element->FirstChildElement("NormalColor"))
        ReadXmlColor(normal, mNormalColor, Color(255, 255, 255, 255));
    if (const TiXmlElement* smoke = element->FirstChildElement("SmokeColor"))
        ReadXmlColor(smoke, mSmokeColor, Color(0, 0, 0, 255));
    mPattern.clear();
    for (int number : ParseIntegersW(text))
        mPattern.push_back(number != 0);
    mLastIndex = mPattern.empty() ? 0 : static_cast<int32_t>(mPattern.size() - 1);
    return true;
}

void CustomerSmoke::SetCustomer(Customer* customer)
{
    mImage = GetCustomerImages().GetImageResource(mImageID);
    mCustomer = customer;
}

void CustomerSmoke::RestartBlink()
{
    mBlink.mValue = 0.0f;
    mPatternIndex = 0;
    mBlink.Start(Timeline::Up);
}

void CustomerSmoke::Update()
{
    mSmoke.Step();
    mBlink.Step();
    if (mCustomer && mSmoke.IsRunning() && mCustomer->GetFrame() != 0)
        mCustomer->SetFrame(0);
}

void CustomerSmoke::Start()
{
    Stop();
    mBlink.mValue = 0.0f;
    mBlink.Start(Timeline::Up);
    mSmoke.mValue = 0.0f;
    mSmoke.Start(Timeline::Up);
    if (!mCustomer)
        return;
    mCustomer->SetColor(mSmokeColor);
    mSavedStatus = mCustomer->GetStatusStack();
    mCustomer->SetState(1, false);
    mCustomer->SetFrame(0);
}

void CustomerSmoke::Stop()
{
    mBlink.Stop();
    mSmoke.Stop();
    mPatternIndex = 0;
    if (!mCustomer)
        return;
    mCustomer->HideLock();
    mCustomer->SetColor(mNormalColor);
    if (mSavedStatus && mSavedStatus->GetOwner()) {
        mCustomer->SetStatusStack(mSavedStatus);
        if (CustomerManagerHost* manager = GetCustomerManagerHost())
            manager->DeferAnimation(mCustomer, mSavedStatus->GetState());
    }
}

bool CustomerSmoke::IsImageShown() const
{
    // No pattern, nothing to blink.
    if (mPattern.empty())
        return false;
    int index = 0;
    if (mBlink.mDuration > 0.0f) {
        const double at = static_cast<double>(mLastIndex) * static_cast<double>(mBlink.mValue)
            / static_cast<double>(mBlink.mDuration);
        index = at > 0.0 ? static_cast<int>(at) : 0;
    }
    if (index > mLastIndex)
        index = mLastIndex;
    return mPattern[static_cast<size_t>(index)];
}

void CustomerSmoke::Draw(Graphics* g)
{
    if (!mCustomer || !g || !mSmoke.IsRunning())
        return;
    if (mBlink.mDuration > 0.0f && !mPattern.empty()) {
        const double at = static_cast<double>(mLastIndex) * static_cast<double>(mBlink.mValue)
            / static_cast<double>(mBlink.mDuration);
        mPatternIndex = at > 0.0 ? static_cast<int32_t>(at) : 0;
    } else {
        mPatternIndex = 0;
    }
    if (!IsImageShown() || !mImage)
        return;
    const Color color = g->GetColor();
    const bool colorize = g->GetColorizeImages();
    g->SetColor(Color(255, 255, 255, 255));
    g->SetColorizeImages(true);
    g->DrawImageAt(mImage.get(), mCustomer->GetX() + mOffset.mX, mCustomer->GetY() + mOffset.mY);
    g->SetColor(color);
    g->SetColorizeImages(colorize);
}

std::shared_ptr<CustomerSmoke> LoadCustomerSmoke(const TiXmlElement* element)
{
    auto smoke = std::make_shared<CustomerSmoke>();
    if (!smoke->Load(element))
        return nullptr;
    return smoke;
}

} // namespace Brio
