// The take-away box: the box file, the wait, boxing and drawing the contents.
#include "game/customers/Box.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "game/customers/CustomerHost.h"
#include "game/food/Food.h"
#include "game/food/FoodManager.h"
#include "game/objects/ImageSource.h"
#include "libCore/Parsers/StrictNumbers.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

namespace {

constexpr int kFrames = 100000;

// A box picture's frame list: whole numbers from 0 to kFrames; any other is named and
// the picture keeps no list.
std::vector<int> ReadFrames(const TiXmlElement* element, const char* text, const std::wstring& file)
{
    std::vector<int> frames;
    // Semicolons part the numbers as commas do.
    std::string list = text;
    std::replace(list.begin(), list.end(), ';', ',');
    bool fits = ParseStrictNumberList(list, frames);
    for (int frame : frames)
        fits = fits && frame >= 0 && frame <= kFrames;
    if (fits)
        return frames;
    OutputDebugStrF(L"%ls, line %d: %ls: \"seq\" is not a list of frames from 0 to %d (\"%ls\"); no frames kept\n",
        file.c_str(), element->Row(), StringToWString(element->ValueStr()).c_str(), kFrames,
        StringToWString(text).c_str());
    return {};
}

void ReadPointIfPresent(const TiXmlElement* parent, const char* name, IntPoint& out, const std::wstring& file)
{
    constexpr int kPlace = 1000000;
    if (const TiXmlElement* element = parent->FirstChildElement(name)) {
        int x = 0, y = 0;
        ReadBoundedXmlNumber(element, "x", x, -kPlace, kPlace, file);
        ReadBoundedXmlNumber(element, "y", y, -kPlace, kPlace, file);
        out = IntPoint(x, y);
    }
}

// A drink stays where it is in exchange mode; a food that takes its mode from its
// chain answers for its holder (none: not a drink).
bool IsDrinkMode(const std::shared_ptr<Food>& food)
{
    if (!food)
        return false;
    if (food->GetMode() == Food::MODE_FROM_CHAIN) {
        auto holder = food->GetHolder();
        return holder && holder != food && holder->GetMode() == Food::MODE_DRINK;
    }
    return food->GetMode() == Food::MODE_DRINK;
}

} // namespace

Box::Box(Customer* owner) : ImageObject(kDesignRect), mOwner(owner) { BindWait(); }

Box::Box(const Box& templateBox) : ImageObject(kDesignRect)
{
    BindWait();
    Assign(templateBox);
}

Box::~Box() = default;

void Box::BindWait()
{
    mWait.mCallback = [this] { BoxIt(); };
}

void Box::Assign(const Box& other)
{
    if (this == &other)
        return;
    ImageObject::operator=(other);
    mOwner = other.mOwner;
    mProduct = other.mProduct;
    mProductPosition = other.mProductPosition;
    mBackWall = other.mBackWall;
    mBackWallPosition = other.mBackWallPosition;
    mHideProductFrame = other.mHideProductFrame;
    mOpen = other.mOpen;
    mBackWallImageId = other.mBackWallImageId;
    mAnimationImageId = other.mAnimationImageId;
    mWait = other.mWait;
    BindWait();
    mExchangePosition = other.mExchangePosition;
    mExchange = other.mExchange;
    mKind = other.mKind;
    mReferencePoint = other.mReferencePoint;
    mPlaced = other.mPlaced;
    mDrawBackWallFrom = other.mDrawBackWallFrom;
    mImages = other.mImages;
}

void Box::SetOwner(Customer* owner)
{
    ApplyImages();
    mOwner = owner;
}

bool Box::LoadTemplate(const std::wstring& fileName)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(fileName, document)) {
        OutputDebugStrF(L"%ls: box file cannot be read or parsed\n", fileName.c_str());
        return false;
    }
    const TiXmlElement* root = document.FirstChildElement("BoxTemplate");
    if (!root) {
        OutputDebugStrF(L"%ls: no element BoxTemplate\n", fileName.c_str());
        return false;
    }
    return ReadTemplate(root, fileName);
}

bool Box::ReadTemplate(const TiXmlElement* root, const std::wstring& fileName)
{
    if (!root)
        return false;
    // Frame numbers are bounded far past any picture's cels; -1 hides the product never.
    int hide = -1;
    ReadBoundedXmlNumber(root, "hideProductFrame", hide, -1, kFrames, fileName);
    mHideProductFrame = hide;
    mDrawBackWallFrom = 0;
    ReadBoundedXmlNumber(root, "drawBackWallFrom", mDrawBackWallFrom, 0, kFrames, fileName);
    float wait = mWait.mDuration;
    if (ReadBoundedXmlNumber(root, "waitTime", wait, 0.0f, 3600.0f, fileName))
        mWait.mDuration = wait;
    mImages.clear();
    if (const TiXmlElement* images = root->FirstChildElement("Images")) {
        for (const TiXmlElement* child = images->FirstChildElement(); child; child = child->NextSiblingElement()) {
            ImageEntry entry;
            ReadXmlWString(child, L"imageID", entry.imageId);
            if (const char* seq = child->Attribute("seq"))
                entry.frames = ReadFrames(child, seq, fileName);
            const std::wstring tag = ToWString(child->Value());
            if (!tag.empty() && !entry.imageId.empty())
                mImages[tag] = entry;
        }
        if (const TiXmlElement* backWall = images->FirstChildElement("BackWall"))
            ReadXmlWString(backWall, L"imageID", mBackWallImageId);
    }
    ReadPointIfPresent(root, "BackWallPosition", mBackWallPosition, fileName);
    ReadPointIfPresent(root, "ProductPosition", mProductPosition, fileName);
    ReadPointIfPresent(root, "ExchangePosition", mExchangePosition, fileName);
    return true;
}

