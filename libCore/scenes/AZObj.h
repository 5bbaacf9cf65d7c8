#pragma once
// A drawable with a depth, kept in drawing order by a ZBuffer. Larger depths lie
// further back. Cut-scene objects derive from it.

namespace Brio {

class Graphics;

class AZObj
{
public:
    virtual ~AZObj() = default;
    virtual void Draw(Graphics* g) = 0;
    virtual void Update(float dt) = 0;
    virtual double GetZOrder() const { return 0.0; }

    bool mVisible = true;
    // The depth may have changed since the last update; the list re-sorts then.
    bool mZChanged = true;
};

} // namespace Brio
