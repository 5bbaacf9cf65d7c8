#pragma once
// One particle emitter: its parameter block, its pool of particles, its motion path
// and path mode, and its clock. Templates are built from the description files and
// never run; the game runs copies of them (500-particle pools). Everything happens on
// the main thread.
//
// Time: Step(dt) advances by dt; UpdateFixed(dt) (and Update, the same) banks dt and
// advances in whole intervals of 1/fps when the system has its own rate. Both count
// their calls against the start delay first: a delay of d seconds holds a started
// system for d x 100 calls, one per 10-ms update. A system with its own rate emits and
// moves a whole interval's particles in one update; the updates that only bank time
// draw those particles' random values and work out the live particles' next places
// ahead, so no single update pays for a burst or for the motion of all of them.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/graphics/Point.h"
#include "particles/ParticleParams.h"
#include "particles/ParticlePath.h"
#include "particles/ParticleSprite.h"

namespace Brio {

class Graphics;
class Image;

namespace Zel {

struct Particle
{
    float mX, mY;
    float mVX, mVY;
    float mAge, mLife;
    float mSize; // this particle's size factor
};

// The particles' own random source: a burst draws six numbers for each of hundreds of
// particles in one step, so it is the cheapest sound generator there is (a 64-bit
// xorshift with a multiplied output), not the program's Mersenne twister. The seed
// is spread over the state so that neighbouring seeds give unrelated sequences.
class ParticleRandom
{
public:
    explicit ParticleRandom(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed)
    {
        uint64_t z = uint64_t(seed) + 0x9E3779B97F4A7C15ull;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        mState = z ? z : 0x9E3779B97F4A7C15ull; // the one state the generator cannot leave
    }
    // The state itself, to make the same numbers again from a point of the sequence.
    uint64_t GetState() const { return mState; }
    void SetState(uint64_t state) { mState = state ? state : 0x9E3779B97F4A7C15ull; }
    uint64_t Next()
    {
        mState ^= mState >> 12;
        mState ^= mState << 25;
        mState ^= mState >> 27;
        return mState * 0x2545F4914F6CDD1Dull;
    }

private:
    uint64_t mState = 0;
};

class zelParticleSystem
{
public:
    static constexpr int kCopyPoolSize = 500;
    static constexpr float kStoppedAge = -2.0f;
    // Path modes: once along the path (emission stops at its end), round and round,
    // back and forth. Start and Restart keep the current one when given kKeepMode.
    enum PathMode { PATH_ONCE = 0, PATH_LOOP = 1, PATH_PINGPONG = 2, PATH_KEEP = 3 };
    // Pixels an emitter moves along its path per 10 ms at speed 1.
    static constexpr float kPathPixelsPerUpdate = 4.0f;

    // A template: the parameters and image, no pool.
    zelParticleSystem(const ParticleParams& params, std::shared_ptr<ParticleSprite> sprite);
    // A copy of a template: see CopyConstruct.
    zelParticleSystem(const zelParticleSystem& source);
    zelParticleSystem& operator=(const zelParticleSystem&) = delete;
    virtual ~zelParticleSystem();

    // Takes the source's parameters, image, mode, paths, update rate and start delay,
    // with an empty 500-particle pool, stopped; its own random generator is seeded
    // from the parameters' seed (the global generator's next value when that is 0).
    virtual void CopyConstruct(const zelParticleSystem& source);

    // Has an image to draw with and a parameter block that passes validation.
    bool IsValid() const;

    void SetFPS(float fps);
    float GetInterval() const { return mInterval; }
    void SetStartDelay(float seconds) { mParams.mStartDelay = seconds > 0.0f ? seconds : 0.0f; }
    float GetStartDelay() const { return mParams.mStartDelay; }

    // Age 0, timers and the delay reset, emission on (for the parameters' lifetime when
    // it is positive); a mode other than 3 becomes the path mode; with a motion path of
    // two points or more the emitter goes to its start and follows it. After a Stop the
    // particles it kept are dropped: a start begins a new run.
    void Start(int mode);
    void Restart(int mode) { Start(mode); }
    // Stops, moves the emitter to (x, y) (live particles stay) and emits there, off any path.
    void FireAt(float x, float y);
    // Stops emitting (age -2); with dropParticles the live particles vanish too.
    void Stop(bool dropParticles);
    void MoveTo(float x, float y, bool moveParticles);

    void Step(float dt);
    void UpdateFixed(float dt);
    void Update(float dt) { UpdateFixed(dt); }
    void Render(Graphics* g);

    // Seconds since the start while emitting; -2 when not emitting.
    float GetAge() const { return mAge; }
    int GetParticleCount() const { return static_cast<int>(mLive.size()); }
    int GetLiveCount() const { return GetParticleCount(); }
    int GetPoolSize() const { return mPoolSize; }
    bool IsEmitting() const { return mAge != kStoppedAge; }
    int GetMode() const { return mMode; }
    FloatPoint GetPosition() const { return FloatPoint(mX, mY); }
    const std::vector<Particle>& GetParticles() const { return mLive; }
    const ParticleParams& GetParams() const { return mParams; }
    const ParticlePath& GetMotionPath() const { return mPath; }
    const ParticlePath& GetEmissionPath() const { return mEmitPath; }

