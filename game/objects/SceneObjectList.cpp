// Layers, Y bands, the per-update walk and the mouse routing of the scene object list.
#include "game/objects/SceneObjectList.h"

#include <algorithm>

namespace Brio {

SceneObjectList::~SceneObjectList() { Clear(); }

void SceneObjectList::Clear()
{
    if (!mEntries.empty())
        ++mRemovals;
    mEntries.clear();
    mBands.clear();
    mLastTarget = nullptr;
}

void SceneObjectList::SetLayerCount(int count) { mBands.resize(static_cast<size_t>(std::max(0, count)), 0); }

void SceneObjectList::SetLayerThreshold(unsigned index, int top)
{
    if (index < mBands.size())
        mBands[index] = top;
}

int SceneObjectList::GetLayerForY(int y) const
{
    if (mBands.empty())
        return -1;
    const int n = static_cast<int>(mBands.size());
    if (y < mBands[0])
        return 0;
    if (y >= mBands[static_cast<size_t>(n - 1)])
        return n - 1;
    int found = -1;
    for (int i = 0; i < n - 1; ++i)
        if (mBands[static_cast<size_t>(i)] <= y && y < mBands[static_cast<size_t>(i + 1)])
            found = i;
    return found;
}

SceneObjectList::Entries::iterator SceneObjectList::FindEntry(const ImageObject* object)
{
    return std::find_if(mEntries.begin(), mEntries.end(), [object](const auto& e) { return e.second.get() == object; });
}

SceneObjectList::Entries::const_iterator SceneObjectList::FindEntry(const ImageObject* object) const
{
    return std::find_if(mEntries.begin(), mEntries.end(), [object](const auto& e) { return e.second.get() == object; });
}

// An object is listed once at most, and nearly always under the layer it records: that
// layer is searched first, then the whole list (a layer changed outside the list). Only
// for an object known to live, whose layer can be read.
SceneObjectList::Entries::iterator SceneObjectList::FindLiveEntry(const ImageObject& object)
{
    const auto [from, to] = mEntries.equal_range(object.mSceneLayer);
    const auto found = std::find_if(from, to, [&object](const auto& e) { return e.second.get() == &object; });
    return found != to ? found : FindEntry(&object);
}

SceneObjectList::Entries::const_iterator SceneObjectList::FindLiveEntry(const ImageObject& object) const
{
    return const_cast<SceneObjectList*>(this)->FindLiveEntry(object);
}

void SceneObjectList::EraseEntry(Entries::iterator entry)
{
    mEntries.erase(entry);
    ++mRemovals;
}

void SceneObjectList::Add(const ObjectPtr& object, int layer)
{
    if (!object)
        return;
    // A listed object is taken out with its entry, which is put back under the new layer:
    // laying out the seats again re-adds every seated customer at each state change.
    Entries::node_type listed;
    if (auto entry = FindLiveEntry(*object); entry != mEntries.end()) {
        listed = mEntries.extract(entry);
        ++mRemovals;
    }
    layer = std::clamp(layer, kAutomaticLayer, kTopLayer);
    if (layer != kAutomaticLayer) {
        object->mAutoLayer = 0;
    } else {
        layer = 0;
        if (mBands.size() >= 2) {
            const int y = object->GetLayerY();
            for (size_t i = 1; i < mBands.size(); ++i) {
                if (y < mBands[i])
                    break;
                layer = static_cast<int>(i);
            }
        }
        object->mAutoLayer = 1;
    }
    object->mSceneLayer = layer;
    // After every entry of the same layer.
    if (listed) {
        listed.key() = layer;
        mEntries.insert(std::move(listed));
    } else {
        mEntries.emplace(layer, object);
    }
}

void SceneObjectList::AddInOrder(const std::vector<Placement>& placements)
{
    const auto fixedLayer = [](int layer) { return layer == kAutomaticLayer ? kAutomaticLayer : std::clamp(layer, 0, kTopLayer); };
    const auto placedAt = [&](const ImageObject* object) {
        for (const Placement& p : placements)
            if (p.first.get() == object)
                return fixedLayer(p.second);
        return kAutomaticLayer - 1;
    };
    // An object placed twice or layered by its Y takes the plain way: the last add decides.
    bool plain = false;
    for (size_t i = 0; i < placements.size() && !plain; ++i) {
        plain = !placements[i].first || fixedLayer(placements[i].second) == kAutomaticLayer;
        for (size_t j = 0; j < i && !plain; ++j)
            plain = placements[j].first == placements[i].first;
    }
    if (plain) {
        for (const Placement& p : placements)
            Add(p.first, p.second);
        return;
    }
    for (size_t i = 0; i < placements.size(); ++i) {
        const int layer = fixedLayer(placements[i].second);
        bool seen = false;
        for (size_t j = 0; j < i && !seen; ++j)
            seen = fixedLayer(placements[j].second) == layer;
        if (seen)
            continue;
        // The layer's entries from the back, past those placed elsewhere (they leave it),
        // must be this layer's placements from the last to the first.
        auto wanted = placements.rbegin();
        const auto nextWanted = [&] {
            while (wanted != placements.rend() && fixedLayer(wanted->second) != layer)
                ++wanted;
        };
        nextWanted();
        const auto [from, to] = mEntries.equal_range(layer);
        for (auto entry = std::make_reverse_iterator(to); entry != std::make_reverse_iterator(from) && wanted != placements.rend(); ++entry) {
            if (entry->second == wanted->first && entry->second->mAutoLayer == 0) {
                ++wanted;
                nextWanted();
                continue;
            }
            const int target = placedAt(entry->second.get());
            if (target == layer || target < kAutomaticLayer)
                break;
        }
        const bool inPlace = wanted == placements.rend();
        for (size_t j = i; j < placements.size(); ++j)
            if (fixedLayer(placements[j].second) == layer) {
                if (inPlace)
                    placements[j].first->mSceneLayer = layer;
                else
                    Add(placements[j].first, layer);
            }
    }
}

bool SceneObjectList::Erase(const ObjectPtr& object)
{
    if (!object)
        return false;
    auto entry = FindLiveEntry(*object);
    if (entry == mEntries.end())
        return false;
    EraseEntry(entry);
    return true;
}

bool SceneObjectList::Remove(const ObjectPtr& object)
{
    if (!Erase(object))
        return false;
    if (mLastTarget == object.get())
        mLastTarget = nullptr;
    return true;
}

bool SceneObjectList::RemoveByPointer(ImageObject* object)
{
    if (!object)
        return false;
    auto entry = FindEntry(object);
    if (entry == mEntries.end())
        return false;
    if (mLastTarget == object)
        mLastTarget = nullptr;
    EraseEntry(entry);
    return true;
}

bool SceneObjectList::Relayer(const ObjectPtr& object)
{
    if (!object || mBands.empty() || mEntries.empty())
        return false;
    ObjectPtr keep = object; // the entry may hold the last reference
    Remove(keep);
    keep->mSceneLayer = std::clamp(keep->mSceneLayer, 0, kTopLayer);
    mEntries.emplace(keep->mSceneLayer, keep);
    return true;
}

bool SceneObjectList::Contains(const ObjectPtr& object) const
{
    return object && FindLiveEntry(*object) != mEntries.end();
}

const SceneObjectList::ObjectPtr& SceneObjectList::FindShared(ImageObject* object) const
{
    if (!object || mEntries.empty())
        return mEmpty;
    auto entry = FindEntry(object);
    return entry == mEntries.end() ? mEmpty : entry->second;
}

std::deque<ImageObject*> SceneObjectList::GetObjects() const
{
    std::deque<ImageObject*> objects;
    for (const auto& e : mEntries)
        objects.push_back(e.second.get());
    return objects;
}

std::vector<SceneObjectList::ObjectPtr> SceneObjectList::Snapshot() const
{
    std::vector<ObjectPtr> objects;
    objects.reserve(mEntries.size());
    for (const auto& e : mEntries)
        objects.push_back(e.second);
    return objects;
}

bool SceneObjectList::StillListed(const ImageObject* object, uint64_t removalsAtStart) const
{
    return mRemovals == removalsAtStart || FindLiveEntry(*object) != mEntries.end();
}

void SceneObjectList::Update()
{
    const std::vector<ObjectPtr> objects = Snapshot();
    const uint64_t removals = mRemovals;
    std::vector<ObjectPtr> moved;
    const int n = static_cast<int>(mBands.size());
    for (const ObjectPtr& object : objects) {
        if (!StillListed(object.get(), removals))
            continue;
        object->Update();
        if (object->mSceneLayer >= kFixedLayers || !object->mAutoLayer || n == 0)
            continue;
        const int y = object->GetLayerY();
        for (int k = 0; k < n; ++k) {
            if (k == object->mSceneLayer)
                continue;
            if (y >= mBands[static_cast<size_t>(k)] && (k == n - 1 || y < mBands[static_cast<size_t>(k + 1)])) {
                object->mSceneLayer = k;
                moved.push_back(object);
            }
        }
    }
    for (const ObjectPtr& object : moved)
        if (Contains(object))
            Relayer(object);
}

void SceneObjectList::UpdateF(float dt)
{
    const std::vector<ObjectPtr> objects = Snapshot();
    const uint64_t removals = mRemovals;
    for (const ObjectPtr& object : objects)
        if (StillListed(object.get(), removals))
            object->UpdateF(dt);
}

void SceneObjectList::Draw(Graphics* g)
{
    // Drawing changes no list; the walk holds references all the same.
    for (const auto& e : mEntries)
        e.second->Draw(g);
}

bool SceneObjectList::CoversOpaquely(const Rect& area) const
{
    for (const auto& e : mEntries)
        if (e.second->CoversOpaquely(area))
            return true;
    return false;
}

ImageObject* SceneObjectList::GetObjectAt(int x, int y)
{
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it)
        if (it->second->HitTestPoint(x, y))
            return it->second.get();
    return nullptr;
}

