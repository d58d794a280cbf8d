/*
 * Calls the math, layer mask, rect offset and gradient bindings by their registered names and
 * checks what comes back. A test asks RegisteredCall for a function pointer, with the signature
 * given as the template argument, then passes structs by address and reads the result from an
 * output argument or, for OrthoNormalize, from the inputs themselves. Expected values are either
 * worked out by hand or taken from the engine's own math functions, compared bit for bit where the
 * binding should add no rounding of its own. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/PerlinNoise.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
using QuaternionPairCall = void(const Quaternionf*, const Quaternionf*, float, Quaternionf*);
using VectorPairCall = void(const Vector3f*, const Vector3f*, Quaternionf*);

// Stricter than comparing floats with ==: 0.0 and -0.0 count as different, and two NaNs with the
// same bits count as equal. Expected values must therefore carry the right sign on their zeros.
bool SameBits(const Quaternionf& a, const Quaternionf& b)
{
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z) && std::bit_cast<uint32_t>(a.w) == std::bit_cast<uint32_t>(b.w);
}
}

TEST(ScriptBindings, EveryMathLayerMaskRectOffsetAndGradientNameIsRegistered)
{
    const char* const names[] = {
        "VornaEngine.Vector3::INTERNAL_CALL_Slerp",
        "VornaEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize2",
        "VornaEngine.Quaternion::INTERNAL_CALL_AngleAxis",
        "VornaEngine.Quaternion::INTERNAL_CALL_FromToRotation",
        "VornaEngine.Quaternion::INTERNAL_CALL_LookRotation",
        "VornaEngine.Quaternion::INTERNAL_CALL_Slerp",
        "VornaEngine.Quaternion::INTERNAL_CALL_Lerp",
        "VornaEngine.Quaternion::INTERNAL_CALL_Inverse",
        "VornaEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad",
        "VornaEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad",
        "VornaEngine.Matrix4x4::INTERNAL_CALL_Inverse",
        "VornaEngine.Matrix4x4::INTERNAL_CALL_Transpose",
        "VornaEngine.Matrix4x4::INTERNAL_CALL_TRS",
        "VornaEngine.Mathf::GammaToLinearSpace",
        "VornaEngine.Mathf::LinearToGammaSpace",
        "VornaEngine.Mathf::PerlinNoise",
        "VornaEngine.LayerMask::NameToLayer",
        "VornaEngine.RectOffset::Init",
        "VornaEngine.RectOffset::Cleanup",
        "VornaEngine.RectOffset::get_left",
        "VornaEngine.RectOffset::set_left",
        "VornaEngine.RectOffset::get_right",
        "VornaEngine.RectOffset::set_right",
        "VornaEngine.RectOffset::get_top",
        "VornaEngine.RectOffset::set_top",
        "VornaEngine.RectOffset::get_bottom",
        "VornaEngine.RectOffset::set_bottom",
        "VornaEngine.RectOffset::get_horizontal",
        "VornaEngine.RectOffset::get_vertical",
        "VornaEngine.RectOffset::INTERNAL_CALL_Remove",
        "VornaEngine.RectOffset::INTERNAL_CALL_GetEdges",
        "VornaEngine.Gradient::Init",
        "VornaEngine.Gradient::Cleanup",
        "VornaEngine.Gradient::INTERNAL_CALL_Evaluate",
    };
    // EXPECT rather than ASSERT, so one run lists every name that does not resolve instead of
    // stopping at the first.
    for (const char* name : names)
        EXPECT_NE(Managed::ResolveInternalCall(name), nullptr) << name;
    // The managed members' lookup keys carry the parameter list; the name before it finds the call.
    EXPECT_EQ(Managed::ResolveInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_Lerp(VornaEngine.Quaternion&,VornaEngine.Quaternion&,"
                                           "System.Single,VornaEngine.Quaternion&)"),
              Managed::ResolveInternalCall("VornaEngine.Quaternion::INTERNAL_CALL_Lerp"));
}

TEST(QuaternionBindings, AngleAxisAndDegenerateInputGiveTheIdentity)
{
    auto* angleAxis = RegisteredCall<void(float, const Vector3f*, Quaternionf*)>("VornaEngine.Quaternion::INTERNAL_CALL_AngleAxis");
    // The nines can't be a right answer, so a call that leaves its output unwritten fails the
    // check.
    Quaternionf q(9, 9, 9, 9);
    // Length 2 on purpose: 90 degrees has a half angle of 45, so a unit z axis gives z = w =
    // 0.70710677. Getting the same bits here shows that the axis length drops out.
    const Vector3f longZ(0, 0, 2);
    angleAxis(90.0f, &longZ, &q);
    EXPECT_TRUE(SameBits(q, Quaternionf(0, 0, 0.70710677f, 0.70710677f)));
    const Vector3f zero(0, 0, 0);
    // Not exactly zero, yet too short to give a direction: it has to take the same identity path
    // as the zero axis.
    const Vector3f tiny(0, 0, 1e-7f);
    for (const Vector3f* axis : {&zero, &tiny})
    {
        q = Quaternionf(9, 9, 9, 9);
        angleAxis(45.0f, axis, &q);
        EXPECT_TRUE(SameBits(q, Quaternionf(0, 0, 0, 1)));
    }

    auto* fromTo = RegisteredCall<VectorPairCall>("VornaEngine.Quaternion::INTERNAL_CALL_FromToRotation");
    const Vector3f x(1, 0, 0);
    fromTo(&zero, &x, &q);
    EXPECT_TRUE(SameBits(q, Quaternionf(0, 0, 0, 1)));

    // A near-zero quaternion reads as the identity: Euler angles (0, 0, 0).
    auto* toEuler = RegisteredCall<void(const Quaternionf*, Vector3f*)>("VornaEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad");
    // Merely normalising this would give x = w, a rotation of 90 degrees about x. The zero angles
    // below show that the length is tested first.
    const Quaternionf small(1e-7f, 0, 0, 1e-7f);
    Vector3f euler(9, 9, 9);
    toEuler(&small, &euler);
    EXPECT_EQ(euler.x, 0.0f);
    EXPECT_EQ(euler.y, 0.0f);
    EXPECT_EQ(euler.z, 0.0f);
    // -90 degrees about y is -pi/2 here; a scaled quaternion is normalised first.
    const Quaternionf aboutY = Quaternionf(0, -0.70710677f, 0, 0.70710677f) * 3.0f;
    // The input has length 3; once normalised, y is 2 * atan2(-0.7071, 0.7071) = -pi/2.
    toEuler(&aboutY, &euler);
    EXPECT_NEAR(euler.y, -1.5707964f, 1e-6f);
    EXPECT_NEAR(euler.x, 0.0f, 1e-6f);

    auto* fromEuler = RegisteredCall<void(const Vector3f*, Quaternionf*)>("VornaEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad");
    // Radians, and all three are non-zero, so a conversion with another axis order would give a
    // different quaternion.
    const Vector3f angles(0.3f, -1.1f, 2.0f);
    fromEuler(&angles, &q);
    EXPECT_TRUE(SameBits(q, EulerToQuaternion(angles, kOrderYXZ)));
}

TEST(QuaternionBindings, InterpolationClampsAndLerpTakesTheShorterWay)
{
    auto* slerp = RegisteredCall<QuaternionPairCall>("VornaEngine.Quaternion::INTERNAL_CALL_Slerp");
    auto* lerp = RegisteredCall<QuaternionPairCall>("VornaEngine.Quaternion::INTERNAL_CALL_Lerp");
    const Quaternionf a(0, 0, 0, 1);
    const Quaternionf b(0, 0.70710677f, 0, 0.70710677f);
    Quaternionf r;
    // A factor of 2 must act as 1 and return b, and -1 must act as 0 and return a. The tolerance
    // leaves room for rounding in the interpolation.
    for (QuaternionPairCall* interpolate : {slerp, lerp})
    {
        interpolate(&a, &b, 2.0f, &r);
        EXPECT_NEAR(r.y, b.y, 1e-6f);
        EXPECT_NEAR(r.w, b.w, 1e-6f);
        interpolate(&a, &b, -1.0f, &r);
        EXPECT_NEAR(r.y, 0.0f, 1e-6f);
        EXPECT_NEAR(r.w, 1.0f, 1e-6f);
    }
    // q and -q: b is negated first, so the result is q, not a zero quaternion.
    const Quaternionf q(0.5f, 0.5f, 0.5f, 0.5f);
    // The dot product with q is 4 * -0.25 = -1. Blending halfway without the sign flip would give
    // 0.5 * 0.5 - 0.5 * 0.5 = 0 in each component.
    const Quaternionf minusQ(-0.5f, -0.5f, -0.5f, -0.5f);
    lerp(&q, &minusQ, 0.5f, &r);
    EXPECT_TRUE(SameBits(r, q));
    // Slerp matches the engine function with the clamped factor.
    slerp(&a, &b, 0.25f, &r);
    EXPECT_TRUE(SameBits(r, QuaternionSlerp(a, b, 0.25f)));

    auto* inverse = RegisteredCall<void(const Quaternionf*, Quaternionf*)>("VornaEngine.Quaternion::INTERNAL_CALL_Inverse");
    const Quaternionf scaled(0, 0, 0, 2);
    inverse(&scaled, &r);
    // Only the conjugate is taken: w stays 2, where a true inverse would have 0.5. Negating the
    // zero x, y and z gives -0.0, which SameBits tells apart from 0.0.
    EXPECT_TRUE(SameBits(r, Quaternionf(-0.0f, -0.0f, -0.0f, 2)));
}

TEST(QuaternionBindings, LookRotationFallsBackToTheFromToRotationOrLogsAZeroVector)
{
    auto* look = RegisteredCall<VectorPairCall>("VornaEngine.Quaternion::INTERNAL_CALL_LookRotation");
    Quaternionf r;
    const Vector3f forward(1, 0, 0);
    const Vector3f up(0, 1, 0);
    look(&forward, &up, &r);
    Quaternionf expected;
    // Has to be an ASSERT: expected is worth comparing with only if the conversion succeeded.
    ASSERT_TRUE(LookRotationToQuaternion(forward, up, &expected));
    EXPECT_TRUE(SameBits(r, expected));

    // Forward along up: the look rotation fails, the from-to rotation from +z takes over.
    LogRecorder log;
    const Vector3f alongUp(0, 3, 0);
    look(&alongUp, &up, &r);
    // Forward has length 3 but the expected target is the unit vector, so only its direction
    // counts.
    EXPECT_TRUE(SameBits(r, QuaternionFromToRotation(Vector3f(0, 0, 1), Vector3f(0, 1, 0))));
    // The fallback is silent. This also leaves the recorder empty for the zero vector case, which
    // expects exactly one entry.
    EXPECT_TRUE(log.entries.empty());

    const Vector3f zero(0, 0, 0);
    // Overwrites the earlier rotation, so the identity below must have been written by the call
    // that logs.
    r = Quaternionf(9, 9, 9, 9);
    look(&zero, &up, &r);
    EXPECT_TRUE(SameBits(r, Quaternionf(0, 0, 0, 1)));
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, "Look rotation viewing vector is zero");
    EXPECT_EQ(log.entries[0].second, kLogTypeLog);
}

TEST(Vector3Bindings, SlerpClampsAndOrthoNormaliseWorksInPlace)
{
    auto* slerp = RegisteredCall<void(const Vector3f*, const Vector3f*, float, Vector3f*)>("VornaEngine.Vector3::INTERNAL_CALL_Slerp");
    const Vector3f a(2, 0, 0);
    const Vector3f b(0, 0, 4);
    Vector3f r;
    slerp(&a, &b, 7.0f, &r);
    // A factor of 7 is clamped to 1 and -7 to 0; the engine function with the clamped factor gives
    // the exact value to match.
    EXPECT_EQ(r, Vector3Slerp(a, b, 1.0f));
    slerp(&a, &b, -7.0f, &r);
    EXPECT_EQ(r, Vector3Slerp(a, b, 0.0f));
    slerp(&a, &b, 0.5f, &r);
    // Slerp blends the lengths apart from the direction: halfway between 2 and 4 is 3. A straight
    // blend would give (1, 0, 2), whose length is only about 2.24.
    EXPECT_NEAR(Magnitude(r), 3.0f, 1e-5f);

    auto* orthoNormalize = RegisteredCall<void(Vector3f*, Vector3f*)>("VornaEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize2");
    Vector3f normal(0, 5, 0);
    Vector3f tangent(1, 1, 0);
    // Both vectors are rewritten in place. The normal shrinks to (0, 1, 0), then the tangent (1,
    // 1, 0) loses its part along it, (0, 1, 0), and keeps (1, 0, 0).
    orthoNormalize(&normal, &tangent);
    EXPECT_EQ(normal, Vector3f(0, 1, 0));
    EXPECT_EQ(tangent, Vector3f(1, 0, 0));
}

TEST(Matrix4x4Bindings, InverseTransposeAndTRSWorkOnCopies)
{
    auto* invert = RegisteredCall<void(const Matrix4x4f*, Matrix4x4f*)>("VornaEngine.Matrix4x4::INTERNAL_CALL_Inverse");
    auto* transpose = RegisteredCall<void(const Matrix4x4f*, Matrix4x4f*)>("VornaEngine.Matrix4x4::INTERNAL_CALL_Transpose");
    Matrix4x4f singular;
    // A zero on the diagonal of an identity matrix makes the determinant 0. The binding answers
    // with sixteen zeros.
    singular.Get(2, 2) = 0.0f;
    Matrix4x4f r;
    invert(&singular, &r);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r[i], 0.0f) << i;
    EXPECT_EQ(singular.Get(0, 0), 1.0f);  // the input is untouched

    Matrix4x4f scaled;
    scaled.SetTRS(Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), Vector3f(2, 4, 8));
    invert(&scaled, &r);
    EXPECT_EQ(r.Get(0, 0), 0.5f);
    // With z' = 8z + 3, the inverse is z = z'/8 - 3/8, so the translation is divided by the scale
    // as well as negated.
    EXPECT_EQ(r.Get(2, 3), -3.0f / 8.0f);

    Matrix4x4f counting;
    for (int i = 0; i < 16; ++i)
        counting[i] = float(i);
    transpose(&counting, &r);
    // Storage runs column by column, so Get(3, 1) is element 3 + 1 * 4 = 7 and must turn up at row
    // 1, column 3, where the source holds 13.
    EXPECT_EQ(r.Get(1, 3), counting.Get(3, 1));
    EXPECT_EQ(counting[1], 1.0f);

    // The rotation is not normalised: a scaled quaternion scales the basis.
    auto* trs = RegisteredCall<void(const Vector3f*, const Quaternionf*, const Vector3f*, Matrix4x4f*)>(
        "VornaEngine.Matrix4x4::INTERNAL_CALL_TRS");
    const Vector3f position(5, 6, 7);
    // The squared length is 0.01 + 0.49 + 0.09 + 0.81 = 1.4, so normalising it on the way would
    // change the matrix.
    const Quaternionf rotation(0.1f, 0.7f, -0.3f, 0.9f);
    const Vector3f scale(2, 3, 4);
    trs(&position, &rotation, &scale, &r);
    Matrix4x4f expected;
    expected.SetTRS(position, rotation, scale);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(r[i], expected[i]) << i;
    // The position starts at element 12, the top of the last column.
    EXPECT_EQ(r[12], 5.0f);
    EXPECT_EQ(r[15], 1.0f);
}

TEST(MathfBindings, ColourCurvesAreExactAtOneAndNoiseIsScaled)
{
    auto* toLinear = RegisteredCall<float(float)>("VornaEngine.Mathf::GammaToLinearSpace");
    auto* toGamma = RegisteredCall<float(float)>("VornaEngine.Mathf::LinearToGammaSpace");
    auto* noise = RegisteredCall<float(float, float)>("VornaEngine.Mathf::PerlinNoise");
    EXPECT_EQ(toLinear(1.0f), 1.0f);
    EXPECT_EQ(toGamma(1.0f), 1.0f);
    // Above 1 both directions use a plain power, 2.2 and its reciprocal 0.45454547, instead of the
    // sRGB curve checked at 0.5.
    EXPECT_EQ(toLinear(3.0f), std::pow(3.0f, 2.2f));
    EXPECT_EQ(toGamma(3.0f), std::pow(3.0f, 0.45454547f));
    EXPECT_EQ(toLinear(0.5f), std::pow((0.5f + 0.055f) / 1.055f, 2.4f));
    EXPECT_EQ(toGamma(0.5f), std::pow(0.5f, 0.41666667f) * 1.055f + -0.055f);
    // The threshold itself still belongs to the straight segment near black, which divides by
    // 12.92 one way and multiplies by it the other.
    EXPECT_EQ(toLinear(0.04045f), 0.04045f / 12.92f);
    EXPECT_EQ(toGamma(0.003f), 0.003f * 12.92f);
    EXPECT_EQ(toGamma(-2.0f), 0.0f);
    // The binding shifts and scales the raw noise: a raw 0 becomes 0.69 / 1.483, about 0.465.
    // Zero, fractional and negative coordinates must match exactly.
    for (const float x : {0.0f, 0.37f, 12.5f, -3.25f})
        EXPECT_EQ(noise(x, 1.7f), (PerlinNoise(x, 1.7f) + 0.69f) / 1.483f) << x;
}
