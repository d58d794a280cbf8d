/*
 * Runs the lifecycle of one particle effect: it builds and frees its modules, loads and saves
 * them, starts and stops playback, and keeps its bounds. Class setup creates the registry of
 * active systems and hooks the frame update; a system takes part in that update while it is in the
 * registry's list, which Play and loading put it on and Deactivate and destruction take it off.
 * Playback state, settings and modules are shared by nearly all methods, and jobs may be using
 * them, so the paths that tear things down sync those jobs first. The emitter matrix has to be
 * refreshed before bounds are turned into world space.
 */
#include "Runtime/ParticleSystem/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/ParticleSystem/ActiveParticleSystems.h"
#include "Runtime/ParticleSystem/Modules/ClampVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/ExternalForcesModule.h"
#include "Runtime/ParticleSystem/Modules/ForceModule.h"
#include "Runtime/ParticleSystem/Modules/InheritVelocityModule.h"
#include "Runtime/ParticleSystem/Modules/InitialModule.h"
#include "Runtime/ParticleSystem/Modules/RotationBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/RotationModule.h"
#include "Runtime/ParticleSystem/Modules/SizeBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/SizeModule.h"
#include "Runtime/ParticleSystem/Modules/SubModule.h"
#include "Runtime/ParticleSystem/ParticleMessages.h"
#include "Runtime/ParticleSystem/ParticleRendererHooks.h"
#include "Runtime/ParticleSystem/ParticleSystemPropertyBinding.h"
#include "Runtime/ParticleSystem/Modules/TriggerModule.h"
#include "Runtime/ParticleSystem/Modules/UVModule.h"
#include "Runtime/ParticleSystem/Modules/VelocityModule.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticlesModule.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"

double ParticleSystemFrameTime()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    return time != nullptr ? time->GetCurTime() : 0.0;
}

namespace
{
// Allocates under the same memory label the destructor passes to VORNA_DELETE, so the two must
// change together.
template<class Module>
Module* NewParticleModule()
{
    return VORNA_NEW(Module, kMemNewDelete)();
}

// Each draw advances the one generator in the registry, so systems seeded in a row get successive
// numbers. Without a registry the seed is 0.
uint32_t DrawParticleSystemSeed()
{
    ActiveParticleSystems* active = GetActiveParticleSystems();
    return active != nullptr ? active->random.Next() : 0u;
}

void HandleParticleSystemTransformChanged(Object& receiver, int32_t, MessageData& data)
{
    static_cast<ParticleSystem&>(receiver).HandleTransformChanged(data.data.intValue);
}

// A mesh a shape emits from changed: the jobs reading the old table end before it is rebuilt.
void HandleParticleSystemMeshModified(Object& receiver, int32_t, MessageData&)
{
    ParticlesModule::SyncAll(true);
    static_cast<ParticleSystem&>(receiver).GetShapeModule().BuildTriangleTable();
}

void HandleParticleSystemMeshDeleted(Object& receiver, int32_t, MessageData&)
{
    static_cast<ParticleSystem&>(receiver).GetShapeModule().ForgetMesh();
}

// Null both for a transform without a game object and for an object that carries no particle
// system; GetRootSystem uses that null as the end of its chain.
ParticleSystem* ParticleSystemOf(const Transform& transform)
{
    GameObject* gameObject = transform.GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->QueryComponent<ParticleSystem>() : nullptr;
}

IMPLEMENT_OBJECT_SERIALIZE(ParticleSystem, s_ParticleSystemTransfer);

// Systems of a freshly integrated scene are simulated once before their first render.
void UpdateParticleSystemsAfterSceneLoad(int32_t, int32_t)
{
    ParticleSystem::BeginUpdateAll();
    // Ending straight after beginning completes the jobs before the callback returns, so the first
    // render finds finished particles.
    ParticleSystem::EndUpdateAll();
}

void InitializeParticleSystemClass()
{
    // The registry comes first because seeds are drawn from it and the update list lives in it;
    // until it exists, joining the list does nothing.
    CreateActiveParticleSystems();
    ParticleSystemPropertyBinding::Register();
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.ParticlesBeginUpdate = &ParticleSystem::BeginUpdateAll;
    hooks.ParticlesEndUpdate = &ParticleSystem::EndUpdateAll;
    CallbackArray<int32_t, int32_t>& sceneLoaded = GetEngineCallbackRegistry().sceneLoaded;
    // The check keeps a repeated class setup from registering the callback twice, which would
    // simulate a new scene's systems twice.
    if (!sceneLoaded.IsRegistered(&UpdateParticleSystemsAfterSceneLoad))
        sceneLoaded.Register(&UpdateParticleSystemsAfterSceneLoad);
    RegisterMessageHandler(ParticleSystem::kClassID, kOnTransformChanged, &HandleParticleSystemTransformChanged, kMessageParamInt);
    RegisterMessageHandler(ParticleSystem::kClassID, kOnDidModifyMeshDelete, &HandleParticleSystemMeshDeleted, 43);
    RegisterMessageHandler(ParticleSystem::kClassID, kOnDidModifyMesh, &HandleParticleSystemMeshModified, kMessageParamNone);
    RegisterObjectTransferFunctions(ParticleSystem::kClassID, &s_ParticleSystemTransfer);
}

void CleanupParticleSystemClass()
{
    // Jobs end before anything is taken apart, and the registry they are tracked in is destroyed
    // last. The hooks are cleared in between, so the player loop can no longer call into the
    // class.
    ParticlesModule::SyncAll(true);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.ParticlesBeginUpdate = nullptr;
    hooks.ParticlesEndUpdate = nullptr;
    GetEngineCallbackRegistry().sceneLoaded.Unregister(&UpdateParticleSystemsAfterSceneLoad);
    RegisterObjectTransferFunctions(ParticleSystem::kClassID, nullptr);
    ParticleSystemPropertyBinding::Unregister();
    DestroyActiveParticleSystems();
}
}

