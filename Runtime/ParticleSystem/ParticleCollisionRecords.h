// The records particle collision passes between its steps: a plane of the frame and one
// particle's nearest surface of a step.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Vector3.h"

// normal · p + distance = 0, normal of unit length.
struct CollisionPlane
{
    Vector3f normal;
    float distance;
    int32_t transformID;
};

struct ParticleCollisionResult
{
    Vector3f normal;
    // The largest float: no surface.
    float distance;
    // Bits 1..31 the collider's instance ID (read back with an arithmetic shift); bit 0 set when
    // the surface comes from an exact query of this step.
    int32_t packedID;
    // The collider's body, else the collider; a plane's transform.
    int32_t otherID;
};

// Collision and trigger radius: half the size (the largest axis with 3D sizes), scaled.
template<class Particles>
inline float ParticleCollisionRadius(const Particles& particles, size_t i, float radiusScale)
{
    float size = particles.size[0][i];
    if (particles.Has3DSize())
        size = std::max(size, std::max(particles.size[1][i], particles.size[2][i]));
    return size * 0.5f * radiusScale;
}
