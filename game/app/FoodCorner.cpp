// The start view's food corner.
#include "game/app/FoodCorner.h"

#include "framework/app/StringUtils.h"
#include "framework/graphics/Graphics.h"
#include "framework/resources/ResourceManager.h"
#include "game/app/GameApp.h"
#include "game/app/StartView.h"
#include "game/food/BakeryProduct.h"
#include "game/food/Food.h"
#include "game/food/FoodManager.h"
#include "game/food/ProductManager.h"
#include "game/food/SpecialCakeDecoration.h"
#include "libCore/Xml/XmlDocument.h"
#include "particles/zelParticleSystem.h"
#include "platform/system/DebugOutput.h"

#include <tinyxml.h>

#include <iterator>

namespace Brio {

namespace {

const wchar_t kFoodDefinitions[] = L"Data/Resources/Food/Bakery/FoodDefinition.xml";
const wchar_t kProductFolder[] = L"Data/Resources/Products/Bakery/";
const wchar_t kDecorations[] = L"Data/Resources/Decorations/Decorations.xml";

constexpr float kBakeSeconds = 3.0f;
constexpr int kCookieX = 94, kCookieY = 296;
constexpr int kCakeX = 54, kCakeY = 424;
constexpr int kDecorationX = 858, kDecorationY = 284;

// Under the walker, which passes in front of them.
enum Layer { LAYER_PLATES = 1, LAYER_FOODS = 2 };

// One more component per click, in the order a cake is built.
const ComponentPair kCakeSteps[]
    = { { L"cake", L"Vanilla" }, { L"cake", L"Chocolate" }, { L"frosting", L"Pink" }, { L"topper", L"Cherry" } };

} // namespace

// Lets a decoration live in the scene: drawn in its layer, its particles stepped with it.
class FoodCorner::DecorationObject : public ImageObject
{
public:
    SpecialCakeDecoration decoration;