IMPLEMENT_OBJECT_CLASS(ParticleSystem, &InitializeParticleSystemClass, nullptr, &CleanupParticleSystemClass)

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode), m_UpdateListIndex(-1), m_JobDeltaTime(0.0f)
{
    // State, settings and modules exist from construction to destruction, so the other methods
    // dereference these pointers without a null check. The ones under m_Shared are kept apart
    // because a geometry job can hold a reference to them beyond the life of this component.
    m_State = VORNA_NEW(PlaybackState, kMemNewDelete)();
    m_Settings = VORNA_NEW(PlaybackSettings, kMemNewDelete)();
    m_Shared.initialModule = NewParticleModule<InitialModule>();
    m_Shared.sizeModule = NewParticleModule<SizeModule>();
    m_Shared.rotationModule = NewParticleModule<RotationModule>();
    m_Shared.colorModule = NewParticleModule<ColorModule>();
    m_Shared.uvModule = NewParticleModule<UVModule>();
    m_VelocityModule = NewParticleModule<VelocityModule>();
    m_InheritVelocityModule = NewParticleModule<InheritVelocityModule>();
    m_ForceModule = NewParticleModule<ForceModule>();
    m_ExternalForcesModule = NewParticleModule<ExternalForcesModule>();
    m_ClampVelocityModule = NewParticleModule<ClampVelocityModule>();
    m_Shared.sizeBySpeedModule = NewParticleModule<SizeBySpeedModule>();
    m_Shared.rotationBySpeedModule = NewParticleModule<RotationBySpeedModule>();
    m_Shared.colorBySpeedModule = NewParticleModule<ColorBySpeedModule>();
    m_CollisionModule = NewParticleModule<CollisionModule>();
    m_TriggerModule = NewParticleModule<TriggerModule>();
    m_SubModule = NewParticleModule<SubModule>();
    m_Shared.particles = VORNA_NEW(ParticleArrays, kMemParticles)();
}

ParticleSystem::~ParticleSystem()
{
    // A deferred job may still run on this system: let it end first. The other systems are
    // finished by the next SyncAll as usual.
    if (ActiveParticleSystems* active = GetActiveParticleSystems(); active != nullptr && active->jobsInFlight)
        JobFence::Sync(active->deferredJobs);
    // A system destroyed without being deactivated must not stay in the update list.
    RemoveFromUpdateList();
    // The wind data is reached through the playback state, so it has to be released before the
    // state is deleted.
    ExternalForcesModule::ReleaseWind(*m_State);
    VORNA_DELETE(m_State, kMemNewDelete);
    VORNA_DELETE(m_Settings, kMemNewDelete);
    VORNA_DELETE(m_VelocityModule, kMemNewDelete);
    VORNA_DELETE(m_InheritVelocityModule, kMemNewDelete);
    VORNA_DELETE(m_ForceModule, kMemNewDelete);
    VORNA_DELETE(m_ExternalForcesModule, kMemNewDelete);
    VORNA_DELETE(m_ClampVelocityModule, kMemNewDelete);
    VORNA_DELETE(m_CollisionModule, kMemNewDelete);
    VORNA_DELETE(m_TriggerModule, kMemNewDelete);
    VORNA_DELETE(m_SubModule, kMemNewDelete);
    // A geometry job still holding the particles frees the rest when it lets go.
    m_Shared.Release();
}

