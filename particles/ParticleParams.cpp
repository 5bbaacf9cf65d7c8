#include "particles/ParticleParams.h"

#include <cmath>

namespace Brio {

namespace {
using P = ParticleParams;

const ParticleField kFields[] = {
    {"Emission", "rate", 1, {&P::mEmitRate}, 0.0f, 20000.0f},
    {"Emission", "lifetime", 1, {&P::mLifetime}, 0.0f, 3600.0f},
    {"Emission", "delay", 1, {&P::mStartDelay}, 0.0f, 3600.0f},
    {"Emission", "fps", 1, {&P::mFps}, 0.0f, 1000.0f},
    {"Particle", "life", 2, {&P::mLifeMin, &P::mLifeMax}, 0.01f, 600.0f},
    {"Particle", "speed", 2, {&P::mSpeedMin, &P::mSpeedMax}, 0.0f, 10000.0f},
    {"Particle", "direction", 1, {&P::mDirection}, -360.0f, 360.0f},
    {"Particle", "spread", 1, {&P::mSpread}, 0.0f, 360.0f},
    {"Particle", "drag", 1, {&P::mDrag}, 0.0f, 100.0f},
    {"Gravity", "value", 2, {&P::mGravityX, &P::mGravityY}, -10000.0f, 10000.0f},
    {"Size", "start", 1, {&P::mSizeStart}, 0.0f, 256.0f},
    {"Size", "end", 1, {&P::mSizeEnd}, 0.0f, 256.0f},
    {"Size", "variance", 1, {&P::mSizeVariance}, 0.0f, 1.0f},
    {"Color", "start", 4, {&P::mStartRed, &P::mStartGreen, &P::mStartBlue, &P::mStartAlpha}, 0.0f, 255.0f},
    {"Color", "end", 4, {&P::mEndRed, &P::mEndGreen, &P::mEndBlue, &P::mEndAlpha}, 0.0f, 255.0f},
    {"Emitter", "area", 2, {&P::mAreaX, &P::mAreaY}, 0.0f, 4096.0f},
    {"Emitter", "pathSpeed", 1, {&P::mPathSpeed}, 0.0f, 100.0f},
};
} // namespace

const ParticleField* ParticleFields(int* count)
{
    *count = static_cast<int>(sizeof kFields / sizeof kFields[0]);
    return kFields;
}

int ParticleFloatCount()
{
    int total = 0;
    for (const ParticleField& field : kFields)
        total += field.mCount;
    return total;
}

bool ValidateParticleParams(const ParticleParams& params, std::string* error)
{
    auto fail = [&](const std::string& what) {
        if (error)
            *error = what;
        return false;
    };
    if (params.mImageId.empty() || params.mImageId.size() > kMaxParticleImageId)
        return fail("the image id must have 1 to 64 characters");
    for (char c : params.mImageId)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return fail("the image id \"" + params.mImageId + "\" holds a character other than A-Z, 0-9 and _");
    if (params.mBlend != P::BLEND_NORMAL && params.mBlend != P::BLEND_ADDITIVE)
        return fail("blend " + std::to_string(params.mBlend) + " is neither normal (0) nor additive (1)");
    for (const ParticleField& field : kFields)
        for (int i = 0; i < field.mCount; ++i) {
            float value = params.*(field.mMembers[i]);
            if (!std::isfinite(value) || value < field.mMin || value > field.mMax)
                return fail(std::string(field.mElement) + " " + field.mAttribute + ": value " + std::to_string(value)
                    + " outside " + std::to_string(field.mMin) + " to " + std::to_string(field.mMax));
        }
    if (params.mLifeMin > params.mLifeMax)
        return fail("Particle life: the shortest life is longer than the longest");
    if (params.mSpeedMin > params.mSpeedMax)
        return fail("Particle speed: the lowest speed is above the highest");
    return true;
}

} // namespace Brio
