/*
 * Pins the exact behaviour of the script vector types: equality, lengths and angles,
 * interpolation, smoothing, indexing, hashes and text. Most results are compared bit for bit, and
 * tolerances are used where rounding may differ. Many inputs sit on an edge, such as a zero
 * vector, NaN, a threshold or an index just out of range, so a small change in the arithmetic
 * shows up as a failure.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "Platform/ManagedRuntime/Boxing.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Tests/ScriptingAPI/ScriptingAPITestEnvironment.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace
{
// Stricter than ==: 0 and -0 differ, while a NaN matches a NaN of the same pattern. A result of -0
// therefore fails against an expected 0.
bool SameBits(const Vector3& a, const Vector3& b)
{
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) && std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
}

TEST(VectorEquality, ToleranceOnTheSquaredDistanceAndNaNAnswers)
{
    // Equal and unequal are listed separately because with NaN both are false. In the first row z
    // differs by about 5e-6, squared 2.5e-11, below the limit near 1e-10; in the second by about
    // 1.1e-5, squared 1.2e-10, above it. The hexadecimal rows show that the limit itself already
    // counts as unequal.
    const struct
    {
        Vector3 a, b;
        bool equal, unequal;
    } cases[] = {
        {{1, 2, 3}, {1, 2, 3.000005f}, true, false},
        {{1, 2, 3}, {1, 2, 3.000011f}, false, true},
        {{0, 0, 0}, {0x1.4f8b58p-17f, 0, 0}, false, true},  // squared distance 9.99999944e-11 itself
        {{0, 0, 0}, {0x1.4f8b56p-17f, 0, 0}, true, false},  // the next smaller squared distance
        {{kTestNaN, 0, 0}, {kTestNaN, 0, 0}, false, false},         // NaN: neither equal nor unequal
        {{kTestNaN, 0, 0}, {1, 0, 0}, false, false},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Vector3::OperatorEquals(c.a, c.b), c.equal) << c.b.z;
        EXPECT_EQ(Vector3::OperatorNotEquals(c.a, c.b), c.unequal) << c.b.z;
    }
    EXPECT_FALSE(Vector2::OperatorEquals({kTestNaN, 0}, {kTestNaN, 0}));
    EXPECT_FALSE(Vector2::OperatorNotEquals({kTestNaN, 0}, {kTestNaN, 0}));
    // NaN stands in w alone, so these two lines fail if the comparison leaves out the fourth
    // component.
    EXPECT_FALSE(Vector4::OperatorEquals({0, 0, 0, kTestNaN}, {0, 0, 0, 0}));
    EXPECT_FALSE(Vector4::OperatorNotEquals({0, 0, 0, kTestNaN}, {0, 0, 0, 0}));
    EXPECT_TRUE(Vector4::OperatorEquals({1, 1, 1, 1}, {1, 1, 1, 1.000005f}));

    // Boxed equality is exact, NaN equal to NaN, and only against the same boxed type.
    const Vector3 nan{kTestNaN, 1, 2};
    EXPECT_TRUE(nan.EqualsObject(Managed::Box(nan).Get()));
    // The operator calls this same pair equal. The extra parentheses keep the commas inside the
    // braces from splitting the macro's argument.
    EXPECT_FALSE((Vector3{1, 2, 3}.EqualsObject(Managed::Box(Vector3{1, 2, 3.000005f}).Get())));
    // The components agree and the missing z would be 0, so only the type can make the answer
    // false.
    EXPECT_FALSE((Vector3{1, 2, 0}.EqualsObject(Managed::Box(Vector2{1, 2}).Get())));
    EXPECT_FALSE((Vector3{1, 2, 0}.EqualsObject(nullptr)));
    EXPECT_TRUE((Vector4{1, 2, 3, kTestNaN}.EqualsObject(Managed::Box(Vector4{1, 2, 3, kTestNaN}).Get())));
}

TEST(VectorMetrics, NormaliseThresholdAnglesAndProjection)
{
    // A length of 1e-5 is still treated as zero and gives the zero vector; at 2e-5 the vector is
    // scaled to length 1.
    EXPECT_TRUE(SameBits(Vector3::NormalizeVector({0, 0, 1e-5f}), Vector3{0, 0, 0}));
    EXPECT_TRUE(SameBits(Vector3::NormalizeVector({0, 0, 2e-5f}), Vector3{0, 0, 1}));
    Vector3 inPlace{3, 0, 4};
    inPlace.NormalizeInPlace();
    EXPECT_TRUE(SameBits(inPlace, Vector3{0.6f, 0, 0.8f}));
    Vector2 flat{0, 1e-5f};
    flat.NormalizeInPlace();
    EXPECT_EQ(flat.y, 0.0f);
    EXPECT_EQ(Vector4::NormalizeVector({0, 0, 0, 4}).w, 1.0f);

    // A zero vector has no direction, and the expected answer is 90 degrees, not NaN.
    EXPECT_EQ(Vector3::AngleBetween({0, 0, 0}, {1, 0, 0}), 90.0f);
    // Opposite directions give pi times 57.29578, about 180 degrees; the second vector's length of
    // 2 must not matter.
    EXPECT_EQ(Vector3::AngleBetween({1, 0, 0}, {-2, 0, 0}), static_cast<float>(std::acos(-1.0)) * 57.29578f);
    EXPECT_EQ(Vector2::AngleBetween({0, 0}, {0, 1}), 90.0f);
    EXPECT_TRUE(SameBits(Vector3::ProjectOnto({1, 2, 3}, {0, 0, 0}), Vector3{0, 0, 0}));
    // The dot product 4 over the squared length 4 gives a factor of 1, so the result is the axis
    // vector itself. With a zero axis that division would be 0/0, hence the case above.
    EXPECT_TRUE(SameBits(Vector3::ProjectOnto({1, 2, 3}, {0, 2, 0}), Vector3{0, 2, 0}));
    // Length 5 is cut to 1, giving 3/5 and 4/5. In the next case the length equals the limit, and
    // the vector must come back unchanged.
    EXPECT_TRUE(SameBits(Vector3::LimitLength({0, 3, 4}, 1.0f), Vector3{0, 0.6f, 0.8f}));
    EXPECT_TRUE(SameBits(Vector3::LimitLength({0, 3, 4}, 5.0f), Vector3{0, 3, 4}));
    EXPECT_EQ(Vector3::DistanceBetween({1, 1, 1}, {1, 4, 5}), 5.0f);
    // Cross and dot in the written order.
    EXPECT_TRUE(SameBits(Vector3::Cross({1, 0, 0}, {0, 1, 0}), Vector3{0, 0, 1}));
    // Floats near 1e8 are 8 apart, so 1e8 + 1 stays 1e8 and subtracting 1e8 leaves 0. Another
    // order of addition or a wider type would give 1. The Vector4 case adds its last 1 after the
    // cancellation, so that one survives.
    EXPECT_EQ(Vector3::Dot({1e8f, 1, -1e8f}, {1, 1, 1}), 0.0f);
    EXPECT_EQ(Vector4::Dot({1e8f, 1, -1e8f, 1}, {1, 1, 1, 1}), 1.0f);
}

TEST(VectorInterpolation, ClampedLerpSlerpAndOrthoNormalisation)
{
    // t = 1.5 acts as 1 and t = -1 as 0, so the results must be the end points to the bit.
    EXPECT_TRUE(SameBits(Vector3::LerpClamped({1, 2, 3}, {5, 6, 7}, 1.5f), Vector3{5, 6, 7}));
    EXPECT_TRUE(SameBits(Vector3::LerpClamped({1, 2, 3}, {5, 6, 7}, -1.0f), Vector3{1, 2, 3}));
    EXPECT_EQ(Vector2::LerpClamped({0, 0}, {2, 4}, 0.5f).y, 2.0f);
    EXPECT_EQ(Vector4::LerpClamped({0, 0, 0, 0}, {2, 4, 6, 8}, 7.0f).w, 8.0f);

    // The engine clamps t: beyond 1 is the end vector, below 0 the start.
    EXPECT_TRUE(SameBits(Vector3::Slerp({1, 0, 0}, {0, 2, 0}, 2.0f), Vector3::Slerp({1, 0, 0}, {0, 2, 0}, 1.0f)));
    EXPECT_TRUE(SameBits(Vector3::Slerp({1, 0, 0}, {0, 2, 0}, -1.0f), Vector3{1, 0, 0}));
    // Length and direction are blended apart: lengths 1 and 3 give 2, and the direction is
    // halfway, so x and y are both about 1.414. A straight blend would give (0.5, 1.5), only about
    // 1.58 long.
    const Vector3 halfway = Vector3::Slerp({1, 0, 0}, {0, 3, 0}, 0.5f);
    EXPECT_NEAR(halfway.GetMagnitude(), 2.0f, 1e-5f);
    EXPECT_NEAR(halfway.x, halfway.y, 1e-5f);

    // Both arguments are changed in place. The normal keeps its direction and becomes (0, 0, 1);
    // the tangent loses its part along the normal and ends up near (1, 0, 0).
    Vector3 normal{0, 0, 2};
    Vector3 tangent{1, 0, 1};
    Vector3::OrthoNormalizePair(normal, tangent);
    EXPECT_TRUE(SameBits(normal, Vector3{0, 0, 1}));
    EXPECT_NEAR(Vector3::Dot(normal, tangent), 0.0f, 1e-6f);
    EXPECT_NEAR(tangent.GetMagnitude(), 1.0f, 1e-6f);
}

TEST(VectorSmoothing, CriticallyDampedStepNeverPassesTheTarget)
{
    const Vector3 target{10, -4, 2};
    Vector3 current{0, 0, 0};
    Vector3 velocity{0, 0, 0};
    for (int i = 0; i < 50; ++i)
    {
        // The velocity is read and written back by each call, so it has to be carried from step to
        // step along with the position.
        const Vector3 next = Vector3::CriticallyDampedStep(current, target, velocity, 0.1f, kTestInfinity, 0.5f);
        // Never beyond the target along the approach.
        EXPECT_LE(Vector3::Dot(Vector3::Subtract(target, current), Vector3::Subtract(next, target)), 0.0f);
        // On one axis, going from 0 to 10, a next value of 11 would make the product above 10 * 1
        // = 10 and fail, while 9 gives -10. Once the target is reached the product is 0, which the
        // check allows.
        current = next;
    }
    EXPECT_TRUE(Vector3::OperatorEquals(current, target));
    // A step that would cross lands exactly on the target with zero velocity.
    Vector3 fast{1000, -400, 200};
    // The starting velocity points at the target and is 100 times the distance per second, so 0.1
    // s at that speed would cover ten times the way.
    EXPECT_TRUE(SameBits(Vector3::CriticallyDampedStep({0, 0, 0}, target, fast, 0.5f, kTestInfinity, 0.1f), target));
    EXPECT_TRUE(SameBits(fast, Vector3{0, 0, 0}));

    // Current on the target with a zero step stays with zero velocity (no 0/0).
    Vector3 still{0, 0, 0};
    EXPECT_TRUE(SameBits(Vector3::CriticallyDampedStep(target, target, still, 0.3f, kTestInfinity, 0.0f), target));
    EXPECT_TRUE(SameBits(still, Vector3{0, 0, 0}));

    // Smooth time 0 behaves as 1e-4; the per-frame form reads the frame delta time.
    Vector3 a{0, 0, 0}, b{0, 0, 0};
    // Each call gets its own zero velocity, because the first call would otherwise change the
    // second one's input.
    EXPECT_TRUE(SameBits(Vector3::CriticallyDampedStep({0, 0, 0}, {1, 1, 1}, a, 0.0f, kTestInfinity, 1e-5f),
                         Vector3::CriticallyDampedStep({0, 0, 0}, {1, 1, 1}, b, 1e-4f, kTestInfinity, 1e-5f)));
    Vector3 c{0, 0, 0}, d{0, 0, 0};
    EXPECT_TRUE(SameBits(Vector3::CriticallyDampedStepPerFrame({0, 0, 0}, {3, 0, 0}, c, 0.5f),
                         Vector3::CriticallyDampedStep({0, 0, 0}, {3, 0, 0}, d, 0.5f, kTestInfinity, kTestFrameDeltaTime)));
    // The velocity written back must match too, as the next frame starts from it.
    EXPECT_TRUE(SameBits(c, d));
}

TEST(VectorIndexing, ComponentsByIndexAndTheValidRangeInTheMessage)
{
    Vector3 v{1, 2, 3};
    EXPECT_EQ(v.GetByIndex(2), 3.0f);
    v.SetByIndex(1, 7);
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_EQ(MessageRaisedBy<System::IndexOutOfRangeException>([&] { v.GetByIndex(3); }),
              "Invalid Vector3 index: the index must be 0 to 2.");
    EXPECT_EQ(MessageRaisedBy<System::IndexOutOfRangeException>([&] { v.SetByIndex(-1, 9); }),
              "Invalid Vector3 index: the index must be 0 to 2.");
    // The 7 comes from the valid write above; the rejected write of 9 must not have changed any
    // component.
    EXPECT_TRUE(SameBits(v, Vector3{1, 7, 3}));
    Vector2 two{1, 2};
    EXPECT_EQ(MessageRaisedBy<System::IndexOutOfRangeException>([&] { two.GetByIndex(2); }),
              "Invalid Vector2 index: the index must be 0 to 1.");
    Vector4 four{1, 2, 3, 4};
    EXPECT_EQ(four.GetByIndex(3), 4.0f);
    EXPECT_EQ(MessageRaisedBy<System::IndexOutOfRangeException>([&] { four.SetByIndex(4, 0); }),
              "Invalid Vector4 index: the index must be 0 to 3.");
    EXPECT_EQ(four.w, 4.0f);
}

TEST(VectorIdentity, HashesFromRawBitsAndTextForms)
{
    // The raw patterns: 1.5 = 0x3FC00000, -2 = 0xC0000000 (shifted left by 2: 0), 1 = 0x3F800000,
    // 3 = 0x40400000, -4 = 0xC0800000; left shifts wrap, right shifts are arithmetic.
    EXPECT_EQ(Vector2({1.5f, -2}).HashValue(), 0x3FC00000);
    // x ^ (y << 2) ^ (z >> 2): 0x3F800000 ^ 0 ^ 0x10100000 = 0x2F900000.
    EXPECT_EQ(Vector3({1, -2, 3}).HashValue(), 0x2F900000);
    // The right shift is arithmetic: a negative component keeps its sign bits.
    EXPECT_EQ(Vector3({0, 0, -1}).HashValue(), static_cast<int32_t>(0xEFE00000u));
    // The fourth component is shifted right by 1: -4 becomes 0xE0400000, and 0x2F900000 ^
    // 0xE0400000 = 0xCFD00000. The cast is needed because the literal is beyond the range of
    // int32_t.
    EXPECT_EQ(Vector4({1, 2, 3, -4}).HashValue(), static_cast<int32_t>(0xCFD00000u));
    // -0 and 0 compare equal but hash differently (the hash reads the bits).
    EXPECT_NE(Vector3({-0.0f, 0, 0}).HashValue(), Vector3({0, 0, 0}).HashValue());

    // One decimal is written even for whole numbers, and thousands are not grouped. In the next
    // case 0.04 rounds to 0.0.
    EXPECT_EQ(Vector3({1, -2.5f, 1000}).FormatComponents()->ToUTF8(), "(1.0, -2.5, 1000.0)");
    EXPECT_EQ(Vector2({0.04f, 3}).FormatComponents()->ToUTF8(), "(0.0, 3.0)");
    EXPECT_EQ(Vector4({1, 2, 3, kTestNaN}).FormatComponents()->ToUTF8(), "(1.0, 2.0, 3.0, NaN)");
}