void SceneObjectList::SetTransformRects(const Rect& rect)
{
    for (const auto& e : mEntries)
        e.second->SetTransformRect(rect);
}

void SceneObjectList::ResetTransformRects()
{
    for (const auto& e : mEntries)
        e.second->ResetTransformRect();
}

template <class Visit>
void SceneObjectList::WalkTopmostFirst(Visit visit)
{
    const std::vector<ObjectPtr> objects = Snapshot();
    const uint64_t removals = mRemovals;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        if (StillListed(it->get(), removals) && !visit(*it))
            return;
}

void SceneObjectList::MouseDown(int x, int y, int button, int clickCount)
{
    mLastTarget = nullptr;
    WalkTopmostFirst([&](const ObjectPtr& object) {
        if (!object->MouseDown(x, y, button, clickCount))
            return true;
        mLastTarget = object.get();
        return false;
    });
}

void SceneObjectList::MouseUp(int x, int y, int button, int clickCount)
{
    mLastTarget = nullptr;
    WalkTopmostFirst([&](const ObjectPtr& object) {
        if (object->mDragging)
            mLastTarget = object.get();
        object->MouseUp(x, y, button, clickCount);
        return true;
    });
}

void SceneObjectList::MouseDrag(int x, int y)
{
    mLastTarget = nullptr;
    for (auto it = mEntries.rbegin(); it != mEntries.rend(); ++it) {
        if (!it->second->mDragging)
            continue;
        ObjectPtr object = it->second;
        if (object->Drag(x, y))
            mLastTarget = object.get();
        return;
    }
}

void SceneObjectList::MouseMove(int x, int y)
{
    mLastTarget = nullptr;
    bool taken = false;
    WalkTopmostFirst([&](const ObjectPtr& object) {
        // Every object is asked, so that one below the hovered one hears that it is not.
        const bool hit = object->HitTestIfOverAllowed(x, y);
        const bool over = !taken && hit;
        if (over) {
            taken = true;
            mLastTarget = object.get();
        }
        object->SetMouseOver(over);
        return true;
    });
}

ImageObject* SceneObjectList::TakeLastTarget()
{
    ImageObject* target = mLastTarget;
    mLastTarget = nullptr;
    if (target && FindEntry(target) == mEntries.end())
        return nullptr;
    return target;
}

} // namespace Brio
