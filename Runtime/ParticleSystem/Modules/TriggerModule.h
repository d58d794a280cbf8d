// Tests particles against up to six colliders and, for inside, outside, enter and exit, ignores
// the particle, kills it or records it for the script callback.
#pragma once

#include <cstdint>

#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;
struct Particle2DTriggerRecord;

enum ParticleOverlapAction : int32_t
{
    kParticleOverlapIgnore = 0,
    kParticleOverlapKill = 1,
    kParticleOverlapCallback = 2,
};

struct TriggerShapeReference
{
    static constexpr const char* kClassName = "Component";
};

class TriggerModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "TriggerModule"; }
    static constexpr int32_t kMaxShapes = 6;

    TriggerModule();

    void CheckConsistency();
    // One step for the particles [from, count): tests them against the slots' 3D and 2D colliders
    // (the sphere swept over the step) and kills or records them by situation.
    void Update(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t from, float dt) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kShapeNames[kMaxShapes] = {"collisionShape0", "collisionShape1", "collisionShape2",
                                                            "collisionShape3", "collisionShape4", "collisionShape5"};
        ParticleSystemModule::Transfer(transfer);
        for (int32_t i = 0; i < kMaxShapes; ++i)
            TransferParticleModuleReference<TriggerShapeReference>(transfer, m_CollisionShapes[i], kShapeNames[i]);
        transfer.Transfer(m_Inside, "inside");
        transfer.Transfer(m_Outside, "outside");
        transfer.Transfer(m_Enter, "enter");
        transfer.Transfer(m_Exit, "exit");
        transfer.Transfer(m_RadiusScale, "radiusScale");
    }

    int32_t m_Inside;
    int32_t m_Outside;
    int32_t m_Enter;
    int32_t m_Exit;
    float m_RadiusScale;
    PPtr<Object> m_CollisionShapes[kMaxShapes];

private:
    // In order: inside, outside, enter, exit records; the inside bits; inside and outside kills.
    void ApplyActions(ParticleArrays& particles, const dynamic_array<Particle2DTriggerRecord>& queries) const;
};
