#pragma once
// The mixer's inner loops: adding 16-bit frames of one channel to the 32-bit stereo
// mix at a gain, at the output's rate or resampled by linear interpolation. Plain C++
// with SSE2 where the compiler offers it; the results are the same either way.
//
// Gains are in units of 1 / 2^kGainBits (16384 is unity, so a sound at full volume
// comes out bit for bit). A source has 1 or 2 channels; the mix is always stereo, a
// mono source going to both sides.

#include <cstddef>
#include <cstdint>

namespace platform::audio {

constexpr int kGainBits = 14;

// Adds n frames at the gains gl and gr.
void AddFrames(int32_t* mix, const int16_t* src, int channels, size_t n, int16_t gl, int16_t gr);

// Adds n frames with the gains moving from gl, gr by dl, dr per frame (rounded to
// the nearest gain unit on every frame).
void AddFramesRamp(int32_t* mix, const int16_t* src, int channels, size_t n, float gl, float gr, float dl, float dr);

// Adds n output frames read from src at the 32.32 fixed-point position pos, moving by
// step per frame. A frame between two source frames is a + (b - a) * f rounded down,
// f the top 15 bits of the position's fraction. last is the index of the last frame
// that may be read; a position on it pairs that frame with itself. With ramp set the
// gains move as in AddFramesRamp, otherwise they stay at gl and gr.
void AddResampled(int32_t* mix, const int16_t* src, int channels, size_t last, uint64_t pos, uint64_t step, size_t n,
    float gl, float gr, float dl, float dr, bool ramp);

// A gain in float units as the fixed gain the loops take (0 to 32767).
int16_t FixedGain(float gain);

} // namespace platform::audio
