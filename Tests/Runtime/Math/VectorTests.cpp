/*
 * Checks the vector helpers against values worked out by hand, with most cases chosen where the
 * plain formula breaks down: parallel, zero, tiny or opposite input. Results that pass through
 * rounding are compared within a tolerance, the others exactly. The tests share no state.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Vector3.h"

namespace
{
TEST(OrthoNormalize, ParallelAndDegenerateVectors)
{
    // Removing a's direction from b leaves nothing, so a substitute direction is needed; only its
    // length and right angle to a are checked.
    Vector3f a(0, 0, 2), b(0, 0, 5);
    OrthoNormalize(&a, &b);
    EXPECT_EQ(a, Vector3f(0, 0, 1));
    EXPECT_NEAR(Magnitude(b), 1.0f, 1e-6f);
    EXPECT_NEAR(Dot(a, b), 0.0f, 1e-6f);

    // A zero first vector is expected to become the x axis, to which c is already perpendicular.
    Vector3f zero(0, 0, 0), c(0, 3, 0);
    OrthoNormalize(&zero, &c);
    EXPECT_EQ(zero, Vector3f(1, 0, 0));
    EXPECT_EQ(c, Vector3f(0, 1, 0));

    // With d normalized, e loses its part along d: (1, 0, 0) - (0.5, 0.5, 0) = (0.5, -0.5, 0),
    // then is scaled to unit length.
    Vector3f d(1, 1, 0), e(1, 0, 0);
    OrthoNormalize(&d, &e);
    EXPECT_NEAR(Dot(d, e), 0.0f, 1e-6f);
    EXPECT_NEAR(e.x, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(e.y, -std::sqrt(0.5f), 1e-6f);
}

TEST(OrthoNormalVector, IsPerpendicularUnitLength)
{
    for (const Vector3f& v : {Vector3f(0, 0, 1), Vector3f(1, 0, 0), Normalize(Vector3f(1, 2, 3))})
    {
        Vector3f n = OrthoNormalVector(v);
        EXPECT_NEAR(Dot(n, v), 0.0f, 1e-6f);
        EXPECT_NEAR(Magnitude(n), 1.0f, 1e-6f);
    }
}

TEST(NormalizeRobust, TreatsTinyComponentsAsZero)
{
    struct Case
    {
        Vector3f in;
        Vector3f out;
        float inverseLength;
    };
    // Input whose components all count as zero gives (0, 1, 0) with inverse length 0. In the third
    // case only z is dropped, leaving length 5 and inverse 0.2.
    const Case cases[] = {
        {Vector3f(0.000005f, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(0, 0, 0), Vector3f(0, 1, 0), 0.0f},
        {Vector3f(3, 4, 0.000001f), Vector3f(0.6f, 0.8f, 0), 0.2f},
        {Vector3f(0, 0, -2), Vector3f(0, 0, -1), 0.5f},
        {Vector3f(-5, 5, 0), Vector3f(-std::sqrt(0.5f), std::sqrt(0.5f), 0), 1.0f / std::sqrt(50.0f)},
    };
    for (const Case& c : cases)
    {
        // No case expects a negative value, so an output left unset fails.
        float inverseLength = -1.0f;
        Vector3f n = NormalizeRobust(c.in, inverseLength);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(n[i], c.out[i], 1e-6f);
        EXPECT_NEAR(inverseLength, c.inverseLength, 1e-6f);
    }
}

TEST(Vector3Slerp, InterpolatesDirectionAndLength)
{
    // Lengths 2 and 4 blend to 3, while the direction halfway between the axes has equal x and y.
    Vector3f half = Vector3Slerp(Vector3f(2, 0, 0), Vector3f(0, 4, 0), 0.5f);
    EXPECT_NEAR(Magnitude(half), 3.0f, 1e-5f);
    EXPECT_NEAR(half.x, half.y, 1e-5f);

    // Opposite vectors turn about a perpendicular axis.
    Vector3f turned = Vector3Slerp(Vector3f(1, 0, 0), Vector3f(-1, 0, 0), 0.5f);
    // The choice of perpendicular axis is left open, so only the length and x are checked.
    EXPECT_NEAR(Magnitude(turned), 1.0f, 1e-5f);
    EXPECT_NEAR(turned.x, 0.0f, 1e-5f);

    // Nearly parallel or zero: linear.
    EXPECT_EQ(Vector3Slerp(Vector3f(0, 0, 0), Vector3f(2, 2, 2), 0.5f), Vector3f(1, 1, 1));
    EXPECT_EQ(Vector3Slerp(Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5f), Vector3f(2, 0, 0));
}
}
