/*
 * Checks how animation curves reach particle system values by name. A property name is hashed and
 * looked up in a sorted table, the resulting binding is resolved against one system into a bound
 * curve, and that curve is then written and read as a float whatever the stored type is. Tests on
 * the fixture get a new system each, and its Bind helper takes the first two steps. The last test
 * covers registration with the animation module, whose shared pointer it swaps and puts back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <vector>

#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/ParticleSystemPropertyBinding.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Utilities/CRC32.h"
#include "Tests/Runtime/Animation/RecordingAnimationModule.h"
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

namespace
{
class ParticleBindingTest : public testing::Test
{
protected:
    void SetUp() override { m_System = &MakeParticleSystem("animated"); }
    void TearDown() override { DestroySystem(*m_System); }

    // The bound curve of the name; its value type through type when given.
    BoundCurve Bind(const char* name, int32_t* type = nullptr)
    {
        GenericBinding binding;
        EXPECT_TRUE(m_Binding.GenerateBinding(core::string(name), false, binding)) << name;
        BoundCurve bound;
        const int32_t boundType = m_Binding.BindValue(*m_System, binding, bound);
        EXPECT_NE(kUnboundValue, boundType) << name;
        if (type != nullptr)
            *type = boundType;
        return bound;
    }

    ParticleSystemPropertyBinding m_Binding;
    ParticleSystem* m_System = nullptr;
};
}

TEST_F(ParticleBindingTest, EntriesAreSortedBySignedHashAndFoundByName)
{
    const dynamic_array<PropertyBindingEntry>& entries = m_Binding.GetEntries();
    ASSERT_EQ(size_t(ParticleSystemPropertyBinding::kPropertyCount), entries.size());
    std::set<uint32_t> hashes;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        hashes.insert(entries[i].nameHash);
        if (i > 0)
        {
            // Compared as signed numbers, 0x80000000 sorts first and 0x7FFFFFFF last. Strictly
            // less also rules out two equal neighbours.
            EXPECT_LT(int32_t(entries[i - 1].nameHash), int32_t(entries[i].nameHash)) << i;
        }
        EXPECT_EQ(&entries[i], m_Binding.FindEntry(entries[i].nameHash));
    }
    EXPECT_EQ(entries.size(), hashes.size());
    // Hashes between, before and after the entries' (either side of each, the signed ends).
    std::vector<uint32_t> unknown = {0x80000000u, 0x7FFFFFFFu, 0u};
    for (const PropertyBindingEntry& known : entries)
        unknown.insert(unknown.end(), {known.nameHash - 1u, known.nameHash + 1u});
    for (const uint32_t hash : unknown)
    {
        // The neighbour of one hash may itself be a known one, so those are left out.
        if (hashes.count(hash) == 0)
        {
            EXPECT_EQ(nullptr, m_Binding.FindEntry(hash)) << hash;
        }
    }
    const char* name = "InitialModule.startColor.maxColor.a";
    const PropertyBindingEntry* entry = m_Binding.FindEntry(ComputeCRC32(name, std::strlen(name)));
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(17, entry->index);
}

TEST_F(ParticleBindingTest, ValueTypesFollowTheNamesNotTheFields)
{
    struct Row
    {
        const char* name;
        int32_t type;
    };
    // collidesWithDynamic is typed float although a write of 0.5 reads back as 1, while
    // interiorCollisions is typed bool. An unknown axis and a name in the wrong case both stay
    // unbound.
    const Row rows[] = {
        {"ClampVelocityModule.x.scalar", kBoundValueFloat},
        {"ForceModule.randomizePerFrame", kBoundValueBool},
        {"looping", kBoundValueBool},
        {"CollisionModule.interiorCollisions", kBoundValueBool},
        {"CollisionModule.collidesWithDynamic", kBoundValueFloat},
        {"ForceModule.w.scalar", kUnboundValue},
        {"initialmodule.startSize.scalar", kUnboundValue},
    };
    for (const Row& row : rows)
    {
        GenericBinding binding;
        EXPECT_EQ(row.type != kUnboundValue, m_Binding.GenerateBinding(core::string(row.name), false, binding)) << row.name;
        BoundCurve bound;
        EXPECT_EQ(row.type, m_Binding.BindValue(*m_System, binding, bound)) << row.name;
        // Marked as an object reference curve, even a known name is refused.
        binding.isPPtrCurve = 1;
        EXPECT_EQ(kUnboundValue, m_Binding.BindValue(*m_System, binding, bound)) << row.name;
    }
}

TEST_F(ParticleBindingTest, WritesStoreByKindAndReadBack)
{
    struct Row
    {
        const char* name;
        float written;
        float read;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A non-zero write to a flag reads back as 1. Colour channels drop the fraction and keep the
    // low 8 bits: 300 − 256 = 44, and −1 becomes 255. 1e20 is first held to the largest 32-bit
    // integer, whose low byte is 255.
    const Row rows[] = {
        {"ForceModule.randomizePerFrame", 0.3f, 1.0f},
        {"CollisionModule.collidesWithDynamic", 0.5f, 1.0f},
        {"looping", 0.0f, 0.0f},
        {"ColorModule.gradient.maxColor.r", 300.0f, 44.0f},
        {"ColorModule.gradient.maxColor.g", 127.9f, 127.0f},
        {"ColorModule.gradient.maxColor.b", -1.0f, 255.0f},
        // Beyond 32 bits and NaN: saturated, and 0.
        {"ColorModule.gradient.minColor.a", 1e20f, 255.0f},
        {"InitialModule.startColor.minColor.r", nan, 0.0f},
        {"ClampVelocityModule.dampen", -2.0f, -2.0f},
        {"startDelay", 1.5f, 1.5f},
        {"ExternalForcesModule.multiplier", 3.0f, 3.0f},
        {"InitialModule.gravityModifier", 9.5f, 9.5f},
    };
    for (const Row& row : rows)
    {
        const BoundCurve bound = Bind(row.name);
        m_Binding.SetFloatValue(bound, row.written);
        EXPECT_EQ(row.read, m_Binding.GetFloatValue(bound)) << row.name;
    }
    // The fields are read directly as well, since a write and a read that shared one wrong address
    // would still agree with each other.
    EXPECT_FALSE(m_System->GetSettings().looping);
    EXPECT_EQ(1.5f, m_System->GetSettings().startDelay.Evaluate(0.0f, 0.5f));
    EXPECT_EQ(44, m_System->GetColorModule().m_Gradient.m_MaxColor.r);
    EXPECT_TRUE(m_System->GetForceModule().m_RandomizePerFrame);
}

TEST_F(ParticleBindingTest, ASpeedRangeWriteKeepsItsLowerEndBelowTheUpper)
{
    ColorBySpeedModule& module = m_System->GetColorBySpeedModule();
    module.m_Range = Vector2f(0.0f, 1.0f);
    // The lower end is held 0.001 below the upper: writing 1 against an upper end of 1 stores
    // 0.999.
    m_Binding.SetFloatValue(Bind("ColorBySpeedModule.range.x"), 1.0f);
    EXPECT_FLOAT_EQ(0.999f, module.m_Range.x);
    // Here the upper end keeps the written value and pushes the lower one down to −4 − 0.001 =
    // −4.001.
    m_Binding.SetFloatValue(Bind("ColorBySpeedModule.range.y"), -4.0f);
    EXPECT_FLOAT_EQ(-4.001f, module.m_Range.x);
    EXPECT_EQ(-4.0f, module.m_Range.y);
}

TEST_F(ParticleBindingTest, AScalarWriteScalesBothCurvesOfARandomBlend)
{
    MinMaxCurve& lifetime = m_System->GetInitialModule().m_StartLifetime;
    lifetime.SetMode(kMinMaxCurveRandomBetweenCurves);
    // Starting from 1 makes the written 3 the exact factor by which both curves must grow.
    lifetime.SetScalar(1.0f);
    const bool optimized = lifetime.IsOptimized();
    // A random value of 0 picks the lower curve and 1 the upper, so both ends of the blend are
    // seen.
    const float low = lifetime.Evaluate(0.5f, 0.0f);
    const float high = lifetime.Evaluate(0.5f, 1.0f);
    m_Binding.SetFloatValue(Bind("InitialModule.startLifetime.scalar"), 3.0f);
    EXPECT_EQ(3.0f, lifetime.GetScalar());
    EXPECT_FLOAT_EQ(3.0f * low, lifetime.Evaluate(0.5f, 0.0f));
    EXPECT_FLOAT_EQ(3.0f * high, lifetime.Evaluate(0.5f, 1.0f));
    EXPECT_EQ(optimized, lifetime.IsOptimized());
}

TEST(ParticleBindingRegistration, RegisteredThroughTheAnimationModuleOnly)
{
    // The module pointer is shared beyond this test, so it is kept here and put back at the end.
    IAnimation* previous = GetKinetraAnimationModule();
    SetKinetraAnimationModule(nullptr);
    // Drops an earlier registration, so that the null below tells what Register does without a
    // module.
    ParticleSystemPropertyBinding::Unregister();
    ParticleSystemPropertyBinding::Register();
    EXPECT_EQ(nullptr, ParticleSystemPropertyBinding::Get());

    RecordingAnimationModule animation;
    SetKinetraAnimationModule(&animation);
    ParticleSystemPropertyBinding::Register();
    ASSERT_NE(nullptr, ParticleSystemPropertyBinding::Get());
    ASSERT_EQ(1u, animation.registered.size());
    EXPECT_EQ(std::make_pair(198, 27), animation.registered[0]);
    EXPECT_EQ(ParticleSystemPropertyBinding::Get(), animation.current);
    ParticleSystemPropertyBinding::Unregister();
    EXPECT_EQ(nullptr, ParticleSystemPropertyBinding::Get());
    EXPECT_EQ(nullptr, animation.current);
    // The recording module is about to go out of scope, so the shared pointer must leave it first.
    // Registering again afterwards brings the binding back for later tests when there was a module
    // before.
    SetKinetraAnimationModule(previous);
    ParticleSystemPropertyBinding::Register();
}
