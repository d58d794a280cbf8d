// The legacy animator (ClassID 12): called by the emitter on its object once per step, it ages the
// particles and removes the dead ones, colours them from five keys over their life, applies force,
// random force, damping and a velocity rotation, moves, grows and spins them, recomputes the
// bounds and the largest reachable size, and destroys its object when it ran empty if armed.
#pragma once

#include <cstdint>

#include "Runtime/Core/Component.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRecords.h"
#include "Runtime/Utilities/dynamic_array.h"

enum class AutoDestructState : int32_t
{
    Off = 0,
    Armed = 1,
    ArmedAfterParticles = 2,
};

class ParticleAnimator : public Vorna::Component
{
    DECLARE_OBJECT_CLASS(ParticleAnimator, Vorna::Component, 12)
public:
    static constexpr int32_t kColorKeyCount = 5;
    // The destroy delay that means "at the delayed-call manager's next run".
    static constexpr float kAutoDestructDelay = -100.0f;

    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void UpdateAnimator(dynamic_array<EmittedParticle>& particles, ParticleFrameInfo& info, float dt);
    bool ShouldAutoDestruct(const ParticleFrameInfo& info) const;
    void SimulateParticles(dynamic_array<EmittedParticle>& particles, ParticleFrameInfo& info, float dt);

    AutoDestructState GetAutoDestructState() const { return m_AutoDestruct; }
    void SetAutoDestruct(bool on) { m_AutoDestruct = on ? AutoDestructState::Armed : AutoDestructState::Off; }

    bool m_DoesAnimateColor = true;
    ColorRGBA32 m_ColorAnimation[kColorKeyCount] = {ColorRGBA32(0x0AFFFFFFu), ColorRGBA32(0xB4FFFFFFu), ColorRGBA32(0xFFFFFFFFu),
                                                    ColorRGBA32(0xB4FFFFFFu), ColorRGBA32(0x0AFFFFFFu)};
    Vector3f m_WorldRotationAxis = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_LocalRotationAxis = Vector3f(0.0f, 0.0f, 0.0f);
    float m_SizeGrow = 0.0f;
    Vector3f m_RndForce = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_Force = Vector3f(0.0f, 0.0f, 0.0f);
    float m_Damping = 1.0f;
    bool m_StopSimulation = false;

private:
    AutoDestructState m_AutoDestruct = AutoDestructState::Off;
};

// The packed colour a of weight w/256 towards b, two channels at a time.
uint32_t BlendLegacyParticleColor(uint32_t a, uint32_t b, uint32_t weight);
