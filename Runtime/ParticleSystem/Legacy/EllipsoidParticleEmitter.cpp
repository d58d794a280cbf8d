/*
 * Gives newly emitted particles their random start values and widens the frame's bounds by their
 * positions. InitializeNewParticles handles the array from firstNew to its end and passes each
 * element to InitializeParticle. The draws come from the shared shape generator, which restarts
 * from a fixed seed after a scene load, so adding, dropping or reordering a draw changes the
 * values that follow it. Class initialisation registers that restart together with the transfer
 * functions, and the clean-up takes both back.
 */
#include "Runtime/ParticleSystem/Legacy/EllipsoidParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Math/TransferMetaFlags.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"

namespace
{
constexpr float kEllipsoidTwoPi = 6.2831855f;
constexpr float kEllipsoidPi = 3.1415927f;
constexpr float kEllipsoidThird = 0.33333334f;

IMPLEMENT_OBJECT_SERIALIZE(EllipsoidParticleEmitter, s_EllipsoidEmitterTransfer);

void ReseedLegacyShapeRandom()
{
    LegacyShapeRandom().Seed(kLegacyShapeSeed);
}

void InitializeEllipsoidEmitterClass()
{
    CallbackArray<>& afterLoad = GetEngineCallbackRegistry().afterSceneLoad;
    // The check keeps a repeated initialisation from registering the callback twice.
    if (!afterLoad.IsRegistered(&ReseedLegacyShapeRandom))
        afterLoad.Register(&ReseedLegacyShapeRandom);
    RegisterObjectTransferFunctions(EllipsoidParticleEmitter::kClassID, &s_EllipsoidEmitterTransfer);
}

void CleanupEllipsoidEmitterClass()
{
    GetEngineCallbackRegistry().afterSceneLoad.Unregister(&ReseedLegacyShapeRandom);
    RegisterObjectTransferFunctions(EllipsoidParticleEmitter::kClassID, nullptr);
}

// The unit vector of v, or zero when v is not longer than 1e-5.
Vector3f EllipsoidDirection(const Vector3f& v, float length)
{
    return length > 1e-5f ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// (sinθ·cosφ, sinθ·sinφ, cosθ)·ρ from the cosine c, the azimuth and the radius.
Vector3f EllipsoidSpherePoint(float c, float phi, float rho)
{
    // Needs c within -1 to 1; beyond that the root would be taken of a negative number.
    const float s = std::sqrt(1.0f - c * c);
    return Vector3f(s * std::cos(phi) * rho, s * std::sin(phi) * rho, c * rho);
}
}

IMPLEMENT_OBJECT_CLASS(EllipsoidParticleEmitter, &InitializeEllipsoidEmitterClass, nullptr, &CleanupEllipsoidEmitterClass)

EllipsoidParticleEmitter::EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode)
{
}

template<class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    // The order of these calls is the serialized layout: base fields, alignment, then the two
    // fields of this class.
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", kLegacyParticleMetaNotEditable | kMathMetaFlagCompactValue);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}

template void EllipsoidParticleEmitter::Transfer(BinaryWriteTransfer&);
template void EllipsoidParticleEmitter::Transfer(BinaryReadTransfer&);
template void EllipsoidParticleEmitter::Transfer(ReferenceRemapTransfer&);
template void EllipsoidParticleEmitter::Transfer(TypeTreeBuildTransfer&);
template void EllipsoidParticleEmitter::Transfer(SwappedBinaryReadTransfer&);
template void EllipsoidParticleEmitter::Transfer(ConvertingReadTransfer&);

void EllipsoidParticleEmitter::InitializeNewParticles(dynamic_array<EmittedParticle>& particles, const Vector3f& baseVelocity,
                                                      const Matrix3x3f& rotation, size_t firstNew)
{
    // The frame's time, also when a script advanced the emitter by another step.
    const float t = LegacyParticleFrameDeltaTime();
    // Held by reference and only widened in the loop, so the bounds keep what they already
    // covered.
    ParticleFrameInfo& info = GetFrameInfo();
    for (size_t i = firstNew; i < particles.size(); ++i)
    {
        InitializeParticle(particles[i], baseVelocity, rotation, t);
        info.boundsMin = Min(info.boundsMin, particles[i].position);
        info.boundsMax = Max(info.boundsMax, particles[i].position);
    }
}

