// The timed cloner's spacing and the settings each copy receives, the effect trigger's choice by
// name and its play with the child systems, and the object remover.
#include <cstdlib>
#include <set>

#include "Game/GameNames.h"
#include "Game/Scene/AnimationSpeedRandomizer.h"
#include "Game/Scene/EffectTrigger.h"
#include "Game/Scene/TimedCloner.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/ParticleSystem/ParticleSystem.h"
#include "Tests/Game/Scene/SceneTest.h"

using VornaEngine::Vector3;
namespace Names = GameNames::SceneScripts;

namespace
{
class ClonerTest : public SceneTest
{
protected:
    TimedCloner& MakeCloner(int32_t count)
    {
        VornaEngine::GameObject& prefab = MakeObject("Drifter");
        prefab.AddComponentOfType<AnimationSpeedRandomizer>();
        TimedCloner& cloner = *MakeObject("Cloner").AddComponentOfType<TimedCloner>();
        cloner.prefab = &prefab;
        if (count > 0)
            cloner.cloneCount = count;
        return cloner;
    }
    // The copies made so far; each is destroyed after the case.
    int32_t Copies(TimedCloner& cloner)
    {
        int32_t made = 0;
        for (int32_t i = 0; i < cloner.spawned->GetLength(); ++i)
            if (auto* copy = static_cast<AnimationSpeedRandomizer*>(cloner.spawned->GetRef(i)))
            {
                ++made;
                if (m_Seen.insert(copy).second)
                    m_Objects.push_back(copy->GetGameObject());
            }
        return made;
    }
    std::set<AnimationSpeedRandomizer*> m_Seen;
};
}

TEST_F(ClonerTest, TheDefaultsMakeTenCopiesThreeTenthsOfASecondApart)
{
    TimedCloner& cloner = MakeCloner(0);
    cloner.offsetRange = Vector3{1.0f, 0.0f, 2.0f};
    cloner.pair = VornaEngine::Vector2{3.0f, 4.0f};
    cloner.valueA = 7;
    cloner.wideValue = 1234567890123;
    cloner.speed = 1.5f;
    RunFrames(1);
    EXPECT_FLOAT_EQ(0.3f, cloner.interval);
    EXPECT_EQ(1, Copies(cloner));
    // A copy every 0.3 s: frames of 0.02 s, one frame late at most from rounding.
    int32_t lastFrame = 0;
    for (int32_t frame = 1; frame <= 200; ++frame)
    {
        const int32_t before = Copies(cloner);
        RunFrames(1);
        if (Copies(cloner) != before)
        {
            const int32_t gap = frame - lastFrame;
            EXPECT_TRUE(gap == 15 || gap == 16) << "gap " << gap;
            lastFrame = frame;
        }
    }
    EXPECT_EQ(10, Copies(cloner));
    EXPECT_EQ(10, cloner.next);
    for (int32_t i = 0; i < 10; ++i)
    {
        const auto& copy = *static_cast<AnimationSpeedRandomizer*>(cloner.spawned->GetRef(i));
        EXPECT_TRUE(copy.offsetSet);
        EXPECT_LE(std::abs(copy.offset.x), 1.0f);
        EXPECT_EQ(0.0f, copy.offset.y);
        EXPECT_LE(std::abs(copy.offset.z), 2.0f);
        EXPECT_EQ(4.0f, copy.pairA.y);
        EXPECT_EQ(4.0f, copy.pairB.y);
        EXPECT_EQ(7, copy.valueA);
        EXPECT_EQ(1234567890123, copy.wideValue);
        EXPECT_EQ(1.5f, copy.speed);
    }
}

TEST_F(ClonerTest, ASingleCopyIsMadeAtStartAndNothingMore)
{
    TimedCloner& cloner = MakeCloner(1);
    RunFrames(1);
    EXPECT_EQ(1, Copies(cloner));
    RunFrames(200);
    EXPECT_EQ(1, Copies(cloner));
    EXPECT_EQ(1, cloner.next);
}

namespace
{
class EffectTriggerTest : public SceneTest
{
protected:
    ::ParticleSystem& MakeSystem(const char* name, VornaEngine::GameObject* parent = nullptr)
    {
        VornaEngine::GameObject& object = MakeObject(name);
        m_Last = &object;
        if (parent != nullptr)
            object.GetTransform()->SetParent(parent->GetTransform().Get(), false);
        auto& native = *static_cast<::ParticleSystem*>(object.AddComponentOfType<VornaEngine::ParticleSystem>()->GetCachedPtr());
        native.GetState().playing = false;
        return native;
    }
    VornaEngine::GameObject* m_Last = nullptr;
};
}

TEST_F(EffectTriggerTest, TheObjectsNameChoosesTheEffectAndFirePlaysItWithItsChildren)
{
    ::ParticleSystem& sparks = MakeSystem(Names::kEffectObjectA);
    ::ParticleSystem& child = MakeSystem("SparksChild", m_Last);
    ::ParticleSystem& dust = MakeSystem(Names::kEffectObjectB);
    EffectTrigger& first = *MakeObject(Names::kEffectTriggerA).AddComponentOfType<EffectTrigger>();
    EffectTrigger& second = *MakeObject(Names::kEffectTriggerB).AddComponentOfType<EffectTrigger>();
    EffectTrigger& neither = *MakeObject("Lamp").AddComponentOfType<EffectTrigger>();
    RunFrames(1);
    EXPECT_EQ(&sparks, first.effect->GetCachedPtr());
    EXPECT_EQ(&dust, second.effect->GetCachedPtr());
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(neither.effect.Get()));
    first.Fire();
    EXPECT_TRUE(sparks.GetState().playing);
    EXPECT_TRUE(child.GetState().playing);
    EXPECT_FALSE(dust.GetState().playing);
    EXPECT_EQ(std::vector<std::string>{Names::kEffectFired}, s_Logged);
}

TEST_F(EffectTriggerTest, TheRemoverDestroysItsTargetAtTheEndOfTheFrame)
{
    VornaEngine::GameObject& doomed = MakeObject("Doomed");
    ObjectRemover& remover = *MakeObject("Remover").AddComponentOfType<SceneObjectRemover>();
    remover.Remove(&doomed);
    RunFrames(1);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&doomed));
}
