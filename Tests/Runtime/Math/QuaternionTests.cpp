/*
 * Checks quaternions against Euler angles in six axis orders, against matrices, and through
 * normalising, interpolating and aiming. Expected rotations come from single-axis quaternions and
 * their products, or from converting there and back. Most comparisons go through one helper that
 * treats a quaternion and its negation as equal, since conversions may return either sign.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

namespace
{
// A negative dot product means the two lie in opposite halves of quaternion space, so b is flipped
// before the components are compared one by one.
void ExpectRotationNear(const Quaternionf& a, const Quaternionf& b, float epsilon)
{
    // q and −q are the same rotation.
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(a[i], sign * b[i], epsilon) << "component " << i;
}

// Takes radians and an axis of 0, 1 or 2 for x, y or z; 3 would overwrite w. Axis 1 with a quarter
// turn gives about (0, 0.7071, 0, 0.7071).
Quaternionf AxisRotation(int axis, float angle)
{
    Quaternionf q(0, 0, 0, std::cos(angle * 0.5f));
    q[axis] = std::sin(angle * 0.5f);
    return q;
}

TEST(EulerToQuaternion, OrdersAndUnknownCodes)
{
    EXPECT_EQ(EulerToQuaternion(Vector3f(0, 0, 0), 4), Quaternionf(0, 0, 0, 1));
    // Codes outside 0 to 5 give the all-zero quaternion, which is not a rotation, rather than the
    // identity.
    EXPECT_EQ(EulerToQuaternion(Vector3f(0, 0, 0), 7), Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(EulerToQuaternion(Vector3f(0, 0, 0), -1), Quaternionf(0, 0, 0, 0));

    Vector3f e(0.4f, -1.1f, 2.0f);
    Quaternionf qx = AxisRotation(0, e.x), qy = AxisRotation(1, e.y), qz = AxisRotation(2, e.z);
    // Indexed by order code. The rightmost factor turns the vector first, so order 4 turns about
    // z, then x, then y.
    const Quaternionf products[6] = {
        QuaternionMultiply3(qz, qy, qx), QuaternionMultiply3(qy, qz, qx), QuaternionMultiply3(qx, qz, qy),
        QuaternionMultiply3(qz, qx, qy), QuaternionMultiply3(qy, qx, qz), QuaternionMultiply3(qx, qy, qz)};
    for (int order = 0; order < 6; ++order)
        ExpectRotationNear(EulerToQuaternion(e, order), products[order], 1e-6f);
}

TEST(QuaternionToEuler, RoundTripsEveryOrder)
{
    const Vector3f angles[] = {Vector3f(0.4f, -1.1f, 2.0f), Vector3f(-0.2f, 0.3f, -2.9f), Vector3f(1.2f, 0.0f, 0.5f)};
    for (int order = 0; order < 6; ++order)
    {
        for (const Vector3f& e : angles)
        {
            Quaternionf q = EulerToQuaternion(e, order);
            Vector3f back = QuaternionToEuler(q, order);
            // Angles are not compared directly because several triples describe one rotation: in
            // order 1 the middle angle z = 2.0 is beyond a quarter turn, and an equivalent triple
            // may come back.
            ExpectRotationNear(EulerToQuaternion(back, order), q, 1e-5f);
        }
    }
}

TEST(QuaternionToEuler, Order4ComponentsAndGimbalLock)
{
    // Here the middle angle, x = 0.5, is within a quarter turn, so the triple is unique and its
    // components can be compared.
    Vector3f e(0.5f, 1.0f, -0.25f);
    Vector3f back = QuaternionToEuler(EulerToQuaternion(e, 4), 4);
    EXPECT_NEAR(back.x, e.x, 1e-5f);
    EXPECT_NEAR(back.y, e.y, 1e-5f);
    EXPECT_NEAR(back.z, e.z, 1e-5f);

    // Pitch of a quarter turn: z is 0 and y carries the whole rotation about the locked axis.
    for (int order = 0; order < 6; ++order)
    {
        Vector3f locked(0.3f, 0.3f, 0.3f);
        // The axis of the middle factor in each product of the order table; a quarter turn there
        // lines up the outer two axes.
        const int middle[6] = {1, 2, 2, 0, 0, 1};
        locked[middle[order]] = kPI * 0.5f;
        Quaternionf q = EulerToQuaternion(locked, order);
        Vector3f angles = QuaternionToEuler(q, order);
        // The axis of the rightmost factor, whose share of the turn moves to the leftmost one.
        const int zeroed[6] = {0, 0, 1, 1, 2, 2};
        EXPECT_EQ(angles[zeroed[order]], 0.0f) << order;
        // Sine is flat near a quarter turn: an error of 1e-7 in it shifts the angle by about
        // 4.5e-4, which this wider tolerance allows for.
        ExpectRotationNear(EulerToQuaternion(angles, order), q, 1e-3f);
    }
}

TEST(QuaternionMatrix, RoundTripsIncludingHalfTurns)
{
    // Half turns have w = 0, so a conversion that divides by w fails on them; each one makes a
    // different component the largest. The last entry has a negative w, which may come back with
    // its sign flipped.
    const Quaternionf rotations[] = {
        Normalize(Quaternionf(0.1f, 0.2f, 0.3f, 0.9f)),
        Quaternionf(1, 0, 0, 0),
        Quaternionf(0, 1, 0, 0),
        Quaternionf(0, 0, 1, 0),
        Normalize(Quaternionf(0.7f, -0.7f, 0.1f, 0.05f)),
        Normalize(Quaternionf(-0.1f, 0.2f, 0.95f, -0.1f)),
    };
    for (const Quaternionf& q : rotations)
    {
        Matrix3x3f m;
        QuaternionToMatrix3x3(q, m);
        ExpectRotationNear(MatrixToQuaternion(m), q, 1e-5f);
        Matrix4x4f m4;
        QuaternionToMatrix(q, m4);
        EXPECT_EQ(m4[15], 1.0f);
        EXPECT_EQ(m4[12], 0.0f);
        ExpectRotationNear(MatrixToQuaternion(m4), q, 1e-5f);
        Vector3f v(1, 2, 3);
        Vector3f viaMatrix = m.MultiplyVector3(v);
        Quaternionf pure(v.x, v.y, v.z, 0);
        // The defining formula for a unit quaternion, whose conjugate is its inverse; the matrix
        // and the direct rotation are both held to it.
        Quaternionf rotated = q * pure * Conjugate(q);
        EXPECT_NEAR(viaMatrix.x, rotated.x, 1e-5f);
        EXPECT_NEAR(viaMatrix.y, rotated.y, 1e-5f);
        EXPECT_NEAR(viaMatrix.z, rotated.z, 1e-5f);
        Vector3f direct = RotateVectorByQuat(q, v);
        EXPECT_NEAR(direct.x, rotated.x, 1e-5f);
        EXPECT_NEAR(direct.y, rotated.y, 1e-5f);
        EXPECT_NEAR(direct.z, rotated.z, 1e-5f);
    }
}

TEST(NormalizeSafe, DegenerateRotationsBecomeTheIdentity)
{
    EXPECT_EQ(NormalizeSafe(Quaternionf(0, 0, 0, 0)), Quaternionf::identity);
    // Equality with the identity also shows that no NaN is passed on, as NaN compares unequal to
    // everything.
    EXPECT_EQ(NormalizeSafe(Quaternionf(NAN, 0, 0, 1)), Quaternionf::identity);
    EXPECT_EQ(NormalizeSafe(Quaternionf(0, 0, 0, 2)), Quaternionf(0, 0, 0, 1));
}

TEST(QuaternionSlerp, TakesTheShortWayAndInterpolates)
{
    // q and -q are the same rotation, so the short way between them is no movement at all,
    // whatever t is.
    Quaternionf q = Normalize(Quaternionf(0.3f, 0.1f, -0.4f, 0.8f));
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f})
        ExpectRotationNear(QuaternionSlerp(q, -q, t), q, 1e-6f);

    Quaternionf a = Quaternionf::identity;
    Quaternionf b = AxisRotation(1, kPI * 0.5f);
    ExpectRotationNear(QuaternionSlerp(a, b, 0.5f), AxisRotation(1, kPI * 0.25f), 1e-6f);
    ExpectRotationNear(QuaternionSlerp(a, b, 1.0f), b, 1e-6f);
    // Close rotations: normalised linear interpolation.
    Quaternionf c = AxisRotation(1, 0.1f);
    Quaternionf mid = QuaternionSlerp(a, c, 0.5f);
    // The plain average of these two has length cos(0.025), about 0.9997, so this tolerance
    // catches a missing normalisation.
    EXPECT_NEAR(Magnitude(mid), 1.0f, 1e-6f);
    ExpectRotationNear(mid, AxisRotation(1, 0.05f), 1e-4f);
}

TEST(LookRotationToQuaternion, FailuresLeaveTheOutputUnchanged)
{
    // Deliberately not a unit quaternion, so any write by a failing call would show. The first
    // call fails because forward is parallel to up, the second because forward has no direction.
    Quaternionf out(1, 2, 3, 4);
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 3, 0), Vector3f(0, 1, 0), &out));
    EXPECT_EQ(out, Quaternionf(1, 2, 3, 4));
    EXPECT_FALSE(LookRotationToQuaternion(Vector3f(0, 0, 0), Vector3f(0, 1, 0), &out));
    EXPECT_EQ(out, Quaternionf(1, 2, 3, 4));

    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(1, 0, 0), Vector3f(0, 1, 0), &out));
    // A quarter turn about y carries +z onto +x, the requested forward.
    ExpectRotationNear(out, AxisRotation(1, kPI * 0.5f), 1e-6f);
}

TEST(QuaternionFromToRotation, RotatesFromOntoTo)
{
    EXPECT_EQ(QuaternionFromToRotation(Vector3f(0, 0, 0), Vector3f(1, 0, 0)), Quaternionf::identity);
    EXPECT_EQ(QuaternionFromToRotation(Vector3f(1, 0, 0), Vector3f(0.000001f, 0, 0)), Quaternionf::identity);
    Vector3f from(2, 0, 1), to(0, -3, 1);
    Quaternionf q = QuaternionFromToRotation(from, to);
    // The inputs have lengths √5 and √10 and a rotation keeps length, so only their directions can
    // be compared.
    Vector3f r = RotateVectorByQuat(q, Normalize(from));
    Vector3f expected = Normalize(to);
    EXPECT_NEAR(r.x, expected.x, 1e-5f);
    EXPECT_NEAR(r.y, expected.y, 1e-5f);
    EXPECT_NEAR(r.z, expected.z, 1e-5f);
}
}