// One template serves both reading and writing, with upgrades for older data chosen by stored
// version. The order of the calls is the order of the fields in the data, so a new field needs a
// version check or a place that old data can tolerate.
template<class TransferFunction>
void ParticleSystem::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    PlaybackSettings& settings = *m_Settings;
    // Taken before the read overwrites it, so that AfterRead can tell whether the scaling mode
    // changed.
    const int32_t scalingModeBefore = settings.scalingMode;

    transfer.Transfer(settings.lengthInSec, "lengthInSec");
    // Up to version 1 the delay was a single number; it is read into a local float and becomes a
    // constant curve. A stored 2.5 thus gives a curve that evaluates to 2.5 for whatever random
    // value Play passes.
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        float delay = settings.startDelay.GetScalar();
        transfer.Transfer(delay, "startDelay");
        if (transfer.IsReading())
        {
            settings.startDelay.SetMode(kMinMaxCurveConstant);
            settings.startDelay.SetScalar(delay);
        }
    }
    else
        transfer.Transfer(settings.startDelay, "startDelay");
    transfer.Transfer(settings.speed, "speed");
    transfer.Transfer(settings.looping, "looping");
    transfer.Transfer(settings.prewarm, "prewarm");
    transfer.Transfer(settings.playOnAwake, "playOnAwake");
    transfer.Transfer(settings.moveWithTransform, "moveWithTransform");
    transfer.Transfer(settings.autoRandomSeed, "autoRandomSeed");
    // The flags before this are single bytes; the padding brings the next value back to an aligned
    // position, and it must be there for both reading and writing.
    transfer.Align();
    if (transfer.IsVersionSmallerOrEqual(1))
    {
        // Data this old has no scaling mode, so reading sets the shape mode explicitly instead of
        // keeping whatever the settings held before.
        if (transfer.IsReading())
            settings.scalingMode = kParticleScalingShape;
    }
    else
        transfer.Transfer(settings.scalingMode, "scalingMode");
    // The seed is stored signed but used unsigned. The casts keep the bits: 4294967295 is written
    // as -1 and read back as 4294967295.
    int32_t seed = static_cast<int32_t>(settings.randomSeed);
    transfer.Transfer(seed, "randomSeed");
    if (transfer.IsReading())
    {
        settings.randomSeed = static_cast<uint32_t>(seed);
        // Older data had no automatic-seed flag: a zero seed meant a new one at every start.
        if (transfer.IsVersionSmallerOrEqual(3))
            settings.autoRandomSeed = seed == 0;
    }

    transfer.Transfer(*m_Shared.initialModule, "InitialModule");
    transfer.Transfer(m_ShapeModule, "ShapeModule");
    transfer.Transfer(m_EmissionModule, "EmissionModule");
    transfer.Transfer(*m_Shared.sizeModule, "SizeModule");
    transfer.Transfer(*m_Shared.rotationModule, "RotationModule");
    transfer.Transfer(*m_Shared.colorModule, "ColorModule");
    transfer.Transfer(*m_Shared.uvModule, "UVModule");
    transfer.Transfer(*m_VelocityModule, "VelocityModule");
    transfer.Transfer(*m_InheritVelocityModule, "InheritVelocityModule");
    transfer.Transfer(*m_ForceModule, "ForceModule");
    transfer.Transfer(*m_ExternalForcesModule, "ExternalForcesModule");
    transfer.Transfer(*m_ClampVelocityModule, "ClampVelocityModule");
    transfer.Transfer(*m_Shared.sizeBySpeedModule, "SizeBySpeedModule");
    transfer.Transfer(*m_Shared.rotationBySpeedModule, "RotationBySpeedModule");
    transfer.Transfer(*m_Shared.colorBySpeedModule, "ColorBySpeedModule");
    transfer.Transfer(*m_CollisionModule, "CollisionModule");
    transfer.Transfer(*m_TriggerModule, "TriggerModule");
    transfer.Transfer(*m_SubModule, "SubModule");

    if (transfer.IsReading())
        AfterRead(scalingModeBefore, transfer.IsVersionSmallerOrEqual(1));
}

// Works in a fixed order: values are first brought into range, then old data is upgraded, and only
// then are the flags derived that depend on the final module settings.
void ParticleSystem::AfterRead(int32_t scalingModeBefore, bool upgradeInheritVelocity)
{
    m_Settings->CheckConsistency();
    m_Shared.initialModule->CheckConsistency();
    m_ShapeModule.CheckConsistency();
    m_EmissionModule.CheckConsistency();
    m_Shared.uvModule->CheckConsistency();
    m_InheritVelocityModule->CheckConsistency();
    m_ClampVelocityModule->CheckConsistency();
    m_Shared.sizeBySpeedModule->CheckConsistency();
    m_Shared.rotationBySpeedModule->CheckConsistency();
    m_Shared.colorBySpeedModule->CheckConsistency();
    m_CollisionModule->CheckConsistency();
    m_TriggerModule->CheckConsistency();

    // The initial module's old inherited-velocity factor became its own module.
    const float inherit = m_Shared.initialModule->m_LegacyInheritVelocity;
    // Only a positive factor is carried over. A factor of 0 leaves the inherit-velocity module as
    // it was read, so old effects without inheritance do not gain an enabled module.
    if (upgradeInheritVelocity && inherit > 0.0f)
    {
        m_InheritVelocityModule->m_Enabled = true;
        m_InheritVelocityModule->m_Curve.SetMode(kMinMaxCurveConstant);
        m_InheritVelocityModule->m_Curve.SetScalar(inherit);
    }

    // Cached here because it depends on nearly every module; Play computes it again at a fresh
    // start, so changes made in between are picked up there.
    m_State->proceduralAllowed = CanBeProcedural();
    m_State->settingsDirty = true;
    // Raised only on a real change and never cleared here, so a notification still pending from an
    // earlier read is kept.
    if (m_Settings->scalingMode != scalingModeBefore)
        m_State->notifyScaleChange = true;
}

