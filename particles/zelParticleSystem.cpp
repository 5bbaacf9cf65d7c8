#include "particles/zelParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "framework/app/MersenneTwister.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"

namespace Brio {
namespace Zel {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kOutlineRays = 32;
// A start delay is held in whole updates; a hostile value must not overflow the count.
constexpr float kMaxDelaySeconds = 3600.0f;
// Beyond this a particle is far off any screen and its position could not be an int.
constexpr float kMaxCoordinate = 1.0e6f;
// The longest single step; longer ones are cut to it.
constexpr float kMaxStepSeconds = 3600.0f;

unsigned int SeedFor(uint32_t seed) { return seed ? seed : GlobalRandom(); }

bool IsPathMode(int mode) { return mode >= zelParticleSystem::PATH_ONCE && mode <= zelParticleSystem::PATH_PINGPONG; }

int ToUpdates(float seconds)
{
    if (!(seconds > 0.0f))
        return 0;
    return static_cast<int>(std::lround(std::min(seconds, kMaxDelaySeconds) * 100.0f));
}

// One step's motion of a particle. The step and the work done ahead of it both move
// particles through this, so a particle moved ahead has the bits the step would give it.
struct Motion
{
    float dt, keep, gx, gy;
};

Motion MotionOver(const ParticleParams& q, float dt)
{
    return Motion{dt, std::max(0.0f, 1.0f - q.mDrag * dt), q.mGravityX * dt, q.mGravityY * dt};
}

// Ages the particle by the step; false when that ends its life (it is then not moved).
inline bool Move(Particle& p, const Motion& m)
{
    p.mAge += m.dt;
    if (p.mAge >= p.mLife)
        return false;
    p.mVX = (p.mVX + m.gx) * m.keep;
    p.mVY = (p.mVY + m.gy) * m.keep;
    p.mX += p.mVX * m.dt;
    p.mY += p.mVY * m.dt;
    return true;
}

// The particles from..to as the step leaves them, written to out (the dead ones aged only).
void MoveRun(const Particle* from, const Particle* to, Particle* out, const Motion& m)
{
    for (; from != to; ++from, ++out) {
        Particle p = *from;
        Move(p, m);
        *out = p;
    }
}
} // namespace

zelParticleSystem::zelParticleSystem(const ParticleParams& params, std::shared_ptr<ParticleSprite> sprite)
    : mParams(params), mSprite(std::move(sprite)), mRandom(SeedFor(params.mSeed))
{
    SetFPS(mParams.mFps);
}

zelParticleSystem::zelParticleSystem(const zelParticleSystem& source) { CopyConstruct(source); }

zelParticleSystem::~zelParticleSystem() = default;

void zelParticleSystem::CopyConstruct(const zelParticleSystem& source)
{
    if (&source == this)
        return;
    mParams = source.mParams;
    mSprite = source.mSprite;
    mMode = source.mMode;
    mPath = source.mPath;
    mPathSpeed = source.mPathSpeed;
    mPathStart = source.mPathStart;
    mPathRandomStart = source.mPathRandomStart;
    mEmitPath = source.mEmitPath;
    mEmitPathRandom = source.mEmitPathRandom;
    mInterval = source.mInterval;
    mX = mPrevX = source.mX;
    mY = mPrevY = source.mY;

    mPoolSize = kCopyPoolSize;
    mLive.clear();
    mLive.reserve(static_cast<size_t>(mPoolSize));
    mAge = kStoppedAge;
    mEmitUpdatesLeft = -1;
    mEmitBank = 0.0f;
    mEmitPathCursor = 0.0f;
    mFollowing = false;
    mStoppedByCall = false;
    mPathDistance = 0.0f;
    mPathDirection = 1.0f;
    mTimeBank = 0.0f;
    mDelayUpdatesLeft = 0;
    mRandom.Seed(SeedFor(mParams.mSeed));
    ForgetDrawnAhead();
    ForgetAdvancedAhead();
}

bool zelParticleSystem::IsValid() const
{
    return mSprite && mSprite->Source() && ValidateParticleParams(mParams, nullptr);
}

void zelParticleSystem::SetFPS(float fps)
{
    // A rate so low that its interval passes an hour (or overflows) is no rate at all.
    float interval = fps > 0.0f ? 1.0f / fps : 0.0f;
    mInterval = (std::isfinite(interval) && interval <= kMaxStepSeconds) ? interval : 0.0f;
    mTimeBank = 0.0f;
}

void zelParticleSystem::Start(int mode)
{
    // The particles a Stop kept belong to the run it ended: an owner that stopped the
    // system and no longer stepped it would otherwise bring them back frozen where they
    // stood (a station's rush, started again at the next rush).
    if (mStoppedByCall) {
        mLive.clear();
        ForgetAdvancedAhead();
    }
    Begin(mode);
}

void zelParticleSystem::Begin(int mode)
{
    mStoppedByCall = false;
    if (IsPathMode(mode))
        mMode = mode;
    mAge = 0.0f;
    mEmitBank = 0.0f;
    mTimeBank = 0.0f;
    mDelayUpdatesLeft = ToUpdates(mParams.mStartDelay);
    mEmitUpdatesLeft = mParams.mLifetime > 0.0f ? std::max(1, ToUpdates(mParams.mLifetime)) : -1;
    mFollowing = false;
    if (mPath.IsUsable()) {
        float start = mPathRandomStart ? Random01() * mPath.Length() : mPath.DistanceOfPoint(mPathStart);
        StartFollowing(start);
    }
}

void zelParticleSystem::StartFollowing(float startDistance)
{
    mFollowing = true;
    mPathDistance = startDistance;
    mPathDirection = 1.0f;
    FloatPoint at = mPath.PointAt(startDistance);
    mX = mPrevX = at.mX;
    mY = mPrevY = at.mY;
}

void zelParticleSystem::FireAt(float x, float y)
{
    Stop(false);
    MoveTo(x, y, false);
    mPrevX = mX;
    mPrevY = mY;
    // Fired again, the particles of the last shot fly on.
    Begin(PATH_KEEP);
    // Fired at a point, the emitter stays there rather than jumping to its path.
    if (mFollowing) {
        mFollowing = false;
        mX = mPrevX = x;
        mY = mPrevY = y;
    }
}

void zelParticleSystem::Stop(bool dropParticles)
{
    mAge = kStoppedAge;
    mStoppedByCall = true;
    mFollowing = false;
    mEmitBank = 0.0f;
    if (dropParticles) {
        mLive.clear();
        ForgetAdvancedAhead();
    }
}

void zelParticleSystem::MoveTo(float x, float y, bool moveParticles)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    if (moveParticles) {
        float dx = x - mX, dy = y - mY;
        for (Particle& p : mLive) {
            p.mX += dx;
            p.mY += dy;
        }
        ForgetAdvancedAhead();
    }
    mX = x;
    mY = y;
}

