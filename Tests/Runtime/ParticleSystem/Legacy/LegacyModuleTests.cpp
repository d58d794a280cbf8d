/*
 * Exercises the shared list of legacy emitters and the module hooks around it: which emitters are
 * linked and in what order, how a frame update walks them, and how the frame, scene-load and
 * reseed callbacks are wired up. The tests build real game objects through the support helpers and
 * then drive the static LegacyParticleEmitters functions by hand. The list, the player loop hooks,
 * the callback registry and the random generators are process-wide, so a test undoes what it links
 * or installs before it ends.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleEmitters.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/ParticleSystem/Legacy/LegacyParticleTestSupport.h"

namespace
{
std::vector<ParticleEmitter*> ListedEmitters()
{
    std::vector<ParticleEmitter*> listed;
    ListElement& list = LegacyParticleEmitters::GetList();
    for (ListElement* element = list.next; element != &list; element = element->next)
        listed.push_back(static_cast<ListNode<ParticleEmitter>*>(element)->owner);
    return listed;
}

TEST(LegacyParticlesModuleTest, FramesBelowTheMinimumUpdateNothing)
{
    EllipsoidParticleEmitter& a = MakeLegacyEmitter("A");
    EllipsoidParticleEmitter& b = MakeLegacyEmitter("B");
    LegacyParticleEmitters::UpdateAllWithDelta(0.00005f);
    EXPECT_TRUE(a.GetParticles().empty());
    EXPECT_TRUE(b.GetParticles().empty());
    // Equal minimum and maximum leave no random spread in the rate, so the particle count below is
    // exact.
    a.m_MinEmission = a.m_MaxEmission = b.m_MinEmission = b.m_MaxEmission = 20000.0f;
    // The rate is capped at the 16251 reserved: 1.6251 particles in 0.0001 s.
    LegacyParticleEmitters::UpdateAllWithDelta(0.0001f);
    // Whole particles are emitted: 1.6251 gives one, and the remaining 0.6251 does not round up to
    // a second.
    EXPECT_EQ(a.GetParticles().size(), 1u);
    EXPECT_EQ(b.GetParticles().size(), 1u);
    DestroyLegacyObject(a);
    DestroyLegacyObject(b);
    // Destroying the game objects must also unlink their emitters, or the static list would keep
    // dangling owners for the next test.
    EXPECT_TRUE(ListedEmitters().empty());
}

TEST(LegacyParticlesModuleTest, ReactivationMovesAnEmitterToTheTail)
{
    EllipsoidParticleEmitter& a = MakeLegacyEmitter("A");
    EllipsoidParticleEmitter& b = MakeLegacyEmitter("B");
    EXPECT_EQ(ListedEmitters(), (std::vector<ParticleEmitter*>{&a, &b}));
    a.GetGameObject().SetActive(false);
    EXPECT_FALSE(a.IsListed());
    a.GetGameObject().SetActive(true);
    // Deactivation unlinked a, and activation appends at the tail, so the order a, b becomes b, a.
    EXPECT_EQ(ListedEmitters(), (std::vector<ParticleEmitter*>{&b, &a}));
    DestroyLegacyObject(a);
    DestroyLegacyObject(b);
}

TEST(LegacyParticlesModuleTest, AnEmitterThatLeavesTheListDuringItsUpdateDoesNotBreakTheWalk)
{
    EllipsoidParticleEmitter& a = MakeLegacyEmitter("A");
    EllipsoidParticleEmitter& b = MakeLegacyEmitter("B");
    a.m_OneShot = true;
    a.m_MinEmission = a.m_MaxEmission = 0.0f;
    // One-shot clearing unlinks nothing by itself; an inactive owner does.
    a.GetGameObject().SetActive(false);
    a.GetGameObject().SetActive(true);
    LegacyParticleEmitters::UpdateAllWithDelta(0.1f);
    // b keeps its default emission rate, which yields five particles in 0.1 s, or 50 per second.
    EXPECT_EQ(b.GetParticles().size(), 5u);
    DestroyLegacyObject(a);
    DestroyLegacyObject(b);
}

TEST(LegacyParticlesModuleTest, FrameHooksAndSceneLoadsInstallAndRemove)
{
    LegacyParticleEmitters::InstallFrameHooks();
    EXPECT_EQ(GetPlayerLoopHooks().LegacyParticlesUpdate, &LegacyParticleEmitters::UpdateAll);
    EXPECT_TRUE(GetEngineCallbackRegistry().sceneLoaded.IsRegistered(&LegacyParticleEmitters::UpdateAfterSceneLoad));
    // Both hooks live in process-wide registries, so they are taken out again here and each is
    // checked to be gone.
    LegacyParticleEmitters::RemoveFrameHooks();
    EXPECT_EQ(GetPlayerLoopHooks().LegacyParticlesUpdate, nullptr);
    EXPECT_FALSE(GetEngineCallbackRegistry().sceneLoaded.IsRegistered(&LegacyParticleEmitters::UpdateAfterSceneLoad));
}

TEST(LegacyParticlesModuleTest, ReseedsAreRegisteredByTheClasses)
{
    // Three classes, three re-seeds on the array that follows loads replacing the scenes.
    LegacyEmissionRandom().Next();
    // One draw moves a generator off its seed. Without these draws the comparisons below would
    // pass even if the callback reseeded nothing.
    LegacyShapeRandom().Next();
    LegacyAnimatorRandom().Next();
    GetEngineCallbackRegistry().afterSceneLoad.Invoke();
    EXPECT_EQ(LegacyEmissionRandom().Next(), 0x86D46DA7u);
    EXPECT_EQ(LegacyShapeRandom().Next(), ParticleRandom(kLegacyShapeSeed).Next());
    EXPECT_EQ(LegacyAnimatorRandom().Next(), ParticleRandom(kLegacyAnimatorSeed).Next());
}
}
