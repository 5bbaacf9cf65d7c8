#include "game/objects/SceneObjectList.h"

#include "framework/graphics/Graphics.h"
#include "tests/game/objects/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace Brio {
namespace {

using namespace testing_objects;
using ObjectPtr = SceneObjectList::ObjectPtr;

ObjectPtr At(float y)
{
    auto object = std::make_shared<ImageObject>();
    object->SetPositionF(0, y);
    return object;
}

// Objects whose update runs a given action, to change the list from inside its walk.
class ActingObject : public ImageObject
{
public:
    std::function<void()> onUpdate;
    std::function<bool()> onMouseDown;
    void Update() override
    {
        ImageObject::Update();
        if (onUpdate)
            onUpdate();
    }
    bool MouseDown(int, int, int, int) override { return onMouseDown && onMouseDown(); }
};

TEST(SceneObjectListTest, LayersAndBands)
{
    SceneObjectList list;
    list.SetLayerCount(3);
    list.SetLayerThreshold(1, 200);
    list.SetLayerThreshold(2, 400);
    list.SetLayerThreshold(7, 900); // no such band
    const struct {
        float y;
        int layer;
    } cases[] = {{250, 1}, {150, 0}, {1000, 2}, {-50, 0}};
    for (const auto& c : cases) {
        auto object = At(c.y);
        list.Add(object, -5);
        EXPECT_EQ(object->mSceneLayer, c.layer) << c.y;
        EXPECT_EQ(list.GetLayerForY(static_cast<int>(c.y)), c.layer) << c.y;
    }
    auto high = At(0);
    list.Add(high, 300);
    EXPECT_EQ(high->mSceneLayer, 256);

    // Re-adding moves the object to the end of its new layer.
    auto a = At(0), b = At(0);
    list.Add(a, 10);
    list.Add(b, 10);
    list.Add(a, 10);
    const auto objects = list.GetObjects();
    EXPECT_EQ(std::count(objects.begin(), objects.end(), a.get()), 1);
    EXPECT_EQ(*(std::find(objects.begin(), objects.end(), b.get()) + 1), a.get());
    // Re-added under another layer, or the automatic one (its band), it is listed there
    // alone: found where the list looks for it, and removed from there.
    for (int layer : {11, 3, -1}) {
        list.Add(a, layer);
        const auto all = list.GetObjects();
        EXPECT_EQ(std::count(all.begin(), all.end(), a.get()), 1) << layer;
        EXPECT_EQ(a->mSceneLayer, layer < 0 ? 0 : layer);
        EXPECT_TRUE(list.Contains(a));
    }
    a->mSceneLayer = 7; // changed outside the list: still found
    EXPECT_TRUE(list.Remove(a));
    EXPECT_FALSE(list.Contains(a));
    EXPECT_EQ(list.GetObjects().size(), objects.size() - 1);

    SceneObjectList single;
    single.SetLayerCount(1);
    auto walker = At(5000);
    single.Add(walker, -1);
    single.Update();
    EXPECT_EQ(walker->mSceneLayer, 0);
    SceneObjectList empty;
    EXPECT_EQ(empty.GetLayerForY(10), -1);
    EXPECT_EQ(empty.GetObjectAt(0, 0), nullptr);
}

TEST(SceneObjectListTest, WalkersChangeBandsAndFixedObjectsStay)
{
    SceneObjectList list;
    list.SetLayerCount(3);
    list.SetLayerThreshold(1, 200);
    list.SetLayerThreshold(2, 400);
    auto walker = At(1000);
    auto fixed = At(1000);
    list.Add(walker, -1);
    list.Add(fixed, 2);
    EXPECT_EQ(walker->mSceneLayer, 2);
    walker->MoveTo(0, 250, 0, 0, 10, 1000);
    fixed->MoveTo(0, 250, 0, 0, 10, 1000);
    for (int i = 0; i < 5; ++i)
        list.Update();
    EXPECT_EQ(walker->GetY(), 250);
    EXPECT_EQ(walker->mSceneLayer, 1);
    EXPECT_EQ(fixed->mSceneLayer, 2);
    EXPECT_EQ(list.GetObjects().front(), walker.get());
}

TEST(SceneObjectListTest, MouseGoesToTheTopmostTaker)
{
    auto image = SolidImage(20, 20, 0xFFFFFFFF);
    auto lower = std::make_shared<ActingObject>(), upper = std::make_shared<ActingObject>();
    for (auto& o : {lower, upper}) {
        o->AddAnimationImage(image, nullptr, 10);
        o->SetPosition(10, 10, true);
        o->SetAllowOver(true);
    }
    int lowerDowns = 0, upperDowns = 0;
    bool upperTakes = true;
    lower->onMouseDown = [&] { return ++lowerDowns, true; };
    upper->onMouseDown = [&] { return ++upperDowns, upperTakes; };
    SceneObjectList list;
    list.Add(lower, 1);
    list.Add(upper, 1);
    EXPECT_EQ(list.GetObjectAt(15, 15), upper.get());

    list.MouseDown(15, 15, 0, 1);
    EXPECT_EQ(list.TakeLastTarget(), upper.get());
    EXPECT_EQ(lowerDowns, 0);
    upperTakes = false;
    list.MouseDown(15, 15, 0, 1);
    EXPECT_EQ(list.TakeLastTarget(), lower.get());
    EXPECT_EQ(lowerDowns, 1);

    list.MouseMove(15, 15);
    EXPECT_TRUE(upper->IsMouseOver());
    EXPECT_FALSE(lower->IsMouseOver());
    list.Remove(upper);
    EXPECT_EQ(list.TakeLastTarget(), nullptr);

    lower->mAllowDrag = true;
    lower->BeginDrag(15, 15);
    list.MouseDrag(40, 40);
    EXPECT_EQ(list.TakeLastTarget(), lower.get());
    EXPECT_EQ(lower->GetPoint(), IntPoint(35, 35));
    list.MouseUp(40, 40, 0, 1);
    EXPECT_EQ(list.TakeLastTarget(), lower.get());
    EXPECT_FALSE(lower->mDragging);
}

TEST(SceneObjectListTest, RemovingDuringAWalkIsSafe)
{
    SceneObjectList list;
    auto first = std::make_shared<ActingObject>();
    auto second = std::make_shared<ActingObject>();
    auto third = std::make_shared<ActingObject>();
    int thirdUpdates = 0;
    ImageObject* firstRaw = first.get();
    first->onUpdate = [&] {
        list.RemoveByPointer(firstRaw); // itself: the last reference but the walk's
        list.Remove(third);
    };
    third->onUpdate = [&] { ++thirdUpdates; };
    list.Add(first, 0);
    list.Add(second, 1);
    list.Add(third, 2);
    first.reset();
    list.Update();
    EXPECT_EQ(thirdUpdates, 0);
    EXPECT_EQ(list.GetCount(), 1u);

    second->onMouseDown = [&] {
        list.Clear();
        return false;
    };
    list.Add(third, 0);
    list.MouseDown(1, 1, 0, 1);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.FindShared(second.get()), nullptr);
}

