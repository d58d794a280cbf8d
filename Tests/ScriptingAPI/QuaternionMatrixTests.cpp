/*
 * Checks quaternions and 4x4 matrices against values worked out by hand, against a plainly written
 * reference rotation, or against a second route through the same API. The matrix tests lean on
 * Counting(), whose sixteen distinct values reveal which element an operation read or wrote.
 * Elements are stored column by column, so row r and column c sit at index r + 4 * c, and the
 * expected numbers rest on that layout. Tolerances are used where rounding may differ; exact and
 * bitwise comparisons pin the arithmetic itself, so reordering a formula can break them.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "Platform/ManagedRuntime/Boxing.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "Tests/ScriptingAPI/ScriptingAPITestEnvironment.h"

using VornaEngine::Matrix4x4;
using VornaEngine::Quaternion;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace
{
// Compares each component on its own with an absolute tolerance, so it suits values near 1; much
// larger vectors would need a wider one.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Element i holds i + 1, so row 0 reads 1, 5, 9, 13 and column 0 reads 1, 2, 3, 4. A mix-up of
// rows and columns therefore changes the result.
Matrix4x4 Counting()
{
    Matrix4x4 m{};
    for (int32_t i = 0; i < 16; ++i)
        m.SetByIndex(i, static_cast<float>(i + 1));
    return m;
}
}

TEST(Quaternion, ProductsRotationAndTheDotProductEquality)
{
    // The axis has length 2, yet z comes out as sin(45°) = 0.7071, not twice that: the axis is
    // normalised before use.
    const Quaternion aboutZ = Quaternion::AngleAxis(90.0f, {0, 0, 2});
    EXPECT_EQ(aboutZ.x, 0.0f);
    EXPECT_EQ(aboutZ.z, 0.70710677f);
    EXPECT_EQ(aboutZ.w, 0.70710677f);
    ExpectNear(Quaternion::RotateVector(aboutZ, {1, 0, 0}), {0, 1, 0});

    // a·b turns by b first, then by a.
    const Quaternion aboutX = Quaternion::AngleAxis(90.0f, {1, 0, 0});
    // Three unequal components with mixed signs, so the two sides would differ if the product were
    // taken in the wrong order.
    const Vector3 v{0.3f, -1.2f, 2.0f};
    ExpectNear(Quaternion::RotateVector(Quaternion::Multiply(aboutZ, aboutX), v),
               Quaternion::RotateVector(aboutZ, Quaternion::RotateVector(aboutX, v)));
    const Quaternion identity = Quaternion::GetIdentity();
    const Quaternion product = Quaternion::Multiply(identity, aboutX);
    EXPECT_EQ(std::bit_cast<uint32_t>(product.x), std::bit_cast<uint32_t>(aboutX.x));
    EXPECT_EQ(product.w, aboutX.w);

    // q and -q are one rotation but compare unequal; NaN is unequal to nothing.
    const Quaternion negated{-aboutZ.x, -aboutZ.y, -aboutZ.z, -aboutZ.w};
    EXPECT_TRUE(Quaternion::OperatorNotEquals(aboutZ, negated));
    EXPECT_FALSE(Quaternion::OperatorEquals(aboutZ, negated));
    EXPECT_TRUE(Quaternion::OperatorEquals(aboutZ, aboutZ));
    const Quaternion nan{NAN, 0, 0, 1};
    EXPECT_FALSE(Quaternion::OperatorNotEquals(nan, nan));
    // EqualsObject treats NaN as equal to itself, unlike a comparison with ==, so a boxed value
    // still equals its source.
    EXPECT_TRUE(nan.EqualsObject(Managed::Box(nan).Get()));
    // The same four floats in another boxed type are not equal: the type is compared as well as
    // the values.
    EXPECT_FALSE(aboutZ.EqualsObject(Managed::Box(Vector4{aboutZ.x, aboutZ.y, aboutZ.z, aboutZ.w}).Get()));
}

namespace
{
// The rotation in the order it is written, one element at a time.
__attribute__((noinline)) Vector3 RotatedOneByOne(const Quaternion& q, const Vector3& v)
{
    // The factor 2 goes in here, so xx stands for 2 * q.x * q.x and so on. Nothing is normalised:
    // a quaternion that is not of unit length also scales or skews the vector. Staying out of line
    // keeps the compiler from merging this arithmetic into the caller's loop.
    const float X = q.x * 2.0f, Y = q.y * 2.0f, Z = q.z * 2.0f;
    const float xx = q.x * X, yy = q.y * Y, zz = q.z * Z, xy = q.x * Y, xz = q.x * Z, yz = q.y * Z;
    const float wx = q.w * X, wy = q.w * Y, wz = q.w * Z;
    // Float addition is not associative, so the brackets are part of the expected value: the x and
    // y products are summed first, then the z product is added.
    return Vector3{((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y) + (xz + wy) * v.z,
                   ((xy + wz) * v.x + (1.0f - (xx + zz)) * v.y) + (yz - wx) * v.z,
                   ((xz - wy) * v.x + (yz + wx) * v.y) + (1.0f - (xx + yy)) * v.z};
}
}

// The rotation returns its three floats in registers of their own; each result keeps every bit of
// the written order (no fused or reordered arithmetic, no component moved), through the operator
// as through the call, for ordinary, signed-zero, subnormal and huge inputs.
TEST(Quaternion, RotationsOverAnArrayKeepEveryBitOfEachRotation)
{
    constexpr int kCount = 39;
    Quaternion rotations[kCount];
    Vector3 vectors[kCount];
    for (int i = 0; i < kCount; ++i)
    {
        // f runs from -5 to 9.06 in steps of 0.37. It passes zero between i = 13 (-0.19) and i =
        // 14 (0.18), so the divisor f + 0.01 below is never zero.
        const float f = 0.37f * static_cast<float>(i) - 5.0f;
        // These are not unit quaternions; that does no harm, since the reference does not
        // normalise either.
        rotations[i] = Quaternion{std::sin(f), 0.3f - f * 1e-3f, -0.2f * f, std::cos(f * 0.7f)};
        vectors[i] = Vector3{f * 1e5f, 1.0f / (f + 0.01f), -f};
    }
    // The special quaternion and the special vector sit at different indices, so each meets an
    // ordinary partner.
    rotations[3] = Quaternion{-0.0f, 0.0f, 1e-40f, -1.0f};
    vectors[4] = Vector3{-0.0f, 3e38f, -1e-42f};
    // Results are stored first and compared later, so the two loops below hold nothing but
    // rotations.
    Vector3 called[kCount], multiplied[kCount];
    for (int i = 0; i < kCount; ++i)
        called[i] = Quaternion::RotateVector(rotations[i], vectors[i]);
    for (int i = 0; i < kCount; ++i)
        multiplied[i] = rotations[i] * vectors[i];
    for (int i = 0; i < kCount; ++i)
    {
        const Vector3 expected = RotatedOneByOne(rotations[i], vectors[i]);
        for (const Vector3& actual : {called[i], multiplied[i]})
        {
            // Bit patterns are compared because float equality would accept -0.0 for 0.0 and would
            // reject a NaN that matches exactly.
            EXPECT_EQ(std::bit_cast<uint32_t>(actual.x), std::bit_cast<uint32_t>(expected.x)) << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(actual.y), std::bit_cast<uint32_t>(expected.y)) << i;
            EXPECT_EQ(std::bit_cast<uint32_t>(actual.z), std::bit_cast<uint32_t>(expected.z)) << i;
        }
    }
}

TEST(Quaternion, EulerAnglesWrapIntoZeroTo360)
{
    const Vector3 identity = Quaternion::GetIdentity().GetEulerAngles();
    EXPECT_EQ(identity.x, 0.0f);
    EXPECT_EQ(identity.y, 0.0f);
    EXPECT_EQ(identity.z, 0.0f);
    // A turn of -90 comes back as its equivalent 270. The tolerance is in degrees and wider than
    // usual because the angles pass through a quaternion and back.
    ExpectNear(Quaternion::EulerFromAngles(0, -90, 0).GetEulerAngles(), {0, 270, 0}, 1e-3f);
    ExpectNear(Quaternion::EulerFromVector({30, 40, 50}).GetEulerAngles(), {30, 40, 50}, 1e-3f);
    // Each angle moves once at most.
    const Vector3 wrapped = Quaternion::WrapEulerAngles({-10, 370, 720});
    // -10 + 360 = 350 and 370 - 360 = 10, while 720 loses a single 360 and ends at 360 instead of
    // 0.
    EXPECT_EQ(wrapped.x, 350.0f);
    EXPECT_EQ(wrapped.y, 10.0f);
    EXPECT_EQ(wrapped.z, 360.0f);
    // The limits lie slightly outside zero and below 360, not on them: -0.005729578 stays
    // negative, while -0.006 is just past the limit and gains 360. A wrapped angle can thus be a
    // tiny negative number.
    const Vector3 edges = Quaternion::WrapEulerAngles({-0.005729578f, 359.99426f, -0.006f});
    EXPECT_EQ(edges.x, -0.005729578f);
    EXPECT_EQ(edges.y, 359.99426f);
    EXPECT_EQ(edges.z, -0.006f + 360.0f);
}

TEST(Quaternion, InterpolationAndInverseThroughTheEngine)
{
    const Quaternion a = Quaternion::GetIdentity();
    const Quaternion b = Quaternion::AngleAxis(90.0f, {0, 1, 0});
    // Both functions share one signature, so one loop covers them. The factor is clamped: 2 ends
    // at b and -1 at a, with no extrapolation.
    for (const auto& interpolate : {&Quaternion::Slerp, &Quaternion::Lerp})
    {
        EXPECT_TRUE(Quaternion::OperatorEquals(interpolate(a, b, 2.0f), b));
        EXPECT_TRUE(Quaternion::OperatorEquals(interpolate(a, b, -1.0f), a));
    }
    // The result keeps w = 2 where a true inverse would have 0.5: the vector part is negated and
    // nothing is divided by the squared length.
    const Quaternion inverse = Quaternion::Inverse({0, 0, 0, 2});
    EXPECT_EQ(inverse.w, 2.0f);
    // Looking along +x must carry the local forward axis, +z, onto +x.
    const Quaternion look = Quaternion::LookRotationWorldUp({1, 0, 0});
    ExpectNear(Quaternion::RotateVector(look, {0, 0, 1}), {1, 0, 0});
    // The target has length 3, but only its direction counts; the rotated vector keeps length 1.
    const Quaternion fromTo = Quaternion::FromToRotation({1, 0, 0}, {0, 0, 3});
    ExpectNear(Quaternion::RotateVector(fromTo, {1, 0, 0}), {0, 0, 1});
}

TEST(Quaternion, HashAndText)
{
    // The negative w sets the sign bit, which tells the two kinds of right shift apart. The
    // arithmetic one gives 0xE0400000 and the hash 0xCFD00000; a logical one would give 0x60400000
    // and end at 0x4FD00000.
    const Quaternion q{1, 2, 3, -4};
    // 0x3F800000 ^ (0x40000000 << 2, wrapping to 0) ^ (0x40400000 >> 2) ^ (0xC0800000 >> 1, arithmetic).
    EXPECT_EQ(q.HashValue(), static_cast<int32_t>(0xCFD00000u));
    EXPECT_EQ(q.FormatComponents()->ToUTF8(), "(1.0, 2.0, 3.0, -4.0)");
}

TEST(Matrix4x4, ElementsColumnsRowsAndTheValidRange)
{
    Matrix4x4 m = Counting();
    EXPECT_EQ(m.GetElement(1, 3), 14.0f);  // element 13
    EXPECT_EQ(m.m13, 14.0f);
    // Column 2 is elements 8 to 11, which hold 9 to 12.
    const Vector4 column = m.GetColumn(2);
    EXPECT_EQ(column.x, 9.0f);
    EXPECT_EQ(column.w, 12.0f);
    // A row is spread over the storage: row 2 writes elements 2, 6, 10 and 14.
    m.SetRow(2, {-1, -2, -3, -4});
    EXPECT_EQ(m.GetByIndex(2), -1.0f);
    EXPECT_EQ(m.GetByIndex(14), -4.0f);
    EXPECT_EQ(MessageRaisedBy<System::IndexOutOfRangeException>([&] { m.GetByIndex(16); }),
              "Invalid Matrix4x4 index: the index must be 0 to 15.");
    // Row 3 and column 4 give index 3 + 4 * 4 = 19, beyond the last element.
    EXPECT_EQ(MessageRaisedBy<System::IndexOutOfRangeException>([&] { m.SetElement(3, 4, 1.0f); }),
              "Invalid Matrix4x4 index: the index must be 0 to 15.");
    EXPECT_EQ(MessageRaisedBy<System::IndexOutOfRangeException>([&] { m.SetByIndex(-1, 1.0f); }),
              "Invalid Matrix4x4 index: the index must be 0 to 15.");
    // Element 0 still holds its first value after the refused writes.
    EXPECT_EQ(m.GetByIndex(0), 1.0f);
}

TEST(Matrix4x4, ProductsAndPointTransforms)
{
    const Matrix4x4 m = Counting();
    const Matrix4x4 identity = Matrix4x4::GetIdentity();
    const Matrix4x4 product = Matrix4x4::Multiply(m, identity);
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(product.GetByIndex(i), m.GetByIndex(i)) << i;
    // Row 0 of m is (1, 5, 9, 13): ((1*1 + 5*2) + 9*3) + 13*4.
    EXPECT_EQ(Matrix4x4::MultiplyVector4(m, {1, 2, 3, 4}).x, 90.0f);
    // The point counts as having w = 1, so the last column is added: 1 + 10 + 27 + 13 = 51. The
    // bottom row plays no part.
    EXPECT_EQ(Matrix4x4::TransformPointAffine(m, {1, 2, 3}), (Vector3{51.0f, 58.0f, 65.0f}));
    // A direction ignores the last column: 1 + 10 + 27 = 38.
    EXPECT_EQ(Matrix4x4::TransformDirection3x3(m, {1, 2, 3}).x, 38.0f);
    const Vector3 projected = Matrix4x4::TransformPointProjective(m, {1, 2, 3});
    // The bottom row gives w = 72. The expected value multiplies by 1 / 72, because dividing 51 by
    // 72 directly could round differently in the last bit.
    EXPECT_EQ(projected.x, 51.0f * (1.0f / ((4.0f * 1 + 8.0f * 2) + 12.0f * 3 + 16.0f)));

    // A projective row giving w = 0: no test, infinities or NaN.
    Matrix4x4 flat = identity;
    flat.m33 = 0.0f;
    const Vector3 atInfinity = Matrix4x4::TransformPointProjective(flat, {1, 0, 0});
    // 1 / 0 is infinity, so x = 1 * infinity stays infinite and y = 0 * infinity is NaN.
    EXPECT_TRUE(std::isinf(atInfinity.x));
    EXPECT_TRUE(std::isnan(atInfinity.y));
}

TEST(Matrix4x4, InverseTransposeAndTRSThroughTheEngine)
{
    // A zero column: the elimination meets a zero pivot.
    Matrix4x4 singular = Counting();
    singular.m01 = singular.m11 = singular.m21 = singular.m31 = 0.0f;
    // A matrix without an inverse answers all zeros and raises nothing.
    const Matrix4x4 zero = singular.GetInverse();
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(zero.GetByIndex(i), 0.0f) << i;

    const Matrix4x4 trs = Matrix4x4::TRS({5, 6, 7}, Quaternion::GetIdentity(), {2, 3, 4});
    // Listed in storage order: the scale lies on the diagonal and the translation fills elements
    // 12 to 14.
    const float expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_EQ(trs.GetByIndex(i), expected[i]) << i;
    const Matrix4x4 roundTrip = Matrix4x4::Multiply(trs, Matrix4x4::InverseOf(trs));
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_NEAR(roundTrip.GetByIndex(i), Matrix4x4::GetIdentity().GetByIndex(i), 1e-6f) << i;
    const Matrix4x4 transposed = Matrix4x4::TransposeOf(Counting());
    EXPECT_EQ(transposed.GetElement(1, 3), Counting().GetElement(3, 1));
    Matrix4x4 inPlace = Matrix4x4::GetIdentity();
    inPlace.SetTRSInPlace({1, 2, 3}, Quaternion::GetIdentity(), {1, 1, 1});
    EXPECT_EQ(inPlace.m03, 1.0f);
    EXPECT_EQ(inPlace.m23, 3.0f);
}

TEST(Matrix4x4, ColumnWiseIdentityHashAndText)
{
    const Matrix4x4 m = Counting();
    EXPECT_TRUE(m.EqualsObject(Managed::Box(m).Get()));
    Matrix4x4 other = m;
    // Floats near 16 are about 1.9e-6 apart, so this literal rounds to the next float above 16. A
    // difference in the last place is enough to make two matrices unequal.
    other.m33 = 16.000001f;
    EXPECT_FALSE(m.EqualsObject(Managed::Box(other).Get()));
    EXPECT_FALSE(m.EqualsObject(Managed::Box(Vector4{1, 2, 3, 4}).Get()));
    // Combines the four column hashes with the same shifts that the quaternion hash applies to its
    // components.
    EXPECT_EQ(m.HashValue(), m.GetColumn(0).HashValue() ^ (m.GetColumn(1).HashValue() << 2) ^ (m.GetColumn(2).HashValue() >> 2) ^
                                 (m.GetColumn(3).HashValue() >> 1));
    EXPECT_EQ(Matrix4x4::GetIdentity().FormatElements()->ToUTF8(),
              "1.00000\t0.00000\t0.00000\t0.00000\n0.00000\t1.00000\t0.00000\t0.00000\n"
              "0.00000\t0.00000\t1.00000\t0.00000\n0.00000\t0.00000\t0.00000\t1.00000\n");
    // Rows in order: the first line is elements 0, 4, 8, 12.
    EXPECT_EQ(m.FormatElements()->ToUTF8().substr(0, 32), "1.00000\t5.00000\t9.00000\t13.00000");
}
