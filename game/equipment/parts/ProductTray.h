#pragma once
// A tray that holds a product made at its station: it counts the station's work time,
// shows the working animation over itself, puts the made component onto the product
// at its put delay and plays the ready sound at the end. Clicks on it send the heroine.
// Depends on Tray, game/food (products, the recipes) and game/objects (its image part).

#include "game/equipment/parts/Tray.h"
#include "game/food/BakeryCatalogues.h"
#include "game/objects/ImageObject.h"

#include <memory>
#include <string>

class TiXmlNode;

namespace Brio {

class BakeryProduct;
class Product;

// Whether a station of that group may replace the top component of a product in
// replace mode: the decorators a frosting or a topper, the froster a frosting. Both
// texts are compared in lower case.
bool MayReplaceTopComponent(const std::wstring& group, const std::wstring& top);

class ProductTray : public Tray
{
public:
    explicit ProductTray(Equipment* owner);
    // Starts empty: the product and the component texts are not copied.
    ProductTray(const ProductTray& other);
    ~ProductTray() override;

    void SetOwner(Equipment* owner) override;
    void AssignFrom(const Tray& other) override;
    bool LoadFromXml(const TiXmlNode* node) override;
    void Update() override;
    void Draw(Graphics* g) override;

    virtual bool AcceptProduct(const std::shared_ptr<Product>& product);
    virtual std::shared_ptr<Product> TakeProduct();
    virtual bool ApplyToProduct(class SpecialCakeDecoration* decoration);
    virtual void ClearProduct() { mProduct.reset(); }
    virtual std::shared_ptr<Product> CopyProduct() const;
    virtual const std::shared_ptr<Product>& GetProduct() const { return mProduct; }
    virtual bool MouseDown(int x, int y, int button);
    // The hover test: the hand cursor over an enabled tray or its product; always false.
    virtual bool HitTestIfOverAllowed(int x, int y);
    virtual bool HasProduct() const { return mProduct != nullptr; }
    virtual bool IsProductApplied() const;
    virtual std::shared_ptr<Product> CloneProduct() const;
    virtual std::shared_ptr<BakeryProduct> CloneBakeryProduct() const;
    virtual std::wstring GetProductName() const;
    virtual bool IsWorking() const { return mWorking; }
    virtual bool IsEnabled() const { return mEnabled; }
    virtual bool AlwaysFalse() const { return false; }
    virtual bool IsReplaceMode() const { return mReplaceMode; }
    virtual void SetEnabled(bool enabled) { mEnabled = enabled; }
    virtual void SetReplaceMode(bool on) { mReplaceMode = on; }
    virtual bool IsForSale() const { return mSell; }
    // Marks that the tray's equipment is the last of its upgrade chain.
    virtual void SetLastUpgrade(bool last) { mLastUpgrade = last; }
    bool IsLastUpgrade() const { return mLastUpgrade; }
    virtual const std::shared_ptr<ImageObject>& GetWorkAnimation() const { return mWorkAnimation; }
    virtual IntPoint GetWorkAnimationPos() const { return mWorkAnimationPos; }
    virtual float GetElapsed() const { return mElapsed; }
    virtual float GetWorkTime() const { return mWorkTime; }
    // Nothing while working or without a work time.
    virtual void StartWork(const std::wstring& kind, const std::wstring& name, int animationIndex);
    virtual void FinishWork() { mElapsed = mWorkTime; }
    virtual const std::wstring& GetComponentKind() const { return mComponentKind; }
    virtual const std::wstring& GetComponentName() const { return mComponentName; }
    virtual void SetComponent(const std::wstring& kind, const std::wstring& name);
    // With a template name: that template's product (false for an unknown one). Without:
    // the component texts make or extend the product.
    virtual bool PutProduct(const std::wstring& templateName);
    virtual void PlaceProduct();
    virtual void MarkProduct();
    virtual bool IsProductMarked() const;
    virtual int GetUnlock() const { return mUnlock; }
    virtual void FinishOnNextUpdate();
    virtual void SetPutDelay(float seconds) { mPutDelay = seconds; }
    float GetPutDelay() const { return mPutDelay; }
    virtual bool SendHeroine(const std::wstring& action);
    virtual void LoadProductOffset(const TiXmlNode* node);

    // The tray's entry in the scene and its hover area; it has no picture of its own.
    ImageObject& GetImagePart();

private:
    class ImagePart;
    void FitImagePart();
    std::wstring OwnerGroup() const;
    void PlaceOwnerAnimation(ImageObject& animation);
    bool HitsProduct(int x, int y);
    // The cake a put makes new, put together ahead in quiet updates of the work.
    void PrepareNextProduct();
    std::shared_ptr<BakeryProduct> NewProduct(const ComponentPair& component, const std::wstring& definition);

    std::unique_ptr<ImagePart> mImagePart;
    std::shared_ptr<Product> mProduct;
    std::shared_ptr<ImageObject> mWorkAnimation;
    IntPoint mWorkAnimationPos;
    float mWorkTime = 0.0f;
    float mElapsed = 0.0f;
    bool mWorking = false;
    bool mComponentPut = true;
    std::wstring mComponentKind;
    std::wstring mComponentName;
    IntPoint mProductOffset;
    bool mMarked = false;
    bool mEnabled = false;
    bool mReplaceMode = false;
    bool mSell = false;
    bool mLastUpgrade = false;
    int mUnlock = -1;
    float mPutDelay = 0.0f;
    // The next product and what it was made of; it stands for the put's own only while
    // the component and the recipe's configuration are still those.
    enum class NextProduct { None, Assembled, Drawn, NotMade };
    NextProduct mNextStage = NextProduct::None;
    std::shared_ptr<BakeryProduct> mNextProduct;
    ComponentPair mNextComponent;
    std::wstring mNextDefinition;
};

} // namespace Brio
