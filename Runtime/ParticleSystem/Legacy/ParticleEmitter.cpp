/*
 * Runs a legacy emitter's step and its lifetime. UpdateEmitter publishes the settings in the frame
 * info, lets EmitForFrame add particles, passes the same array to the object's animator and then
 * calls the renderer hook. EmitForFrame turns the emission setting into a whole count;
 * SpawnParticles grows the array and has the subclass fill the new records from a base velocity
 * and rotation. Two remembered positions give the emitter's own speed in world space. Loading,
 * deactivating and clearing keep its place in the update list in step with its active state.
 */
#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"

#include <algorithm>
#include <bit>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/TransferMetaFlags.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleEmitters.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRendererHooks.h"
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
// The largest float below 1: added to a whole product it rounds up to the next whole number.
constexpr float kEmitterReserveRoundUp = std::bit_cast<float>(0x3F7FFFFFu);
static_assert(kEmitterReserveRoundUp < 1.0f);
constexpr float kEmitterMaxEnergy = 1e20f;

void ReseedLegacyEmissionRandom()
{
    LegacyEmissionRandom().Seed(kLegacyEmissionSeed);
}

void InitializeParticleEmitterClass()
{
    CallbackArray<>& afterLoad = GetEngineCallbackRegistry().afterSceneLoad;
    if (!afterLoad.IsRegistered(&ReseedLegacyEmissionRandom))
        afterLoad.Register(&ReseedLegacyEmissionRandom);
}

void CleanupParticleEmitterClass()
{
    GetEngineCallbackRegistry().afterSceneLoad.Unregister(&ReseedLegacyEmissionRandom);
}

// A particle count from a float: NaN, negative and fractional values below 1 give 0; values
// beyond any capacity saturate.
size_t EmitterCountFromFloat(float value)
{
    if (!(value >= 1.0f))
        return 0;
    // Tested before the cast, because converting a float that does not fit the integer type is
    // undefined. The result is one above the limit.
    if (value >= static_cast<float>(ParticleEmitter::kMaxParticles + 1))
        return ParticleEmitter::kMaxParticles + 1;
    return static_cast<size_t>(value);
}

// [0, 1e20], NaN as 0.
float ClampEmitterEnergy(float energy)
{
    return energy > 0.0f ? std::min(energy, kEmitterMaxEnergy) : 0.0f;
}
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(ParticleEmitter, &InitializeParticleEmitterClass, nullptr, &CleanupParticleEmitterClass)

float LegacyParticleFrameDeltaTime()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Vorna::Component(label, mode), m_Particles(kMemParticles), m_ListNode(this)
{
}

ParticleEmitter::~ParticleEmitter()
{
    // A listed emitter must not leave a dangling link behind.
    m_ListNode.RemoveFromList();
}

template<class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(kSerializedVersion);
    const uint32_t vectorMeta = kLegacyParticleMetaNotEditable | kMathMetaFlagCompactValue;
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaFlagHideInEditor);
    transfer.Transfer(m_Emit, "m_Emit", kLegacyParticleMetaNotEditable);
    transfer.Align();
    transfer.Transfer(m_MinSize, "minSize", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_MaxSize, "maxSize", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_MinEnergy, "minEnergy", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_MaxEnergy, "maxEnergy", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_MinEmission, "minEmission", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_MaxEmission, "maxEmission", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_WorldVelocity, "worldVelocity", vectorMeta);
    transfer.Transfer(m_LocalVelocity, "localVelocity", vectorMeta);
    transfer.Transfer(m_RndVelocity, "rndVelocity", vectorMeta);
    // A share of 2 in version 1 data becomes 0.05, the default of the field.
    transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
    // The first stored form kept the share 40 times larger.
    if (transfer.IsReading() && transfer.IsOldVersion(1))
        m_EmitterVelocityScale /= 40.0f;
    transfer.Transfer(m_TangentVelocity, "tangentVelocity", kMathMetaFlagCompactValue);
    transfer.Transfer(m_AngularVelocity, "angularVelocity", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_RndRotation, "rndRotation", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    // No alignment: the subclass aligns after these three bools.
    transfer.Transfer(m_OneShot, "m_OneShot");
}

template void ParticleEmitter::Transfer(BinaryWriteTransfer&);
template void ParticleEmitter::Transfer(BinaryReadTransfer&);
template void ParticleEmitter::Transfer(ReferenceRemapTransfer&);
template void ParticleEmitter::Transfer(TypeTreeBuildTransfer&);
template void ParticleEmitter::Transfer(SwappedBinaryReadTransfer&);
template void ParticleEmitter::Transfer(ConvertingReadTransfer&);

Transform* ParticleEmitter::GetEmitterTransform() const
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
}