bool zelParticleSystem::CountDelay()
{
    if (mDelayUpdatesLeft <= 0)
        return false;
    --mDelayUpdatesLeft;
    return true;
}

void zelParticleSystem::Step(float dt)
{
    if (!(dt > 0.0f) || !std::isfinite(dt) || CountDelay())
        return;
    StepCore(std::min(dt, kMaxStepSeconds));
}

void zelParticleSystem::UpdateFixed(float dt)
{
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    // Ten-millisecond updates summed in floats fall a hair short of a whole interval.
    const float slack = mInterval * 1.0e-4f;
    // The updates of this length still to come before the next whole interval.
    const auto updatesToStep = [&] {
        const float left = (mInterval - slack - mTimeBank) / dt;
        return left <= 1.0f ? 1 : static_cast<int>(std::min(std::ceil(left), 1000.0f));
    };
    if (CountDelay()) {
        if (mInterval > 0.0f)
            PrepareStep(mDelayUpdatesLeft + updatesToStep());
        return;
    }
    if (mInterval <= 0.0f) {
        StepCore(std::min(dt, kMaxStepSeconds));
        return;
    }
    // A long stall is not caught up particle by particle: at most a second of steps
    // (or one interval, when that is longer).
    mTimeBank = std::min(mTimeBank + dt, std::max(1.0f, mInterval));
    if (mTimeBank + slack < mInterval) {
        PrepareStep(updatesToStep());
        return;
    }
    while (mTimeBank + slack >= mInterval) {
        mTimeBank -= mInterval;
        StepCore(mInterval);
    }
}

