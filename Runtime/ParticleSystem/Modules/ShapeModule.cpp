/*
 * Gives new particles their place and direction on an emission shape. PlaceParticles draws a local
 * point and direction for each particle from first on; PlaceParticle then adds the transformed
 * point to the position and redirects the velocity at its old length, so both must hold their
 * start values beforehand. Mesh shapes take the PlaceOnMesh path instead. The draws share
 * m_Random, so their number and order per shape decide what later particles get from the same
 * seed.
 */
#include "Runtime/ParticleSystem/Modules/ShapeModule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/PlaybackSettings.h"

#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"

ShapeModule::ShapeModule()
    : ParticleSystemModule(true),
      m_Type(kParticleShapeCone),
      m_Radius(1.0f),
      m_Angle(25.0f),
      m_Length(5.0f),
      m_BoxX(1.0f),
      m_BoxY(1.0f),
      m_BoxZ(1.0f),
      m_Arc(360.0f),
      m_PlacementMode(0),
      m_MeshMaterialIndex(0),
      m_MeshNormalOffset(0.0f),
      m_Random(0),
      m_RandomDirection(false),
      m_UseMeshMaterialIndex(false),
      m_UseMeshColors(true)
{
}

ShapeModule& ShapeModule::operator=(const ShapeModule& other)
{
    if (this == &other)
        return *this;
    // m_Random is not copied, so the target carries on its own random sequence. A new setting
    // needs its own line here.
    m_Type = other.m_Type;
    m_Radius = other.m_Radius;
    m_Angle = other.m_Angle;
    m_Length = other.m_Length;
    m_BoxX = other.m_BoxX;
    m_BoxY = other.m_BoxY;
    m_BoxZ = other.m_BoxZ;
    m_Arc = other.m_Arc;
    m_PlacementMode = other.m_PlacementMode;
    m_Mesh = other.m_Mesh;
    m_MeshRenderer = other.m_MeshRenderer;
    m_SkinnedMeshRenderer = other.m_SkinnedMeshRenderer;
    m_MeshMaterialIndex = other.m_MeshMaterialIndex;
    m_MeshNormalOffset = other.m_MeshNormalOffset;
    m_RandomDirection = other.m_RandomDirection;
    m_UseMeshMaterialIndex = other.m_UseMeshMaterialIndex;
    m_UseMeshColors = other.m_UseMeshColors;
    return *this;
}

void ShapeModule::CheckConsistency()
{
    // A type of -3 becomes 0; below, an angle of 120 becomes 90 and a radius of 0 becomes 0.01.
    m_Type = std::clamp<int32_t>(m_Type, 0, kParticleShapeSkinnedMeshRenderer);
    m_PlacementMode = std::clamp<int32_t>(m_PlacementMode, 0, 2);
    m_Angle = ClampModuleValue(m_Angle, 0.0f, 90.0f);
    m_Radius = RaiseModuleValue(m_Radius, 0.01f);
    // Not above 0, or NaN, gives 0.
    for (float* size : {&m_Length, &m_BoxX, &m_BoxY, &m_BoxZ})
        *size = *size > 0.0f ? *size : 0.0f;
    m_Arc = ClampModuleValue(m_Arc, 0.0f, 360.0f);
}

