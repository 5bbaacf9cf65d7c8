#pragma once
// The walking heroine: an animated sprite that stands on a way-point of the screen's
// graph, walks the shortest path to another one in eight directions at the speed of
// her shoes, carries one product on a plate, wears a shoes overlay and plays idle
// poses when left alone. Her tables come from her folder's files (HeroineFiles.h);
// the character manager tells her where to go and hears when she arrives.
// Depends on game/objects (ImageObject), the way-point paths and the particles.

#include "framework/graphics/Point.h"
#include "game/objects/ImageObject.h"
#include "game/objects/TimerCounter.h"
#include "game/screen/FloydPaths.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

namespace Zel {
class zelParticleSystem;
}
namespace TParticles {
class SingleEffect;
}

class ImageSource;
class Product;
struct HeroineConfig;

struct HoldOffset
{
    int32_t ox = 0;
    int32_t oy = 0;
    bool inFront = false;
};

class Character : public ImageObject, public PointsSet
{
public:
    // Her own animations: 0..7 the walk facings, 8..10 idle poses, 11 the losing pose,
    // 12..23 the same while carrying. The shoes overlay adds 24..29, its idle
    // companions of 8..10 and 20..22.
    static constexpr int kAnimationCount = 24;
    static constexpr int kCarryBase = 12;
    static constexpr int kIdlePose = 8;
    static constexpr int kCarryIdlePose = 20;
    static constexpr int kShoesAnimationCount = 30;
    static constexpr int kMoveTag = 25;
    static constexpr const char* kPlateImage = "IMAGE_ID_PRODUCT_CONTAINER";

    Character();
    ~Character() override;
    Character(const Character&) = delete;
    Character& operator=(const Character&) = delete;

    void Update() override;
    void Draw(Graphics* g) override;
    // Her config's layout offset moves the Y the scene picks her layer band by.
    int GetLayerY() override { return ImageObject::GetLayerY() + layoutOffsetY; }
    // The way-point graph: search radius 250, standing on defaultPoint.
    void Load(const std::deque<IntPoint>& newPoints, const Matrix& connections) override;
    // Hands, shoes and plate released, then the graph.
    void Reset() override;

    bool WalkTo(int x, int y);
    bool WalkToPointIndex(int target);
    // The way-point nearest to where she stands; -1 while she moves.
    int GetCurrentPoint() const;
    // Where she stands: her position without her animation's hold offset.
    IntPoint GetStandPoint() const;
    int GetNearestPoint(int x, int y) const { return FindNearestPoint(x, y); }
    // The candidate with the shortest path from `from` (first of equals; `from` for an
    // empty list); a candidate without a path counts as length 0.
    int ChooseBestPoint(int from, const std::vector<int>& candidates);

    bool HasItem() const { return carried != nullptr; }
    bool CanTake() const { return !locked && !carried; }
    bool PutInHands(const std::shared_ptr<Product>& product);
    std::shared_ptr<Product> TakeFromHands();
    const std::shared_ptr<Product>& GetCarried() const { return carried; }

    void ShowShoesEffect(bool on);
    void ReleaseShoes() { shoes.reset(); }
    void ResetIdle();
    void ResetDisplay();
    void SetShoesLevel(int level);
    void Unload();

    // The heroine's files (HeroineFiles.cpp). A missing image keeps its animation slot
    // with an empty placeholder, so later numbers never shift.
    // quietWhenMissing: a missing configuration is noted in the load messages only, for
    // a try that a caller expects to fail and follows with another name.
    bool LoadConfig(const std::wstring& name, bool quietWhenMissing = false);
    bool ApplyConfig(const HeroineConfig& config);
    bool LoadAnimations(const std::wstring& name);
    void LoadShoes();
    // Where her images come from (the resource manager unless a test sets one).
    void SetImageSource(ImageSource* images) { imageSource = images; }
    // Messages naming what the last load found missing or malformed.
    const std::vector<std::string>& GetLoadMessages() const { return loadMessages; }

    // Sets animation n with its offset and frame rate.
    void SetAnimationWithOffset(int n);
    int GetSpeedStep() const { return speedStep; }

    // Fields, in the order the heroine keeps them; filled by her files.
    float treatScale = 1.0f;
    IntPoint treatScaleMax;
    std::array<HoldOffset, 12> treatOffsets{};
    std::array<HoldOffset, 24> shoesOffsets{};
    std::array<HoldOffset, 12> plateOffsets{};
    std::array<HoldOffset, 12> drinkOffsets{};
    std::array<HoldOffset, 12> treatHoldOffsets{};
    bool drinkOffsetsLoaded = false;
    std::vector<std::wstring> plateAllowed;
    bool plateShown = true;
    std::wstring heldType;
    std::wstring heldKind;
    std::vector<HoldOffset> animOffsets;
    std::vector<uint8_t> animFps;
    std::array<std::wstring, kAnimationCount> animOrder;
    std::shared_ptr<Product> carried;
    std::shared_ptr<ImageObject> shoes;
    std::shared_ptr<ImageObject> plate;
    uint8_t shoesLevel = 1;
    float speedUp = 1.0f;
    uint8_t defaultPoint = 0;
    uint8_t idleWait = 0;
    uint8_t idleRand = 0;
    TimerCounter idleTimer;
    bool idlePlaying = false;
    bool shoesEffectOn = false;
    int32_t targetPoint = 0;
    std::shared_ptr<Zel::zelParticleSystem> shoesEffect;
    bool idleEnabled = true;
    std::map<uint8_t, std::string> shoesPaths;
    bool shoesIdle = false;
    bool locked = false;
    int layoutOffsetY = 0;

private:
    void StartShoesIdle();
    void EndShoesIdle();
    void FireShoesEffect();
    void PlaceCarried();
    void PlacePlate();
    void PlaceShoes();
    unsigned ClampShoesFrame(unsigned frame) const;
    int CurrentAnimationNumber() { return static_cast<int>(GetCurrentAnimation()); }

    std::shared_ptr<TParticles::SingleEffect> shoesLevelEffect;
    std::shared_ptr<Image> plateImage;
    std::vector<std::string> loadMessages;
    ImageSource* imageSource = nullptr; // not owned
    int speedStep = 4;
    // The last plate placement was a moving one (the first standing tick leaves it).
    bool plateWasMoving = false;
};

} // namespace Brio
