/*
 * Advances one emitter's particle array by a step, in place. UpdateAnimator deals with the empty
 * array and the auto-destruct state, then resets the bounds and has SimulateParticles age, colour,
 * move and compact the records. Results go back through the array and the frame info, whose space
 * flag, emission flags, largest size and largest energy the caller must have filled in first.
 * Random force draws from the module's shared animator generator, which an after-load callback
 * seeds again.
 */
#include "Runtime/ParticleSystem/Legacy/ParticleAnimator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/GameObjectUtility/DestroyObjectDelayed.h"
#include "Runtime/Math/TransferMetaFlags.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(ParticleAnimator, s_ParticleAnimatorTransfer);

void ReseedLegacyAnimatorRandom()
{
    LegacyAnimatorRandom().Seed(kLegacyAnimatorSeed);
}

void InitializeParticleAnimatorClass()
{
    CallbackArray<>& afterLoad = GetEngineCallbackRegistry().afterSceneLoad;
    // Keeps a repeated class start from adding the callback a second time.
    if (!afterLoad.IsRegistered(&ReseedLegacyAnimatorRandom))
        afterLoad.Register(&ReseedLegacyAnimatorRandom);
    RegisterObjectTransferFunctions(ParticleAnimator::kClassID, &s_ParticleAnimatorTransfer);
}

void CleanupParticleAnimatorClass()
{
    GetEngineCallbackRegistry().afterSceneLoad.Unregister(&ReseedLegacyAnimatorRandom);
    RegisterObjectTransferFunctions(ParticleAnimator::kClassID, nullptr);
}

const char* const kAnimatorColorKeyNames[ParticleAnimator::kColorKeyCount] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                                                               "colorAnimation[3]", "colorAnimation[4]"};
}

IMPLEMENT_OBJECT_CLASS(ParticleAnimator, &InitializeParticleAnimatorClass, nullptr, &CleanupParticleAnimatorClass)

uint32_t BlendLegacyParticleColor(uint32_t a, uint32_t b, uint32_t weight)
{
    // Two channels share a word with an empty byte above each to take the product. A negative
    // difference wraps as unsigned and comes out right after the addition and the mask.
    const uint32_t low = ((a & 0x00FF00FFu) + ((weight * ((b & 0x00FF00FFu) - (a & 0x00FF00FFu))) >> 8)) & 0x00FF00FFu;
    // These differences sit eight bits lower, so the multiplication itself lifts them back into
    // place. Alpha 10 towards 180 at weight 128 gives 10 + 85 = 95.
    const uint32_t high = ((a & 0xFF00FF00u) + weight * (((b >> 8) & 0x00FF00FFu) - ((a & 0xFF00FF00u) >> 8))) & 0xFF00FF00u;
    return low | high;
}

ParticleAnimator::ParticleAnimator(MemoryLabel label, ObjectCreationMode mode) : Vorna::Component(label, mode)
{
}

template<class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    const uint32_t vectorMeta = kLegacyParticleMetaNotEditable | kMathMetaFlagCompactValue;
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    // Each key is stored as a separate named field, not as an array, so the names are part of the
    // stored form.
    for (int32_t i = 0; i < kColorKeyCount; ++i)
        transfer.Transfer(m_ColorAnimation[i], kAnimatorColorKeyNames[i], kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis", kMathMetaFlagCompactValue);
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis", kMathMetaFlagCompactValue);
    transfer.Transfer(m_SizeGrow, "sizeGrow", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_RndForce, "rndForce", vectorMeta);
    transfer.Transfer(m_Force, "force", vectorMeta);
    transfer.Transfer(m_Damping, "damping", kLegacyParticleMetaNotEditable);
    transfer.Transfer(m_StopSimulation, "stopSimulation", kMetaFlagHideInEditor);
    // Stored as a bool: a reload keeps "armed after particles".
    bool autodestruct = m_AutoDestruct != AutoDestructState::Off;
    transfer.Transfer(autodestruct, "autodestruct");
    if (transfer.IsReading())
    {
        // A stored false disarms from either armed state; a stored true changes only Off.
        if (!autodestruct)
            m_AutoDestruct = AutoDestructState::Off;
        else if (m_AutoDestruct == AutoDestructState::Off)
            m_AutoDestruct = AutoDestructState::Armed;
    }
    // Runs for every kind of transfer, not just reads. Damping ends up in 0 to 1, and NaN fails
    // the comparison and becomes 0.
    m_Damping = m_Damping > 0.0f ? std::min(m_Damping, 1.0f) : 0.0f;
}

