#pragma once
// The small value types behind every transformed draw: a 3x3 matrix whose points are
// column vectors, a 2D transform that keeps a cheap simple form until it must become
// a full matrix, float vectors, point helpers and integer aspect ratios.

#include <cstdint>

#include "framework/graphics/Point.h"
#include "framework/graphics/Rect.h"

namespace Brio {

struct Vector2F
{
    float x = 0.0f;
    float y = 0.0f;

    Vector2F() = default;
    Vector2F(float vx, float vy) : x(vx), y(vy) {}
    float Vector2Length() const;
};

Vector2F Vector2Subtract(const Vector2F& a, const Vector2F& b);
Vector2F Vector2Add(const Vector2F& a, const Vector2F& b);
Vector2F Vector2Scale(const Vector2F& a, float s);

struct Vector4f
{
    float v[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    Vector4f() = default;
    Vector4f(float a, float b, float c, float d) : v{a, b, c, d} {}
    float& operator[](int i) { return v[i]; }
    float operator[](int i) const { return v[i]; }
};

// Row-major; a point (x, y) maps to (m00 x + m01 y + m02, m10 x + m11 y + m12).
// Every operation that adds a transform multiplies on the left, so the newest
// applies last.
class Matrix3
{
public:
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    void LoadIdentity();
    void Assign(const Matrix3& other) { *this = other; }
    void Multiply(Matrix3& out, const Matrix3& rhs) const;
    void TransformPoint(Vector2F& out, const Vector2F& in) const;
    void TransformVector3(float out[3], const float in[3]) const;
    void Translate(float tx, float ty);
    // Positive angles turn counter-clockwise as seen on a y-down screen.
    void RotateRad(float angle);
    void Scale(float sx, float sy);

private:
    void PreMultiply(const Matrix3& left);
};

// T(trans2) * X * T(trans1) while simple, X a rotation or a scale (never both);
// once a combination cannot be kept that way the transform becomes complex and
// every later operation goes to the matrix. The drawing context reads the simple
// form directly to choose a plain, mirrored, stretched or rotated blit.
class Transform2D
{
public:
    Transform2D() { Reset(); }

    void Reset();
    void Translate(float tx, float ty);
    void RotateRad(float angle);
    void RotateDeg(float degrees);
    void Scale(float sx, float sy);
    void BuildMatrix();
    const Matrix3& GetMatrix();

    Matrix3 mMatrix;
    bool mNeedsRebuild = true;
    bool mIsComplex = false;
    bool mHasRotation = false;
    bool mHasScale = false;
    float mTransX1 = 0.0f, mTransY1 = 0.0f;
    float mTransX2 = 0.0f, mTransY2 = 0.0f;
    float mScaleX = 1.0f, mScaleY = 1.0f;
    float mRotation = 0.0f;
};

IntPoint PointFromFloats(float x, float y);
IntPoint SubtractPoints(const IntPoint& a, const IntPoint& b);
bool CopyRectOut(int x, int y, int w, int h, Rect* out);

// An aspect ratio kept reduced by the greatest common divisor.
struct Ratio
{
    int32_t mNumerator = 1;
    int32_t mDenominator = 1;

    Ratio() = default;
    Ratio(int32_t numerator, int32_t denominator) { Set(numerator, denominator); }
    void Set(int32_t numerator, int32_t denominator);
    bool operator==(const Ratio& o) const { return mNumerator == o.mNumerator && mDenominator == o.mDenominator; }
    bool operator!=(const Ratio& o) const { return !(*this == o); }
};

} // namespace Brio