void Box::ApplyImages()
{
    ClearAnimations();
    auto animation = mImages.find(mKind);
    if (animation == mImages.end())
        animation = mImages.find(L"Animation");
    if (animation != mImages.end()) {
        mAnimationImageId = animation->second.imageId;
        mAnimationFrames = animation->second.frames;
    }
    auto backWall = mImages.find(mKind + L"BackWall");
    if (backWall == mImages.end())
        backWall = mImages.find(L"BackWall");
    if (backWall != mImages.end())
        mBackWallImageId = backWall->second.imageId;
    if (mAnimationImageId.empty())
        mAnimationImageId = L"ID_IMAGE_BOX_ANIMATION";
    if (mBackWallImageId.empty())
        mBackWallImageId = L"ID_IMAGE_BOX_BACK";
    ImageSource& images = GetCustomerImages();
    mBackWall = images.GetImageResource(mBackWallImageId);
    AddAnimationFrameList(images.GetImageResource(mAnimationImageId), mAnimationFrames, 0);
    SetAnimation(0);
}

void Box::SetProduct(const std::shared_ptr<ImageObject>& product, const std::wstring& kind)
{
    if (std::dynamic_pointer_cast<Food>(mProduct))
        mPreviousFood = mProduct;
    mProduct = product;
    mKind = kind;
    ApplyImages();
    mExchange = false;
    PlaceProduct();
}

void Box::SetPositionF(float x, float y, bool fit)
{
    ImageObject::SetPositionF(x, y, fit);
    mPlaced = true;
    PlaceProduct();
}

bool Box::StepFoodMove(const std::shared_ptr<ImageObject>& product, const IntPoint&)
{
    auto food = std::dynamic_pointer_cast<Food>(product);
    if (!food)
        return false;
    food->StepMoving();
    return true;
}

void Box::PlaceProduct()
{
    if (!mPlaced || !mProduct)
        return;
    const int x = GetX(), y = GetY();
    if (mExchange) {
        if (IsDrinkMode(std::dynamic_pointer_cast<Food>(mProduct)))
            return;
        mProduct->SetPosition(x + mExchangePosition.mX + mProductPosition.mX,
            y + mExchangePosition.mY + mProductPosition.mY, true);
        return;
    }
    const IntPoint at(x + mProductPosition.mX, y + mProductPosition.mY);
    if (StepFoodMove(mProduct, at))
        return;
    mProduct->SetPosition(at.mX, at.mY, true);
}

void Box::PrepareExchange()
{
    if (!mProduct)
        return;
    auto food = std::dynamic_pointer_cast<Food>(mProduct);
    if (!food) {
        mExchangePosition = mProductPosition;
        return;
    }
    auto holder = food->GetHolder();
    const Food& texts = holder ? *holder : *food;
    if (!const_cast<Food&>(texts).GetExtraText().empty())
        return;
    FoodManager* manager = GetFoodManager();
    auto prototype = manager ? manager->FindFood(mKind) : nullptr;
    if (!prototype) {
        mExchangePosition = mProductPosition;
        return;
    }
    food->ClearAnimationsAlongChain();
    food->CopyAnimationsFrom(prototype);
    food->ShowStateAnimation(static_cast<int>(food->GetCurrentAnimation()));
    food->Update();
    mExchange = true;
    PlaceProduct();
}

void Box::StartWait()
{
    mOpen = true;
    mExchange = false;
    mWait.mValue = 0.0f;
    mWait.Start(Timeline::Up);
    Stop();
    SetFrame(0);
}

void Box::BoxIt()
{
    Stop();
    mOpen = true;
    mExchange = false;
    PlaceProduct();
    PrepareExchange();
    Play(false, 0);
    GetCustomerSounds().PlaySound("SOUND_BOXIT");
}

void Box::Update()
{
    mWait.Step();
    if (!mOpen)
        return;
    ImageObject::Update();
    if (mProduct)
        mProduct->Update();
    if (!IsPlaying() && !mWait.IsRunning())
        mOpen = false;
}

void Box::Draw(Graphics* g)
{
    if (!mOpen && !mWait.IsRunning())
        return;
    const unsigned frame = GetFrame();
    const bool contents = mHideProductFrame == -1
        || (static_cast<unsigned>(mDrawBackWallFrom) <= frame && frame < static_cast<unsigned>(mHideProductFrame));
    if (contents) {
        if (auto backWall = mBackWall.lock(); backWall && g)
            g->DrawImageAt(backWall.get(), GetX() + mBackWallPosition.mX, GetY() + mBackWallPosition.mY);
        if (mProduct)
            mProduct->Draw(g);
        if (mPreviousFood)
            mPreviousFood->Draw(g);
    }
    if (!(mWait.IsRunning() && mWait.mDuration != 0.0f))
        ImageObject::Draw(g);
}

} // namespace Brio
