#include "framework/graphics/Math2D.h"

#include <cmath>

namespace Brio {

float Vector2F::Vector2Length() const
{
    float sum = x * x + y * y;
    return std::sqrt(sum);
}

Vector2F Vector2Subtract(const Vector2F& a, const Vector2F& b) { return Vector2F(a.x - b.x, a.y - b.y); }
Vector2F Vector2Add(const Vector2F& a, const Vector2F& b) { return Vector2F(a.x + b.x, a.y + b.y); }
Vector2F Vector2Scale(const Vector2F& a, float s) { return Vector2F(a.x * s, a.y * s); }

void Matrix3::LoadIdentity() { *this = Matrix3(); }

void Matrix3::Multiply(Matrix3& out, const Matrix3& rhs) const
{
    Matrix3 r;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            r.m[row][col] = m[row][0] * rhs.m[0][col] + m[row][1] * rhs.m[1][col] + m[row][2] * rhs.m[2][col];
    out = r; // out may be this or rhs
}

void Matrix3::TransformPoint(Vector2F& out, const Vector2F& in) const
{
    Vector2F r(m[0][0] * in.x + m[0][1] * in.y + m[0][2], m[1][0] * in.x + m[1][1] * in.y + m[1][2]);
    out = r;
}

void Matrix3::TransformVector3(float out[3], const float in[3]) const
{
    float r[3];
    for (int row = 0; row < 3; ++row)
        r[row] = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
    out[0] = r[0];
    out[1] = r[1];
    out[2] = r[2];
}

void Matrix3::PreMultiply(const Matrix3& left) { left.Multiply(*this, *this); }

void Matrix3::Translate(float tx, float ty)
{
    Matrix3 t;
    t.m[0][2] = tx;
    t.m[1][2] = ty;
    PreMultiply(t);
}

void Matrix3::RotateRad(float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    Matrix3 r;
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    PreMultiply(r);
}

void Matrix3::Scale(float sx, float sy)
{
    Matrix3 r;
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    PreMultiply(r);
}

void Transform2D::Reset()
{
    mNeedsRebuild = true;
    mIsComplex = false;
    mHasRotation = false;
    mHasScale = false;
    mTransX1 = mTransY1 = mTransX2 = mTransY2 = 0.0f;
    mScaleX = mScaleY = 1.0f;
    mRotation = 0.0f;
}

void Transform2D::Translate(float tx, float ty)
{
    if (mIsComplex) {
        mMatrix.Translate(tx, ty);
        return;
    }
    mNeedsRebuild = true;
    if (!mHasRotation && !mHasScale) {
        mTransX1 += tx;
        mTransY1 += ty;
    } else {
        mTransX2 += tx;
        mTransY2 += ty;
    }
}

void Transform2D::RotateRad(float angle)
{
    if (mIsComplex) {
        mMatrix.RotateRad(angle);
        return;
    }
    if (mHasScale) {
        mIsComplex = true;
        BuildMatrix();
        mMatrix.RotateRad(angle);
        return;
    }
    mNeedsRebuild = true;
    mHasRotation = true;
    mRotation += angle;
}

void Transform2D::RotateDeg(float degrees)
{
    const long double pi = static_cast<double>(3.1415927f);
    RotateRad(static_cast<float>(static_cast<long double>(degrees) * pi / 180.0L));
}

void Transform2D::Scale(float sx, float sy)
{
    if (mIsComplex) {
        mMatrix.Scale(sx, sy);
        return;
    }
    bool staysSimple = !mHasRotation && mTransX1 == 0.0f && mTransY1 == 0.0f
        && (sx >= 0.0f || mScaleX * sx == -1.0f) && sy >= 0.0f;
    if (staysSimple) {
        mNeedsRebuild = true;
        mHasScale = true;
        mScaleX *= sx;
        mScaleY *= sy;
        return;
    }
    mIsComplex = true;
    BuildMatrix();
    mMatrix.Scale(sx, sy);
}

void Transform2D::BuildMatrix()
{
    if (!mNeedsRebuild)
        return;
    mMatrix.LoadIdentity();
    mMatrix.m[0][2] = mTransX1;
    mMatrix.m[1][2] = mTransY1;
    mNeedsRebuild = false;
    if (mHasScale) {
        mMatrix.m[0][0] = mScaleX;
        mMatrix.m[1][1] = mScaleY;
    } else if (mHasRotation) {
        mMatrix.RotateRad(mRotation);
    }
    if (mTransX2 != 0.0f || mTransY2 != 0.0f)
        mMatrix.Translate(mTransX2, mTransY2);
}

const Matrix3& Transform2D::GetMatrix()
{
    BuildMatrix();
    return mMatrix;
}

namespace {
int32_t TruncFloat(float v)
{
    if (!(v > -2147483648.0f))
        return v != v ? 0 : INT32_MIN;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(v);
}
} // namespace

IntPoint PointFromFloats(float x, float y) { return IntPoint(TruncFloat(x), TruncFloat(y)); }

IntPoint SubtractPoints(const IntPoint& a, const IntPoint& b) { return IntPoint(a.mX - b.mX, a.mY - b.mY); }

bool CopyRectOut(int x, int y, int w, int h, Rect* out)
{
    if (out)
        *out = Rect(x, y, w, h);
    return true;
}

void Ratio::Set(int32_t numerator, int32_t denominator)
{
    int64_t a = numerator, b = denominator;
    while (b != 0) {
        int64_t t = a % b;
        a = b;
        b = t;
    }
    if (a == 0) { // both zero: nothing to reduce
        mNumerator = numerator;
        mDenominator = denominator;
        return;
    }
    mNumerator = static_cast<int32_t>(numerator / a);
    mDenominator = static_cast<int32_t>(denominator / a);
}

} // namespace Brio