// Has three stages: the component-only mode stops after the base class, the default mode or an
// inactive object stops after the generators and the shape's mesh are set up, and the remaining
// modes go on to the transform and playback.
void ParticleSystem::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (mode == kAwakeFromLoadComponentOnly)
        return;
    const uint32_t seed = m_Settings->randomSeed;
    // The generators restart from the stored seed, so a loaded system with a fixed seed begins
    // with the same random sequence each time.
    m_Shared.initialModule->Reseed(seed);
    m_EmissionModule.Reseed(seed);
    m_ShapeModule.Reseed(seed);
    m_CollisionModule->Reseed(seed);
    m_ShapeModule.ResolveMesh(*this);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || mode == kAwakeFromLoadDefault || !gameObject->IsActive())
        return;
    if (Transform* transform = gameObject->GetTransform<Transform>())
    {
        UpdateTransform(*transform);
        // Writes the inverse into worldToLocal. The two matrices are a pair, so each
        // UpdateTransform here is followed by this step.
        m_State->localToWorld.Invert(m_State->worldToLocal);
    }
    m_State->settingsDirty = false;
    if (IsWorldPlaying() && m_Settings->playOnAwake)
        Play(true);
    // Also covers a system that was already playing or still holds particles when its data was
    // loaded again: it rejoins the list even if play-on-awake is off. Joining twice does no harm.
    if (m_State->playing || GetParticles().GetParticleCount() != 0)
        AddToUpdateList();
}

void ParticleSystem::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Jobs may still be writing the particle arrays that Clear is about to empty, so they have to
    // end first.
    ParticlesModule::SyncAll(true);
    // Stop goes before Clear because Clear drops the playing flag only for a stopped system. In
    // the other order, a system with live particles would stay marked as playing after it was
    // deactivated.
    Stop();
    Clear(kParticleClearFromScript);
    RemoveFromUpdateList();
}

// Covers three cases: a sub-emitter is merely marked as playing, a stopped system starts afresh,
// and one that is still running keeps its clock, seed and particles. A missing or inactive game
// object makes the call do nothing.
void ParticleSystem::Play(bool allowPrewarm)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    PlaybackState& state = *m_State;
    PlaybackSettings& settings = *m_Settings;
    if (state.isSubEmitter)
    {
        // The parent drives the emission.
        if (!state.playing)
        {
            state.playing = true;
            state.needRestart = true;
            AddToUpdateList();
        }
        return;
    }
    state.playing = true;
    state.stopped = false;
    state.firstUpdate = true;
    // Set by Stop and by a sub-emitter's start. While it is clear, a second Play skips the whole
    // block, so calling Play repeatedly does not restart the effect.
    if (state.needRestart)
    {
        // The new seed has to be in place before the delay is evaluated and the modules are
        // reseeded, since both derive from it. With the automatic seed off, each restart repeats
        // the same delay and sequence.
        if (settings.autoRandomSeed)
            settings.randomSeed = DrawParticleSystemSeed();
        // A prewarmed start draws no delay.
        if (settings.prewarm)
        {
            if (allowPrewarm)
                Prewarm();
        }
        else
            state.startDelayRemaining = settings.startDelay.Evaluate(0.0f, ParticleRandom01(settings.randomSeed, 0));
        // Set again because the fast-forward behind Prewarm leaves the system neither playing nor
        // listed. The clock, loop count and accumulated time are likewise reset after it, while
        // the particles it made stay.
        state.playing = true;
        state.needRestart = false;
        state.emitterTime = 0.0f;
        state.loopCount = 0;
        state.settingsDirty = false;
        state.proceduralAllowed = CanBeProcedural();
        state.timeAccumulator = 0.0f;
        state.emissionState = EmissionState();
        ResetModuleSeeds();
    }
    // Most starts end here. Only a system that is already culled and can be worked out from its
    // age alone may stay off the list, since it can catch up when it is seen again.
    if (!state.culled || !IsProceduralAndCullable())
    {
        AddToUpdateList();
        return;
    }
    // Still unseen: the renderer gets the bounds of the fresh start and the system stays culled.
    const ParticleRendererHooks* hooks = GetParticleRendererHooks();
    Vorna::Component* renderer = gameObject->QueryComponentByClassID(kRendererClassID);
    if (hooks != nullptr && renderer != nullptr)
    {
        if (Transform* transform = gameObject->GetTransform<Transform>())
        {
            // GetWorldBounds reads the stored matrix, so the matrix must follow the current
            // transform before the bounds are handed to the renderer.
            UpdateTransform(*transform);
            state.localToWorld.Invert(state.worldToLocal);
        }
        const auto [center, extents] = GetWorldBounds();
        hooks->setBounds(*renderer, center, extents);
    }
    Cull();
}

