/*
 * Checks how a particle system moves between playing, stopped, cleared and deactivated, and how
 * its seeds, bounds, shared particle arrays and place in the update list follow those moves. The
 * tests build systems through MakeParticleSystem, which leaves them playing on awake, then call
 * the component directly and read its PlaybackState; no test here runs a frame update. The update
 * list behind GetActiveParticleSystems is shared by the whole process, so a test has to destroy
 * its systems with DestroyParticleTree, or the check for an empty list fails in another test.
 */
#include <gtest/gtest.h>

#include "Runtime/ParticleSystem/ActiveParticleSystems.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/ParticleSystem/ParticleSystemTestSupport.h"

namespace
{
// One expected row of the state table. The first three columns mirror PlaybackState fields, while
// listed and alive are derived through GetUpdateListIndex and IsAlive.
struct PlaybackRow
{
    bool playing;
    bool needRestart;
    bool stopped;
    bool listed;
    bool alive;
};

// Uses EXPECT rather than ASSERT so that a wrong step reports all its differing columns at once;
// step names the row in the failure message.
void ExpectPlayback(const ParticleSystem& system, const PlaybackRow& row, const char* step)
{
    const PlaybackState& state = system.GetState();
    EXPECT_EQ(state.playing, row.playing) << step;
    EXPECT_EQ(state.needRestart, row.needRestart) << step;
    EXPECT_EQ(state.stopped, row.stopped) << step;
    EXPECT_EQ(system.GetUpdateListIndex() >= 0, row.listed) << step;
    EXPECT_EQ(system.IsAlive(), row.alive) << step;
}

// Checks the link in both directions: the index held by the system must lie inside the list, and
// that slot must hold this very system. A stale index that is still non-negative passes the listed
// column above but fails here.
bool IsListed(const ParticleSystem& system)
{
    const ActiveParticleSystems& active = *GetActiveParticleSystems();
    const int32_t index = system.GetUpdateListIndex();
    return index >= 0 && size_t(index) < active.systems.size() && active.systems[size_t(index)] == &system;
}
}

