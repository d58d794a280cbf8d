/*
 * Keeps particle data as parallel arrays, where index i is the same particle in each, along with a
 * packed bit per particle. Optional arrays take part only once their flag is set, and
 * ForEachArrayInUse is the one place that decides this for resizing, reserving and copying. The
 * Enable methods bring an array to the current count and capacity, so the arrays in use stay
 * equally long. The bits are allocated by hand and follow their own count.
 */
#include "Runtime/ParticleSystem/ParticleArrays.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Memory/Allocation.h"

namespace
{
size_t RoundUpToParticleGranule(size_t n)
{
    // Rounds up to a whole granule: if the granule were 16, 17 would give 32 and 16 would stay 16.
    return (n + ParticleArrays::kCapacityGranule - 1) / ParticleArrays::kCapacityGranule * ParticleArrays::kCapacityGranule;
}

// Gives the array the common capacity and the particle count as size, every element the value.
template<class T>
void FillParticleArray(dynamic_array<T>& array, size_t capacity, size_t count, const T& value)
{
    array.reserve(capacity);
    array.resize_uninitialized(count);
    std::fill(array.begin(), array.end(), value);
}
}

ParticleArrays::~ParticleArrays()
{
    FreeParticleBits();
}

// A new per-particle array has to be visited here, or it keeps its old length on Resize and its
// old values on CopyParticle.
template<class Visitor>
void ParticleArrays::ForEachArrayInUse(Visitor&& visit)
{
    for (int axis = 0; axis < 3; ++axis)
    {
        visit(position[axis]);
        visit(velocity[axis]);
        visit(animatedVelocity[axis]);
        if (m_HasBirthEmitterVelocity)
            visit(birthEmitterVelocity[axis]);
        if (m_HasRotationAxis)
            visit(rotationAxis[axis]);
    }
    // The z rotation is always present; x and y join it only with 3D rotation.
    visit(rotation[2]);
    if (m_Has3DRotation)
    {
        visit(rotation[0]);
        visit(rotation[1]);
    }
    if (m_HasAngularVelocity)
    {
        visit(angularVelocity[2]);
        if (m_Has3DRotation)
        {
            visit(angularVelocity[0]);
            visit(angularVelocity[1]);
        }
    }
    visit(size[0]);
    if (m_Has3DSize)
    {
        visit(size[1]);
        visit(size[2]);
    }
    visit(color);
    visit(randomSeed);
    visit(agePercent);
    visit(invStartLifetime);
    for (int32_t i = 0; i < m_EmitAccumulatorCount; ++i)
        visit(emitAccumulator[i]);
}

size_t ParticleArrays::GrownCapacity(size_t n) const
{
    // At least doubles the capacity, so adding particles one at a time does not reallocate on each
    // call.
    return RoundUpToParticleGranule(std::max(n, GetCapacity() * 2));
}

void ParticleArrays::Resize(size_t n)
{
    if (n == GetParticleCount())
        return;
    if (n > GetCapacity())
        ReserveArrays(GrownCapacity(n));
    // Elements gained by growing are not given a value, so the caller must write them before they
    // are read.
    ForEachArrayInUse([n](auto& array) { array.resize_uninitialized(n); });
    GrowParticleBits(n);
}

void ParticleArrays::Reserve(size_t n)
{
    if (GetCapacity() < n)
        ReserveArrays(RoundUpToParticleGranule(n));
    GrowParticleBits(n);
}

void ParticleArrays::ReserveArrays(size_t capacity)
{
    ForEachArrayInUse([capacity](auto& array) { array.reserve(capacity); });
}

void ParticleArrays::CopyParticle(size_t dst, size_t src)
{
    ForEachArrayInUse([dst, src](auto& array) { array[dst] = array[src]; });
    // The bit moves with its particle, but only if both indices lie within the bit array, whose
    // count is separate from that of the arrays.
    if (m_UsesParticleBits && std::max(dst, src) < m_BitCount)
        SetParticleBit(dst, GetParticleBit(src));
}

void ParticleArrays::SetEmitAccumulatorCount(int32_t n)
{
    n = std::clamp<int32_t>(n, 0, kMaxEmitAccumulators);
    // Only accumulators beyond the old count are zeroed; those in use keep their fractions. One
    // dropped by a lower count starts from 0 if it returns.
    for (int32_t i = m_EmitAccumulatorCount; i < n; ++i)
        FillParticleArray(emitAccumulator[i], GetCapacity(), GetParticleCount(), 0.0f);
    m_EmitAccumulatorCount = n;
}