TEST(SceneObjectListTest, DrawsBackToFront)
{
    auto red = SolidImage(10, 10, 0xFFFF0000), blue = SolidImage(10, 10, 0xFF0000FF);
    auto back = std::make_shared<ImageObject>(), front = std::make_shared<ImageObject>();
    back->AddAnimationImage(red, nullptr, 10);
    front->AddAnimationImage(blue, nullptr, 10);
    back->SetPosition(0, 0, true);
    front->SetPosition(5, 0, true);
    SceneObjectList list;
    list.Add(front, 3);
    list.Add(back, 1);
    list.Update();
    MemoryImage target;
    target.Create(20, 10);
    Graphics g(&target);
    list.Draw(&g);
    EXPECT_EQ(PixelAt(target, 2, 2) & 0xFF0000u, 0xFE0000u & PixelAt(target, 2, 2));
    EXPECT_GT(PixelAt(target, 2, 2) >> 16 & 0xFF, 200u);
    EXPECT_GT(PixelAt(target, 7, 2) & 0xFF, 200u); // the front one over the back one
}

// A batch of adds leaves the list as the same adds one by one do (order, layers, auto
// flags), on seeded random lists: objects kept in place, moved to other layers, placed
// twice, layered by Y, and others listed after them.
TEST(SceneObjectListTest, AddInOrderEndsAsAddingEachInTurn)
{
    std::mt19937 random(20261231);
    for (int round = 0; round < 400; ++round) {
        const int count = 2 + static_cast<int>(random() % 8);
        std::vector<ObjectPtr> mine, theirs;
        SceneObjectList batched, plain;
        for (SceneObjectList* list : {&batched, &plain}) {
            list->SetLayerCount(3);
            list->SetLayerThreshold(1, 100);
            list->SetLayerThreshold(2, 200);
        }
        std::vector<int> layers;
        for (int i = 0; i < count; ++i) {
            const float y = static_cast<float>(random() % 300);
            mine.push_back(At(y));
            theirs.push_back(At(y));
            layers.push_back(static_cast<int>(random() % 4));
            batched.Add(mine.back(), layers.back());
            plain.Add(theirs.back(), layers.back());
        }
        // A layout's batch: mostly the objects again under their own layers, in order.
        std::vector<SceneObjectList::Placement> batch, plainBatch;
        for (int i = 0; i < count; ++i) {
            if (random() % 5 == 0)
                continue;
            int layer = layers[static_cast<size_t>(i)];
            if (random() % 6 == 0)
                layer = random() % 7 == 0 ? SceneObjectList::kAutomaticLayer : static_cast<int>(random() % 4);
            const size_t which = random() % 8 == 0 ? random() % static_cast<size_t>(count) : static_cast<size_t>(i);
            batch.emplace_back(mine[which], layer);
            plainBatch.emplace_back(theirs[which], layer);
        }
        if (batch.size() >= 2 && random() % 3 == 0)
            std::swap(batch.front(), batch.back()), std::swap(plainBatch.front(), plainBatch.back());
        batched.AddInOrder(batch);
        for (const auto& [object, layer] : plainBatch)
            plain.Add(object, layer);

        const auto describe = [](const SceneObjectList& list, const std::vector<ObjectPtr>& objects) {
            std::string out;
            for (ImageObject* o : list.GetObjects()) {
                const auto at = std::find_if(objects.begin(), objects.end(), [o](const ObjectPtr& p) { return p.get() == o; });
                out += std::to_string(at - objects.begin()) + "@" + std::to_string(o->mSceneLayer) + (o->mAutoLayer ? "a " : " ");
            }
            return out;
        };
        ASSERT_EQ(describe(batched, mine), describe(plain, theirs)) << "round " << round;
    }
}

} // namespace
} // namespace Brio

