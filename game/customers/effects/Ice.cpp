// The ice effect: its file, its phases, its placing and drawing.
#include "game/customers/effects/Ice.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

namespace Brio {

const wchar_t* const Ice::kDefaultFile = L"Data/Resources/Customers/Ice.xml";

int FadeAlpha(float value, float duration, int maxAlpha)
{
    if (!(duration > 0.0f))
        return maxAlpha;
    const double alpha = static_cast<double>(maxAlpha) * static_cast<double>(value) / static_cast<double>(duration);
    if (!(alpha > 0.0))
        return 0;
    return alpha >= maxAlpha ? maxAlpha : static_cast<int>(alpha);
}

Ice::Ice() = default;

Ice::Ice(const Ice& other) { Assign(other); }

Ice::~Ice() = default;

void Ice::Assign(const Ice& other)
{
    if (this == &other)
        return;
    mFrozen = other.mFrozen;
    mActive = other.mActive;
    mTimeToFreazing = other.mTimeToFreazing;
    mTimeToUnfreeze = other.mTimeToUnfreeze;
    mFade = other.mFade;
    // A phase callback of the source would call the source.
    mFade.mCallback = nullptr;
    if (mActive)
        mFade.mCallback = mFrozen ? std::function<void()>([this] { OnMelted(); }) : [this] { OnFrozen(); };
    mImage = other.mImage;
    mImageID = other.mImageID;
    mPosition = other.mPosition;
    mOffset = other.mOffset;
    mStarPositions = other.mStarPositions;
    mStarDescs = other.mStarDescs;
    mStarsPlaced = other.mStarsPlaced;
    mStars.clear();
    for (const auto& star : other.mStars)
        mStars.push_back(std::make_shared<ImageObject>(*star));
}

bool Ice::Load(const std::wstring& file)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(file, document)) {
        OutputDebugStrF(L"%ls: ice file cannot be read or parsed\n", file.c_str());
        return false;
    }
    return ReadDocument(document, file);
}

bool Ice::ReadDocument(const TiXmlDocument& document, const std::wstring& file)
{
    const TiXmlElement* root = document.FirstChildElement("Ice");
    if (!root) {
        OutputDebugStrF(L"%ls: no element Ice\n", file.c_str());
        return false;
    }
    // A frozen customer thaws within an hour; no number would keep it frozen for ever.
    ReadBoundedXmlNumber(root, "timeToUnfreaze", mTimeToUnfreeze, 0.0f, 3600.0f, file);
    ReadBoundedXmlNumber(root, "timeToFreazing", mTimeToFreazing, 0.0f, 3600.0f, file);
    mFade.SetDuration(mTimeToFreazing);
    ReadXmlWString(root, L"imageID", mImageID);
    ReadXmlXY(root, mOffset);
    ReadStars(root);
    PrepareImages();
    return true;
}

bool Ice::ReadStars(const TiXmlElement* element)
{
    mStarPositions.clear();
    mStarDescs.clear();
    if (!element)
        return false;
    const TiXmlElement* stars = element->FirstChildElement("IceStars");
    if (!stars)
        return false;
    for (const TiXmlElement* star = stars->FirstChildElement("Star"); star; star = star->NextSiblingElement("Star"))
        ReadStar(star);
    return true;
}

void Ice::ReadStar(const TiXmlElement* element)
{
    if (!element)
        return;
    IntPoint at;
    ReadXmlXY(element, at);
    IceStarDesc desc;
    ReadXmlWString(element, L"imageID", desc.imageID);
    ReadXmlWString(element, L"sequence", desc.sequence);
    int value = 0;
    if (ReadXmlInt(element, L"ox", value))
        desc.ox = value;
    value = 0;
    if (ReadXmlInt(element, L"oy", value))
        desc.oy = value;
    mStarDescs.push_back(desc);
    mStarPositions.push_back(at);
}