// The template's body is visible only here, so each transfer type used elsewhere needs its
// instantiation in this list to link.
template void ParticleAnimator::Transfer(BinaryWriteTransfer&);
template void ParticleAnimator::Transfer(BinaryReadTransfer&);
template void ParticleAnimator::Transfer(ReferenceRemapTransfer&);
template void ParticleAnimator::Transfer(TypeTreeBuildTransfer&);
template void ParticleAnimator::Transfer(SwappedBinaryReadTransfer&);
template void ParticleAnimator::Transfer(ConvertingReadTransfer&);

// Does not look at the particles: that the array is empty is for the caller to check, as
// UpdateAnimator and UpdateEmitter do.
bool ParticleAnimator::ShouldAutoDestruct(const ParticleFrameInfo& info) const
{
    if (m_AutoDestruct == AutoDestructState::Off || !IsWorldPlaying())
        return false;
    // Plain Armed has seen no particle yet, so it also needs emission that began and has been
    // switched off. An emitter still waiting for its first particle is therefore kept.
    return m_AutoDestruct == AutoDestructState::ArmedAfterParticles || (info.hasEmitted == 1 && info.isEmitting == 0);
}

void ParticleAnimator::UpdateAnimator(dynamic_array<EmittedParticle>& particles, ParticleFrameInfo& info, float dt)
{
    // With no particles the simulation is skipped and the bounds keep their previous values.
    if (particles.empty())
    {
        if (ShouldAutoDestruct(info))
            if (GameObject* gameObject = GetGameObjectPtr())
                DestroyObjectDelayed(*gameObject, kAutoDestructDelay);
        return;
    }
    // Comes before the stop check, so a halted animator still notes that particles existed.
    if (m_AutoDestruct == AutoDestructState::Armed)
        m_AutoDestruct = AutoDestructState::ArmedAfterParticles;
    if (m_StopSimulation)
        return;
    const float infinity = std::numeric_limits<float>::infinity();
    // Inverted bounds, so the first surviving particle replaces both corners. Whatever spawning
    // added to them is dropped and rebuilt from the moved positions.
    info.boundsMin = Vector3f(infinity, infinity, infinity);
    info.boundsMax = Vector3f(-infinity, -infinity, -infinity);
    SimulateParticles(particles, info, dt);
    // Growing particles are largest at the end of the longest life: size 0.1, growth 1 and 3 s
    // give 0.1 × 2³ = 0.8. Shrinking ones are largest at birth.
    info.maxParticleSize = m_SizeGrow >= 0.0f ? info.emitterMaxSize * std::pow(1.0f + m_SizeGrow, info.maxEnergy) : info.emitterMaxSize;
}