// Ends playback softly: the playing flag stays set while particles are left, so they can live out
// their time, and the end of a later frame update retires the system. Without particles there is
// nothing to wait for, and the Clear call ends it at once.
void ParticleSystem::Stop()
{
    m_State->needRestart = true;
    m_State->stopped = true;
    m_State->stopTime = ParticleSystemFrameTime();
    if (GetParticles().GetParticleCount() == 0)
        Clear(kParticleClearUpdateBounds | kParticleClearFromScript);
}

// Empties the particles together with everything tied to them: trigger lists, per-particle bits
// and queued emissions. Clearing a system that was not stopped leaves it playing, so it goes on to
// emit new particles.
void ParticleSystem::Clear(uint32_t flags)
{
    ParticleArrays& particles = GetParticles();
    particles.Resize(0);
    ClearTriggerEventLists(particles);
    particles.ClearParticleBits();
    m_State->deferredEmissions.clear();
    m_State->cullTime = 0.0;
    m_State->stopTime = 0.0;
    if (m_State->stopped)
        m_State->playing = false;
    // Runs after the resize, so the new bounds no longer include the removed particles.
    if (flags & kParticleClearUpdateBounds)
        UpdateBounds();
}

// A system counts as dead only when it is not playing, waits for a fresh start and has no
// particles. Clearing a running effect therefore leaves it alive.
bool ParticleSystem::IsAlive() const
{
    return m_State->playing || !m_State->needRestart || GetParticles().GetParticleCount() != 0;
}

// Assigns defaults into the existing objects instead of allocating new ones, so pointers to the
// modules stay valid, including those in the shared part.
void ParticleSystem::ResetToDefaults()
{
    EnsureRenderer();
    *m_Settings = PlaybackSettings();
    m_Settings->randomSeed = DrawParticleSystemSeed();
    *m_Shared.initialModule = InitialModule();
    m_ShapeModule = ShapeModule();
    m_EmissionModule = EmissionModule();
    *m_Shared.sizeModule = SizeModule();
    *m_Shared.rotationModule = RotationModule();
    *m_Shared.colorModule = ColorModule();
    *m_Shared.uvModule = UVModule();
    *m_VelocityModule = VelocityModule();
    *m_InheritVelocityModule = InheritVelocityModule();
    *m_ForceModule = ForceModule();
    *m_ExternalForcesModule = ExternalForcesModule();
    *m_ClampVelocityModule = ClampVelocityModule();
    *m_Shared.sizeBySpeedModule = SizeBySpeedModule();
    *m_Shared.rotationBySpeedModule = RotationBySpeedModule();
    *m_Shared.colorBySpeedModule = ColorBySpeedModule();
    *m_CollisionModule = CollisionModule();
    *m_TriggerModule = TriggerModule();
    *m_SubModule = SubModule();
}

void ParticleSystem::EnsureRenderer()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || gameObject->QueryComponentByClassID(kRendererClassID) != nullptr)
        return;
    core::string error;
    // The error goes through a "%s" format, so a percent sign inside it is printed as text.
    if (AddComponentWithRequirements(*gameObject, kRendererClassID, nullptr, &error) == nullptr)
        LogString(FormatString("%s", error.c_str()).c_str());
}

// Decides which scale reaches the particles and which only the shape. Take an unrotated parent
// scaled by 2 and an own scale of 3: hierarchy mode scales the matrix by 6, local mode by 3, and
// the default leaves the matrix unscaled and gives the 6 to the shape.
void ParticleSystem::ComputeEmitterMatrix(const Transform& transform, Matrix4x4f& localToWorld, Vector3f& shapeScale,
                                          Vector3f& emitterScale) const
{
    switch (m_Settings->scalingMode)
    {
        case kParticleScalingHierarchy:
            localToWorld = transform.GetLocalToWorldMatrix();
            shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
            // The axis lengths of the matrix are its scale with all parents included; the lengths
            // are positive even when an axis is mirrored.
            emitterScale = Vector3f(Magnitude(localToWorld.GetAxisX()), Magnitude(localToWorld.GetAxisY()),
                                    Magnitude(localToWorld.GetAxisZ()));
            break;
        case kParticleScalingLocal:
            emitterScale = transform.GetLocalScale();
            shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
            localToWorld = transform.GetLocalToWorldMatrixNoScale();
            localToWorld.Scale(emitterScale);
            break;
        default:
            emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
            localToWorld = transform.GetLocalToWorldMatrixNoScale();
            shapeScale = transform.GetLossyScale();
            break;
    }
}