void zelParticleSystem::StepCore(float dt)
{
    AdvanceParticles(dt);
    if (IsEmitting()) {
        float fromX = mPrevX, fromY = mPrevY;
        if (mFollowing)
            MoveAlongPath(dt);
        if (IsEmitting()) {
            Emit(dt, fromX, fromY);
            mAge += dt;
            if (mEmitUpdatesLeft > 0) {
                mEmitUpdatesLeft -= std::max(1, static_cast<int>(std::lround(dt * 100.0f)));
                if (mEmitUpdatesLeft <= 0)
                    Stop(false);
            }
        }
    }
    mPrevX = mX;
    mPrevY = mY;
}

void zelParticleSystem::PrepareStep(int updatesToStep)
{
    DrawAhead(updatesToStep);
    AdvanceAhead(updatesToStep);
}

void zelParticleSystem::AdvanceParticles(float dt)
{
    const Motion motion = MotionOver(mParams, dt);
    if (mAdvancedCount > 0 && dt == mAdvancedDt && mAdvanced.size() == mLive.size()) {
        MoveRun(mLive.data() + mAdvancedCount, mLive.data() + mLive.size(), mAdvanced.data() + mAdvancedCount, motion);
        mAdvancedCount = 0;
        // The dead leave as in the pass below: the last particle takes a dead one's place.
        Particle* p = mAdvanced.data();
        Particle* end = p + mAdvanced.size();
        while (p != end) {
            if (p->mAge >= p->mLife) {
                *p = *--end;
                continue;
            }
            ++p;
        }
        mAdvanced.resize(static_cast<size_t>(end - mAdvanced.data()));
        mLive.swap(mAdvanced);
        return;
    }
    mAdvancedCount = 0;
    Particle* p = mLive.data();
    Particle* end = p + mLive.size();
    while (p != end) {
        // The last particle, not moved yet, takes a dead one's place and is moved there.
        if (!Move(*p, motion)) {
            *p = *--end;
            continue;
        }
        ++p;
    }
    mLive.resize(static_cast<size_t>(end - mLive.data()));
}

void zelParticleSystem::AdvanceAhead(int updatesToStep)
{
    const size_t live = mLive.size();
    if (mAdvancedCount > 0 && (mAdvancedDt != mInterval || mAdvanced.size() != live))
        mAdvancedCount = 0;
    if (mAdvancedCount >= live)
        return;
    if (mAdvancedCount == 0) {
        mAdvancedDt = mInterval;
        // The two buffers trade places at each step: both keep the pool's room.
        if (mAdvanced.capacity() < mLive.capacity())
            mAdvanced.reserve(mLive.capacity());
        mAdvanced.resize(live);
    }
    const size_t updates = static_cast<size_t>(std::max(1, updatesToStep));
    const size_t end = mAdvancedCount + (live - mAdvancedCount + updates - 1) / updates;
    MoveRun(mLive.data() + mAdvancedCount, mLive.data() + end, mAdvanced.data() + mAdvancedCount,
        MotionOver(mParams, mInterval));
    mAdvancedCount = end;
}

void zelParticleSystem::MoveAlongPath(float dt)
{
    const float length = mPath.Length();
    const float step = kPathPixelsPerUpdate * 100.0f * dt * mPathSpeed * mParams.mPathSpeed;
    switch (mMode) {
    case PATH_LOOP:
        mPathDistance = length > 0.0f ? std::fmod(mPathDistance + step, length) : 0.0f;
        break;
    case PATH_PINGPONG:
        mPathDistance += step * mPathDirection;
        if (mPathDistance >= length) {
            mPathDistance = std::max(0.0f, 2.0f * length - mPathDistance);
            mPathDirection = -1.0f;
        } else if (mPathDistance <= 0.0f) {
            mPathDistance = std::min(length, -mPathDistance);
            mPathDirection = 1.0f;
        }
        break;
    default:
        mPathDistance += step;
        break;
    }
    FloatPoint at = mPath.PointAt(mPathDistance);
    mX = at.mX;
    mY = at.mY;
    if (mMode == PATH_ONCE && mPathDistance >= length)
        Stop(false); // the end of a one-way path ends the emission
}