namespace
{
float ShapeFullTurn(float u)
{
    // u = 0 gives a full turn, u = 0.25 three quarters of one.
    return 2.0f * std::numbers::pi_v<float> * (1.0f - u);
}

Vector3f ShapeScaled(const Vector3f& v, float s)
{
    return Vector3f(v.x * s, v.y * s, v.z * s);
}

float ShapeLength(const Vector3f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// A point of the unit sphere from z = 1 - 2·u1 and the turn of u2.
Vector3f ShapeSpherePoint(float u1, float u2)
{
    // Equal steps in z cut a sphere into bands of equal area, so even draws spread the points
    // evenly. u1 = 0.25 gives z = 0.5 and a ring radius of about 0.866.
    const float z = 1.0f - 2.0f * u1;
    const float phi = ShapeFullTurn(u2);
    const float ring = std::sqrt(1.0f - z * z);
    return Vector3f(ring * std::cos(phi), ring * std::sin(phi), z);
}

// (cos φ, sin φ) normalised, both 0 when degenerate.
Vector3f ShapeUnitCircle(float phi)
{
    const Vector3f c(std::cos(phi), std::sin(phi), 0.0f);
    const float length = ShapeLength(c);
    return length > 1e-5f ? ShapeScaled(c, 1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
}
}

void ShapeModule::PlaceParticles(const PlaybackState& state, ParticleArrays& particles, const Matrix4x4f& emission, size_t first,
                                 bool setRotationAxis)
{
    if (IsMeshShape())
    {
        PlaceOnMesh(state, particles, emission, first, setRotationAxis);
        return;
    }
    if (m_Type < kParticleShapeSphere || m_Type > kParticleShapeSingleSidedEdge)
        return;
    const float alpha = m_Angle * (std::numbers::pi_v<float> / 180.0f);
    const float sinA = std::sin(alpha);
    const float cosA = std::cos(alpha);
    const float arc = m_Arc * (std::numbers::pi_v<float> / 180.0f);
    const float r = m_Radius;
    const size_t count = particles.GetParticleCount();
    for (size_t i = first; i < count; ++i)
    {
        Vector3f p(0.0f, 0.0f, 0.0f);
        Vector3f d(0.0f, 0.0f, 1.0f);
        bool randomDirection = m_RandomDirection;
        switch (m_Type)
        {
            case kParticleShapeSphere:
            case kParticleShapeHemiSphere:
            {
                // The draws go into named values one by one because C++ does not fix the order in
                // which function arguments are evaluated; drawing inside the call could swap u1
                // and u2.
                const float u1 = m_Random.NextFraction();
                const float u2 = m_Random.NextFraction();
                // The cube root evens the points out over the volume: a draw of 0.125 gives half
                // the radius, which encloses an eighth of the ball.
                const float s = std::pow(m_Random.NextFraction(), 1.0f / 3.0f);
                p = ShapeScaled(ShapeSpherePoint(u1, u2), r * s);
                break;
            }
            case kParticleShapeSphereShell:
            case kParticleShapeHemiSphereShell:
            {
                const float u1 = m_Random.NextFraction();
                const float u2 = m_Random.NextFraction();
                p = ShapeScaled(ShapeSpherePoint(u1, u2), r);
                break;
            }
            case kParticleShapeCone:
            {
                const float phi = ShapeFullTurn(m_Random.NextFraction());
                // The square root evens the points out over the disc: a draw of 0.75 gives s =
                // 0.5, the circle that encloses a quarter of the area.
                const float s = std::sqrt(1.0f - m_Random.NextFraction());
                p = Vector3f(r * s * std::cos(phi), r * s * std::sin(phi), 0.0f);
                float dirPhi = phi;
                float dirS = s;
                if (m_RandomDirection)
                {
                    dirPhi = ShapeFullTurn(m_Random.NextFraction());
                    dirS = std::sqrt(1.0f - m_Random.NextFraction());
                }
                // The tilt grows with dirS: 0 points straight along z, 1 leans out by the full
                // angle. At 30 degrees, dirS = 0.5 gives 0.25 sideways against 0.866 along z, a
                // lean of about 16 degrees.
                d = Vector3f(sinA * dirS * std::cos(dirPhi), sinA * dirS * std::sin(dirPhi), cosA);
                // A random direction was already chosen inside the cone; left set, the flag would
                // make PlaceParticle replace it with one from the whole sphere.
                randomDirection = false;
                break;
            }
            case kParticleShapeBox:
            {
                const float u1 = m_Random.NextFraction();
                const float u2 = m_Random.NextFraction();
                const float u3 = m_Random.NextFraction();
                p = Vector3f(m_BoxX * 0.5f * (1.0f - 2.0f * u1), m_BoxY * 0.5f * (1.0f - 2.0f * u2), m_BoxZ * 0.5f * (1.0f - 2.0f * u3));
                break;
            }
            case kParticleShapeConeShell:
            {
                const Vector3f c = ShapeUnitCircle(ShapeFullTurn(m_Random.NextFraction()));
                p = ShapeScaled(c, r);
                d = Vector3f(sinA * c.x, sinA * c.y, cosA);
                if (m_RandomDirection)
                {
                    const float dirPhi = ShapeFullTurn(m_Random.NextFraction());
                    const float dirS = std::sqrt(1.0f - m_Random.NextFraction());
                    d = Vector3f(sinA * dirS * std::cos(dirPhi), sinA * dirS * std::sin(dirPhi), cosA);
                }
                randomDirection = false;
                break;
            }
            case kParticleShapeConeVolume:
            case kParticleShapeConeVolumeShell:
            {
                Vector3f base;
                if (m_Type == kParticleShapeConeVolume)
                {
                    const float phi = ShapeFullTurn(m_Random.NextFraction());
                    const float s = std::sqrt(1.0f - m_Random.NextFraction());
                    base = Vector3f(s * std::cos(phi), s * std::sin(phi), 0.0f);
                }
                else
                    base = ShapeUnitCircle(ShapeFullTurn(m_Random.NextFraction()));
                // Taken from the unit base before the radius is applied, so the radius does not
                // affect the tilt.
                d = Vector3f(sinA * base.x, sinA * base.y, cosA);
                p = ShapeScaled(base, r);
                const float along = m_Length * m_Random.NextFraction();
                // Dividing by the length makes along a distance on the slanted line, not a height:
                // at 60 degrees on the rim, along = 4 raises z by 2. The test below covers 90
                // degrees, where cosA is nearly 0 and a base point at the centre leaves d without
                // length.
                const float length = std::sqrt(d.x * d.x + d.y * d.y + cosA * cosA);
                if (length > 1e-5f)
                {
                    const Vector3f offset = ShapeScaled(d, along / length);
                    p = Vector3f(p.x + offset.x, p.y + offset.y, p.z + offset.z);
                }
                break;
            }
            case kParticleShapeCircle:
            {
                // An arc of 90 degrees with a draw of 0.5 puts the particle at 45 degrees.
                const float phi = arc * (1.0f - m_Random.NextFraction());
                const float u2 = m_Random.NextFraction();
                // rho is linear in u2, from r down to 1e-5, so even draws lie denser towards the
                // centre; r = 2 and u2 = 0.25 give about 1.5.
                const float rho = 1e-5f * u2 + r * (1.0f - u2);
                p = Vector3f(rho * std::cos(phi), rho * std::sin(phi), 0.0f);
                d = p;
                break;
            }
            case kParticleShapeCircleEdge:
            {
                const float phi = arc * (1.0f - m_Random.NextFraction());
                p = Vector3f(r * std::cos(phi), r * std::sin(phi), 0.0f);
                d = p;
                break;
            }
            case kParticleShapeSingleSidedEdge:
                // With r = 2, a draw of 0.25 gives x = 1.
                p = Vector3f(r * (1.0f - 2.0f * m_Random.NextFraction()), 0.0f, 0.0f);
                d = Vector3f(0.0f, 1.0f, 0.0f);
                break;
            default:
                break;
        }
        // Mirroring the lower half upwards must come before d is taken from p, or directions would
        // still point down.
        if (m_Type == kParticleShapeHemiSphere || m_Type == kParticleShapeHemiSphereShell)
            p.z = std::fabs(p.z);
        // This comparison relies on the sphere and hemisphere types having the lowest enumerator
        // values.
        if (m_Type <= kParticleShapeHemiSphereShell)
            d = p;
        PlaceParticle(state, particles, emission, i, p, d, randomDirection, setRotationAxis);
    }
}

void ShapeModule::PlaceParticle(const PlaybackState& state, ParticleArrays& particles, const Matrix4x4f& emission, size_t i,
                                Vector3f p, Vector3f d, bool randomDirection, bool setRotationAxis)
{
    if (randomDirection)
    {
        const float w1 = m_Random.NextFraction();
        const float w2 = m_Random.NextFraction();
        d = ShapeSpherePoint(w1, w2);
    }
    const float length = ShapeLength(d);
    // A direction too short to normalise becomes zero, and the particle's velocity with it.
    d = length > 1e-5f ? ShapeScaled(d, 1.0f / length) : Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f scaled(p.x * state.shapeScale.x, p.y * state.shapeScale.y, p.z * state.shapeScale.z);
    const Vector3f moved = emission.MultiplyVector3(scaled);
    particles.position[0][i] += moved.x;
    particles.position[1][i] += moved.y;
    particles.position[2][i] += moved.z;
    // Just the length of the old velocity is used, so a particle that arrives with zero velocity
    // stays at rest.
    const Vector3f oldVelocity(particles.velocity[0][i], particles.velocity[1][i], particles.velocity[2][i]);
    const Vector3f velocity = emission.MultiplyVector3(ShapeScaled(d, ShapeLength(oldVelocity)));
    particles.velocity[0][i] = velocity.x;
    particles.velocity[1][i] = velocity.y;
    particles.velocity[2][i] = velocity.z;
    if (!setRotationAxis || !particles.HasRotationAxis())
        return;
    // d's xy part turned by 90 degrees: (0.6, 0, 0.8) gives (0, 0.6, 0), scaled to (0, 1, 0)
    // below. If d lies within about 6 degrees of z, that part is shorter than 0.1 and the
    // particle's offset is used instead; if that is too short as well, the y axis stands in.
    Vector3f axis(-d.y, d.x, 0.0f);
    if (axis.x * axis.x + axis.y * axis.y <= 0.01f)
        axis = Vector3f(-moved.y, moved.x, 0.0f);
    const float axisLength2 = axis.x * axis.x + axis.y * axis.y;
    axis = axisLength2 <= 0.01f ? Vector3f(0.0f, 1.0f, 0.0f) : ShapeScaled(axis, 1.0f / std::sqrt(axisLength2));
    particles.rotationAxis[0][i] = axis.x;
    particles.rotationAxis[1][i] = axis.y;
    particles.rotationAxis[2][i] = axis.z;
}