void EllipsoidParticleEmitter::InitializeParticle(EmittedParticle& p, const Vector3f& baseVelocity, const Matrix3x3f& rotation, float t)
{
    ParticleRandom& random = LegacyShapeRandom();
    InitializeEnergy(random, p, t);
    // Two separate draws spread the start: one along the way baseVelocity covers in t, one along
    // the emitter's path since its previous position. With a speed of 10, t = 0.02 and a first
    // draw of 0.25, the velocity part adds 10 * 0.75 * 0.02 = 0.15.
    p.position = m_PreviousPosition;
    p.position += baseVelocity * ((1.0f - random.NextFraction()) * t);
    p.position += (m_CurrentPosition - m_PreviousPosition) * random.NextFraction();

    // An even cosine with an even azimuth spreads directions evenly over the sphere; an even polar
    // angle would crowd them at the poles.
    const float c = 1.0f - 2.0f * random.NextFraction();
    const float phi = (1.0f - random.NextFraction()) * kEllipsoidTwoPi;
    // The blend between the minimum range and 1 is made on the cube of the radius, which spreads
    // points evenly through the volume. A minimum range of 0.125 therefore gives an inner radius
    // of 0.5, not 0.125.
    const float r6 = random.NextFraction();
    // A negative minimum range would take the cube root of a negative number: clamped to the centre.
    const float rho = std::pow(std::max(0.0f, m_MinEmitterRange * r6 + (1.0f - r6)), kEllipsoidThird);
    // The offset stays in the emitter's unrotated axes because the three shape directions below
    // are built from it and rotated on their own.
    const Vector3f offset = Scale(EllipsoidSpherePoint(c, phi, rho), m_Ellipsoid);
    p.position += rotation.MultiplyVector3(offset);

    p.velocity = baseVelocity;
    // The random velocity is a point of the full unit ball, without an inner radius, stretched per
    // axis by m_RndVelocity.
    const float cv = 1.0f - 2.0f * random.NextFraction();
    const float phiv = (1.0f - random.NextFraction()) * kEllipsoidTwoPi;
    const float rhov = std::pow(random.NextFraction(), kEllipsoidThird);
    p.velocity += rotation.MultiplyVector3(Scale(EllipsoidSpherePoint(cv, phiv, rhov), m_RndVelocity));

    // The draw happens only with m_RndRotation set, so switching the flag shifts every later draw
    // of the generator.
    p.rotation = m_RndRotation ? (1.0f - random.NextFraction()) * kEllipsoidTwoPi : 0.0f;
    // Degrees become radians: 90 with no random part gives 90 / 360 * 2π, about 1.57. The random
    // part reaches equally far to both sides.
    p.angularVelocity = (m_AngularVelocity + m_RndAngularVelocity * (1.0f - 2.0f * random.NextFraction())) / 360.0f * 2.0f * kEllipsoidPi;

    const float x = offset.x;
    const float y = offset.y;
    const float z = offset.z;
    // Perpendicular to the offset and level in the xz plane, so it circles the y axis; on that
    // axis it is zero and m_TangentVelocity.x adds nothing.
    const Vector3f around = EllipsoidDirection(Vector3f(z, 0.0f, -x), std::sqrt(x * x + z * z));
    // The second direction keeps x and −y although it is normalised by the length of (x, y).
    const Vector3f second = EllipsoidDirection(Vector3f(x, 0.0f, -y), std::sqrt(x * x + y * y));
    // Points away from the centre through the scaled offset, which on an uneven ellipsoid differs
    // from the surface normal.
    const Vector3f radial = EllipsoidDirection(offset, std::sqrt(x * x + y * y + z * z));
    p.velocity += rotation.MultiplyVector3(around * m_TangentVelocity.x);
    p.velocity += rotation.MultiplyVector3(second * m_TangentVelocity.y);
    p.velocity += rotation.MultiplyVector3(radial * m_TangentVelocity.z);

    p.color = 0xFFFFFFFFu;
    p.size = LegacyRandomBetween(random, m_MinSize, m_MaxSize);
}
