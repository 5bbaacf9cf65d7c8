#include "libCore/ValueHelpers.h"

#include "framework/app/BrioAppBase.h"
#include "framework/app/StringUtils.h"
#include "framework/widgets/WidgetManager.h"
#include "libCore/Parsers/TextParsers.h"

#include "platform/time/Time.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <sstream>
#include <charconv>
#include <climits>
#include <cmath>

namespace Brio {

namespace {

constexpr double kPi = 3.141592654;

// Printed with to_chars: the C locale whatever the process locale is, and a buffer
// that holds the widest double in fixed notation.
std::wstring FixedTwoDecimals(double value)
{
    char buffer[400];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (result.ec != std::errc())
        return std::wstring();
    return StringToWString(std::string(buffer, result.ptr));
}

template <class T> std::wstring Integer(T value)
{
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return StringToWString(std::string(buffer, result.ptr));
}

// Nearest whole number; halfAway decides whether an exact half leaves zero.
double RoundWhole(double value, bool halfAway)
{
    double whole = std::trunc(value);
    double fraction = std::fabs(value - whole);
    bool up = halfAway ? fraction >= 0.5 : fraction > 0.5;
    if (!up)
        return whole;
    return whole + (value > 0 ? 1.0 : -1.0);
}

int ToIntSaturated(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT_MAX;
    if (value <= -2147483648.0)
        return INT_MIN;
    return static_cast<int>(value);
}

int32_t ClampComponent(float value)
{
    if (!(value > 0.0f)) // NaN too
        return 0;
    if (value >= 255.0f)
        return 255;
    return static_cast<int32_t>(value);
}

size_t LastSeparator(const std::wstring& path)
{
    size_t back = path.rfind(L'\\');
    size_t slash = path.rfind(L'/');
    if (back == std::wstring::npos)
        return slash;
    if (slash == std::wstring::npos)
        return back;
    return std::max(back, slash);
}

size_t ExtensionDot(const std::wstring& path)
{
    size_t dot = path.rfind(L'.');
    size_t separator = LastSeparator(path);
    if (dot == std::wstring::npos || (separator != std::wstring::npos && dot < separator))
        return std::wstring::npos;
    return dot;
}

} // namespace

std::wstring IntToWString(int value) { return Integer(value); }
std::wstring LongToWString(long value) { return Integer(value); }
std::wstring FloatToWString(float value) { return FixedTwoDecimals(static_cast<double>(value)); }
std::wstring DoubleToWString(double value) { return FixedTwoDecimals(value); }
std::wstring CharToWString(wchar_t value) { return value ? std::wstring(1, value) : std::wstring(); }
std::wstring BoolToWString(bool value) { return value ? L"true" : L"false"; }

int RoundFloat(float value) { return ToIntSaturated(RoundWhole(static_cast<double>(value), true)); }

int RoundDouble(double value) { return ToIntSaturated(RoundWhole(value, false)); }

double RoundDoubleWhole(double value)
{
    if (std::isnan(value))
        return 0.0;
    constexpr double limit = 9223372036854775808.0; // 2^63, the 64-bit range
    double rounded = RoundWhole(value, false);
    if (rounded >= limit)
        return limit;
    if (rounded < -limit)
        return -limit;
    return static_cast<double>(static_cast<int64_t>(rounded));
}

bool ClampColor(Color& color)
{
    bool changed = false;
    for (int32_t* component : {&color.mRed, &color.mGreen, &color.mBlue, &color.mAlpha}) {
        int32_t clamped = std::min(std::max(*component, 0), 255);
        changed = changed || clamped != *component;
        *component = clamped;
    }
    return changed;
}

void ClampFloats4(FloatColor4& values, float low, float high)
{
    for (float& value : values) {
        if (value < low)
            value = low;
        if (value > high)
            value = high;
    }
}

Color ClampedColorFromFloats(const FloatColor4& values)
{
    return Color(ClampComponent(values[0]), ClampComponent(values[1]), ClampComponent(values[2]), ClampComponent(values[3]));
}

FloatColor4 FloatsFromColor(const Color& color)
{
    return {static_cast<float>(color.mRed), static_cast<float>(color.mGreen), static_cast<float>(color.mBlue),
        static_cast<float>(color.mAlpha)};
}

FloatColor4 FloatsFromPackedColor(uint32_t packed)
{
    return {static_cast<float>((packed >> 16) & 255), static_cast<float>((packed >> 8) & 255),
        static_cast<float>(packed & 255), static_cast<float>((packed >> 24) & 255)};
}

uint32_t PackedColorFromFloats(const FloatColor4& values)
{
    FloatColor4 unit = values;
    float length = std::sqrt(unit[0] * unit[0] + unit[1] * unit[1] + unit[2] * unit[2] + unit[3] * unit[3]);
    if (length != 0.0f && std::isfinite(length)) {
        for (float& v : unit)
            v /= length;
    }
    auto byte = [](float v) { return static_cast<uint32_t>(ClampComponent(v * 255.0f)); };
    return (byte(unit[3]) << 24) | (byte(unit[0]) << 16) | (byte(unit[1]) << 8) | byte(unit[2]);
}

float VectorAngleDegrees(const FloatPoint& vector)
{
    double x = vector.mX;
    double y = vector.mY;
    double length = std::hypot(x, y);
    if (!(length > 0.0) || !std::isfinite(length))
        return 0.0f;
    double cosine = std::min(1.0, std::max(-1.0, x / length));
    double degrees = std::acos(cosine) * 180.0 / kPi;
    return static_cast<float>(y < 0.0 ? -degrees : degrees);
}

FloatPoint RotateVectorDegrees(const FloatPoint& vector, float angleDegrees)
{
    float radians = angleDegrees * static_cast<float>(kPi / 180.0);
    float c = std::cos(radians);
    float s = std::sin(radians);
    return FloatPoint(-(vector.mX * c - vector.mY * s), vector.mX * s + vector.mY * c);
}

bool MoveTowards(FloatPoint& position, const FloatPoint& target, float step)
{
    const float dx = target.mX - position.mX, dy = target.mY - position.mY;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > step))
        return true;
    position.mX += dx / length * step;
    position.mY += dy / length * step;
    return false;
}

