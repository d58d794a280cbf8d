// One particle system's live particles as a structure of arrays: one array per scalar
// component, all of the particle count's length, so loops touch only what they use and work
// four particles at a time. Components few systems need exist only while enabled; disabling
// lowers a flag without freeing. Shared by reference count between the system and the
// geometry jobs that read it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// One collision of the frame, in world space.
struct ParticleCollisionEvent
{
    Vector3f position;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderID;
    int32_t otherID;
};

enum ParticleTriggerList : int32_t
{
    kParticleTriggerInside = 0,
    kParticleTriggerOutside = 1,
    kParticleTriggerEnter = 2,
    kParticleTriggerExit = 3,
    kParticleTriggerListCount = 4,
};

class ParticleArrays
{
public:
    // Capacities are kept multiples of this, so loops may run to the next multiple of 4.
    static constexpr size_t kCapacityGranule = 64;
    static constexpr int32_t kMaxEmitAccumulators = 2;

    ParticleArrays() = default;
    ~ParticleArrays();
    ParticleArrays(const ParticleArrays&) = delete;
    ParticleArrays& operator=(const ParticleArrays&) = delete;

    size_t GetParticleCount() const { return position[0].size(); }
    size_t GetCapacity() const { return position[0].capacity(); }

    // Every array in use gets size n; the bit set, in use and shorter, grows to n bits.
    void Resize(size_t n);
    // Every array in use gets a capacity of at least n; the bit set grows as in Resize.
    void Reserve(size_t n);
    // Copies every per-particle value in use, the per-particle bit included.
    void CopyParticle(size_t dst, size_t src);

    // Accumulators that come into use are sized and zeroed; a smaller n only lowers the count.
    void SetEmitAccumulatorCount(int32_t n);
    int32_t GetEmitAccumulatorCount() const { return m_EmitAccumulatorCount; }

    // Each sets its flag and sizes and fills its arrays (axes (0, 1, 0), the rest zeros, 3D
    // sizes copies of size x).
    void EnableRotationAxis();
    void EnableAngularVelocity();
    void Enable3DRotation();
    void Enable3DSize();
    void EnableBirthEmitterVelocity();
    // Lower the flag only; the arrays keep their memory until enabled (and refilled) again.
    void Disable3DRotation() { m_Has3DRotation = false; }
    void Disable3DSize() { m_Has3DSize = false; }

    bool HasRotationAxis() const { return m_HasRotationAxis; }
    bool HasAngularVelocity() const { return m_HasAngularVelocity; }
    bool Has3DRotation() const { return m_Has3DRotation; }
    bool Has3DSize() const { return m_Has3DSize; }
    bool HasBirthEmitterVelocity() const { return m_HasBirthEmitterVelocity; }

    // Turning it off empties the collision events.
    void SetUsesCollisionEvents(bool on);
    bool UsesCollisionEvents() const { return m_UsesCollisionEvents; }

    // Off frees the words; on sizes the set to the particle count, keeping old bits.
    void SetUsesParticleBits(bool on);
    bool UsesParticleBits() const { return m_UsesParticleBits; }
    size_t GetParticleBitCount() const { return m_BitCount; }
    size_t GetParticleBitWordCount() const { return m_WordCount; }
    bool GetParticleBit(size_t i) const { return (m_Bits[i >> 5] >> (i & 31)) & 1u; }
    void SetParticleBit(size_t i, bool value)
    {
        const uint32_t mask = 1u << (i & 31);
        m_Bits[i >> 5] = value ? (m_Bits[i >> 5] | mask) : (m_Bits[i >> 5] & ~mask);
    }
    void ClearParticleBits();

    // Owners: 1 for the system, one more per geometry job. Release answers whether the caller
    // dropped the last reference (and so frees the record).
    void AddReference() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    bool Release() { return m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1; }
    int32_t GetReferenceCount() const { return m_RefCount.load(std::memory_order_seq_cst); }

    dynamic_array<float> position[3];
    dynamic_array<float> velocity[3];
    dynamic_array<float> animatedVelocity[3];
    dynamic_array<float> birthEmitterVelocity[3];
    dynamic_array<float> rotationAxis[3];
    dynamic_array<float> rotation[3];
    dynamic_array<float> angularVelocity[3];
    dynamic_array<float> size[3];
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> agePercent;
    dynamic_array<float> invStartLifetime;
    dynamic_array<float> emitAccumulator[kMaxEmitAccumulators];
    dynamic_array<ParticleCollisionEvent> collisionEvents;
    dynamic_array<uint32_t> triggerEvents[kParticleTriggerListCount];

private:
    // Calls visit(array) for every per-particle array in use.
    template<class Visitor>
    void ForEachArrayInUse(Visitor&& visit);
    // The capacity after a growth to at least n.
    size_t GrownCapacity(size_t n) const;
    void ReserveArrays(size_t capacity);
    // Reallocates the set for n bits: old bits kept, new bits and bits at or beyond n cleared.
    void SetParticleBitCount(size_t n);
    void GrowParticleBits(size_t n);
    void FreeParticleBits();

    uint32_t* m_Bits = nullptr;
    size_t m_BitCount = 0;
    size_t m_WordCount = 0;
    bool m_HasRotationAxis = false;
    bool m_HasAngularVelocity = false;
    bool m_Has3DRotation = false;
    bool m_Has3DSize = false;
    bool m_HasBirthEmitterVelocity = false;
    bool m_UsesCollisionEvents = false;
    bool m_UsesParticleBits = false;
    int32_t m_EmitAccumulatorCount = 0;
    std::atomic<int32_t> m_RefCount{1};
};

// Adds one vector to the particles [from, to) of a component triple (velocity, animated velocity).
inline void AddToEachParticle(dynamic_array<float> (&columns)[3], size_t from, size_t to, const Vector3f& v)
{
    float* const x = columns[0].data();
    float* const y = columns[1].data();
    float* const z = columns[2].data();
    for (size_t i = from; i < to; ++i)
    {
        x[i] += v.x;
        y[i] += v.y;
        z[i] += v.z;
    }
}