void ParticleAnimator::SimulateParticles(dynamic_array<EmittedParticle>& particles, ParticleFrameInfo& info, float dt)
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransform<Transform>() : nullptr;
    Vector3f axis;
    // The two axes are summed in the space the particles are stored in, so only the one from the
    // other space is turned.
    if (info.useWorldSpace)
        axis = m_WorldRotationAxis + (transform != nullptr ? transform->TransformDirection(m_LocalRotationAxis) : m_LocalRotationAxis);
    else
        axis = (transform != nullptr ? transform->InverseTransformDirection(m_WorldRotationAxis) : m_WorldRotationAxis) + m_LocalRotationAxis;
    const Vector3f stepAxis = axis * dt;
    // Damping and growth are factors per second; the power makes two half steps equal one whole
    // step. Damping 0.25 over 0.5 s keeps half the velocity.
    const float damp = std::pow(m_Damping, dt);
    const float grow = std::pow(1.0f + m_SizeGrow, dt);
    // Death colour first.
    uint32_t keys[kColorKeyCount];
    for (int32_t i = 0; i < kColorKeyCount; ++i)
        keys[i] = m_ColorAnimation[kColorKeyCount - 1 - i].GetUInt32();
    // The loop works on copies of the generator, the bounds and the settings: the particles'
    // stores could alias any of them as seen by the compiler, which would then store and reload
    // them at every step (the bounds and the generator through memory on each particle's chain).
    ParticleRandom& sharedRandom = LegacyAnimatorRandom();
    ParticleRandom random = sharedRandom;
    const bool animateColor = m_DoesAnimateColor;
    const Vector3f forceStep = m_Force * dt;
    const Vector3f rndForceStep = m_RndForce * dt;
    Vector3f boundsMin = info.boundsMin;
    Vector3f boundsMax = info.boundsMax;

    EmittedParticle* const all = particles.data();
    size_t count = particles.size();
    size_t i = 0;
    while (i < count)
    {
        EmittedParticle& p = all[i];
        p.energy -= dt;
        // The negated test also removes a particle whose energy is NaN.
        if (!(p.energy > 0.0f))
        {
            // Swap-remove: the last particle takes this slot and is processed here.
            p = all[--count];
            // i stays where it is. If the dead particle was itself the last, it was copied onto
            // itself and the loop ends. Array order is not kept.
            continue;
        }
        if (animateColor)
        {
            // A NaN life fraction (crafted start energy) takes the death colour.
            const float fraction = p.energy * 4.0f / p.startEnergy;
            // Staying below 4 holds k to 3 at most, so keys[k + 1] is inside the array even for a
            // new particle, whose energy can exceed its start energy.
            const float c = fraction > 0.0f ? std::min(fraction, 4.0f - 1e-5f) : 0.0f;
            const int32_t k = static_cast<int32_t>(c);
            // With 2.625 of 3 s left, c is 3.5: k is 3 and the weight 128, half way between
            // keys[3] and keys[4].
            const uint32_t weight = static_cast<uint32_t>(static_cast<int32_t>((c - static_cast<float>(k)) * 255.0f + 0.5f));
            p.color = BlendLegacyParticleColor(keys[k], keys[k + 1], weight);
        }
        // Every survivor takes three draws, even with no random force set, so that setting does
        // not shift the sequence. Separate statements fix the order x, y, z.
        const float rx = random.NextFraction();
        const float ry = random.NextFraction();
        const float rz = random.NextFraction();
        // Per component: in the vector form the compiler's shuffles left the generator's integer
        // conversion merging into a register last written by the previous particle's velocity,
        // which chained every particle's step onto the one before.
        const float vx = p.velocity.x * damp + forceStep.x + rndForceStep.x * (1.0f - 2.0f * rx);
        const float vy = p.velocity.y * damp + forceStep.y + rndForceStep.y * (1.0f - 2.0f * ry);
        const float vz = p.velocity.z * damp + forceStep.z + rndForceStep.z * (1.0f - 2.0f * rz);
        // Adds the cross product of the step axis and the damped, forced velocity, which turns it
        // by a small angle about the axis.
        const Vector3f v(vx + (stepAxis.y * vz - stepAxis.z * vy), vy + (stepAxis.z * vx - stepAxis.x * vz), vz + (stepAxis.x * vy - stepAxis.y * vx));
        p.velocity = v;
        p.position += v * dt;
        p.size *= grow;
        // Bounds cover particle centres after the move; their size is reported apart, as
        // maxParticleSize.
        boundsMin = Min(boundsMin, p.position);
        boundsMax = Max(boundsMax, p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    // count can only have shrunk, so no uninitialised record appears.
    particles.resize_uninitialized(count);
    // Without this the next call would repeat the same draws.
    sharedRandom = random;
    info.boundsMin = boundsMin;
    info.boundsMax = boundsMax;
}
