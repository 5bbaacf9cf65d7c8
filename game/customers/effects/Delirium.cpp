// The delirium effect: its file, its random passes and its drawing.
#include "game/customers/effects/Delirium.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Math2D.h"
#include "game/customers/Bubble.h"
#include "game/customers/Customer.h"
#include "game/customers/CustomerHost.h"
#include "game/objects/ImageSource.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <utility>

namespace Brio {

const wchar_t* const Delirium::kDefaultFile = L"Data/Resources/Customers/Delirium.xml";

Delirium::Delirium() { mSequence.mCallback = [this] { Start(); }; }

Delirium::Delirium(const Delirium& other) : Delirium() { Assign(other); }

void Delirium::Assign(const Delirium& other)
{
    if (this == &other)
        return;
    mImages = other.mImages;
    mX = other.mX;
    mY = other.mY;
    mSequence = other.mSequence;
    mImageIds = other.mImageIds;
    mDrawOrder = other.mDrawOrder;
    mSequence.mCallback = [this] { Start(); };
}

bool Delirium::Load(const std::wstring& file)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(file, document)) {
        OutputDebugStrF(L"%ls: delirium file cannot be read or parsed; template kept\n", file.c_str());
        return false;
    }
    return ReadDocument(document, file);
}

bool Delirium::ReadDocument(const TiXmlDocument& document, const std::wstring& file)
{
    const TiXmlElement* root = document.FirstChildElement("Delirium");
    if (!root) {
        OutputDebugStrF(L"%ls: no element Delirium; template kept\n", file.c_str());
        return false;
    }
    float time = 5.0f;
    ReadBoundedXmlNumber(root, "timeToSequence", time, -86400.0f, 86400.0f);
    mSequence.SetDuration(time);
    mDrawOrder = ReadXmlBool(root, L"drawOrder", false);
    IntPoint at;
    ReadXmlXY(root, at);
    mX = at.mX;
    mY = at.mY;
    mImageIds.clear();
    for (const TiXmlNode* child = root->FirstChild(); child; child = child->NextSibling()) {
        std::wstring id;
        for (const char* p = child->Value(); p && *p; ++p)
            id.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
        mImageIds.push_back(id);
    }
    return true;
}

void Delirium::LoadImages()
{
    mImages.clear();
    ImageSource& images = GetCustomerImages();
    for (const std::wstring& id : mImageIds)
        mImages.push_back(images.GetImageResource(id));
}

void Delirium::RefreshItemsBounds()
{
    if (mDrawOrder && mBubble)
        mItemsBounds = mBubble->GetItemsBounds();
}

void Delirium::Attach(Customer* customer)
{
    mCustomer = customer;
    mBubble = customer ? customer->GetBubble().get() : nullptr;
    LoadImages();
    RefreshItemsBounds();
    Start();
}

void Delirium::SetBubble(Bubble* bubble)
{
    mBubble = bubble;
    RefreshItemsBounds();
}

void Delirium::Update()
{
    if (mCustomer && mCustomer->HasMenu())
        mSequence.Step();
}

void Delirium::Start()
{
    NextImage();
    mSequence.Stop();
    mSequence.Start(Timeline::Up);
}

void Delirium::Shuffle()
{
    mQueue.clear();
    const int n = static_cast<int>(mImages.size());
    for (int i = 0; i < n; ++i)
        mQueue.push_back(i);
    for (int i = n - 1; i > 0; --i)
        std::swap(mQueue[static_cast<size_t>(i)], mQueue[static_cast<size_t>(GameRand() % (i + 1))]);
}

void Delirium::NextImage()
{
    if (mQueue.empty())
        Shuffle();
    if (mQueue.empty())
        return;
    mCurrent = mQueue.front();
    mQueue.pop_front();
}

void Delirium::Draw(Graphics* g)
{
    if (!mBubble || !g)
        return;
    const int bx = mBubble->GetIntX() + mX, by = mBubble->GetIntY() + mY;
    const size_t current = static_cast<size_t>(mCurrent);
    if (!mDrawOrder) {
        if (current < mImages.size() && mImages[current])
            g->DrawImageAt(mImages[current].get(), bx, by);
        return;
    }
    if (mCurrent == 0) {
        RefreshItemsBounds();
        const int dx = bx - mItemsBounds.mWidth / 2 - mItemsBounds.mX;
        const int dy = by - mItemsBounds.mHeight / 2 - mItemsBounds.mY;
        g->Translate(dx, dy);
        mBubble->DrawOrder(g);
        g->Translate(-dx, -dy);
        return;
    }
    if (current - 1 < mImages.size() && mImages[current - 1]) {
        Transform2D identity;
        g->DrawImageTransformWhole(mImages[current - 1].get(), identity, static_cast<float>(bx),
            static_cast<float>(by));
    }
}

} // namespace Brio
