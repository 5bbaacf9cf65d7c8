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

} // namespace Brio