void zelParticleSystem::Emit(float dt, float fromX, float fromY)
{
    mEmitBank += mParams.mEmitRate * dt;
    int count = static_cast<int>(std::min(mEmitBank, float(kCopyPoolSize)));
    mEmitBank -= float(count);
    // What a full pool cannot take is not owed later.
    count = std::min(count, mPoolSize - static_cast<int>(mLive.size()));
    const bool onPath = mEmitPath.Points().size() >= 2;
    // A burst drawn ahead is only placed: the run of it that needs nothing else goes
    // into the pool in one piece (count already fits the pool's room), the rest below.
    int placed = 0;
    if (!onPath && mReturnedFront == mReturned.size()) {
        const size_t ahead = mAhead.size() - mAheadFront;
        const size_t most = std::min(ahead, static_cast<size_t>(std::max(count, 0)));
        size_t run = 0;
        while (run < most && !mAhead[mAheadFront + run].mHasShare)
            ++run;
        const size_t first = mLive.size();
        mLive.resize(first + run);
        Particle* out = mLive.data() + first;
        const Drawn* d = mAhead.data() + mAheadFront;
        const float spanX = mX - fromX, spanY = mY - fromY;
        if (mAheadPlacedHold && spanX == 0.0f && spanY == 0.0f && fromX == mAheadAtX && fromY == mAheadAtY) {
            for (size_t k = 0; k < run; ++k)
                out[k] = d[k].mParticle;
        } else {
            for (size_t k = 0; k < run; ++k) {
                const float f = float(k + 1) / float(count);
                const Particle& q = d[k].mParticle;
                out[k] = Particle{fromX + spanX * f + d[k].mOffsetX, fromY + spanY * f + d[k].mOffsetY, q.mVX, q.mVY,
                    0.0f, q.mLife, q.mSize};
            }
        }
        mAheadFront += run;
        placed = static_cast<int>(run);
    }
    for (int i = placed + 1; i <= count; ++i) {
        // Spread over the way the emitter came, so a moving emitter leaves a line.
        float f = float(i) / float(count);
        const float x = fromX + (mX - fromX) * f, y = fromY + (mY - fromY) * f;
        // A burst drawn ahead is only placed here (EmitOne does the same, and all else).
        if (!onPath && mReturnedFront == mReturned.size() && mAheadFront < mAhead.size()
            && !mAhead[mAheadFront].mHasShare && static_cast<int>(mLive.size()) < mPoolSize) {
            const Drawn& d = mAhead[mAheadFront++];
            const Particle& q = d.mParticle;
            mLive.push_back(Particle{x + d.mOffsetX, y + d.mOffsetY, q.mVX, q.mVY, 0.0f, q.mLife, q.mSize});
            continue;
        }
        EmitOne(x, y);
    }
    if (mAheadFront == mAhead.size() && !mAhead.empty()) {
        mAhead.clear();
        mAheadFront = 0;
    }
}

float zelParticleSystem::Random01()
{
    if (mAheadFront < mAhead.size())
        ReturnDrawnAhead();
    if (mReturnedFront == mReturned.size())
        return Fresh01();
    const float value = mReturned[mReturnedFront++];
    if (mReturnedFront == mReturned.size()) {
        mReturned.clear();
        mReturnedFront = 0;
    }
    return value;
}