void ParticleArrays::EnableRotationAxis()
{
    m_HasRotationAxis = true;
    const float axis[3] = {0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 3; ++i)
        FillParticleArray(rotationAxis[i], GetCapacity(), GetParticleCount(), axis[i]);
}

void ParticleArrays::EnableAngularVelocity()
{
    m_HasAngularVelocity = true;
    for (int i = m_Has3DRotation ? 0 : 2; i < 3; ++i)
        FillParticleArray(angularVelocity[i], GetCapacity(), GetParticleCount(), 0.0f);
}

void ParticleArrays::Enable3DRotation()
{
    m_Has3DRotation = true;
    FillParticleArray(rotation[0], GetCapacity(), GetParticleCount(), 0.0f);
    FillParticleArray(rotation[1], GetCapacity(), GetParticleCount(), 0.0f);
    // With 3D rotation set, this sizes the x and y angular velocities too, and fills all three
    // axes with 0. The flag must be set before the call.
    if (m_HasAngularVelocity)
        EnableAngularVelocity();
}

void ParticleArrays::Enable3DSize()
{
    m_Has3DSize = true;
    for (int i = 1; i < 3; ++i)
    {
        size[i].reserve(GetCapacity());
        size[i].resize_uninitialized(GetParticleCount());
        // Starts y and z from the existing size, so a uniform particle looks the same after the
        // switch.
        std::copy(size[0].begin(), size[0].end(), size[i].begin());
    }
}

void ParticleArrays::EnableBirthEmitterVelocity()
{
    m_HasBirthEmitterVelocity = true;
    for (int i = 0; i < 3; ++i)
        FillParticleArray(birthEmitterVelocity[i], GetCapacity(), GetParticleCount(), 0.0f);
}

void ParticleArrays::SetUsesCollisionEvents(bool on)
{
    if (on == m_UsesCollisionEvents)
        return;
    m_UsesCollisionEvents = on;
    if (!on)
        collisionEvents.clear();
}

void ParticleArrays::SetUsesParticleBits(bool on)
{
    if (on == m_UsesParticleBits)
        return;
    // Bits switched on start at 0 for all current particles, since switching them off frees the
    // storage.
    m_UsesParticleBits = on;
    if (on)
        SetParticleBitCount(GetParticleCount());
    else
        FreeParticleBits();
}

void ParticleArrays::ClearParticleBits()
{
    if (m_Bits != nullptr)
        std::memset(m_Bits, 0, m_WordCount * sizeof(uint32_t));
}

void ParticleArrays::GrowParticleBits(size_t n)
{
    if (m_UsesParticleBits && m_BitCount < n)
        SetParticleBitCount(n);
}

void ParticleArrays::SetParticleBitCount(size_t n)
{
    // Going from 40 bits to 70 takes 3 words instead of 2: both old words are copied, the third is
    // zeroed, and the second is masked to its low 8 bits so that bits 40 to 63 begin at 0.
    const size_t wordCount = (n + 31) / 32;
    uint32_t* words = wordCount != 0 ? static_cast<uint32_t*>(VORNA_MALLOC(kMemDefault, wordCount * sizeof(uint32_t))) : nullptr;
    const size_t keptWords = std::min(wordCount, m_WordCount);
    if (keptWords != 0)
        std::memcpy(words, m_Bits, keptWords * sizeof(uint32_t));
    if (wordCount > keptWords)
        std::memset(words + keptWords, 0, (wordCount - keptWords) * sizeof(uint32_t));
    // Bits past the old count in its last word carry nothing.
    if ((m_BitCount & 31) != 0 && m_BitCount / 32 < keptWords)
        words[m_BitCount / 32] &= (1u << (m_BitCount & 31)) - 1u;
    // The old words may be freed only now, after the copy; this also resets the counts that the
    // masking above still needed.
    FreeParticleBits();
    m_Bits = words;
    m_BitCount = n;
    m_WordCount = wordCount;
    // Clears the unused high bits of the last word; for 70 bits its low 6 remain. A multiple of 32
    // fills its last word, and 0 has none to mask.
    if ((n & 31) != 0)
        m_Bits[wordCount - 1] &= (1u << (n & 31)) - 1u;
}

void ParticleArrays::FreeParticleBits()
{
    if (m_Bits != nullptr)
        VORNA_FREE(kMemDefault, m_Bits);
    m_Bits = nullptr;
    m_BitCount = 0;
    m_WordCount = 0;
}