void ParticleSystem::UpdateTransform(const Transform& transform)
{
    // A mesh-renderer shape emits from where its renderer draws.
    const Transform* renderer = m_ShapeModule.GetRendererTransform();
    ComputeEmitterMatrix(renderer != nullptr ? *renderer : transform, m_State->localToWorld, m_State->shapeScale, m_State->emitterScale);
}

void ParticleSystem::CleanupBeforeDestroy()
{
    // The shape lets go of its mesh data and its registration while the object is still whole,
    // before the base class starts its own cleanup.
    m_ShapeModule.ReleaseMeshData();
    m_ShapeModule.UnregisterFromMesh();
    Super::CleanupBeforeDestroy();
}

std::pair<Vector3f, Vector3f> ParticleSystem::GetWorldBounds() const
{
    const Vector3f& lo = m_State->boundsMin;
    const Vector3f& hi = m_State->boundsMax;
    Vector3f centre((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
    Vector3f extents((hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f);
    // Bounds of a system that moves with its transform are in emitter space and need the matrix;
    // otherwise the particles, and so the bounds, are already in world space.
    if (m_Settings->moveWithTransform)
    {
        const Matrix4x4f& m = m_State->localToWorld;
        centre = m.MultiplyPoint3(centre);
        Vector3f world(0.0f, 0.0f, 0.0f);
        for (int row = 0; row < 3; ++row)
        {
            // Absolute values keep the box large enough under rotation. Turned by 90 degrees about
            // z, extents (2, 1, 1) give |0|*2 + |-1|*1 = 1 for x and 2 for y; with signs, the
            // terms could cancel out.
            const float value = std::fabs(m.Get(row, 0)) * extents.x + std::fabs(m.Get(row, 1)) * extents.y +
                                std::fabs(m.Get(row, 2)) * extents.z;
            (row == 0 ? world.x : row == 1 ? world.y : world.z) = value;
        }
        extents = world;
    }
    return {centre, extents};
}

void ParticleSystem::UpdateBounds()
{
    ParticleArrays& particles = GetParticles();
    const size_t count = particles.GetParticleCount();
    Vector3f lo(0.0f, 0.0f, 0.0f);
    Vector3f hi(0.0f, 0.0f, 0.0f);
    if (IsProceduralAndCullable())
        PredictLifetimeBounds(lo, hi);
    else if (count != 0)
    {
        // Starting from the first particle instead of zero keeps the origin out of the box when
        // all particles are far from it.
        lo = hi = Vector3f(particles.position[0][0], particles.position[1][0], particles.position[2][0]);
        for (size_t i = 1; i < count; ++i)
        {
            const Vector3f p(particles.position[0][i], particles.position[1][i], particles.position[2][i]);
            lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
    }

    // The largest particle reaches this far beyond its centre.
    const InitialModule& initial = *m_Shared.initialModule;
    // With separate axes the largest of the three maxima counts. The margin is then multiplied by
    // the peak of each enabled size curve: size 2 gives 1.42, and a size curve peaking at 1.5
    // makes that 2.13.
    float largestSize = initial.m_StartSize.GetValueRange().second;
    if (initial.m_Size3D)
        largestSize = std::max({largestSize, initial.m_StartSizeY.GetValueRange().second, initial.m_StartSizeZ.GetValueRange().second});
    float margin = largestSize * 0.71f;
    if (m_Shared.sizeModule->m_Enabled)
        margin *= m_Shared.sizeModule->m_Curve.GetValueRange().second;
    if (m_Shared.sizeBySpeedModule->m_Enabled)
        margin *= m_Shared.sizeBySpeedModule->m_Curve.GetValueRange().second;
    // A negative margin would pull the box inside the particle centres, so it is cut at 0.
    margin = std::max(margin, 0.0f);
    m_State->boundsMin = Vector3f(lo.x - margin, lo.y - margin, lo.z - margin);
    m_State->boundsMax = Vector3f(hi.x + margin, hi.y + margin, hi.z + margin);
}

// Adds up worst cases: the longest lifetime is combined with both ends of the speed range, then
// each influence widens the box on its own. The result can be larger than what is really reached
// but needs no live particles.
void ParticleSystem::PredictLifetimeBounds(Vector3f& lo, Vector3f& hi) const
{
    const InitialModule& initial = *m_Shared.initialModule;
    const float lifetime = initial.m_StartLifetime.GetValueRange().second;
    const auto [speedMin, speedMax] = initial.m_StartSpeed.GetValueRange();
    const float near = lifetime * speedMin;
    const float far = lifetime * speedMax;
    // Without a shape, particles leave along z. A lifetime of 5 with speeds from -1 to 3 gives
    // near -5 and far 15, so z runs from -5 to 15; the 0 keeps the emitter itself inside.
    lo = Vector3f(0.0f, 0.0f, std::min({0.0f, near, far}));
    hi = Vector3f(0.0f, 0.0f, std::max({0.0f, near, far}));
    if (m_ShapeModule.m_Enabled)
        m_ShapeModule.CalculateBounds(lo, hi, m_State->shapeScale, near, far);
    const Vector3f gravity = initial.GetGravity(*m_Settings, *m_State);
    for (int axis = 0; axis < 3; ++axis)
    {
        // Distance under constant acceleration. Gravity of -9.81 over 2 seconds gives -19.62,
        // which is added to the lower side only; a positive value would widen the upper side.
        const float fall = 0.5f * lifetime * lifetime * gravity[axis];
        (fall > 0.0f ? hi : lo)[axis] += fall;
    }
    const MinMaxAABB none(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    // Displacement from a velocity grows with time, from a force with time squared, hence the
    // different factors. A disabled module contributes an empty box, so the sum below needs no
    // special case.
    const MinMaxAABB velocity =
        m_VelocityModule->m_Enabled ? m_VelocityModule->GetDisplacementBounds(false, lifetime, m_State->worldToLocal) : none;
    const MinMaxAABB force =
        m_ForceModule->m_Enabled ? m_ForceModule->GetDisplacementBounds(true, lifetime * lifetime, m_State->worldToLocal) : none;
    for (int axis = 0; axis < 3; ++axis)
    {
        lo[axis] += velocity.min[axis] + force.min[axis];
        hi[axis] += velocity.max[axis] + force.max[axis];
    }
}

// Climbs only through an unbroken chain of particle systems: the first ancestor without one ends
// the search, even if a system sits above it. A system without such a parent is its own root.
ParticleSystem* ParticleSystem::GetRootSystem()
{
    ParticleSystem* root = this;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
    for (Transform* parent = transform != nullptr ? transform->GetParent() : nullptr; parent != nullptr; parent = parent->GetParent())
    {
        ParticleSystem* system = ParticleSystemOf(*parent);
        if (system == nullptr)
            break;
        root = system;
    }
    return root;
}

// Visits every descendant, including those below objects without a particle system, so it reaches
// further down than GetRootSystem looks up. An explicit stack is used in place of recursion, so
// deep hierarchies do not use up the call stack.
void ParticleSystem::SetPlayOnAwakeRecursive(bool value)
{
    m_Settings->playOnAwake = value;
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
    if (transform == nullptr)
        return;
    // Every descendant's system, depth first.
    dynamic_array<Transform*> pending(kMemTempAlloc);
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        pending.push_back(&transform->GetChild(i));
    while (!pending.empty())
    {
        Transform* child = pending.back();
        pending.pop_back();
        if (ParticleSystem* system = ParticleSystemOf(*child))
            system->m_Settings->playOnAwake = value;
        for (size_t i = 0; i < child->GetChildrenCount(); ++i)
            pending.push_back(&child->GetChild(i));
    }
}

void ParticleSystem::HandleTransformChanged(int32_t changeFlags)
{
    ParticlesModule::SyncAll(false);
    // A parent change without the other flag: the root's play-on-awake passes down again.
    if ((changeFlags & 0x90) == 0x80)
    {
        ParticleSystem* root = GetRootSystem();
        root->SetPlayOnAwakeRecursive(root->m_Settings->playOnAwake);
    }
}

void ParticleSystem::ResetModuleSeeds()
{
    const uint32_t seed = m_Settings->randomSeed;
    m_Shared.initialModule->Reseed(seed);
    m_EmissionModule.Reseed(seed);
    m_ShapeModule.Reseed(seed);
    m_CollisionModule->Reseed(seed);
    // The array has room for every slot, and only the first count entries are filled. This goes
    // one level down: sub-emitters of a sub-emitter are not reseeded here.
    ParticleSystem* subEmitters[SubModule::kSlots];
    const int32_t count = m_SubModule->GetSubEmitters(subEmitters);
    for (int32_t i = 0; i < count; ++i)
    {
        ParticleSystem& sub = *subEmitters[i];
        const uint32_t subSeed = sub.m_Settings->randomSeed;
        sub.m_Shared.initialModule->Reseed(subSeed);
        sub.m_EmissionModule.Reseed(subSeed);
        sub.m_ShapeModule.Reseed(subSeed);
        sub.m_CollisionModule->Reseed(subSeed);
    }
}

// The closed form works out a particle from its age alone, so whatever depends on its path rules
// it out: collisions, triggers, clamped velocity, rotation by speed, external forces, sub-emitters
// and simulation in world space.
bool ParticleSystem::CanBeProcedural() const
{
    if (!m_Settings->moveWithTransform || m_EmissionModule.m_Type != 0 || m_ExternalForcesModule->m_Enabled ||
        m_ClampVelocityModule->m_Enabled || m_Shared.rotationBySpeedModule->m_Enabled || m_CollisionModule->m_Enabled ||
        m_TriggerModule->m_Enabled || m_SubModule->m_Enabled)
        return false;
    const RotationModule& rotation = *m_Shared.rotationModule;
    // An enabled curve must have a piecewise form that can be integrated directly. The x and y
    // curves matter only with separate axes; otherwise they are ignored.
    if (rotation.m_Enabled &&
        !(rotation.m_Curve.SupportsPiecewise() &&
          (!rotation.m_SeparateAxes || (rotation.m_X.SupportsPiecewise() && rotation.m_Y.SupportsPiecewise()))))
        return false;
    const VelocityModule& velocity = *m_VelocityModule;
    if (velocity.m_Enabled && !(velocity.m_X.SupportsPiecewise() && velocity.m_Y.SupportsPiecewise() && velocity.m_Z.SupportsPiecewise()))
        return false;
    const ForceModule& force = *m_ForceModule;
    return !force.m_Enabled ||
           (force.m_X.SupportsPiecewise() && force.m_Y.SupportsPiecewise() && force.m_Z.SupportsPiecewise() && !force.m_RandomizePerFrame);
}

// Adds the steady stream to the worst burst overlap. With rate 10, lifetime 5 and bursts of 30 at
// 0 s, 20 at 4 s and 40 at 10 s, the stream gives 50 and the first two bursts overlap to 50, so
// the result is 100.
size_t ParticleSystem::CalculateMaxParticleEstimate() const
{
    const float lifetime = m_Shared.initialModule->m_StartLifetime.GetValueRange().second;
    const float rate = m_EmissionModule.m_Rate.GetValueRange().second;
    const float continuous = std::ceil(rate * lifetime);
    size_t estimate = continuous > 0.0f ? static_cast<size_t>(continuous) : 0u;
    int64_t largestBurst = 0;
    // The stored count is clamped so that the loops stay within the fixed burst arrays.
    const int32_t bursts = std::clamp<int32_t>(m_EmissionModule.m_BurstCount, 0, EmissionModule::kMaxBursts);
    for (int32_t i = 0; i < bursts; ++i)
    {
        int64_t sum = m_EmissionModule.m_BurstMaxCount[i];
        for (int32_t j = i + 1; j < bursts; ++j)
        {
            // A later burst counts if it comes before the particles of burst i have all died, the
            // exact moment included.
            if (m_EmissionModule.m_BurstTime[j] <= m_EmissionModule.m_BurstTime[i] + lifetime)
                sum += m_EmissionModule.m_BurstMaxCount[j];
        }
        largestBurst = std::max(largestBurst, sum);
    }
    return estimate + static_cast<size_t>(largestBurst);
}

void ParticleSystem::AddToUpdateList()
{
    ActiveParticleSystems* active = GetActiveParticleSystems();
    // An index of 0 or more means the system is listed, which makes repeated calls harmless and
    // keeps a system from being updated twice in a frame.
    if (m_UpdateListIndex >= 0 || active == nullptr)
        return;
    m_UpdateListIndex = static_cast<int32_t>(active->systems.size());
    active->systems.push_back(this);
    const size_t limit = static_cast<size_t>(std::max(m_Shared.initialModule->m_MaxNumParticles, 0));
    // Reserving up front saves regrowing the arrays while particles are emitted. With a limit of
    // 1000 and an estimate of 100, room for 100 is reserved; it is a hint for capacity and does
    // not cap the count.
    GetParticles().Reserve(std::min(limit, std::min(CalculateMaxParticleEstimate(), kMaxReservedParticles)));
}

// Removes in constant time by moving the last system into the gap, so the order of the list is not
// kept and a loop calling this must expect another system at the same index.
void ParticleSystem::RemoveFromUpdateList()
{
    ActiveParticleSystems* active = GetActiveParticleSystems();
    if (m_UpdateListIndex < 0 || active == nullptr)
        return;
    dynamic_array<ParticleSystem*>& systems = active->systems;
    ParticleSystem* last = systems.back();
    systems[static_cast<size_t>(m_UpdateListIndex)] = last;
    last->m_UpdateListIndex = m_UpdateListIndex;
    systems.pop_back();
    // Comes last on purpose: when this system is itself the last entry, the line that updates the
    // moved system has just written the old index back, and this one overrides it.
    m_UpdateListIndex = -1;
}

std::pair<int32_t, int32_t> ParticleSystem::GetNumTextureSheetTiles() const
{
    const UVModule& uv = *m_Shared.uvModule;
    return uv.m_Enabled ? std::make_pair(uv.m_TilesX, uv.m_TilesY) : std::make_pair(1, 1);
}

void ParticleSystem::SetStartColor(float r, float g, float b, float a)
{
    // Only the gradient's maximum colour is written, after conversion to 8 bits per channel; the
    // rest of the gradient keeps its values.
    MinMaxGradient& color = m_Shared.initialModule->m_StartColor;
    color.m_MaxColor = ColorToRGBA32(ColorRGBAf(r, g, b, a));
}
