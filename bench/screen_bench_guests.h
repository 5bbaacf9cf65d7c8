#pragma once
// The customers of the play-screen benchmark, kept in their own file: the customer
// managers' work-spot record and the screen's layout record share a short name.
#include <memory>

namespace Brio {
class ImageObject;
class ImageSource;
} // namespace Brio

namespace guests {

// Where the customer manager puts its customers, bubbles and piles.
class Scene
{
public:
    virtual ~Scene() = default;
    virtual void Add(const std::shared_ptr<Brio::ImageObject>& object, int layer) = 0;
    virtual bool Remove(Brio::ImageObject* object) = 0;
};

// The walking-mode customer manager on the demo's templates, bubbles and box, with four
// seats along the counter and a queue of the demo's girls and boys that keeps them full.
void Start(Scene& scene, Brio::ImageSource& images);
// One manager update; the number of customers seated.
int Update();
void Stop();

} // namespace guests
