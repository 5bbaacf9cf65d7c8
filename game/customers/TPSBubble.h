#pragma once
// The order bubbles of the third-person game: TPSBubble shows a customer's ordered
// bakery products at the bubble's food positions, moved by per-configuration
// exceptions; PhoneBubble shows a phone order's products, a "%dx" count label and
// the order's patience hearts. Both read the third-person bubble files.
// Depends on the order bubble and the bakery products; the phone is reached through
// the small PhoneBubbleSource interface.

#include "framework/graphics/Color.h"
#include "game/customers/Bubble.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class Font;
class Product;

class TPSBubble : public Bubble
{
public:
    using ProductPtr = std::shared_ptr<Product>;

    TPSBubble() = default;
    explicit TPSBubble(const CustomerPtr& customer) : Bubble(customer) {}
    TPSBubble(const TPSBubble& other) : Bubble() { CopyFromTemplate(other); }
    ~TPSBubble() override = default;

    virtual void CopyFromTemplate(const TPSBubble& other);
    virtual void CopyAppearanceFromTemplate(const TPSBubble& other);
    virtual void LoadProductExceptions(const TiXmlElement* element);
    virtual void LoadTextOptions(const TiXmlElement* element);
    virtual IntPoint GetProductException(const std::wstring& key) const;

    bool Load(const TiXmlElement* element) override;
    void ResetToLook(const Bubble& look) override;
    void ClearItems() override { mProducts.clear(); }
    void RefreshItems() override;
    void LayoutItems() override;
    void CentreCakes() override;
    void DrawOrder(Graphics* g) override;
    void Update() override;
    Rect GetItemsBounds() override;

    const std::vector<ProductPtr>& GetProducts() const { return mProducts; }
    const std::map<std::wstring, IntPoint>& GetProductExceptions() const { return mProductExceptions; }
    const IntPoint& GetTextPoint() const { return mTextPoint; }
    const std::wstring& GetFontId() const { return mFontId; }
    Font* GetFont() const { return mFont; }
    const Color& GetTextColor() const { return mTextColor; }

protected:
    void CopyTextOptions(const TPSBubble& other);
    // The font, colour and place of the bubble's text, without the product exceptions.
    void CopyTextLook(const TPSBubble& other);

    std::vector<ProductPtr> mProducts;
    std::map<std::wstring, IntPoint> mProductExceptions;
    IntPoint mTextPoint{0, 0};
    std::wstring mFontId;
    Font* mFont = nullptr; // not owned: a font resource
    Color mTextColor{0, 0, 0, 255};
};

// What the phone bubble asks of its phone.
class PhoneBubbleSource
{
public:
    virtual ~PhoneBubbleSource() = default;
    virtual std::vector<std::shared_ptr<Product>> GetOrderProducts() = 0;
    virtual bool IsRinging() = 0;
    virtual bool IsOrderTaken() = 0;
    virtual int GetHearts() = 0;
    virtual void RequestHeroine() = 0;
    virtual bool HitTest(int x, int y) = 0;
};

class PhoneBubble : public TPSBubble
{
public:
    explicit PhoneBubble(PhoneBubbleSource* phone = nullptr) : mPhone(phone) {}
    PhoneBubble(const PhoneBubble& other);
    ~PhoneBubble() override = default;

    virtual void CopyFromTemplate(const TPSBubble& other) override;
    virtual void SetPhone(PhoneBubbleSource* phone) { mPhone = phone; }
    virtual void SetCount(int count);
    int GetCount() const { return mCount; }
    // The label text for the count; empty when one is ordered.
    std::wstring GetCountLabel() const;

    void SetPositionF(float x, float y, bool fit = false) override;
    void Draw(Graphics* g) override;
    bool MouseDown(int x, int y, int button, int clicks) override;
    bool HitTestIfOverAllowed(int x, int y) override;
    void RefreshItems() override;
    void RefreshHearts() override;

private:
    PhoneBubbleSource* mPhone = nullptr; // not owned: the phone owns its bubble
    int mCount = 0;
};

// A third-person bubble template from a bubble file; null, and the reason logged,
// when the file cannot be read, has no "Bubble" element or is refused.
std::shared_ptr<TPSBubble> LoadTPSBubbleTemplate(const std::wstring& path);
// The same from a document already in memory; `name` names it in messages.
std::shared_ptr<TPSBubble> ParseTPSBubble(const std::string& text, const std::wstring& name);

} // namespace Brio
