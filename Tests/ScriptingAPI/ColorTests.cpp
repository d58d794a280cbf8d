/*
 * Checks colour equality, arithmetic and byte packing against worked values, then follows a
 * gradient from creation to the release of its native handle. The colour cases are plain value
 * computations, while the gradient case needs its steps in order: evaluate first, clean up
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Graphics/Gradient.h"
#include "Tests/ScriptingAPI/ScriptingAPITestEnvironment.h"

using VornaEngine::Color;
using VornaEngine::Color32;

TEST(Color, InequalityIsTheNegationOfTheTolerantEquality)
{
    // NaN is unequal to itself under the operator, yet the boxed comparison takes two identical
    // NaN colours as equal. The other way round, a red difference of 0.000005 passes the operator
    // and fails the boxed comparison.
    const Color nan{NAN, 0, 0, 1};
    EXPECT_FALSE(Color::OperatorEquals(nan, nan));
    EXPECT_TRUE(Color::OperatorNotEquals(nan, nan));
    EXPECT_TRUE(nan.EqualsObject(Managed::Box(nan).Get()));
    const Color a{0.5f, 0.5f, 0.5f, 1};
    const Color b{0.500005f, 0.5f, 0.5f, 1};
    EXPECT_TRUE(Color::OperatorEquals(a, b));
    EXPECT_FALSE(a.EqualsObject(Managed::Box(b).Get()));
    EXPECT_FALSE(a.EqualsObject(Managed::Box(VornaEngine::Vector4{0.5f, 0.5f, 0.5f, 1}).Get()));
    EXPECT_EQ(a.HashValue(), Color::ToVector4(a).HashValue());
}

TEST(Color, ArithmeticLumaAndSpaces)
{
    // The factor is clamped to 0..1, so 2 ends exactly at white and -1 stays at red.
    const Color lerped = Color::LerpClamped(Color::GetBlack(), Color::GetWhite(), 2.0f);
    EXPECT_TRUE(Color::OperatorEquals(lerped, Color::GetWhite()));
    EXPECT_EQ(Color::LerpClamped(Color::GetRed(), Color::GetBlue(), -1.0f).r, 1.0f);
    EXPECT_EQ(Color::GetYellow().g, 235.0f / 255.0f);
    EXPECT_EQ(Color::GetYellow().b, 4.0f / 255.0f);
    // Alpha takes no part in luma or in the largest component: the alpha of 7 below does not beat
    // 0.9.
    EXPECT_EQ(Color({1, 1, 1, 0}).GetLuma(), (0.299f + 0.587f) + 0.114f);
    EXPECT_EQ(Color({0.2f, 0.9f, 0.4f, 7}).GetMaxComponent(), 0.9f);
    const Color linear = Color({1, 0.5f, 0, 0.25f}).ToLinearSpace();
    EXPECT_EQ(linear.r, 1.0f);
    EXPECT_EQ(linear.a, 0.25f);
    EXPECT_EQ(Color({1, 0.5f, 0, 0.25f}).ToGammaSpace().r, 1.0f);
    EXPECT_EQ(Color::Add({1, 2, 3, 4}, {1, 1, 1, 1}).a, 5.0f);
    EXPECT_EQ(Color::MultiplyComponents({1, 2, 3, 4}, {2, 2, 2, 2}).a, 8.0f);
    EXPECT_EQ(Color({0.5f, 0.25f, 1, 1}).FormatComponents()->ToUTF8(), "(0.500, 0.250, 1.000, 1.000)");
}

TEST(Color32, ConversionTruncatesAndTextShowsBytes)
{
    // Scaling by 255 drops the fraction: 0.999 gives 254.745 and so 254, and 0.5 gives 127.5 and
    // so 127. Negative and NaN components become 0.
    const Color32 packed = Color32::FromColor({1, 0.999f, -0.5f, NAN});
    EXPECT_EQ(packed.r, 255);
    EXPECT_EQ(packed.g, 254);
    EXPECT_EQ(packed.b, 0);
    EXPECT_EQ(packed.a, 0);
    EXPECT_EQ(Color32::FromColor({0.5f, 0.5f, 0.5f, 0.5f}).r, 127);
    EXPECT_EQ(Color32::ToColor({255, 128, 0, 1}).r, 1.0f);
    EXPECT_EQ(Color32::ToColor({255, 128, 0, 1}).g, 0.5019608f);
    EXPECT_EQ(Color32({255, 128, 0, 7}).FormatComponents()->ToUTF8(), "(255, 128, 0, 7)");
}

TEST(Gradient, NewGradientsAreWhiteAndTheHandleGoesWithItsRecord)
{
    Managed::Ref<VornaEngine::Gradient> gradient = Managed::New<VornaEngine::Gradient>();
    ASSERT_NE(gradient->GetNativePtr(), nullptr);
    for (const float t : {-3.0f, 0.0f, 0.3f, 1.0f, 7.0f})
    {
        const Color c = gradient->Evaluate(t);
        EXPECT_TRUE(c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f) << t;
    }
    gradient->Cleanup();
    EXPECT_EQ(gradient->GetNativePtr(), nullptr);
    // A second cleanup finds the pointer already null and must pass quietly; evaluating after it
    // raises.
    gradient->Cleanup();
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { gradient->Evaluate(0.5f); }), "GetRef");
}
