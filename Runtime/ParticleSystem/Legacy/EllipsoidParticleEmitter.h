// The legacy emitter (ClassID 15) that places each new particle at a random point of an
// ellipsoid shell around the emitter's path during the frame, with life, velocity (base, random
// and three shape directions), rotation, spin, colour and size, all drawn from the shape
// generator in a fixed order.
#pragma once

#include "Runtime/ParticleSystem/Legacy/ParticleEmitter.h"

class EllipsoidParticleEmitter : public ParticleEmitter
{
    DECLARE_OBJECT_CLASS(EllipsoidParticleEmitter, ParticleEmitter, 15)
public:
    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void InitializeNewParticles(dynamic_array<EmittedParticle>& particles, const Vector3f& baseVelocity, const Matrix3x3f& rotation,
                                size_t firstNew) override;
    // One particle with the frame time t.
    void InitializeParticle(EmittedParticle& particle, const Vector3f& baseVelocity, const Matrix3x3f& rotation, float t);

    Vector3f m_Ellipsoid = Vector3f(1.0f, 1.0f, 1.0f);
    float m_MinEmitterRange = 0.0f;
};