TEST(ParticleSystemPlayback, FollowsTheStateTable)
{
    // Produced bare, with no game object and no awake call, so this row shows the constructed
    // state: not playing, not listed, and already asking for a restart on the first Play.
    ParticleSystem& fresh = *static_cast<ParticleSystem*>(Object::Produce(ParticleSystem::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ExpectPlayback(fresh, {false, true, false, false, false}, "fresh");
    Object::DeleteLocked(&fresh);

    // Added to an active game object in a playing world, it plays on awake.
    ParticleSystem& system = MakeParticleSystem("effect");
    ExpectPlayback(system, {true, false, false, true, true}, "playing");
    EXPECT_TRUE(IsListed(system));

    // Live particles make Stop a soft stop: stopped and needRestart turn true, yet playing stays
    // true so that the three particles can live out their time.
    system.GetParticles().Resize(3);
    system.Stop();
    ExpectPlayback(system, {true, true, true, true, true}, "stopped with particles");

    // With the system already stopped, removing the last particles ends playing as well. Clear
    // does not touch the list, so the system is listed but no longer alive.
    system.Clear(kParticleClearUpdateBounds);
    ExpectPlayback(system, {false, true, true, true, false}, "cleared");

    // Play takes up the pending needRestart, and that resets both needRestart and stopped.
    system.Play(true);
    ExpectPlayback(system, {true, false, false, true, true}, "replayed");

    // Stop without a live particle clears at once; the system stays listed until the update.
    // (Changed settings keep it from predicting its bounds, so they are its particles'.)
    system.GetState().settingsDirty = true;
    system.Stop();
    ExpectPlayback(system, {false, true, true, true, false}, "stopped empty");
    // The bounds were recomputed: no particle, the margin of the unit start size.
    EXPECT_EQ(system.GetState().boundsMax, Vector3f(0.71f, 0.71f, 0.71f));

    system.Play(true);
    // Particles are put in first so that the count of 0 below proves that deactivation clears
    // them. Unlike Stop, deactivation also takes the system off the list at once.
    system.GetParticles().Resize(2);
    system.Deactivate(kDeactivateGameObjectDeactivated);
    ExpectPlayback(system, {false, true, true, false, false}, "deactivated");
    EXPECT_EQ(system.GetParticles().GetParticleCount(), 0u);

    DestroyParticleTree(*system.GetGameObject().GetTransform<Transform>());
}

TEST(ParticleSystemPlayback, OnlyARestartDrawsSeedAndDelay)
{
    ParticleSystem& system = MakeParticleSystem("seeded");
    PlaybackSettings& settings = system.GetSettings();
    // Makes the delay random between the constants 0 and 1 with scalar 1. The drawn delay then
    // equals the random fraction itself, so it can be compared directly with ParticleRandom01 of
    // the seed; a wider range would need scaling first.
    settings.startDelay.SetMode(kMinMaxCurveRandomBetweenConstants);
    settings.startDelay.GetMinCurve().RemoveKeys(0, 2);
    settings.startDelay.GetMinCurve().AddKey(Keyframe(0.0f, 0.0f));
    settings.startDelay.GetMaxCurve().RemoveKeys(0, 2);
    settings.startDelay.GetMaxCurve().AddKey(Keyframe(0.0f, 1.0f));
    settings.startDelay.SetScalar(1.0f);

    // The system is already playing from its awake, so it has to be stopped first; that sets
    // needRestart, without which Play draws nothing.
    system.Stop();
    system.Play(true);
    // Taken as a copy, because settings is a reference and a later restart overwrites the seed in
    // place.
    const uint32_t first = settings.randomSeed;
    EXPECT_EQ(system.GetState().startDelayRemaining, ParticleRandom01(first, 0));
    // The module generators start from the drawn seed.
    EXPECT_EQ(system.GetEmissionModule().m_Random.x0, first);
    EXPECT_EQ(system.GetInitialModule().m_Random.x0, first);

    // Play on a system that is already playing is no restart, so the seed must survive it.
    system.Play(true);
    EXPECT_EQ(settings.randomSeed, first);

    // Stop followed by Play is a restart: it draws a new seed, and the delay must come from that
    // new seed and not from the first one.
    system.Stop();
    system.Play(true);
    EXPECT_NE(settings.randomSeed, first);
    EXPECT_EQ(system.GetState().startDelayRemaining, ParticleRandom01(settings.randomSeed, 0));

    // A prewarmed start draws no delay.
    settings.prewarm = true;
    // The restart above left a random fraction here. It is zeroed by hand so that a delay drawn by
    // the prewarmed start would show up as a value other than 0.
    system.GetState().startDelayRemaining = 0.0f;
    system.Stop();
    system.Play(false);
    EXPECT_EQ(system.GetState().startDelayRemaining, 0.0f);
    settings.prewarm = false;

    // A fixed seed stays.
    settings.autoRandomSeed = false;
    settings.randomSeed = 77;
    system.Stop();
    system.Play(true);
    EXPECT_EQ(settings.randomSeed, 77u);
    DestroyParticleTree(*system.GetGameObject().GetTransform<Transform>());
}

TEST(ParticleSystemPlayback, PlayOnAnInactiveGameObjectDoesNothing)
{
    ParticleSystem& system = MakeParticleSystem("inactive");
    // The system was playing since its awake, so deactivating its game object stops it and takes
    // it off the list. Play must then leave both as they are; -1 is the index of an unlisted
    // system.
    system.GetGameObject().Deactivate(kDeactivateGameObjectDeactivated);
    system.Play(true);
    EXPECT_FALSE(system.GetState().playing);
    EXPECT_EQ(system.GetUpdateListIndex(), -1);
    DestroyParticleTree(*system.GetGameObject().GetTransform<Transform>());
}

TEST(ParticleSystemPlayback, SubEmitterPlayOnlyRegisters)
{
    ParticleSystem& system = MakeParticleSystem("sub");
    // Stop leaves needRestart true. For a sub-emitter Play sets playing and lists the system but
    // does not take up that flag, which is why needRestart is still true below and the seed is
    // unchanged.
    system.Stop();
    system.GetState().isSubEmitter = true;
    const uint32_t seed = system.GetSettings().randomSeed;
    system.Play(true);
    EXPECT_TRUE(system.GetState().playing);
    EXPECT_TRUE(system.GetState().needRestart);
    EXPECT_EQ(system.GetSettings().randomSeed, seed);
    EXPECT_TRUE(IsListed(system));
    DestroyParticleTree(*system.GetGameObject().GetTransform<Transform>());
}

TEST(ParticleSystemPlayback, UpdateListKeepsIndicesAndReservesParticles)
{
    ParticleSystem& a = MakeParticleSystem("a");
    ParticleSystem& b = MakeParticleSystem("b");
    ParticleSystem& c = MakeParticleSystem("c");
    // Rate 10 × lifetime 5 plus a burst of 30 within one lifetime: 80, reserved as 128.
    a.RemoveFromUpdateList();
    a.GetEmissionModule().m_BurstCount = 1;
    a.AddToUpdateList();
    EXPECT_EQ(a.CalculateMaxParticleEstimate(), 80u);
    EXPECT_EQ(a.GetParticles().GetCapacity(), 128u);
    // Taking out one entry may move others within the vector, so their stored indices have to be
    // kept in step. IsListed looks up b and c through those indices and would catch one that
    // points to a foreign slot.
    a.RemoveFromUpdateList();
    EXPECT_EQ(a.GetUpdateListIndex(), -1);
    EXPECT_TRUE(IsListed(b));
    EXPECT_TRUE(IsListed(c));
    // The list is process-wide, so the closing check also depends on the tests that ran before
    // having destroyed their systems.
    for (ParticleSystem* system : {&a, &b, &c})
        DestroyParticleTree(*system->GetGameObject().GetTransform<Transform>());
    // Destroyed systems leave the list.
    EXPECT_TRUE(GetActiveParticleSystems()->systems.empty());
}

TEST(ParticleSystemPlayback, ResetModuleSeedsReachesSubEmitters)
{
    ParticleSystem& parent = MakeParticleSystem("parent");
    ParticleSystem& sub = MakeParticleSystem("sub");
    // Written straight into the settings, which does not touch the module generators. They can
    // start from 1234 only once ResetModuleSeeds has passed over the sub-emitter.
    sub.GetSettings().randomSeed = 1234;
    // Slot 5 is the second of the two death slots. The query by kind must find it there and still
    // return it packed at deaths[0], not at the position it has among the death slots.
    parent.GetSubModule().m_SubEmitters[5] = PPtr<Object>(sub.GetInstanceID());
    ParticleSystem* found[SubModule::kSlots];
    EXPECT_EQ(parent.GetSubModule().GetSubEmitters(found), 1);
    ParticleSystem* deaths[2];
    EXPECT_EQ(parent.GetSubModule().GetSubEmitters(kSubEmitterDeath, deaths), 1);
    EXPECT_EQ(deaths[0], &sub);
    // Called on the parent alone; the sub-emitter's modules must take the sub-emitter's own seed,
    // not the parent's.
    parent.ResetModuleSeeds();
    EXPECT_EQ(sub.GetShapeModule().m_Random.x0, 1234u);
    EXPECT_EQ(sub.GetCollisionModule().m_Random.x0, 1234u);
    DestroyParticleTree(*parent.GetGameObject().GetTransform<Transform>());
    DestroyParticleTree(*sub.GetGameObject().GetTransform<Transform>());
}

TEST(ParticleSystemTransform, ScalingModesReadTheTransformScale)
{
    ParticleSystem& system = MakeParticleSystem("scaled");
    Transform& transform = *system.GetGameObject().GetTransform<Transform>();
    transform.SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));

    // Local mode puts the transform's scale into the emitter matrix: the x axis has length 2 and
    // the shape scale stays at one.
    system.GetSettings().scalingMode = kParticleScalingLocal;
    system.UpdateTransform(transform);
    // A reference, so the checks after the later UpdateTransform calls read the refreshed state
    // without fetching it again.
    const PlaybackState& state = system.GetState();
    EXPECT_EQ(state.emitterScale, Vector3f(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(state.shapeScale, Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_FLOAT_EQ(Magnitude(state.localToWorld.GetAxisX()), 2.0f);
    EXPECT_FLOAT_EQ(Magnitude(state.localToWorld.GetAxisY()), 1.0f);

    // Shape mode moves the scale out of the matrix and into shapeScale, so the emitter's x axis
    // goes back to length 1 while the shape still gets the factor 2.
    system.GetSettings().scalingMode = kParticleScalingShape;
    system.UpdateTransform(transform);
    EXPECT_EQ(state.emitterScale, Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(state.shapeScale, transform.GetLossyScale());
    EXPECT_FLOAT_EQ(Magnitude(state.localToWorld.GetAxisX()), 1.0f);

    // The transform has no parent, so the scale of the hierarchy equals the local one and x is 2
    // again; shapeScale must return to one instead of keeping the value of the previous mode.
    system.GetSettings().scalingMode = kParticleScalingHierarchy;
    system.UpdateTransform(transform);
    EXPECT_FLOAT_EQ(state.emitterScale.x, 2.0f);
    EXPECT_EQ(state.shapeScale, Vector3f(1.0f, 1.0f, 1.0f));
    DestroyParticleTree(transform);
}

TEST(ParticleSystemTransform, WorldBoundsFollowTheEmitterMatrix)
{
    ParticleSystem& system = MakeParticleSystem("bounds");
    Transform& transform = *system.GetGameObject().GetTransform<Transform>();
    transform.SetLocalPosition(Vector3f(10.0f, 0.0f, 0.0f));
    transform.SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    system.UpdateTransform(transform);
    // The local box from (-1, 0, 0) to (1, 2, 4) has its centre at (0, 1, 2) and half sizes (1, 1,
    // 2). The emitter matrix doubles x and moves it by 10, which gives the centre (10, 1, 2) and
    // half sizes (2, 1, 2). GetWorldBounds returns the centre first and the half sizes second.
    system.GetState().boundsMin = Vector3f(-1.0f, 0.0f, 0.0f);
    system.GetState().boundsMax = Vector3f(1.0f, 2.0f, 4.0f);
    const auto bounds = system.GetWorldBounds();
    EXPECT_EQ(bounds.first, Vector3f(10.0f, 1.0f, 2.0f));
    EXPECT_EQ(bounds.second, Vector3f(2.0f, 1.0f, 2.0f));
    // Particles that do not move with the transform are already in world space, so the matrix must
    // not be applied and the centre stays at (0, 1, 2).
    system.GetSettings().moveWithTransform = false;
    EXPECT_EQ(system.GetWorldBounds().first, Vector3f(0.0f, 1.0f, 2.0f));
    DestroyParticleTree(transform);
}

TEST(ParticleSystemTransform, ParentChangePassesTheRootPlayOnAwakeDown)
{
    ParticleSystem& root = MakeParticleSystem("root");
    Transform& rootTransform = *root.GetGameObject().GetTransform<Transform>();
    Transform& plain = MakeTransformOnly("plain", &rootTransform);
    ParticleSystem& child = MakeParticleSystem("child", &rootTransform);
    ParticleSystem& grandchild = MakeParticleSystem("grandchild", &plain);
    // The search for a root system stops at a parent without a particle system: "plain" has none,
    // so the grandchild is its own root although "root" stands further up.
    EXPECT_EQ(grandchild.GetRootSystem(), &grandchild);
    EXPECT_EQ(child.GetRootSystem(), &root);

    root.GetSettings().playOnAwake = false;
    // Another bit with the parent bit: nothing passes down.
    child.HandleTransformChanged(0x90);
    EXPECT_TRUE(child.GetSettings().playOnAwake);
    // The parent bit alone makes the child take the flag from its root system. The value also
    // reaches the grandchild, so the way down passes through game objects that have no particle
    // system.
    child.HandleTransformChanged(0x80);
    EXPECT_FALSE(child.GetSettings().playOnAwake);
    EXPECT_FALSE(grandchild.GetSettings().playOnAwake);

    // The message reaches the handler.
    root.GetSettings().playOnAwake = true;
    // The flag was set back to true on the root only. The child can follow only if the message
    // sent to its game object ends up in HandleTransformChanged.
    MessageData data = MessageData::FromInt(0x80);
    child.GetGameObject().SendMessage(kOnTransformChanged, data);
    EXPECT_TRUE(child.GetSettings().playOnAwake);
    DestroyParticleTree(rootTransform);
}

TEST(ParticleSystemLifetime, TheLastOwnerFreesTheSharedParticles)
{
    ParticleSystem& system = MakeParticleSystem("shared");
    system.GetParticles().Resize(5);
    // Marks the last of the five particles on the x axis, so the read after the system's
    // destruction shows that the array contents outlived it.
    system.GetParticles().position[0][4] = 3.0f;
    // The second reference stands for a reader that outlives the component. Release at the end
    // returns true because it gives up the last reference; without that call the shared data would
    // leak.
    const ParticleSharedModules held = system.GetSharedModules().AddReference();
    EXPECT_EQ(held.particles->GetReferenceCount(), 2);
    DestroyParticleTree(*system.GetGameObject().GetTransform<Transform>());
    // The reader still sees the particles and the render modules.
    EXPECT_EQ(held.particles->GetReferenceCount(), 1);
    EXPECT_EQ(held.particles->position[0][4], 3.0f);
    EXPECT_EQ(held.initialModule->m_MaxNumParticles, 1000);
    EXPECT_TRUE(held.Release());
}

TEST(ParticleSystemLifetime, ResetLogsTheRendererRefusal)
{
    // Has to exist before the system is made, because the message is logged while the component is
    // being added and reset.
    ParticleLogRecorder log;
    ParticleSystem& system = MakeParticleSystem("reset");
    // ASSERT, since the next lines index the first entry.
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_EQ(log.Types()[0], kLogTypeLog);
    EXPECT_FALSE(log.Messages()[0].empty());
    EXPECT_EQ(system.GetGameObject().QueryComponentByClassID(ParticleSystem::kRendererClassID), nullptr);

    // Defaults return with a fresh seed; the shape module keeps its enabled flag.
    system.GetSettings().lengthInSec = 9.0f;
    system.GetInitialModule().m_MaxNumParticles = 5;
    system.GetShapeModule().m_Enabled = false;
    system.GetShapeModule().m_Radius = 4.0f;
    system.ResetToDefaults();
    EXPECT_EQ(system.GetSettings().lengthInSec, 5.0f);
    EXPECT_EQ(system.GetInitialModule().m_MaxNumParticles, 1000);
    EXPECT_EQ(system.GetShapeModule().m_Radius, 1.0f);
    EXPECT_FALSE(system.GetShapeModule().m_Enabled);
    DestroyParticleTree(*system.GetGameObject().GetTransform<Transform>());
}

TEST(ParticleSystemLifetime, AwakeModesReseedOrStop)
{
    ParticleSystem& system = MakeParticleSystem("awake");
    // Stopped and taken off the list first, so that the index of -1 at the end shows that neither
    // awake call listed the system again.
    system.Stop();
    system.RemoveFromUpdateList();
    const uint32_t seed = system.GetSettings().randomSeed;
    // Makes the settings differ from the seed the generators started with. An awake for the
    // component alone must not reseed, so the generator still shows the old seed.
    system.GetSettings().randomSeed = seed + 42;
    system.AwakeFromLoad(ParticleSystem::kAwakeFromLoadComponentOnly);
    EXPECT_EQ(system.GetInitialModule().m_Random.x0, seed);
    // The default awake does reseed: both the initial and the shape generator must now start from
    // 42.
    system.GetSettings().randomSeed = 42;
    system.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(system.GetInitialModule().m_Random.x0, 42u);
    EXPECT_EQ(system.GetShapeModule().m_Random.x0, 42u);
    EXPECT_EQ(system.GetUpdateListIndex(), -1);
    DestroyParticleTree(*system.GetGameObject().GetTransform<Transform>());
}

TEST(ParticlesModule, EngineCallbacksInstallAndRemoveTheInterface)
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // The test environment has already registered the module, so a second registration must not
    // add another callback; the count is therefore compared with itself and not with a fixed
    // number.
    const uint32_t count = registry.moduleCreateInterface.GetCount();
    RegisterParticleSystemModule();
    EXPECT_EQ(registry.moduleCreateInterface.GetCount(), count);
    ASSERT_EQ(GetParticlesModule(), nullptr);
    // Only these callbacks create the interface; registration alone leaves GetParticlesModule
    // null. The cleanup callback at the end takes it away again, so other tests find the same
    // null.
    registry.moduleBeforeInitialize.Invoke();
    registry.moduleCreateInterface.Invoke();
    ASSERT_NE(GetParticlesModule(), nullptr);
    GetParticlesModule()->SyncAll();
    registry.moduleCleanup.Invoke();
    EXPECT_EQ(GetParticlesModule(), nullptr);
}

TEST(ActiveParticleSystems, StartsWithThirtyTwoSlotsAndAClockSeed)
{
    // The shared list may have grown in earlier tests, so its capacity is only checked from below.
    // The fresh local object is the one that must have exactly 32.
    const ActiveParticleSystems& active = *GetActiveParticleSystems();
    EXPECT_GE(active.systems.capacity(), ActiveParticleSystems::kInitialCapacity);
    EXPECT_EQ(active.pendingGpuFence, 0u);
    EXPECT_FALSE(active.jobsInFlight);
    ActiveParticleSystems fresh;
    EXPECT_EQ(fresh.systems.capacity(), 32u);
    EXPECT_NE(fresh.random.x0, 0u);
}

TEST(ParticleSystemTransform, BoundsCoverParticlesWithTheSizeMargin)
{
    ParticleSystem& system = MakeParticleSystem("sized");
    ParticleArrays& particles = system.GetParticles();
    particles.Resize(3);
    // One row per particle, while the arrays are stored per axis, hence the swapped indices in the
    // loop. No single particle supplies all the extremes: the minimum takes x from the second, y
    // from the first and z from the third.
    const float positions[3][3] = {{1.0f, -2.0f, 0.0f}, {-1.0f, 4.0f, 2.0f}, {0.5f, 0.0f, -3.0f}};
    for (size_t i = 0; i < 3; ++i)
        for (int axis = 0; axis < 3; ++axis)
            particles.position[axis][i] = positions[i][axis];
    system.GetSizeModule().m_Enabled = true;
    system.GetSizeModule().m_Curve.SetScalar(2.0f);
    // Changed settings keep the system from predicting its bounds.
    system.GetState().settingsDirty = true;
    system.UpdateBounds();
    // 0.71 times the size curve's 2, with a start size of 1, gives 1.42 on each side. The box thus
    // runs from -2.42 to 2.42 in x and up to 5.42 in y.
    const float margin = 0.71f * 2.0f;
    EXPECT_EQ(system.GetState().boundsMin, Vector3f(-1.0f - margin, -2.0f - margin, -3.0f - margin));
    EXPECT_EQ(system.GetState().boundsMax, Vector3f(1.0f + margin, 4.0f + margin, 2.0f + margin));
    DestroyParticleTree(*system.GetGameObject().GetTransform<Transform>());
}