    void Update() override { decoration.Update(); }
    void Draw(Graphics* g) override
    {
        // Unpainted spots are drawn colourised with the current colour: keep them as they are.
        g->SetColor(Color(255, 255, 255, 255));
        decoration.Draw(g);
        g->SetColorizeImages(false);
    }
};

FoodCorner::FoodCorner(GameApp& app, StartView& view)
    : mApp(app)
    , mView(view)
{
    mLoaded = LoadCatalogues();
    if (!mLoaded)
        return;
    AddPlate(kCookieX + 24, kCookieY + 40);
    AddPlate(kCakeX + 64, kCakeY + 96);
    NewCookie();
    NewCake();
    AddDecoration();
}

FoodCorner::~FoodCorner()
{
    // The decoration's callback and the foods' hosts point here: they go first.
    SceneObjectList& scene = mView.Scene();
    for (const auto& plate : mPlates)
        scene.Remove(plate);
    if (mCookie)
        scene.Remove(mCookie);
    if (mCake)
        scene.Remove(mCake);
    if (mDecoration)
        scene.Remove(mDecoration);
    Leave();
    // The catalogues hold the manifest's images; they are let go while it still exists.
    if (mLoaded) {
        GetProductManager()->Clear();
        GetFoodManager()->ClearFoods();
    }
}

bool FoodCorner::LoadCatalogues()
{
    if (!mApp.mResourceManager->LoadResources("Food")) {
        platform::DebugOutput(
            "Food corner: the \"Food\" group does not load: " + mApp.mResourceManager->GetErrorText() + "\n");
        mApp.mResourceManager->ResetError();
        return false;
    }
    if (!GetFoodManager()->LoadFoodDefinitions(kFoodDefinitions)) {
        platform::DebugOutput("Food corner: " + WStringToString(kFoodDefinitions) + " does not load\n");
        return false;
    }
    if (!GetProductManager()->LoadProducts(kProductFolder, {})) {
        platform::DebugOutput("Food corner: the products of " + WStringToString(kProductFolder) + " do not load\n");
        GetFoodManager()->ClearFoods();
        return false;
    }
    return true;
}

void FoodCorner::AddPlate(int centreX, int centreY)
{
    SharedImageRef picture = mApp.mResourceManager->GetImageRef("IMAGE_FOOD_PLATE");
    if (!picture)
        return;
    auto plate = std::make_shared<ImageObject>();
    plate->AddAnimationFrames(picture, nullptr, 10);
    plate->SetPosition(centreX - picture->GetWidth() / 2, centreY - picture->GetHeight() / 2);
    mView.Scene().Add(plate, LAYER_PLATES);
    mPlates.push_back(plate);
}

void FoodCorner::NewCookie()
{
    FoodPtr prototype = GetFoodManager()->FindFood(L"Cookie");
    if (!prototype) {
        platform::DebugOutput("Food corner: the bakery has no Cookie\n");
        return;
    }
    if (mCookie)
        mView.Scene().Remove(mCookie);
    mCookie = CloneFood(prototype);
    mCookie->SetState(Food::STATE_RAW);
    mCookie->SetPosition(kCookieX, kCookieY);
    mView.Scene().Add(mCookie, LAYER_FOODS);
}

void FoodCorner::NewCake()
{
    if (mCake)
        mView.Scene().Remove(mCake);
    mCake = std::make_shared<BakeryProduct>(GetBakeryProductConfiguration().GetLayout(L"round"));
    mCake->SetPosition(kCakeX, kCakeY);
    mCakeStep = 0;
    mView.Scene().Add(mCake, LAYER_FOODS);
}

void FoodCorner::AddDecoration()
{
    TiXmlDocument document;
    const TiXmlElement* first = nullptr;
    if (LoadXmlDocument(kDecorations, document) && document.RootElement())
        first = document.RootElement()->FirstChildElement();
    mDecorationCake = mApp.mResourceManager->GetImageRef("IMAGE_DECOR_CAKE");
    auto object = std::make_shared<DecorationObject>();
    SpecialCakeDecoration& decoration = object->decoration;
    if (!first || !decoration.ReadXml(first) || !mDecorationCake) {
        platform::DebugOutput("Food corner: no decoration from " + WStringToString(kDecorations) + "\n");
        return;
    }
    mRose = mApp.mResourceManager->GetImageRef(
        WStringToString(L"IMAGE_DECOR_" + WStringToUpper(decoration.GetCursorName())));
    if (!mRose) {
        platform::DebugOutput("Food corner: no picture for the decoration's cursor\n");
        return;
    }
    decoration.SetBackground(mDecorationCake.get(), IntPoint(kDecorationX, kDecorationY));
    // Spots are placed on the cake's picture; they are painted in its coordinates.
    for (SpecialCakeSegment& segment : decoration.GetSegments()) {
        segment.offsetX = kDecorationX;
        segment.offsetY = kDecorationY;
    }
    decoration.GetCompletionCallback() = [this](SpecialCakeDecoration*) {
        ++mDecorationsDone;
        mPainting = false;
    };
    mDecoration = object;
    SetAllMarkers();
    mView.Scene().Add(mDecoration, LAYER_FOODS);
}

void FoodCorner::SetAllMarkers()
{
    SpecialCakeDecoration& decoration = mDecoration->decoration;
    decoration.UnpaintAll();
    decoration.LoadImages();
    Image* spot = decoration.GetImage(L"IMAGE_DECOR_SPOT");
    const int half = spot ? spot->GetWidth() / 2 : 0;
    decoration.SetAllMarkerImages(spot, IntPoint(-half, -half));
}

SpecialCakeDecoration* FoodCorner::Decoration() const
{
    return mDecoration ? &mDecoration->decoration : nullptr;
}

Rect FoodCorner::CookieRect() const
{
    return mCookie ? Rect(kCookieX, kCookieY, mCookie->GetImageWidth(), mCookie->GetImageHeight()) : Rect();
}

Rect FoodCorner::CakeRect() const
{
    return mCake ? Rect(kCakeX, kCakeY, mCake->GetConfig().width, mCake->GetConfig().height) : Rect();
}

Rect FoodCorner::DecorationRect() const
{
    if (!mDecoration)
        return Rect();
    return Rect(kDecorationX, kDecorationY, mDecorationCake->GetWidth(), mDecorationCake->GetHeight());
}

bool FoodCorner::MouseDown(int x, int y)
{
    mPainting = false;
    if (CookieRect().Contains(x, y)) {
        if (mCookie->IsCooked())
            NewCookie(); // a fresh one to bake
        else
            mCookie->StartCooking(kBakeSeconds);
        return true;
    }
    if (CakeRect().Contains(x, y)) {
        // A finished cake makes way for a new one.
        if (mCakeStep >= std::size(kCakeSteps) || !mCake->AddComponent(kCakeSteps[mCakeStep]))
            NewCake();
        else
            ++mCakeStep;
        return true;
    }
    if (DecorationRect().Contains(x, y)) {
        SpecialCakeDecoration& decoration = mDecoration->decoration;
        bool done = true;
        for (const SpecialCakeSegment& segment : decoration.GetSegments())
            done = done && segment.painted;
        if (done)
            SetAllMarkers();
        mPainting = true;
        PaintAt(x, y);
        return true;
    }
    return false;
}

void FoodCorner::MouseDrag(int x, int y)
{
    if (mPainting)
        PaintAt(x, y);
}

void FoodCorner::PaintAt(int x, int y)
{
    SpecialCakeDecoration& decoration = mDecoration->decoration;
    decoration.Paint(x - kDecorationX, y - kDecorationY, decoration.GetCursorName(),
        IntPoint(-mRose->GetWidth() / 2, -mRose->GetHeight() / 2), mRose.get());
}

void FoodCorner::QueueAddObject(const std::shared_ptr<ImageObject>& object, int layer)
{
    // The scene walks a snapshot: an object added from inside an update joins at the next.
    if (object)
        mView.Scene().Add(object, layer);
}

void FoodCorner::QueueRemoveObject(ImageObject* object)
{
    mView.QueueRemoveFromActiveScene(object);
}

void FoodCorner::Enter()
{
    if (GetFoodScreenHost() == this)
        return;
    mGameScreenHost = GetFoodScreenHost();
    SetFoodScreenHost(this);
}

void FoodCorner::Leave()
{
    if (GetFoodScreenHost() == this)
        SetFoodScreenHost(mGameScreenHost);
    mGameScreenHost = nullptr;
}

} // namespace Brio
