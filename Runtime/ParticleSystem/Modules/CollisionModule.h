// Makes particles bounce off, slide along or die on up to six planes given by transforms, or on
// the colliders of the physics world, with per-collision dampen, bounce and energy loss.
#pragma once

#include <cstdint>

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/XorShift128.h"
#include "Runtime/Utilities/ParticleCollisionCache.h"

class ParticleArrays;
struct PlaybackSettings;
struct PlaybackState;
struct ParticleCollisionResult;

enum ParticleCollisionType : int32_t
{
    kParticleCollisionPlanes = 0,
    kParticleCollisionWorld = 1,
};

enum ParticleCollisionMode : int32_t
{
    kParticleCollision3D = 0,
    kParticleCollision2D = 1,
};

struct CollisionPlaneReference
{
    static constexpr const char* kClassName = "Transform";
};

// The layer mask's stored form.
struct ParticleCollisionLayerMask
{
    uint32_t m_Bits = 0xFFFFFFFFu;

    static const char* GetTypeString() { return "BitField"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Bits, "m_Bits");
    }
};

class CollisionModule : public ParticleSystemModule
{
public:
    static const char* GetTypeString() { return "CollisionModule"; }
    static constexpr int32_t kVersion = 3;
    static constexpr int32_t kMaxPlanes = 6;

    CollisionModule();

    void CheckConsistency();
    void Reseed(uint32_t seed) { m_Random.Seed(seed); }

    // Main thread, before the job: the planes of the resolving slots in world space.
    void PrepareCollisionPlanes(PlaybackState& state) const;
    // In the job, before the steps: the planes brought into a local simulation space.
    void PlanesToLocalSpace(const PlaybackSettings& settings, PlaybackState& state) const;
    static void FreeCollisionPlanes(PlaybackState& state);
    // One step for the particles [from, count): finds each particle's surface, bounces it off,
    // queues collision sub-emitter requests and events, kills particles outside the speed range.
    void Update(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t from, float dt);

    // Version 3. Version 1 stored dampen, bounce and energy loss as plain floats; up to version
    // 2 a 3D world collision had no radius scale of its own (0.01).
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2", "plane3", "plane4", "plane5"};

        ParticleSystemModule::Transfer(transfer);
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_Type, "type");
        transfer.Transfer(m_CollisionMode, "collisionMode");
        for (int32_t i = 0; i < kMaxPlanes; ++i)
            TransferParticleModuleReference<CollisionPlaneReference>(transfer, m_Planes[i], kPlaneNames[i]);
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            TransferLegacyScalar(transfer, m_Dampen, "dampen");
            TransferLegacyScalar(transfer, m_Bounce, "bounce");
            TransferLegacyScalar(transfer, m_EnergyLossOnCollision, "energyLossOnCollision");
        }
        else
        {
            transfer.Transfer(m_Dampen, "m_Dampen");
            transfer.Transfer(m_Bounce, "m_Bounce");
            transfer.Transfer(m_EnergyLossOnCollision, "m_EnergyLossOnCollision");
        }
        transfer.Transfer(m_MinKillSpeed, "minKillSpeed");
        transfer.Transfer(m_MaxKillSpeed, "maxKillSpeed");
        transfer.Transfer(m_RadiusScale, "radiusScale");
        transfer.Transfer(m_CollidesWith, "collidesWith");
        transfer.Transfer(m_MaxCollisionShapes, "maxCollisionShapes");
        transfer.Transfer(m_Quality, "quality");
        transfer.Transfer(m_VoxelSize, "voxelSize");
        transfer.Transfer(m_CollisionMessages, "collisionMessages");
        transfer.Transfer(m_CollidesWithDynamic, "collidesWithDynamic");
        transfer.Transfer(m_InteriorCollisions, "interiorCollisions");
        transfer.Align();
        if (transfer.IsReading() && transfer.IsVersionSmallerOrEqual(2) && m_Type == kParticleCollisionWorld &&
            m_CollisionMode == kParticleCollision3D)
            m_RadiusScale = 0.01f;
    }

    ParticleCollisionCache m_WorldCache;
    int32_t m_Type;
    int32_t m_CollisionMode;
    MinMaxCurve m_Dampen;
    MinMaxCurve m_Bounce;
    MinMaxCurve m_EnergyLossOnCollision;
    float m_MinKillSpeed;
    float m_MaxKillSpeed;
    float m_RadiusScale;
    bool m_CollidesWithDynamic;
    bool m_InteriorCollisions;
    int32_t m_MaxCollisionShapes;
    ParticleCollisionLayerMask m_CollidesWith;
    int32_t m_Quality;
    float m_VoxelSize;
    bool m_CollisionMessages;
    PPtr<Object> m_Planes[kMaxPlanes];
    XorShift128 m_Random;

private:
    void FindPlaneSurfaces(const PlaybackState& state, const ParticleArrays& particles, size_t from, ParticleCollisionResult* results) const;
    // The world query within the budget and the cache answers; the number of particles queried.
    size_t FindWorldSurfaces(const PlaybackSettings& settings, PlaybackState& state, const ParticleArrays& particles, size_t from,
                             size_t start, size_t budget, float dt, ParticleCollisionResult* results);
    void RespondToCollisions(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t from, float dt,
                             dynamic_array<ParticleCollisionResult>& results);
    // Bounces particle i (total velocity before the bounce given) off the surface at the contact.
    void Respond(const PlaybackSettings& settings, PlaybackState& state, ParticleArrays& particles, size_t i, const Vector3f& contact,
                 const Vector3f& normal, const Vector3f& velocity, int32_t colliderID, int32_t otherID);

    template<class TransferFunction>
    static void TransferLegacyScalar(TransferFunction& transfer, MinMaxCurve& curve, const char* name)
    {
        float scalar = curve.GetScalar();
        transfer.Transfer(scalar, name);
        if (transfer.IsReading())
            curve.SetScalar(scalar);
    }
};
