// The mutation effect: its file, its run and its frames.
#include "game/customers/effects/Mutation.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "game/customers/CustomerHost.h"
#include "game/objects/ImageObject.h"
#include "game/objects/ImageSource.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

namespace Brio {

const wchar_t* const Mutation::kDefaultFile = L"Data/Resources/Customers/Mutation.xml";

Mutation::Mutation() { mAnimation.mCallback = [this] { Finish(); }; }

Mutation::Mutation(const Mutation& other) : Mutation() { Assign(other); }

Mutation::~Mutation() = default;

void Mutation::Assign(const Mutation& other)
{
    if (this == &other)
        return;
    mOffset = other.mOffset;
    mTarget = other.mTarget;
    mAnimation = other.mAnimation;
    mFrameCount = other.mFrameCount;
    mFrame = other.mFrame;
    mImageID = other.mImageID;
    mImage = other.mImage;
    mFinished = other.mFinished;
    mAnimation.mCallback = [this] { Finish(); };
}

bool Mutation::Load(const std::wstring& file)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(file, document)) {
        OutputDebugStrF(L"%ls: mutation file cannot be read or parsed\n", file.c_str());
        return false;
    }
    return ReadDocument(document, file);
}

bool Mutation::ReadDocument(const TiXmlDocument& document, const std::wstring& file)
{
    const TiXmlElement* root = document.FirstChildElement("Mutation");
    if (!root) {
        OutputDebugStrF(L"%ls: no element Mutation\n", file.c_str());
        return false;
    }
    ReadXmlXY(root, mOffset);
    float time = 1.0f;
    ReadBoundedXmlNumber(root, "animationTime", time, -86400.0f, 86400.0f);
    mAnimation.SetDuration(time);
    ReadXmlWString(root, L"imageID", mImageID);
    return true;
}

void Mutation::SetTarget(ImageObject* target)
{
    mTarget = target;
    LoadImage();
}

void Mutation::LoadImage()
{
    mImage = GetCustomerImages().GetImageResource(mImageID);
    if (mImage)
        mFrameCount = mImage->GetCelRows();
}

void Mutation::Start()
{
    mAnimation.mValue = 0.0f;
    mAnimation.Start(Timeline::Up);
    mFrame = 0;
    mFinished = false;
}

void Mutation::Update()
{
    if (mTarget)
        mAnimation.Step();
}

int Mutation::CurrentFrame() const
{
    // With no animation time the first frame shows.
    if (!(mAnimation.mDuration > 0.0f))
        return 0;
    const double at = static_cast<double>(mFrameCount) * static_cast<double>(mAnimation.mValue)
        / static_cast<double>(mAnimation.mDuration);
    return at > 0.0 ? static_cast<int>(at) : 0;
}

void Mutation::Draw(Graphics* g)
{
    if (!g || !mTarget || !mImage)
        return;
    mFrame = CurrentFrame();
    if (mFrame >= mFrameCount)
        return;
    const int celWidth = mImage->GetWidth() / mImage->GetCelColumns();
    const int celHeight = mImage->GetHeight() / mImage->GetCelRows();
    g->DrawImageCel(mImage.get(), mTarget->GetX() + mOffset.mX - celWidth / 2,
        mTarget->GetY() + mOffset.mY - celHeight / 2, mFrame);
}

} // namespace Brio
