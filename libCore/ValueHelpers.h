#pragma once
// Small conversions of the studio library: values to text, rounding, colours between
// integer, packed and float forms, angles in degrees, and file-name extensions.
// None of them keeps state.

#include "framework/graphics/Color.h"
#include "framework/graphics/Point.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Brio {

// Red, green, blue, alpha.
using FloatColor4 = std::array<float, 4>;

std::wstring IntToWString(int value);
std::wstring LongToWString(long value);
std::wstring FloatToWString(float value);   // two decimals
std::wstring DoubleToWString(double value); // two decimals
std::wstring CharToWString(wchar_t value);
std::wstring BoolToWString(bool value);     // "true" or "false"

// Round to the nearest whole number. An exact half goes away from zero in RoundFloat
// (2.5 -> 3) and towards zero in the double forms (2.5 -> 2). Values beyond the result
// type's range give its nearest limit; NaN gives 0.
int RoundFloat(float value);
int RoundDouble(double value);
double RoundDoubleWhole(double value);

// Clamps the four components into 0..255; true when any changed.
bool ClampColor(Color& color);
void ClampFloats4(FloatColor4& values, float low, float high);
// Each float clamped into 0..255 and truncated (NaN reads as 0).
Color ClampedColorFromFloats(const FloatColor4& values);
FloatColor4 FloatsFromColor(const Color& color);
// 0xAARRGGBB to floats on the 0..255 scale.
FloatColor4 FloatsFromPackedColor(uint32_t packed);
// Floats on the 0..1 scale, scaled together to unit length as one four-component
// vector, then each times 255 (negative parts read as 0), packed as 0xAARRGGBB.
uint32_t PackedColorFromFloats(const FloatColor4& values);

// The vector's direction in degrees, -180..180 (negative for y < 0); 0 for a zero vector.
float VectorAngleDegrees(const FloatPoint& vector);
// Rotation by the angle with the resulting x mirrored: (-(x c - y s), x s + y c).
FloatPoint RotateVectorDegrees(const FloatPoint& vector, float angleDegrees);
// Moves the point by step along the straight line toward the target; true, without
// moving, once the remaining distance is not above the step (or is not a number).
bool MoveTowards(FloatPoint& position, const FloatPoint& target, float step);
// The value held within [low, high]; when the bounds cross, the lower one wins.
inline int ClampInt(int value, int low, int high) { return value > high ? (high < low ? low : high) : (value < low ? low : value); }
// Brings an angle beyond +-360 back within it, keeping sign and fraction (725.5 ->
// 5.5); true when it changed anything. Exactly +-360 stays.
bool WrapAngle360(float& angle);

// The last mouse position the application's widget manager saw; (0, 0) without one.
IntPoint GetMousePos();
FloatPoint GetMousePosF();

// ".ext" when the last dot comes after the last "\" and "/"; otherwise "".
std::wstring GetFileExtension(const std::wstring& path);
std::wstring RemoveFileExtension(const std::wstring& path);

// The cut of SplitWStringTokens, each piece read as a float (0.0 when it is not one).
int SplitFloatTokens(std::vector<float>& list, const std::wstring& text, const std::wstring& separators);

// One random state for the two operations below, 0 at start, apart from the C
// library's generator. Both ends are included; min >= max gives min untouched.
int RandomIntBetween(int min, int max);
// In [min, max); max <= min gives min untouched.
float RandomFloatBetween(float min, float max);
// 0 seeds from the millisecond clock; returns the new state.
unsigned SeedRandom(unsigned seed);
uint32_t GetRandomState();
// Replays a sequence from a known state.
void SetRandomState(uint32_t state);

int Sign(double value);
// The leading number of the text; the default when there is none.
int ParseIntWithDefault(const std::wstring& text, int fallback);
float ParseFloatWithDefault(const std::wstring& text, float fallback);
double ParseDoubleWithDefault(const std::wstring& text, double fallback);
// A printf-style wide format of one value, at most 127 characters (longer results
// are cut there).
std::wstring FormatToString(const wchar_t* format, int value);
std::wstring FormatToString(const wchar_t* format, double value);
std::wstring FormatCharToString(const wchar_t* format, wchar_t value);

// Colour vectors on the 0 to 255 scale.
float ColorVectorLength(const FloatColor4& v);
// Unchanged when the length is 0.
FloatColor4 NormalizeColorVector(const FloatColor4& v);

} // namespace Brio
