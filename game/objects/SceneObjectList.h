#pragma once
// The layered collection of game objects that every screen owns: objects are held by
// shared pointers under a layer (0..256, back to front, insertion order within a
// layer), automatically layered objects move between Y bands as they walk, and the
// mouse goes to the topmost object that takes it. Every walk goes over a snapshot,
// so an object may remove itself or others from inside its update or a mouse handler.

#include "framework/graphics/Rect.h"
#include "game/objects/ImageObject.h"

#include <cstdint>
#include <deque>
#include <map>
#include <utility>
#include <memory>
#include <vector>

namespace Brio {

class Graphics;

class SceneObjectList
{
public:
    using ObjectPtr = std::shared_ptr<ImageObject>;
    static constexpr int kAutomaticLayer = -1;
    static constexpr int kTopLayer = 256;
    // Layers from here up are never re-layered (the screen's text hints live at 255).
    static constexpr int kFixedLayers = 255;

    SceneObjectList() = default;
    SceneObjectList(const SceneObjectList&) = delete;
    SceneObjectList& operator=(const SceneObjectList&) = delete;
    ~SceneObjectList();

    void Clear();
    void SetLayerCount(int count);
    void SetLayerThreshold(unsigned index, int top);
    int GetLayerForY(int y) const;
    void Add(const ObjectPtr& object, int layer);
    using Placement = std::pair<ObjectPtr, int>;
    // The same list as Add on each in turn gives, without moving what Add would put back
    // where it already stands: a layer whose placed objects are already its last entries,
    // in this order, is left alone (laying out the seats re-adds every seated customer).
    void AddInOrder(const std::vector<Placement>& placements);
    bool Erase(const ObjectPtr& object);
    bool Remove(const ObjectPtr& object);
    bool RemoveByPointer(ImageObject* object);
    bool Relayer(const ObjectPtr& object);
    bool Contains(const ObjectPtr& object) const;
    const ObjectPtr& FindShared(ImageObject* object) const;
    std::deque<ImageObject*> GetObjects() const;
    size_t GetCount() const { return mEntries.size(); }

    void Update();
    void UpdateF(float dt);
    void Draw(Graphics* g);
    // Whether one of the objects paints the whole area opaquely when drawn.
    bool CoversOpaquely(const Rect& area) const;
    ImageObject* GetObjectAt(int x, int y);
    void SetTransformRects(const Rect& rect);
    void ResetTransformRects();

    void MouseDown(int x, int y, int button, int clickCount);
    void MouseUp(int x, int y, int button, int clickCount);
    void MouseDrag(int x, int y);
    void MouseMove(int x, int y);
    ImageObject* TakeLastTarget();

private:
    using Entries = std::multimap<int, ObjectPtr>;

    // The objects in list order, held for the length of a walk.
    std::vector<ObjectPtr> Snapshot() const;
    // Whether an object of a snapshot is still listed; cheap while nothing was
    // removed since the snapshot was taken.
    bool StillListed(const ImageObject* object, uint64_t removalsAtStart) const;
    // The mouse's walk: a snapshot from the topmost object down, skipping any removed
    // meanwhile, until `visit` returns false.
    template <class Visit>
    void WalkTopmostFirst(Visit visit);
    Entries::iterator FindEntry(const ImageObject* object);
    Entries::const_iterator FindEntry(const ImageObject* object) const;
    Entries::iterator FindLiveEntry(const ImageObject& object);
    Entries::const_iterator FindLiveEntry(const ImageObject& object) const;
    void EraseEntry(Entries::iterator entry);

    Entries mEntries;
    std::vector<int> mBands;
    ImageObject* mLastTarget = nullptr; // not owned
    uint64_t mRemovals = 0;
    const ObjectPtr mEmpty;
};

} // namespace Brio
