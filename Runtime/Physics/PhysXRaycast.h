// The ray-cast service other modules reach with GetRaycastInterface: the manager's scene ray
// casts, and the sphere sweeps and overlap tests of particle collision. Installed while the
// physics classes are initialised.
#pragma once

#include "Runtime/Misc/ModuleInterfaces.h"

class PhysXRaycast : public IRaycast
{
public:
    bool Raycast(const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask, int32_t triggerMode,
                 RaycastHit& outHit) override;
    void RaycastAll(const Vector3f& origin, const Vector3f& direction, float distance, int32_t layerMask, int32_t triggerMode,
                    std::vector<RaycastHit>& outHits) override;
    GameObject* GetHitGameObject(const RaycastHit& hit) override;
    int32_t SweepParticles(const ParticleSegment* particles, int32_t count, ParticleSweepHit* outHits, int32_t layerMask, int32_t triggerMode,
                           int32_t colliderCapacity, bool includeDynamic, bool sweepMode) override;
    void TestParticlesInColliders(const ParticleSegment* particles, uint8_t* results, int32_t count, Collider* const* colliders,
                                  int32_t colliderCount) override;
};

void InstallPhysicsRaycast();
void RemovePhysicsRaycast();
