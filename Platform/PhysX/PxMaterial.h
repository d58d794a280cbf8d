// Surface values of shapes: friction, restitution, how two shapes combine them, and flags.
#pragma once

#include "Platform/PhysX/PxBase.h"

namespace physx
{
class PxPhysics;

class PxMaterial
{
public:
    PxMaterial(PxPhysics& physics, float staticFriction, float dynamicFriction, float restitution);
    ~PxMaterial() = default;
    PxMaterial(const PxMaterial&) = delete;
    PxMaterial& operator=(const PxMaterial&) = delete;

    // Shapes that still use the material keep their last values until they get another.
    void release();

    void setStaticFriction(float value) { m_StaticFriction = value; }
    float getStaticFriction() const { return m_StaticFriction; }
    void setDynamicFriction(float value) { m_DynamicFriction = value; }
    float getDynamicFriction() const { return m_DynamicFriction; }
    void setRestitution(float value) { m_Restitution = value; }
    float getRestitution() const { return m_Restitution; }
    void setFlag(PxMaterialFlag flag, bool value) { m_Flags = value ? (m_Flags | flag) : (m_Flags & ~flag); }
    PxU32 getFlags() const { return m_Flags; }
    void setFrictionCombineMode(PxCombineMode mode) { m_FrictionCombine = mode; }
    PxCombineMode getFrictionCombineMode() const { return m_FrictionCombine; }
    void setRestitutionCombineMode(PxCombineMode mode) { m_RestitutionCombine = mode; }
    PxCombineMode getRestitutionCombineMode() const { return m_RestitutionCombine; }

    void* userData = nullptr;

private:
    PxPhysics& m_Physics;
    float m_StaticFriction;
    float m_DynamicFriction;
    float m_Restitution;
    PxU32 m_Flags = 0;
    PxCombineMode m_FrictionCombine = kPxCombineAverage;
    PxCombineMode m_RestitutionCombine = kPxCombineAverage;
};

// The friction and restitution of a contact between shapes with these materials.
void PxCombineMaterials(const PxMaterial& a, const PxMaterial& b, float& friction, float& restitution);
}
