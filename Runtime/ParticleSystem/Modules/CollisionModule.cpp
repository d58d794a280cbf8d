/*
 * Gives the collision settings their starting values and forces them back into the ranges that the
 * collision step works with.
 */
#include "Runtime/ParticleSystem/Modules/CollisionModule.h"

#include <algorithm>

#include "Runtime/ParticleSystem/Modules/ModuleConsistency.h"

CollisionModule::CollisionModule()
    : ParticleSystemModule(false),
      m_Type(kParticleCollisionPlanes),
      m_CollisionMode(kParticleCollision3D),
      m_MinKillSpeed(0.0f),
      m_MaxKillSpeed(10000.0f),
      m_RadiusScale(1.0f),
      m_CollidesWithDynamic(true),
      m_InteriorCollisions(true),
      m_MaxCollisionShapes(256),
      m_Quality(0),
      m_VoxelSize(0.5f),
      m_CollisionMessages(false),
      m_Random(0)
{
    // With these three values Reflect is an exact mirror, and a collision adds nothing to the
    // particle's age.
    m_Dampen.SetScalar(0.0f);
    m_Bounce.SetScalar(1.0f);
    m_EnergyLossOnCollision.SetScalar(0.0f);
}

void CollisionModule::CheckConsistency()
{
    ClampCurveScalar(m_Dampen, 0.0f, 1.0f);
    ClampCurveScalar(m_Bounce, 0.0f, 2.0f);
    ClampCurveScalar(m_EnergyLossOnCollision, 0.0f, 1.0f);
    m_MaxKillSpeed = RaiseModuleValue(m_MaxKillSpeed, 0.0f);
    // Must follow the line above, since the cap is the corrected maximum: a minimum of 5 with a
    // maximum of 3 becomes 3.
    m_MinKillSpeed = std::min(m_MinKillSpeed, m_MaxKillSpeed);
    m_RadiusScale = RaiseModuleValue(m_RadiusScale, 0.01f);
    m_MaxCollisionShapes = std::max(m_MaxCollisionShapes, 0);
    // A cell of size 0 (or NaN) would make every cache key and ray degenerate.
    if (!(m_VoxelSize > 0.0f))
        m_VoxelSize = 0.01f;
}
