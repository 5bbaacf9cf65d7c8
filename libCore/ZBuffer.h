#pragma once
// The depth-ordered draw list of a cinema layer: draws its objects deepest first
// and passes the frame's update to them. It does not own them.

#include <list>

namespace Brio {

class AZObj;
class Graphics;

class ZBuffer
{
public:
    virtual ~ZBuffer() = default;
    // Sorts when needed (stable, descending depth), then draws the visible objects.
    virtual void Draw(Graphics* g);
    // Updates every object in list order; a changed depth asks for a sort.
    virtual void Update(float dt);

    // Null or an object already listed is ignored.
    void Insert(AZObj* obj);
    void Remove(AZObj* obj);
    void Clear();

    const std::list<AZObj*>& GetObjects() const { return mObjects; }

private:
    bool mNeedsSorting = true;
    std::list<AZObj*> mObjects;
};

} // namespace Brio
