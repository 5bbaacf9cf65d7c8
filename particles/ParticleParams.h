#pragma once
// The parameter block of one particle emitter, as the XML descriptions and the binary
// effect files store it, and the one table of its numeric fields (name, tuple, range)
// that both readers, the writer and the validation share.

#include <cstdint>
#include <string>

namespace Brio {

struct ParticleParams
{
    enum Blend { BLEND_NORMAL = 0, BLEND_ADDITIVE = 1 };

    std::string mImageId;           // resource id of the particle image
    int32_t mBlend = BLEND_ADDITIVE;
    uint32_t mSeed = 0;             // 0: each system takes a seed from the global generator

    float mEmitRate = 50.0f;        // particles per second
    float mLifetime = 0.0f;         // seconds of emission after a start; 0 emits until stopped
    float mStartDelay = 0.0f;       // seconds, counted as 100 fixed updates a second
    float mFps = 0.0f;              // the system's own update rate; 0 steps by what it is given
    float mLifeMin = 1.0f, mLifeMax = 1.0f; // particle life in seconds
    float mSpeedMin = 0.0f, mSpeedMax = 0.0f; // pixels per second
    float mDirection = 0.0f;        // degrees, 0 = right, 90 = down
    float mSpread = 360.0f;         // degrees around the direction
    float mDrag = 0.0f;             // share of the speed lost per second
    float mGravityX = 0.0f, mGravityY = 0.0f; // pixels per second squared
    float mSizeStart = 8.0f, mSizeEnd = 8.0f; // pixels across, over a particle's life
    float mSizeVariance = 0.0f;     // each particle's size factor is 1 +- this
    float mStartRed = 255.0f, mStartGreen = 255.0f, mStartBlue = 255.0f, mStartAlpha = 255.0f;
    float mEndRed = 255.0f, mEndGreen = 255.0f, mEndBlue = 255.0f, mEndAlpha = 0.0f;
    float mAreaX = 0.0f, mAreaY = 0.0f; // half-size of the box particles are born in
    float mPathSpeed = 1.0f;        // speed factor along a motion path
};

// One numeric field of the block: an XML element and attribute holding `count`
// numbers, which land in the members listed, each within [min, max].
struct ParticleField
{
    const char* mElement;
    const char* mAttribute;
    int mCount;
    float ParticleParams::*mMembers[4];
    float mMin;
    float mMax;
};

// The fields in their stored order; the binary layout writes them in this order.
const ParticleField* ParticleFields(int* count);
// Number of floats one block stores (the sum of the fields' counts).
int ParticleFloatCount();

constexpr size_t kMaxParticleImageId = 64;

// Checks every value against the table and the pairs that must be ordered (life and
// speed ranges); on failure names the field in `error`.
bool ValidateParticleParams(const ParticleParams& params, std::string* error);

} // namespace Brio
