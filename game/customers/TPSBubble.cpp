// The third-person and phone bubbles: their extra file elements, the layout of the
// ordered products and the phone bubble's label and hearts.
#include "game/customers/TPSBubble.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandListener.h"
#include "framework/graphics/Graphics.h"
#include "game/customers/TPSCustomer.h"
#include "game/food/BakeryProduct.h"
#include "libCore/Xml/XmlDocument.h"

#include <algorithm>
#include <tinyxml.h>

namespace Brio {

namespace {

int IntAttribute(const TiXmlElement* element, const char* name, int fallback)
{
    int value = fallback;
    if (element && element->QueryIntAttribute(name, &value) != TIXML_SUCCESS)
        value = fallback;
    return value;
}

// Read on every layout of a bubble: a reference, not a copy.
const std::wstring& ConfigIdOf(const std::shared_ptr<Product>& product)
{
    static const std::wstring none;
    auto* bakery = dynamic_cast<BakeryProduct*>(product.get());
    return bakery ? bakery->GetConfig().id : none;
}

} // namespace

// ---- TPSBubble ----

void TPSBubble::CopyTextOptions(const TPSBubble& other)
{
    mProductExceptions = other.mProductExceptions;
    CopyTextLook(other);
}

void TPSBubble::CopyTextLook(const TPSBubble& other)
{
    mFont = other.mFont;
    mFontId = other.mFontId;
    mTextColor = other.mTextColor;
    mTextPoint = other.mTextPoint;
}

void TPSBubble::CopyFromTemplate(const TPSBubble& other)
{
    if (&other == this)
        return;
    Assign(other);
    mProducts = other.mProducts;
    CopyTextOptions(other);
}

void TPSBubble::CopyAppearanceFromTemplate(const TPSBubble& other)
{
    if (&other == this)
        return;
    AssignAppearance(other);
    CopyTextOptions(other);
}

void TPSBubble::ResetToLook(const Bubble& look)
{
    Bubble::ResetToLook(look);
    // The exceptions are the look's own already; its text's look is a few values.
    if (const auto* tps = dynamic_cast<const TPSBubble*>(&look); tps && tps != this)
        CopyTextLook(*tps);
}

void TPSBubble::LoadProductExceptions(const TiXmlElement* element)
{
    MarkLookChanged();
    mProductExceptions.clear();
    const TiXmlElement* list = element ? element->FirstChildElement("ProductExceptions") : nullptr;
    if (!list)
        return;
    for (const TiXmlElement* child = list->FirstChildElement(); child; child = child->NextSiblingElement())
        mProductExceptions[StringToWString(child->Value())] =
            IntPoint(IntAttribute(child, "x", 0), IntAttribute(child, "y", 0));
}

void TPSBubble::LoadTextOptions(const TiXmlElement* element)
{
    MarkLookChanged();
    mTextPoint = IntPoint(0, 0);
    mFont = nullptr;
    const TiXmlElement* options = element ? element->FirstChildElement("TextOptions") : nullptr;
    if (!options)
        return;
    mTextColor = Color(IntAttribute(options, "red", 0), IntAttribute(options, "green", 0),
        IntAttribute(options, "blue", 0), IntAttribute(options, "alpha", 255));
    if (const char* font = options->Attribute("font"))
        mFontId = StringToWString(font);
    if (const TiXmlElement* point = options->FirstChildElement("Point")) {
        mTextPoint = IntPoint(IntAttribute(point, "x", 0), IntAttribute(point, "y", 0));
        mFont = gBrioAppBase && !mFontId.empty() ? gBrioAppBase->GetFontW(mFontId) : nullptr;
    }
}

IntPoint TPSBubble::GetProductException(const std::wstring& key) const
{
    auto it = mProductExceptions.find(key);
    return it == mProductExceptions.end() ? IntPoint(0, 0) : it->second;
}

bool TPSBubble::Load(const TiXmlElement* element)
{
    LoadProductExceptions(element);
    LoadTextOptions(element);
    return Bubble::Load(element);
}

void TPSBubble::RefreshItems()
{
    ClearItems();
    if (auto* customer = dynamic_cast<TPSCustomer*>(GetCustomer().get()))
        customer->AppendOrderItems(mProducts);
    LayoutItems();
    CentreCakes();
}

void TPSBubble::LayoutItems()
{
    const size_t n = std::min(mProducts.size(), mFoodPositions.size());
    for (size_t i = 0; i < n; ++i) {
        const ProductPtr& product = mProducts[i];
        if (!product)
            continue;
        const IntPoint offset = GetProductException(ConfigIdOf(product));
        product->SetPositionF(GetXF() + static_cast<float>(mFoodPositions[i].mX + offset.mX),
            GetYF() + static_cast<float>(mFoodPositions[i].mY + offset.mY), true);
        product->SetScale(i < mFoodScales.size() ? mFoodScales[i] : 1.0f);
        product->Update();
    }
}

void TPSBubble::CentreCakes()
{
    for (const ProductPtr& product : mProducts) {
        if (!product || ConfigIdOf(product) != L"Cake")
            continue;
        const int w = product->GetImageWidth(), h = product->GetImageHeight();
        product->SetCenter(product->GetX() + w / 2, product->GetY() + h / 2 + 10);
    }
}

void TPSBubble::DrawOrder(Graphics* g)
{
    for (const ProductPtr& product : mProducts)
        if (product)
            product->Draw(g);
}

void TPSBubble::Update()
{
    Bubble::Update();
    for (const ProductPtr& product : mProducts)
        if (product)
            product->Update();
}

Rect TPSBubble::GetItemsBounds()
{
    return BoundsOfItems(mProducts);
}

std::shared_ptr<TPSBubble> ParseTPSBubble(const std::string& text, const std::wstring& name)
{
    return ParseBubbleText<TPSBubble>(text, name);
}

std::shared_ptr<TPSBubble> LoadTPSBubbleTemplate(const std::wstring& path) { return LoadBubbleFile<TPSBubble>(path); }

// ---- PhoneBubble ----

PhoneBubble::PhoneBubble(const PhoneBubble& other) : TPSBubble()
{
    if (&other != this)
        TPSBubble::CopyFromTemplate(other);
    mCount = 0;
}

void PhoneBubble::CopyFromTemplate(const TPSBubble& other)
{
    TPSBubble::CopyFromTemplate(other);
    mCount = 0;
}

void PhoneBubble::SetCount(int count)
{
    if (count > 0)
        mCount = count;
}

std::wstring PhoneBubble::GetCountLabel() const { return mCount > 1 ? WStrFormat(L"%dx", mCount) : std::wstring(); }

void PhoneBubble::RefreshItems()
{
    mCount = 0;
    ClearItems();
    if (mPhone)
        for (const auto& product : mPhone->GetOrderProducts())
            if (auto* bakery = dynamic_cast<BakeryProduct*>(product.get()))
                mProducts.push_back(std::make_shared<BakeryProduct>(*bakery));
    LayoutItems();
    CentreCakes();
}

void PhoneBubble::SetPositionF(float x, float y, bool fit)
{
    TPSBubble::SetPositionF(x, y, fit);
    LayoutItems();
    CentreCakes();
}

void PhoneBubble::RefreshHearts()
{
    if (!mPhone)
        return;
    const int n = std::max(0, mPhone->GetHearts());
    const int m = static_cast<int>(mHearts.size());
    for (int i = 0; i < m; ++i) {
        if (i < n)
            mHearts[i]->Appear();
        else
            mHearts[i]->Disappear();
    }
}

void PhoneBubble::Draw(Graphics* g)
{
    if (mProducts.empty() || !mPhone)
        return;
    ImageObject::Draw(g);
    if (mPhone->IsRinging()) {
        DrawQuestion(g);
    } else if (mPhone->IsOrderTaken()) {
        DrawOrder(g);
        if (mCount > 1 && mFont) {
            const std::wstring text = GetCountLabel();
            const int x = GetX() + mTextPoint.mX, y = GetY() + mTextPoint.mY;
            g->SetFont(mFont);
            g->SetColor(Color(0, 0, 0, 255));
            g->DrawString(text, x + 2, y + 2);
            g->SetColor(mTextColor);
            g->DrawString(text, x, y);
        }
    }
    DrawHearts(g);
}

bool PhoneBubble::HitTestIfOverAllowed(int x, int y) { return HoverAt(x, y, mPhone && mPhone->HitTest(x, y)); }

bool PhoneBubble::MouseDown(int x, int y, int, int)
{
    if (!mAllowClick || !HitTest(x, y, 0, -1))
        return false;
    GetCommandListener().QueueCommandsNarrow("finger_on_press");
    if (mPhone)
        mPhone->RequestHeroine();
    return true;
}

} // namespace Brio