void zelParticleSystem::ReturnDrawnAhead()
{
    // They were drawn after any plain draw still waiting, so they queue behind it, made
    // again from the generator's state before the first of them.
    if (mAheadFront < mAhead.size()) {
        ParticleRandom replay;
        replay.SetState(mAhead[mAheadFront].mState);
        for (size_t i = mAheadFront; i < mAhead.size(); ++i)
            for (int k = 0; k < mAhead[i].mCount; ++k)
                mReturned.push_back(To01(replay.Next()));
    }
    mAhead.clear();
    mAheadFront = 0;
}

void zelParticleSystem::ForgetDrawnAhead()
{
    mAhead.clear();
    mAheadFront = 0;
    mReturned.clear();
    mReturnedFront = 0;
}

bool zelParticleSystem::EmitsWithShare() const { return mEmitPath.Points().size() >= 2 && mEmitPathRandom; }

inline void zelParticleSystem::Derive(const float* r, Drawn& out) const
{
    out.mOffsetX = (r[0] * 2.0f - 1.0f) * mParams.mAreaX;
    out.mOffsetY = (r[1] * 2.0f - 1.0f) * mParams.mAreaY;
    float angle = (mParams.mDirection + (r[2] - 0.5f) * mParams.mSpread) * (kPi / 180.0f);
    float speed = mParams.mSpeedMin + (mParams.mSpeedMax - mParams.mSpeedMin) * r[3];
    out.mParticle.mVX = std::cos(angle) * speed;
    out.mParticle.mVY = std::sin(angle) * speed;
    out.mParticle.mLife = mParams.mLifeMin + (mParams.mLifeMax - mParams.mLifeMin) * r[4];
    out.mParticle.mSize = 1.0f + (r[5] * 2.0f - 1.0f) * mParams.mSizeVariance;
}

void zelParticleSystem::DrawParticle(bool withShare, Drawn& out)
{
    out.mHasShare = withShare;
    out.mCount = withShare ? 7 : 6;
    if (withShare)
        out.mShare = Random01();
    float r[6];
    for (float& draw : r)
        draw = Random01();
    Derive(r, out);
}

void zelParticleSystem::DrawAhead(int updatesToStep)
{
    if (!IsEmitting() || mReturnedFront < mReturned.size())
        return;
    // What the next step emits: what the bank owes after one more interval, as far as
    // the pool has room now (particles that die by then only leave a few to draw there).
    const float owed = std::min(mEmitBank + mParams.mEmitRate * mInterval, float(kCopyPoolSize));
    const int due = std::min(static_cast<int>(owed), mPoolSize - static_cast<int>(mLive.size()))
        - static_cast<int>(mAhead.size() - mAheadFront);
    if (due <= 0)
        return;
    const int now = (due + updatesToStep - 1) / std::max(1, updatesToStep);
    const bool withShare = EmitsWithShare();
    // Room for the whole burst at once, not grown by doubling along the way.
    mAhead.reserve(mAhead.size() + static_cast<size_t>(due));
    const size_t first = mAhead.size();
    if (mAheadFront == first) {
        mAheadAtX = mX;
        mAheadAtY = mY;
        mAheadPlacedHold = true;
    } else if (mX != mAheadAtX || mY != mAheadAtY) {
        mAheadPlacedHold = false;
    }
    mAhead.resize(first + static_cast<size_t>(now));
    // A standing emitter puts each particle where the step's spread over its way (of
    // length zero) would: the emitter's place, plus nothing, plus the offset.
    const float atX = mX + 0.0f, atY = mY + 0.0f;
    // The generator in a local for the run: it stays in registers through the loop.
    ParticleRandom random = mRandom;
    for (size_t i = first; i < mAhead.size(); ++i) {
        Drawn& d = mAhead[i];
        d.mState = random.GetState();
        d.mHasShare = withShare;
        d.mCount = withShare ? 7 : 6;
        if (withShare)
            d.mShare = To01(random.Next());
        float r[6];
        for (float& draw : r)
            draw = To01(random.Next());
        Derive(r, d);
        d.mParticle.mX = atX + d.mOffsetX;
        d.mParticle.mY = atY + d.mOffsetY;
        d.mParticle.mAge = 0.0f;
    }
    mRandom = random;
}

