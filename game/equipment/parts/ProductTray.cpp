#include "game/equipment/parts/ProductTray.h"
#include "game/equipment/EquipmentLoadLog.h"

#include "framework/app/StringUtils.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentCalls.h"
#include "game/food/BakeryCatalogues.h"
#include "game/food/BakeryProduct.h"
#include "game/food/ProductManager.h"
#include "libCore/Parsers/XmlReaders.h"

#include <tinyxml.h>

#include <algorithm>

namespace Brio {

// The image part forwards the scene's calls to its tray.
class ProductTray::ImagePart : public ImageObject
{
public:
    explicit ImagePart(ProductTray& tray) : ImageObject(kDesignRect), mTray(tray) {}
    void Update() override { mTray.Update(); }
    void Draw(Graphics* g) override { mTray.Draw(g); }
    bool HitTestIfOverAllowed(int x, int y) override { return mTray.HitTestIfOverAllowed(x, y); }

private:
    ProductTray& mTray;
};

ProductTray::ProductTray(Equipment* owner) : Tray(owner), mImagePart(std::make_unique<ImagePart>(*this)) {}

ProductTray::ProductTray(const ProductTray& other) : Tray(0), mImagePart(std::make_unique<ImagePart>(*this))
{
    AssignFrom(other);
}

ProductTray::~ProductTray() = default;

ImageObject& ProductTray::GetImagePart() { return *mImagePart; }

void ProductTray::AssignFrom(const Tray& other)
{
    auto* tray = dynamic_cast<const ProductTray*>(&other);
    if (tray == this)
        return;
    if (tray)
        static_cast<ImageObject&>(*mImagePart) = static_cast<const ImageObject&>(*tray->mImagePart);
    Tray::AssignFrom(other);
    if (!tray)
        return;
    mWorkAnimation = tray->mWorkAnimation ? std::make_shared<ImageObject>(*tray->mWorkAnimation) : nullptr;
    mWorkAnimationPos = tray->mWorkAnimationPos;
    mWorkTime = tray->mWorkTime;
    mElapsed = tray->mElapsed;
    mWorking = tray->mWorking;
    mProductOffset = tray->mProductOffset;
    mMarked = tray->mMarked;
    mComponentPut = tray->mComponentPut;
    mPutDelay = tray->mPutDelay;
    mEnabled = tray->mEnabled;
    mReplaceMode = tray->mReplaceMode;
    mSell = tray->mSell;
    mUnlock = tray->mUnlock;
}

bool ProductTray::LoadFromXml(const TiXmlNode* node)
{
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (!element)
        return false;
    if (const TiXmlElement* pos = element->FirstChildElement("WorkAnimationPos"))
        ReadEquipmentXY(pos, mWorkAnimationPos);
    mSell = ReadXmlBool(element, L"sell", false);
    // The plate from which a tray for sale opens; -1 for one open from the start.
    mUnlock = -1;
    ReadEquipmentNumber(element, "unlock", mUnlock, -1, 1000);
    LoadProductOffset(node);
    return Tray::LoadFromXml(node);
}

void ProductTray::LoadProductOffset(const TiXmlNode* node)
{
    mProductOffset = IntPoint(0, 0);
    const TiXmlElement* element = node ? node->ToElement() : nullptr;
    if (const TiXmlElement* offset = element ? element->FirstChildElement("ProductOffset") : nullptr)
        ReadEquipmentXY(offset, mProductOffset);
}

std::wstring ProductTray::OwnerGroup() const { return mOwner ? WStringToLower(mOwner->GetName()) : std::wstring(); }

void ProductTray::PlaceOwnerAnimation(ImageObject& animation)
{
    animation.SetPositionF(static_cast<float>(mOwner->GetX() + mWorkAnimationPos.mX),
        static_cast<float>(mOwner->GetY() + mWorkAnimationPos.mY), true);
}

void ProductTray::FitImagePart()
{
    if (!mOwner)
        return;
    mImagePart->SetRectF(static_cast<float>(mOwner->GetX() + mRect.mX), static_cast<float>(mOwner->GetY() + mRect.mY),
        static_cast<float>(mRect.mWidth), static_cast<float>(mRect.mHeight));
}

void ProductTray::SetOwner(Equipment* owner)
{
    Tray::SetOwner(owner);
    if (!mOwner)
        return;
    mWorkTime = mOwner->GetWorkTime();
    mWorkAnimation = mOwner->GetWorkingAnimation();
    if (mWorkAnimation)
        PlaceOwnerAnimation(*mWorkAnimation);
    for (const auto& entry : mOwner->GetSpecificAnimations())
        PlaceOwnerAnimation(*entry.second);
    FitImagePart();
}

void ProductTray::SetComponent(const std::wstring& kind, const std::wstring& name)
{
    mComponentKind = kind;
    mComponentName = name;
}

void ProductTray::StartWork(const std::wstring& kind, const std::wstring& name, int animationIndex)
{
    if (mWorking)
        return;
    if (mOwner)
        mWorkTime = mOwner->GetWorkTime();
    if (mWorkTime == 0.0f)
        return;
    SetComponent(kind, name);
    mElapsed = 0.0f;
    mWorking = true;
    mComponentPut = false;
    if (!mOwner)
        return;
    if (!mWorkAnimation && mOwner->GetWorkingAnimation()) {
        mWorkAnimation = std::make_shared<ImageObject>(*mOwner->GetWorkingAnimation());
        PlaceOwnerAnimation(*mWorkAnimation);
    }
    if (mWorkAnimation) {
        mWorkAnimation->SetAnimation(static_cast<unsigned>(animationIndex < 0 ? 0 : animationIndex));
        const float seconds = mOwner->GetWorkTime();
        // At least one frame over at least 1 ms, so that no duration divides by zero.
        const unsigned ms = seconds >= 0.001f ? static_cast<unsigned>(seconds * 1000.0f) : 1u;
        mWorkAnimation->SetFpsRatio(std::max(1u, mWorkAnimation->GetFrameCount()), ms);
        mWorkAnimation->Rewind();
        mWorkAnimation->Play(false, 0);
        mWorkAnimation->SetLoop(true);
        PlaceOwnerAnimation(*mWorkAnimation);
    }
    for (const auto& entry : mOwner->GetSpecificAnimations())
        PlaceOwnerAnimation(*entry.second);
}

void ProductTray::FinishOnNextUpdate()
{
    if (mWorking)
        mElapsed = mWorkTime - 0.01f;
}

void ProductTray::Update()
{
    if (mProduct)
        mProduct->Update();
    if (!mWorking)
        return;
    if (mWorkAnimation)
        mWorkAnimation->Update();
    mElapsed += 0.01f;
    if (!mComponentPut && mPutDelay <= mElapsed) {
        mComponentPut = true;
        PutProduct(std::wstring());
    } else {
        PrepareNextProduct();
    }
    if (mElapsed < mWorkTime && !(mOwner && mOwner->IsRushMode()))
        return;
    if (!mComponentPut) {
        mComponentPut = true;
        PutProduct(std::wstring());
    }
    mElapsed = 0.0f;
    mWorking = false;
    if (!mOwner)
        return;
    if (mOwner->GetWorkingSoundChannel() >= 0) {
        StopEquipmentChannel(mOwner->GetWorkingSoundChannel());
        mOwner->SetWorkingSoundChannel(-1);
    } else {
        StopEquipmentSound(L"SOUND_" + WStringToUpper(mOwner->GetName()));
    }
    const std::wstring group = OwnerGroup();
    if (group == L"oven")
        PlayEquipmentSound(L"SOUND_CAKEREADY");
    else if (group == L"flowermate")
        PlayEquipmentSound(L"SOUND_FLOWERREADY");
    QueueEquipmentCommand(L"tutorial_notify(equipment_" + group + L"_work_finished)");
}

void ProductTray::Draw(Graphics* g)
{
    if (mProduct)
        mProduct->Draw(g);
    if (mWorking && mWorkAnimation)
        mWorkAnimation->Draw(g);
}

bool ProductTray::PutProduct(const std::wstring& templateName)
{
    ProductManager* products = GetProductManager();
    bool result = false;
    if (!templateName.empty()) {
        if (!products->HasTemplate(templateName))
            return false;
        mProduct = products->CreateBakeryProduct(templateName);
        result = true;
    } else {
        const BakeryProductTemplate* found = GetBakeryProductTemplateLoader().FindTemplate(mComponentName);
        const ComponentPair component(mComponentKind, mComponentName);
        // A raw food put in to be cooked (dough from a generator) is used up by the work.
        if (mProduct && !std::dynamic_pointer_cast<BakeryProduct>(mProduct))
            mProduct.reset();
        if (!mProduct) {
            if (found)
                mProduct = NewProduct(component, found->definition);
            else
                mProduct = products->CreateFromComponent(mComponentKind, mComponentName);
            result = true;
        } else if (OwnerGroup() == L"flowermate") {
            // An arrangement is never extended: a new one replaces it, and a finished
            // old one is lost at its price.
            if (found) {
                const int x = mProduct->GetX() + mProduct->GetImageWidth() / 2;
                const int y = mProduct->GetY() + mProduct->GetImageHeight() / 2;
                QueueEquipmentCommand(LooseMoneyCommand(mProduct->GetPrice(), x, y));
                mProduct = NewProduct(component, found->definition);
            } else {
                mProduct = products->CreateFromComponent(mComponentKind, mComponentName);
            }
            result = true;
        } else {
            result = products->ProductOperation(mReplaceMode ? L"add_replace" : L"add", mComponentKind, mComponentName,
                mProduct);
        }
    }
    if (mProduct) {
        PlaceProduct();
        mProduct->SetScale(mScale);
        mProduct->Update();
    }
    return result;
}

// Putting a cake together and drawing it is a large share of one update; done when the
// cake is due (the first update of an oven's work), it would make that update stand
// out. So the tray keeps a cake of what it is baking made ahead, put together in one
// quiet update and drawn in the next: before the put, half way to it; after it (for the
// next batch, most often of the same), half way to the end of the work. A put of that
// component and recipe takes it; anything else is made at the put as before. The cake
// is the very one the put would have made.
void ProductTray::PrepareNextProduct()
{
    // Half way to the put, or once it is done half way from it to the end of the work.
    if (mElapsed < (mComponentPut ? 0.5f * (std::min(mPutDelay, mWorkTime) + mWorkTime) : 0.5f * mPutDelay))
        return;
    if (mNextStage != NextProduct::None
        && (mNextComponent.first != mComponentKind || mNextComponent.second != mComponentName)) {
        mNextStage = NextProduct::None;
        mNextProduct.reset();
    }
    if (mNextStage == NextProduct::Assembled) {
        mNextProduct->HoldRedraw(false);
        mNextProduct->RedrawLayers();
        mNextStage = NextProduct::Drawn;
        return;
    }
    if (mNextStage != NextProduct::None)
        return;
    mNextStage = NextProduct::NotMade;
    mNextComponent = ComponentPair(mComponentKind, mComponentName);
    // Only a component of a recipe makes a new cake at a put (other components go onto
    // the cake on the tray).
    const BakeryProductTemplate* found = GetBakeryProductTemplateLoader().FindTemplate(mComponentName);
    if (!found)
        return;
    // As BakeryProduct(component, configuration) makes it, the drawing left to the next update.
    auto next = std::make_shared<BakeryProduct>(GetBakeryProductConfiguration().GetLayout(found->definition));
    next->HoldRedraw(true);
    // A component that does not go on makes an incomplete cake, which only the put's own
    // construction marks as such.
    if (!next->AddComponent(mNextComponent))
        return;
    mNextProduct = std::move(next);
    mNextDefinition = found->definition;
    mNextStage = NextProduct::Assembled;
}

std::shared_ptr<BakeryProduct> ProductTray::NewProduct(const ComponentPair& component, const std::wstring& definition)
{
    std::shared_ptr<BakeryProduct> next = std::move(mNextProduct);
    const bool ready = next && mNextComponent == component && mNextDefinition == definition;
    if (ready && mNextStage == NextProduct::Assembled) {
        next->HoldRedraw(false);
        next->RedrawLayers();
    }
    // Taken or not, it is made again for the next batch.
    mNextStage = NextProduct::None;
    if (ready)
        return next;
    return std::make_shared<BakeryProduct>(component, definition);
}

void ProductTray::PlaceProduct()
{
    if (!mProduct || !mOwner)
        return;
    mProduct->SetPositionF(static_cast<float>(mOwner->GetX() + mRect.mX + mProductOffset.mX),
        static_cast<float>(mOwner->GetY() + mRect.mY + mProductOffset.mY), true);
    mProduct->Update();
}

bool ProductTray::AcceptProduct(const std::shared_ptr<Product>& product)
{
    if (!mEnabled || !product)
        return false;
    mMarked = false;
    if (!mProduct) {
        mProduct = product;
        mProduct->SetScale(mScale);
        PlaceProduct();
        return true;
    }
    const std::wstring group = OwnerGroup();
    if (group == L"flowermate")
        return false;
    mProduct->SetScale(mScale);
    auto incoming = std::dynamic_pointer_cast<BakeryProduct>(product);
    auto own = std::dynamic_pointer_cast<BakeryProduct>(mProduct);
    ProductManager* products = GetProductManager();
    const bool added = incoming && own && products->AddProductTo(incoming, own);
    if (!mReplaceMode) {
        if (added)
            PlaceProduct();
        return added;
    }
    if (added)
        return true;
    if (!own || !incoming)
        return false;
    if (MayReplaceTopComponent(group, own->GetTopComponent().first) && products->AddReplaceProductTo(incoming, own)) {
        PlaceProduct();
        return true;
    }
    return false;
}

bool MayReplaceTopComponent(const std::wstring& group, const std::wstring& top)
{
    const std::wstring g = WStringToLower(group);
    const std::wstring t = WStringToLower(top);
    const bool decorator = g == L"decorator" || g == L"decoratora" || g == L"decoratorb";
    return (decorator && (t == L"frosting" || t == L"topper")) || (g == L"froster" && t == L"frosting");
}

std::shared_ptr<Product> ProductTray::TakeProduct()
{
    mMarked = false;
    if (!mProduct)
        return nullptr;
    std::shared_ptr<Product> product = std::move(mProduct);
    mProduct.reset();
    product->SetScale(mDefaultScale);
    return product;
}

bool ProductTray::ApplyToProduct(SpecialCakeDecoration* decoration)
{
    return mProduct && mProduct->Apply(decoration);
}

bool ProductTray::IsProductApplied() const { return mProduct && mProduct->IsApplied(); }

std::shared_ptr<Product> ProductTray::CopyProduct() const
{
    return mProduct ? std::make_shared<Product>(*mProduct) : nullptr;
}

std::shared_ptr<Product> ProductTray::CloneProduct() const
{
    if (!mProduct)
        return nullptr;
    if (auto* bakery = dynamic_cast<const BakeryProduct*>(mProduct.get()))
        return std::make_shared<BakeryProduct>(*bakery);
    return std::make_shared<Product>(*mProduct);
}

std::shared_ptr<BakeryProduct> ProductTray::CloneBakeryProduct() const
{
    auto* bakery = dynamic_cast<const BakeryProduct*>(mProduct.get());
    return bakery ? std::make_shared<BakeryProduct>(*bakery) : nullptr;
}

std::wstring ProductTray::GetProductName() const { return mProduct ? mProduct->GetProductName() : std::wstring(); }

void ProductTray::MarkProduct()
{
    if (mProduct)
        mProduct->SetFlag(true);
    mMarked = true;
}

bool ProductTray::IsProductMarked() const { return mProduct && mProduct->GetFlag(); }

bool ProductTray::HitsProduct(int x, int y)
{
    return mProduct && mProduct->HitTest(x, y, 0, static_cast<int>(mProduct->GetFrame()));
}

bool ProductTray::MouseDown(int x, int y, int button)
{
    if (!mEnabled)
        return false;
    FitImagePart();
    if (Contains(x, y) || HitsProduct(x, y)) {
        SetEquipmentCursor(12);
        if (button == 0)
            return SendHeroine(mLeftClickCommand);
        if (button == 1)
            return SendHeroine(mRightClickCommand);
    }
    return false;
}

bool ProductTray::HitTestIfOverAllowed(int x, int y)
{
    if (mEnabled && (Contains(x, y) || HitsProduct(x, y)))
        SetEquipmentCursor(1);
    return false;
}

bool ProductTray::SendHeroine(const std::wstring& action)
{
    if (!mOwner)
        return false;
    mOwner->SendHeroine(action, std::to_wstring(mId), *mImagePart);
    return true;
}

} // namespace Brio