    // The emitter moves along a curve through the points at speed (times the
    // parameters' path speed), starting at point startPoint; fewer than 2 points
    // clear the path.
    void SetMotionPath(const std::vector<IntPoint>& points, int mode, float speed, int startPoint);
    // With a radius above 3: a closed path of 12 points, 30 degrees apart, round the
    // centre; loop gives the loop mode, else once round.
    void SetCirclePath(float radius, float centerX, float centerY, float speed, bool loop);
    // A closed motion path through the outermost opaque pixels of the image (placed at
    // x, y and scaled) along 32 rays from its centre; nothing with fewer than 3 points.
    // mode is the path mode; randomStart begins at a random point of it.
    void FollowImageOutline(Image* image, int x, int y, float scale, int mode, bool randomStart);
    // The same outline as the line particles are born on, the emitter standing still:
    // at random points when randomPoints, else walking round it.
    void FitToImageOutline(Image* image, int x, int y, float scale, int mode, bool randomPoints);

    // The outline points of FollowImageOutline, in image placement; exposed for tests.
    static std::vector<FloatPoint> TraceImageOutline(Image* image, int x, int y, float scale);

private:
    void StepCore(float dt);
    bool CountDelay();
    // The work of the next step done ahead, a share in each update before it.
    void PrepareStep(int updatesToStep);
    void AdvanceParticles(float dt);
    void AdvanceAhead(int updatesToStep);
    // The live particles changed otherwise than by a step: what was worked out ahead is stale.
    void ForgetAdvancedAhead() { mAdvancedCount = 0; }
    void MoveAlongPath(float dt);
    void Emit(float dt, float fromX, float fromY);
    void EmitOne(float x, float y);
    // A particle's random part, drawn ahead of its emission or at it, and what EmitOne
    // makes of it.
    struct Drawn
    {
        // Filled before any use: a burst's room is made without clearing it.
        Drawn() {}
        // The generator before this particle's draws (the particles drawn ahead are one
        // run of its sequence, so their draws can be made again to hand them back).
        uint64_t mState;
        int mCount = 0; // the draws it took
        bool mHasShare = false;
        float mShare; // the emission path's share, the first draw when it has one
        float mOffsetX, mOffsetY;
        // Speed, life and size; its place is where a standing emitter at (mAheadAtX,
        // mAheadAtY) puts it.
        Particle mParticle;
    };
    // A number in [0, 1): 24 random bits, so every value is exact in a float.
    static float To01(uint64_t bits) { return static_cast<float>(static_cast<uint32_t>(bits >> 40)) * (1.0f / 16777216.0f); }
    float Fresh01() { return To01(mRandom.Next()); }
    // The next number of the sequence, whoever asks: draws made ahead are handed out
    // first, in the order they were made, so drawing ahead never changes a value.
    float Random01();
    bool EmitsWithShare() const;
    void DrawParticle(bool withShare, Drawn& out);
    // What the six draws after the share (r) make of a particle.
    void Derive(const float* r, Drawn& out) const;
    // Hands the particles drawn ahead back as plain draws (a draw of another kind is due).
    void ReturnDrawnAhead();
    void DrawAhead(int updatesToStep);
    void ForgetDrawnAhead();
    void StartFollowing(float startDistance);
    void Begin(int mode);

    ParticleParams mParams;
    std::shared_ptr<ParticleSprite> mSprite;
    std::vector<Particle> mLive;
    int mPoolSize = 0;
    int mMode = PATH_ONCE;
    ParticlePath mPath;
    float mPathSpeed = 1.0f;
    int mPathStart = 0;
    bool mPathRandomStart = false;
    ParticlePath mEmitPath;
    bool mEmitPathRandom = true;
    float mEmitPathCursor = 0.0f;

    float mX = 0.0f, mY = 0.0f;
    float mPrevX = 0.0f, mPrevY = 0.0f; // the emitter at the end of the last step
    float mAge = kStoppedAge;
    int mEmitUpdatesLeft = -1; // -1: no end
    float mEmitBank = 0.0f;    // fractional particles owed
    bool mFollowing = false;
    bool mStoppedByCall = false; // Stop was called and no start since
    float mPathDistance = 0.0f;
    float mPathDirection = 1.0f;

    float mInterval = 0.0f;
    float mTimeBank = 0.0f;
    int mDelayUpdatesLeft = 0;
    ParticleRandom mRandom;
    std::vector<Drawn> mAhead; // particles drawn ahead, used from mAheadFront on
    size_t mAheadFront = 0;
    std::vector<float> mReturned; // plain draws made ahead, used from mReturnedFront on
    size_t mReturnedFront = 0;
    // Where the emitter stood when the particles waiting in mAhead were placed; false
    // once it has stood elsewhere while some were drawn.
    float mAheadAtX = 0.0f, mAheadAtY = 0.0f;
    bool mAheadPlacedHold = false;
    // mLive's first mAdvancedCount particles as the next step of mAdvancedDt leaves them
    // (dead ones included: the step removes them in its own order).
    std::vector<Particle> mAdvanced;
    size_t mAdvancedCount = 0;
    float mAdvancedDt = 0.0f;
};

} // namespace Zel
} // namespace Brio