void zelParticleSystem::EmitOne(float x, float y)
{
    if (static_cast<int>(mLive.size()) >= mPoolSize)
        return;
    const bool withShare = EmitsWithShare();
    Drawn drawnNow;
    const Drawn* drawn = nullptr;
    if (mReturnedFront == mReturned.size() && mAheadFront < mAhead.size()) {
        if (mAhead[mAheadFront].mHasShare == withShare)
            drawn = &mAhead[mAheadFront++];
        else
            ReturnDrawnAhead();
    }
    if (!drawn) {
        DrawParticle(withShare, drawnNow);
        drawn = &drawnNow;
    }
    if (mEmitPath.Points().size() >= 2) {
        float share;
        if (withShare) {
            share = drawn->mShare;
        } else {
            share = mEmitPathCursor;
            mEmitPathCursor += 1.0f / (4.0f * float(mEmitPath.Points().size()));
            if (mEmitPathCursor >= 1.0f)
                mEmitPathCursor -= 1.0f;
        }
        FloatPoint at = mEmitPath.PointOnOutline(share);
        x = mX + at.mX;
        y = mY + at.mY;
    }
    Particle p;
    p.mX = x + drawn->mOffsetX;
    p.mY = y + drawn->mOffsetY;
    p.mVX = drawn->mParticle.mVX;
    p.mVY = drawn->mParticle.mVY;
    p.mAge = 0.0f;
    p.mLife = drawn->mParticle.mLife;
    p.mSize = drawn->mParticle.mSize;
    mLive.push_back(p);
    if (mAheadFront == mAhead.size() && !mAhead.empty()) {
        mAhead.clear();
        mAheadFront = 0;
    }
}

void zelParticleSystem::Render(Graphics* g)
{
    if (!g || mLive.empty() || !mSprite)
        return;
    const ParticleParams& q = mParams;
    const float sizeSpan = q.mSizeEnd - q.mSizeStart;
    const float dR = q.mEndRed - q.mStartRed, dG = q.mEndGreen - q.mStartGreen, dB = q.mEndBlue - q.mStartBlue,
                dA = q.mEndAlpha - q.mStartAlpha;
    g->PushState();
    g->SetColorizeImages(true);
    g->SetDrawMode(q.mBlend == ParticleParams::BLEND_NORMAL ? Graphics::DRAWMODE_NORMAL : Graphics::DRAWMODE_ADDITIVE);
    for (const Particle& p : mLive) {
        float t = p.mAge / p.mLife;
        float alphaF = q.mStartAlpha + dA * t;
        float sizeF = (q.mSizeStart + sizeSpan * t) * p.mSize;
        // Tested as floats, so that nothing out of range is ever made an int.
        if (!(alphaF >= 0.5f) || !(sizeF >= 0.5f) || !(std::fabs(p.mX) <= kMaxCoordinate)
            || !(std::fabs(p.mY) <= kMaxCoordinate))
            continue;
        int alpha = static_cast<int>(std::min(alphaF, 255.0f) + 0.5f);
        int size = static_cast<int>(std::min(sizeF, float(ParticleSprite::kMaxSize)) + 0.5f);
        MemoryImage* image = mSprite->AtSize(std::min(size, ParticleSprite::kMaxSize));
        if (!image)
            continue;
        float half = 0.5f * float(image->mWidth);
        g->SetColor(Color(static_cast<int>(q.mStartRed + dR * t + 0.5f), static_cast<int>(q.mStartGreen + dG * t + 0.5f),
            static_cast<int>(q.mStartBlue + dB * t + 0.5f), alpha));
        g->DrawImage(image, static_cast<int>(std::floor(p.mX - half)), static_cast<int>(std::floor(p.mY - half)));
    }
    g->PopState();
}