namespace Brio {
namespace {

// The screen leaves out its black fill when an object says it covers the screen: the
// answer must agree with what drawing the object does, over any background.
TEST(SceneObjectListTest, AnObjectCoversTheAreaOnlyWhenItsDrawHidesAnyBackground)
{
    const Rect area(0, 0, 40, 30);
    auto opaque = SolidImage(40, 30, 0xFF3080C0u);
    auto holed = SolidImage(40, 30, 0xFF3080C0u);
    holed->GetBits()[7] = 0;
    holed->BitsChanged();
    struct Case
    {
        const char* what;
        std::shared_ptr<MemoryImage> image;
        int x, y;
        int alpha;
        int flags;
        bool covers;
    };
    const Case cases[] = {
        {"opaque picture over the area", opaque, 0, 0, 255, ImageObject::DRAW_IMAGE, true},
        {"one transparent pixel", holed, 0, 0, 255, ImageObject::DRAW_IMAGE, false},
        {"faded", opaque, 0, 0, 200, ImageObject::DRAW_IMAGE, false},
        {"a pixel off", opaque, 1, 0, 255, ImageObject::DRAW_IMAGE, false},
        {"additive", opaque, 0, 0, 255, ImageObject::DRAW_IMAGE | ImageObject::DRAW_ADDITIVE, false},
    };
    for (const Case& c : cases) {
        auto object = std::make_shared<ImageObject>();
        object->AddAnimationImage(c.image, nullptr, 10);
        object->SetPosition(c.x, c.y, true);
        object->mColor.mAlpha = c.alpha;
        object->mDrawFlags = c.flags;
        // Drawn over black and over white: covered means the two come out the same.
        std::vector<uint32_t> drawn[2];
        for (uint32_t background : {0xFF000000u, 0xFFFFFFFFu}) {
            auto canvas = SolidImage(40, 30, background);
            Graphics g(canvas.get());
            object->Draw(&g);
            drawn[background & 1].assign(canvas->GetBits(), canvas->GetBits() + 40 * 30);
        }
        EXPECT_EQ(drawn[0] == drawn[1], c.covers) << c.what;
        SceneObjectList list;
        list.Add(At(0), 0); // an empty object first changes nothing
        list.Add(object, 1);
        EXPECT_EQ(list.CoversOpaquely(area), c.covers) << c.what;
    }
}

} // namespace
} // namespace Brio
