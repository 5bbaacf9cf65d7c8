#include "libCore/ImageUtils/PointPaths.h"

#include <cmath>

namespace Brio {

namespace {

// Degrees to radians in single precision; sines and cosines likewise. Sums that
// use them are formed at double precision, so values a hair below a whole number
// truncate downwards.
float Radians(float degrees) { return degrees * static_cast<float>(3.141592654 / 180); }

int Trunc(double v)
{
    if (!(v > -2147483648.0))
        return std::isnan(v) ? 0 : INT32_MIN;
    if (v >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int>(v);
}

IntPoint Rotate(const IntPoint& p, const IntPoint& origin, int angle)
{
    float a = Radians(static_cast<float>(angle));
    double c = std::cos(a), s = std::sin(a);
    double dx = p.mX - origin.mX, dy = p.mY - origin.mY;
    return IntPoint(Trunc(origin.mX + dx * c - dy * s), Trunc(origin.mY + dx * s + dy * c));
}

} // namespace

void AppendSineWavePoints(PointPath& path, int length, int startAmplitude, int endAmplitude, int angle,
    int halfWaves, int pointsPerHalfWave)
{
    if (path.empty() || halfWaves <= 0 || pointsPerHalfWave <= 0)
        return;
    const IntPoint origin = path.front();
    const int phaseStep = 360 / (2 * pointsPerHalfWave);
    float xStep = static_cast<float>(length) / halfWaves / pointsPerHalfWave;
    float xInc = xStep / pointsPerHalfWave;
    if (xInc == 0.0f)
        xInc = 1.0f;
    int waveLength = length / halfWaves;
    int ampInc = waveLength != 0 ? (endAmplitude - startAmplitude) / waveLength : 0;
    int amplitude = startAmplitude;
    int phase = 0;
    for (float x = xStep; x < static_cast<float>(length) + xStep; x += xStep) {
        double s = std::sin(Radians(static_cast<float>(phase)));
        IntPoint p(origin.mX + Trunc(x), Trunc(origin.mY + amplitude * s));
        if (angle > 0 && angle < 360)
            p = Rotate(p, origin, angle);
        phase += phaseStep;
        if (phase >= 360)
            phase = 0;
        if (phase >= 180)
            amplitude += ampInc;
        xStep += xInc;
        path.push_back(p);
    }
}

void AppendSineWavePointsEx(PointPath& path, int length, int amplitude, bool positiveSide, int angle,
    int halfWaves, int pointsPerHalfWave)
{
    if (path.empty() || halfWaves <= 0 || pointsPerHalfWave <= 0)
        return;
    const IntPoint origin = path.front();
    const int phaseStep = 360 / (2 * pointsPerHalfWave);
    const float xStep = static_cast<float>(length) / halfWaves / pointsPerHalfWave;
    if (!(xStep > 0.0f))
        return;
    const int sign = positiveSide ? 1 : -1;
    int phase = 0;
    for (float x = xStep; x < static_cast<float>(length) + xStep; x += xStep) {
        double s = std::sin(Radians(static_cast<float>(phase)));
        double y = phase < 180 ? origin.mY + sign * amplitude * s : origin.mY - sign * amplitude * s;
        IntPoint p(origin.mX + Trunc(x), Trunc(y));
        if (angle > 0 && angle < 360)
            p = Rotate(p, origin, angle);
        phase += phaseStep;
        if (phase >= 360)
            phase = 0;
        path.push_back(p);
    }
}

void AppendArcPoints(PointPath& path, unsigned int radiusX, unsigned int radiusY, unsigned int stepDivisor,
    int angle, int startAngle, int endAngle)
{
    if (path.empty() || stepDivisor == 0)
        return;
    const IntPoint centre = path.front();
    path.clear();
    const int step = static_cast<int>(360 / stepDivisor);
    int a = startAngle;
    for (unsigned int i = 0; i < 360 / stepDivisor; ++i) {
        float r = Radians(static_cast<float>(a));
        IntPoint p(Trunc(radiusX * static_cast<double>(std::cos(r)) + centre.mX),
            Trunc(radiusY * static_cast<double>(std::sin(r)) + centre.mY));
        if (angle > 0)
            p = Rotate(p, centre, angle);
        a += step;
        path.push_back(p);
        if (a > endAngle)
            break;
    }
}

PointList& OffsetPointLists(PointList& lists, const IntPoint& d)
{
    for (PointPath& path : lists)
        for (IntPoint& p : path)
            p = p + d;
    return lists;
}

PointList& OffsetPointListsNegative(PointList& lists, const IntPoint& d)
{
    for (PointPath& path : lists)
        for (IntPoint& p : path)
            p = p - d;
    return lists;
}

PointList operator+(const PointList& lists, const IntPoint& d)
{
    PointList copy = lists;
    return OffsetPointLists(copy, d);
}

PointList operator+(const IntPoint& d, const PointList& lists) { return lists + d; }

PointList operator-(const PointList& lists, const IntPoint& d)
{
    PointList copy = lists;
    return OffsetPointListsNegative(copy, d);
}

PointList operator-(const IntPoint& d, const PointList& lists) { return lists - d; }

} // namespace Brio