void ParticleEmitter::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Both positions start at the emitter's present place, so the first difference between them is
    // not mistaken for a jump from elsewhere.
    if (GetGameObjectPtr() != nullptr && IsActive())
        ResetEmitterPositions();
    // A one-shot emitter bursts only from an empty array, so emptying it lets the burst happen
    // again.
    if (m_OneShot)
        ClearParticles();
    SyncListMembership(GetGameObjectPtr() != nullptr && IsActive());
}

void ParticleEmitter::Deactivate(DeactivateOperation operation)
{
    Super::Deactivate(operation);
    // Emission from before the deactivation must not count towards auto-destruct later. The
    // particles themselves stay in the array.
    m_FrameInfo.hasEmitted = 0;
    SyncListMembership(false);
}

void ParticleEmitter::SyncListMembership(bool listed)
{
    // Callers may repeat a request freely; a node already in the wanted state is neither inserted
    // twice nor removed twice.
    if (listed == m_ListNode.IsInList())
        return;
    if (listed)
        m_ListNode.InsertBefore(LegacyParticleEmitters::GetList());
    else
        m_ListNode.RemoveFromList();
}

// Removes the particles only: the emission remainder and the frame info stay as they are.
void ParticleEmitter::ClearParticles()
{
    m_Particles.resize(0);
    SyncListMembership(GetGameObjectPtr() != nullptr && IsActive());
}

void ParticleEmitter::ResetEmitterPositions()
{
    const Transform* transform = GetEmitterTransform();
    // In local space the emitter sits at its own origin, so both positions are zero.
    const Vector3f position = m_UseWorldSpace && transform != nullptr ? transform->GetPosition() : Vector3f(0.0f, 0.0f, 0.0f);
    m_CurrentPosition = position;
    m_PreviousPosition = position;
}

void ParticleEmitter::UpdateEmitter(float dt)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !IsActive() || !m_Enabled)
        return;
    // These fields are set before emission and the animator, which read them. The animator may
    // raise maxParticleSize again when particles grow.
    m_FrameInfo.emitterMaxSize = m_MaxSize;
    m_FrameInfo.maxParticleSize = m_MaxSize;
    m_FrameInfo.maxEnergy = ClampEmitterEnergy(m_MaxEnergy);
    m_FrameInfo.useWorldSpace = m_UseWorldSpace ? 1 : 0;
    // hasEmitted stays at 1 after emission is switched off, until Deactivate clears it, while
    // isEmitting follows the setting. The pair tells ShouldAutoDestruct that emission began and
    // has ended.
    if (m_Emit)
        m_FrameInfo.hasEmitted = 1;
    m_FrameInfo.isEmitting = m_Emit ? 1 : 0;

    ParticleAnimator* animator = gameObject->QueryComponent<ParticleAnimator>();
    if (m_Emit)
    {
        // No new burst into an object that is about to destroy itself.
        const bool burstSuppressed = animator != nullptr && m_OneShot && m_Particles.empty() && animator->ShouldAutoDestruct(m_FrameInfo);
        // isEmitting is 1 here, so only ArmedAfterParticles can suppress a burst; under plain
        // Armed the first one still goes out.
        if (!burstSuppressed)
            EmitForFrame(dt);
    }
    // Also runs when emission is off, so living particles finish their lives. New particles are
    // aged in the step that created them.
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_FrameInfo, dt);
    // The renderer refreshes its scene membership and bounds after every step.
    if (LegacyParticleRendererUpdateHook listRenderer = GetLegacyParticleRendererUpdateHook())
        listRenderer(*gameObject);
}

size_t ParticleEmitter::ComputeReserveCount() const
{
    // Negative or NaN settings reserve nothing (their product could otherwise turn positive).
    if (!(m_MaxEmission >= 0.0f) || (!m_OneShot && !(m_MaxEnergy >= 0.0f)))
        return 0;
    // A burst is rounded to the nearest whole number, so 10.6 reserves 11, and is held to
    // kMaxParticles.
    if (m_OneShot)
        return EmitterCountFromFloat(std::min(m_MaxEmission + 0.5f, static_cast<float>(kMaxParticles) + 0.5f));
    // Rate times longest life is about the number alive at once: 50 per second for 3 s makes 150.
    const float product = m_MaxEmission * m_MaxEnergy;
    if (product > static_cast<float>(kMaxParticles))
        return kMaxParticles + 1;
    // 150 and 150.2 both reserve 151, so a whole product gets one slot to spare.
    return EmitterCountFromFloat(product + kEmitterReserveRoundUp);
}

