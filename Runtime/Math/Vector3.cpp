/*
 * Builds perpendicular, orthonormal, interpolated and normalised vectors, with a defined result
 * where the plain formula would divide by a length near 0. The perpendicular-vector helper
 * supplies the fallback axis for both orthonormalisation and interpolation.
 */
#include "Runtime/Math/Vector3.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"

const Vector3f Vector3f::zero(0.0f, 0.0f, 0.0f);
const Vector3f Vector3f::one(1.0f, 1.0f, 1.0f);

namespace
{
constexpr float kEpsilon = 0.00001f;
}

Vector3f OrthoNormalVector(const Vector3f& a)
{
    // For a unit vector, choosing the plane by z keeps the vector being normalised at least about
    // 0.7 long. (0, 0, 1) gives (0, -1, 0).
    if (std::fabs(a.z) > 0.70710677f)
        return Normalize(Vector3f(0.0f, -a.z, a.y));
    return Normalize(Vector3f(-a.y, a.x, 0.0f));
}

void OrthoNormalize(Vector3f* a, Vector3f* b)
{
    float length = Magnitude(*a);
    if (length > kEpsilon)
        *a = *a / length;
    else
        *a = Vector3f(1.0f, 0.0f, 0.0f);

    // Removes b's part along a. This needs a to be unit length already, so a is normalised first.
    Vector3f rest = *b - *a * Dot(*a, *b);
    float restLength = Magnitude(rest);
    if (restLength < kEpsilon)
        *b = OrthoNormalVector(*a);
    else
        *b = rest / restLength;
}

Vector3f Vector3Slerp(const Vector3f& a, const Vector3f& b, float t)
{
    float la = Magnitude(a);
    float lb = Magnitude(b);
    if (la < kEpsilon || lb < kEpsilon)
        return Lerp(a, b, t);

    float d = Dot(a, b) / (la * lb);
    if (d > 0.99999f)
        return Lerp(a, b, t);

    Vector3f unitA = a / la;
    Matrix3x3f rotation;
    // Opposite vectors have no usable cross product, so any perpendicular axis serves for the half
    // turn.
    if (d < -0.99999f)
        rotation.SetAxisAngle(OrthoNormalVector(unitA), t * kPI);
    else
        rotation.SetAxisAngle(Normalize(Cross(a, b)), t * std::acos(d));
    // Direction and length are blended separately: lengths 2 and 4 give 3 at t = 0.5.
    return rotation.MultiplyVector3(unitA) * ((1.0f - t) * la + t * lb);
}

Vector3f NormalizeRobust(const Vector3f& v, float& outInverseLength)
{
    double c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::fabs(v[i]) <= kEpsilon ? 0.0 : v[i];

    int largest = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(c[i]) > std::fabs(c[largest]))
            largest = i;

    // Dividing by the largest component keeps the squares near 1. For (3, 4, 0), l = 4, rw = 0.75
    // and m = 0.8, giving (0.6, 0.8, 0) and inverse length 0.2.
    double l = std::fabs(c[largest]);
    if (l == 0.0)
    {
        outInverseLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    int u = (largest + 1) % 3;
    int w = (largest + 2) % 3;
    double ru = c[u] / l;
    double rw = c[w] / l;
    double m = 1.0 / std::sqrt(1.0 + ru * ru + rw * rw);

    Vector3f result;
    result[largest] = static_cast<float>(c[largest] < 0.0 ? -m : m);
    result[u] = static_cast<float>(ru * m);
    result[w] = static_cast<float>(rw * m);
    outInverseLength = static_cast<float>(m / l);
    return result;
}
