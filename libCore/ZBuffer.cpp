#include "libCore/ZBuffer.h"

#include "libCore/scenes/AZObj.h"

#include <algorithm>

namespace Brio {

void ZBuffer::Insert(AZObj* obj)
{
    if (!obj || std::find(mObjects.begin(), mObjects.end(), obj) != mObjects.end())
        return;
    mObjects.push_back(obj);
    mNeedsSorting = true;
}

void ZBuffer::Remove(AZObj* obj)
{
    mObjects.remove(obj);
}

void ZBuffer::Clear()
{
    mObjects.clear();
    mNeedsSorting = true;
}

void ZBuffer::Draw(Graphics* g)
{
    if (mNeedsSorting) {
        // std::list::sort is stable: equal depths keep their insertion order.
        mObjects.sort([](const AZObj* a, const AZObj* b) { return a->GetZOrder() > b->GetZOrder(); });
        mNeedsSorting = false;
    }
    for (AZObj* obj : mObjects)
        if (obj->mVisible)
            obj->Draw(g);
}

void ZBuffer::Update(float dt)
{
    for (AZObj* obj : mObjects) {
        obj->Update(dt);
        mNeedsSorting = mNeedsSorting || obj->mZChanged;
    }
}

} // namespace Brio