bool WrapAngle360(float& angle)
{
    if (!std::isfinite(angle) || std::fabs(angle) <= 360.0f)
        return false;
    // Whole turns of the truncated angle come off; that is the exact remainder, and
    // fmod gives it without converting a huge angle to an integer.
    angle = static_cast<float>(std::fmod(static_cast<double>(angle), 360.0));
    return true;
}

IntPoint GetMousePos()
{
    if (!gBrioAppBase || !gBrioAppBase->mWidgetManager)
        return IntPoint();
    return IntPoint(gBrioAppBase->mWidgetManager->mLastMouseX, gBrioAppBase->mWidgetManager->mLastMouseY);
}

FloatPoint GetMousePosF()
{
    IntPoint p = GetMousePos();
    return FloatPoint(static_cast<float>(p.mX), static_cast<float>(p.mY));
}

std::wstring GetFileExtension(const std::wstring& path)
{
    size_t dot = ExtensionDot(path);
    return dot == std::wstring::npos ? std::wstring() : path.substr(dot);
}

std::wstring RemoveFileExtension(const std::wstring& path)
{
    size_t dot = ExtensionDot(path);
    return dot == std::wstring::npos ? path : path.substr(0, dot);
}

int SplitFloatTokens(std::vector<float>& list, const std::wstring& text, const std::wstring& separators)
{
    std::vector<std::wstring> pieces;
    SplitWStringTokens(pieces, text, separators);
    list.clear();
    list.reserve(pieces.size());
    for (const std::wstring& piece : pieces)
        list.push_back(ParseFloat(piece));
    return static_cast<int>(list.size());
}

namespace {
uint32_t gRandomState = 0;

uint32_t NextRandom()
{
    gRandomState = gRandomState * 214013u + 2531011u;
    return gRandomState;
}

std::wstring Bounded(std::wstring text)
{
    if (text.size() > 127)
        text.resize(127);
    return text;
}
} // namespace

int RandomIntBetween(int min, int max)
{
    if (min >= max)
        return min;
    const uint32_t state = NextRandom();
    const uint32_t raw = (state >> 15) ^ state;
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min) + 1u;
    // The whole int range has no span that fits 32 bits: the raw value is the answer.
    const uint32_t value = span == 0 ? raw : raw % span + static_cast<uint32_t>(min);
    int result;
    std::memcpy(&result, &value, sizeof result);
    return result;
}

float RandomFloatBetween(float min, float max)
{
    if (!(max > min))
        return min;
    const uint32_t k = NextRandom() >> 16;
    return static_cast<float>(k * 1.5259021893143654e-5f * (max - min) + min);
}

unsigned SeedRandom(unsigned seed)
{
    gRandomState = seed != 0 ? seed : platform::GetTickCount();
    return gRandomState;
}

uint32_t GetRandomState() { return gRandomState; }
void SetRandomState(uint32_t state) { gRandomState = state; }

int Sign(double value) { return value < 0 ? -1 : value > 0 ? 1 : 0; }

int ParseIntWithDefault(const std::wstring& text, int fallback)
{
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    int value = 0;
    return stream >> value ? value : fallback;
}

float ParseFloatWithDefault(const std::wstring& text, float fallback)
{
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    float value = 0;
    return stream >> value ? value : fallback;
}

double ParseDoubleWithDefault(const std::wstring& text, double fallback)
{
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    double value = 0;
    return stream >> value ? value : fallback;
}

std::wstring FormatToString(const wchar_t* format, int value)
{
    return format ? Bounded(WStrFormat(format, value)) : std::wstring();
}

std::wstring FormatToString(const wchar_t* format, double value)
{
    return format ? Bounded(WStrFormat(format, value)) : std::wstring();
}

std::wstring FormatCharToString(const wchar_t* format, wchar_t value)
{
    return format ? Bounded(WStrFormat(format, static_cast<wint_t>(value))) : std::wstring();
}

float ColorVectorLength(const FloatColor4& v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
}

FloatColor4 NormalizeColorVector(const FloatColor4& v)
{
    const float length = ColorVectorLength(v);
    if (length == 0.0f)
        return v;
    return FloatColor4{v[0] / length, v[1] / length, v[2] / length, v[3] / length};
}

} // namespace Brio