void Ice::PrepareImages()
{
    mStars.clear();
    ImageSource& images = GetCustomerImages();
    for (const IceStarDesc& desc : mStarDescs) {
        SharedImageRef image = images.GetImageResource(desc.imageID);
        if (!image)
            continue;
        auto star = std::make_shared<ImageObject>(Rect(0, 0, 1024, 768));
        star->AddAnimationImage(image, ToString(desc.sequence).c_str(), 0);
        mStars.push_back(star);
    }
    mImage = images.GetImageResource(mImageID);
    mStarsPlaced = true; // new stars stand where they were made until the next Place
}

void Ice::Place()
{
    if (!mImage)
        return;
    const int w = mImage->GetWidth(), h = mImage->GetHeight();
    if (mCustomer) {
        IntPoint entry;
        CustomerManagerHost* manager = GetCustomerManagerHost();
        const int list = mCustomer->GetLinkedCustomer() ? 1 : 0;
        if (manager && manager->GetSpot(mCustomer->GetSeatIndex(), list, entry))
            mPosition = IntPoint(mOffset.mX + entry.mX - w / 2, mOffset.mY + entry.mY - h);
    }
    // Stars show only while the ice is on; ice that is not on places them when it starts.
    mStarsPlaced = false;
    if (mActive)
        PlaceStars();
}

void Ice::PlaceStars()
{
    for (size_t i = 0; i < mStars.size() && i < mStarPositions.size(); ++i)
        mStars[i]->SetPosition(mPosition.mX + mStarPositions[i].mX, mPosition.mY + mStarPositions[i].mY, true);
    mStarsPlaced = true;
}

void Ice::Update()
{
    mFade.Step();
    UpdateStars();
}

void Ice::UpdateStars()
{
    if (!mFrozen)
        return;
    for (const auto& star : mStars) {
        if (!star->IsPlaying()) {
            star->Stop();
            star->Play(false, 0);
        }
        star->Update();
    }
}

void Ice::DrawStars(Graphics* g)
{
    if (!mFrozen)
        return;
    for (const auto& star : mStars)
        star->Draw(g);
}

void Ice::Draw(Graphics* g)
{
    if (!mActive || !g)
        return;
    const bool colorize = g->GetColorizeImages();
    const Color color = g->GetColor();
    g->SetColorizeImages(true);
    mAlpha = FadeAlpha(mFade.mValue, mFade.mDuration, mMaxAlpha);
    g->SetColor(Color(255, 255, 255, mAlpha));
    if (mImage)
        g->DrawImageAt(mImage.get(), mPosition.mX, mPosition.mY);
    DrawStars(g);
    g->SetColor(color);
    g->SetColorizeImages(colorize);
}

void Ice::StartFreezing()
{
    mActive = true;
    if (!mStarsPlaced)
        PlaceStars();
    mFade.mCallback = [this] { OnFrozen(); };
    mFade.Start(Timeline::Up);
}

void Ice::OnFrozen()
{
    mFrozen = true;
    mFade.mCallback = nullptr;
    Melt(false);
}

void Ice::Melt(bool quick)
{
    mFade.mCallback = [this] { OnMelted(); };
    const float oldDuration = mFade.mDuration;
    const float duration = quick ? mTimeToFreazing : mTimeToUnfreeze;
    mFade.SetDuration(duration);
    if (!quick || !(oldDuration > 0.0f)) {
        mFade.mValue = mFade.mDuration;
    } else {
        // A quick melt carries the fade's fraction over, so the ice never jumps.
        float value = mFade.mValue / oldDuration * mFade.mDuration;
        mFade.mValue = value < 0.0f ? 0.0f : (value > mFade.mDuration ? mFade.mDuration : value);
    }
    mFade.Start(Timeline::Down);
}

void Ice::OnMelted()
{
    mFrozen = false;
    mActive = false;
    mFade.mCallback = nullptr;
    if (mCustomer)
        mCustomer->HideLock();
}

} // namespace Brio
