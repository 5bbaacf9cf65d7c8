#pragma once
// The food corner of the start view: a cookie that bakes when clicked (steam while it
// bakes, the done sparkle when it is ready), a cake that takes one more component per
// click, and a decorated cake painted by dragging the rose over its spots, which ends
// in particles round its outline. While the start view is on show it stands in for
// the game's food screen host, so done animations go into the start view's scene; it
// gives the game's host back when the view leaves.
// Needs the "Food" group of the manifest and the bakery food and product files.

#include "game/food/FoodHosts.h"

#include "framework/graphics/Rect.h"
#include "framework/graphics/SharedImageMap.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class BakeryProduct;
class Food;
class GameApp;
class ImageObject;
class SpecialCakeDecoration;
class StartView;

class FoodCorner : public FoodScreenHost
{
public:
    // Adds its objects to the view's scene; what it cannot load it leaves out.
    FoodCorner(GameApp& app, StartView& view);
    ~FoodCorner() override;
    FoodCorner(const FoodCorner&) = delete;
    FoodCorner& operator=(const FoodCorner&) = delete;

    // In the view's coordinates; true when the press fell on one of the corner's foods.
    bool MouseDown(int x, int y);
    void MouseDrag(int x, int y);

    bool HasActiveScreen() override { return true; }
    void QueueAddObject(const std::shared_ptr<ImageObject>& object, int layer) override;
    void QueueRemoveObject(ImageObject* object) override;

    // The view came on show: the corner is the foods' screen until Leave, which puts
    // back whatever host was there.
    void Enter();
    void Leave();

    Food* Cookie() const { return mCookie.get(); }
    BakeryProduct* Cake() const { return mCake.get(); }
    SpecialCakeDecoration* Decoration() const;
    // How often the decoration was finished.
    int DecorationsDone() const { return mDecorationsDone; }
    // Where each piece lies on the view.
    Rect CookieRect() const;
    Rect CakeRect() const;
    Rect DecorationRect() const;

private:
    class DecorationObject;

    bool LoadCatalogues();
    void AddPlate(int x, int y);
    void NewCookie();
    void NewCake();
    void AddDecoration();
    // Every spot unpainted again, with its marker.
    void SetAllMarkers();
    void PaintAt(int x, int y);

    GameApp& mApp;
    StartView& mView;
    bool mLoaded = false;
    std::shared_ptr<Food> mCookie;
    std::shared_ptr<BakeryProduct> mCake;
    size_t mCakeStep = 0;
    std::shared_ptr<DecorationObject> mDecoration;
    SharedImageRef mRose;
    SharedImageRef mDecorationCake;
    bool mPainting = false;
    int mDecorationsDone = 0;
    FoodScreenHost* mGameScreenHost = nullptr; // the one put back by Leave
    std::vector<std::shared_ptr<ImageObject>> mPlates;
};

} // namespace Brio
