// The sub-emitter references: systems started from this system's particles at birth, at a
// collision and at death, two of each kind.
#pragma once

#include <cstdint>

#include "Runtime/ParticleSystem/ParticleSystemModule.h"

class ParticleSystem;
class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;

enum SubEmitterKind : int32_t
{
    kSubEmitterBirth = 0,
    kSubEmitterCollision = 1,
    kSubEmitterDeath = 2,
};

struct SubEmitterReference
{
    static constexpr const char* kClassName = "ParticleSystem";
};

class SubModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "SubModule"; }
    static constexpr int32_t kSlots = 6;

    SubModule() : ParticleSystemModule(false) {}

    // Every reference that resolves to a live particle system, in slot order; the count.
    int32_t GetSubEmitters(ParticleSystem* out[kSlots]) const;
    // The same for the two slots of one kind.
    int32_t GetSubEmitters(SubEmitterKind kind, ParticleSystem* out[2]) const;

    // Birth requests for the particles [from, to) whose age minus the sub-system's start delay
    // lies inside its duration; each particle carries its own emission fraction per entry.
    static void Update(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t from, size_t to,
                       float dt);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kSlotNames[kSlots] = {"subEmitterBirth", "subEmitterBirth1", "subEmitterCollision",
                                                       "subEmitterCollision1", "subEmitterDeath", "subEmitterDeath1"};
        ParticleSystemModule::Transfer(transfer);
        for (int32_t i = 0; i < kSlots; ++i)
            TransferParticleModuleReference<SubEmitterReference>(transfer, m_SubEmitters[i], kSlotNames[i]);
    }

    // Birth, birth 1, collision, collision 1, death, death 1.
    PPtr<Object> m_SubEmitters[kSlots];

private:
    int32_t CollectSubEmitters(int32_t first, int32_t count, ParticleSystem** out) const;
};