void zelParticleSystem::SetMotionPath(const std::vector<IntPoint>& points, int mode, float speed, int startPoint)
{
    mFollowing = false;
    if (points.size() < 2) {
        mPath.Clear();
        return;
    }
    if (IsPathMode(mode))
        mMode = mode;
    std::vector<FloatPoint> curve;
    curve.reserve(points.size());
    for (const IntPoint& p : points)
        curve.emplace_back(float(p.mX), float(p.mY));
    mPath.Build(curve, mMode == PATH_LOOP);
    mPathSpeed = (speed >= 0.0f && std::isfinite(speed)) ? speed : 0.0f;
    mPathStart = std::clamp(startPoint, 0, static_cast<int>(points.size()) - 1);
    mPathRandomStart = false;
}

void zelParticleSystem::SetCirclePath(float radius, float centerX, float centerY, float speed, bool loop)
{
    if (!(radius > 3.0f) || !std::isfinite(radius) || !std::isfinite(centerX) || !std::isfinite(centerY))
        return;
    std::vector<FloatPoint> circle;
    for (int k = 0; k < 12; ++k) {
        float angle = float(k) * (kPi / 6.0f);
        circle.emplace_back(centerX + radius * std::cos(angle), centerY + radius * std::sin(angle));
    }
    mFollowing = false;
    mPath.Build(circle, true);
    mMode = loop ? PATH_LOOP : PATH_ONCE;
    mPathSpeed = (speed >= 0.0f && std::isfinite(speed)) ? speed : 0.0f;
    mPathStart = 0;
    mPathRandomStart = false;
}

std::vector<FloatPoint> zelParticleSystem::TraceImageOutline(Image* image, int x, int y, float scale)
{
    std::vector<FloatPoint> points;
    if (!image || !std::isfinite(scale))
        return points;
    const int w = image->GetWidth(), h = image->GetHeight();
    const uint32_t* bits = image->GetBits();
    if (!bits || w <= 0 || h <= 0)
        return points;
    const float cx = 0.5f * float(w - 1), cy = 0.5f * float(h - 1);
    const float reach = std::hypot(float(w), float(h));
    for (int ray = 0; ray < kOutlineRays; ++ray) {
        // Rays all the way round: 32 of them are 11.25 degrees apart.
        float angle = float(ray) * (2.0f * kPi / kOutlineRays);
        float dx = std::cos(angle), dy = std::sin(angle);
        int lastX = -1, lastY = -1;
        for (float t = 0.0f; t <= reach; t += 0.5f) {
            int px = static_cast<int>(std::lround(cx + dx * t)), py = static_cast<int>(std::lround(cy + dy * t));
            if (px < 0 || py < 0 || px >= w || py >= h)
                break;
            if ((bits[static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)] >> 24) >= 128) {
                lastX = px;
                lastY = py;
            }
        }
        if (lastX < 0)
            continue;
        FloatPoint p(float(x) + float(lastX) * scale, float(y) + float(lastY) * scale);
        if (points.empty() || points.back() != p)
            points.push_back(p);
    }
    while (points.size() > 1 && points.back() == points.front())
        points.pop_back();
    return points;
}

void zelParticleSystem::FollowImageOutline(Image* image, int x, int y, float scale, int mode, bool randomStart)
{
    std::vector<FloatPoint> outline = TraceImageOutline(image, x, y, scale);
    if (outline.size() < 3)
        return;
    mFollowing = false;
    mPath.Build(outline, true);
    if (IsPathMode(mode))
        mMode = mode;
    mPathSpeed = 1.0f;
    mPathStart = 0;
    mPathRandomStart = randomStart;
}

void zelParticleSystem::FitToImageOutline(Image* image, int x, int y, float scale, int mode, bool randomPoints)
{
    std::vector<FloatPoint> outline = TraceImageOutline(image, 0, 0, scale);
    if (outline.size() < 3)
        return;
    // Kept relative to the emitter, which stands at the image's corner: moving the
    // emitter moves the outline with it.
    mEmitPath.Build(outline, true);
    mEmitPathRandom = randomPoints;
    mEmitPathCursor = 0.0f;
    mPath.Clear();
    mFollowing = false;
    if (IsPathMode(mode))
        mMode = mode;
    MoveTo(float(x), float(y), false);
    mPrevX = mX;
    mPrevY = mY;
}

} // namespace Zel
} // namespace Brio
