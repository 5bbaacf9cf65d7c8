#pragma once
// Deferred deletion: widgets handed over here are deleted once they have left their
// widget manager, at the next update after that. A top-level widget of the
// application's manager, so its update runs once a frame.

#include "framework/widgets/Widget.h"

#include <memory>
#include <vector>

namespace Brio {

class CollectorGarbage : public Widget
{
public:
    // Made on first use and added to the application's manager; destroyed at exit.
    static CollectorGarbage* GetCollectorGarbage();
    ~CollectorGarbage() override;

    // Takes ownership; a widget already waiting is not added twice.
    void Add(Widget* widget);
    size_t Waiting() const { return mWaiting.size(); }

    void Update() override;

    explicit CollectorGarbage(WidgetManager* manager);

private:
    std::vector<Widget*> mWaiting;
};

} // namespace Brio