void ParticleEmitter::EmitForFrame(float dt)
{
    const size_t reserve = ComputeReserveCount();
    // Capacity only grows here. It also limits the count further down, so spawning from this
    // method needs no reallocation.
    if (m_Particles.capacity() < reserve)
        m_Particles.reserve(reserve);

    // Drawn on every call, even when a one-shot emitter still has particles and creates none, so
    // the shared generator advances either way.
    float amount = LegacyRandomBetween(LegacyEmissionRandom(), m_MinEmission, m_MaxEmission);
    if (static_cast<float>(reserve) < amount)
        amount = static_cast<float>(reserve);
    size_t count = 0;
    if (m_OneShot)
    {
        // The next burst waits until the last particle of the previous one is gone.
        if (m_Particles.empty())
            count = EmitterCountFromFloat(amount + 0.5f);
    }
    else
    {
        // The fraction left over is carried to the next step, so slow rates still emit. At 10 per
        // second and 0.25 s steps the amount is 2.5: 2 particles now, and 3 in the next step.
        amount = amount * dt + m_EmissionRemainder;
        count = EmitterCountFromFloat(amount);
        // A NaN or negative amount would otherwise stay in the remainder for good.
        m_EmissionRemainder = amount >= 0.0f ? amount - static_cast<float>(count) : 0.0f;
    }
    // Applied after the remainder is worked out, so particles refused for lack of room are
    // dropped, not saved up for later.
    count = std::min(count, m_Particles.capacity() - m_Particles.size());

    if (m_UseWorldSpace)
    {
        // Shifted even when no particle is due, so the difference does not build up over steps
        // without a spawn.
        m_PreviousPosition = m_CurrentPosition;
        if (const Transform* transform = GetEmitterTransform())
            m_CurrentPosition = transform->GetPosition();
    }
    else
    {
        m_PreviousPosition = Vector3f(0.0f, 0.0f, 0.0f);
        m_CurrentPosition = Vector3f(0.0f, 0.0f, 0.0f);
    }
    // For a step of 1e-5 s or less the factor is 1, which avoids a division by zero or an enormous
    // emitter speed.
    if (count >= 1)
        SpawnParticles(count, dt > 1e-5f ? 1.0f / dt : 1.0f);
}

void ParticleEmitter::SpawnParticles(size_t count, float inverseStep)
{
    if (count == 0)
        return;
    // Only the first spawn finds the flag set. Both positions then become the same point, so the
    // first particles inherit no emitter speed.
    if (m_PositionsPending)
    {
        ResetEmitterPositions();
        m_PositionsPending = false;
    }
    const size_t firstNew = m_Particles.size();
    // The total is held to kMaxParticles here too, since a direct call does not pass through the
    // capacity limit in EmitForFrame. A full array creates nothing.
    const size_t newCount = std::min(firstNew + count, kMaxParticles);
    if (newCount == firstNew)
        return;
    m_Particles.resize(newCount, EmittedParticle{});
    Vector3f baseVelocity;
    Matrix3x3f rotation;
    ComputeSpawnFrame(baseVelocity, rotation, inverseStep);
    // The array must already have its new size, because the subclass fills the records from
    // firstNew to the end.
    InitializeNewParticles(m_Particles, baseVelocity, rotation, firstNew);
}

void ParticleEmitter::ComputeSpawnFrame(Vector3f& baseVelocity, Matrix3x3f& rotation, float inverseStep)
{
    const Transform* transform = GetEmitterTransform();
    if (m_UseWorldSpace)
    {
        if (transform != nullptr)
        {
            // Read again here so that a direct SpawnParticles call also uses the emitter's present
            // place.
            m_CurrentPosition = transform->GetPosition();
            QuaternionToMatrix3x3(transform->GetRotation(), rotation);
        }
        else
            rotation.SetIdentity();
        // The local velocity is turned into world space and a share of the emitter's own speed is
        // added. Moving 0.5 units in 0.1 s is a speed of 5, of which a scale of 0.05 passes on
        // 0.25.
        baseVelocity = rotation.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
                       (m_CurrentPosition - m_PreviousPosition) * inverseStep * m_EmitterVelocityScale;
    }
    else
    {
        // Particles are kept in the emitter's space here, so the world velocity is the one that
        // gets turned, and the emitter's movement adds nothing.
        rotation.SetIdentity();
        const Vector3f worldInLocal = transform != nullptr ? transform->InverseTransformDirection(m_WorldVelocity) : m_WorldVelocity;
        baseVelocity = m_LocalVelocity + worldInLocal;
    }
}

void ParticleEmitter::InitializeEnergy(ParticleRandom& random, EmittedParticle& particle, float frameTime) const
{
    const float energy = ClampEmitterEnergy(LegacyRandomBetween(random, m_MinEnergy, m_MaxEnergy));
    // The start energy leaves out the extras, so colours follow the drawn life.
    particle.startEnergy = energy;
    // The animator takes a step off in the same update. With 3 s of life and equal steps of 0.02
    // s, 3.021 becomes 3.001, so even a life of 0 survives its first step.
    particle.energy = energy + frameTime + 0.001f;
}
