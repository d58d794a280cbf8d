// The asset that gives colliders friction and bounce. Each awakened material owns one kit
// material; colliders without one use the kit's first material, which the physics manager
// fills from its default material.
#pragma once

#include <cstdint>

#include "Runtime/Core/NamedObject.h"

namespace physx
{
class PxMaterial;
}

class PhysicMaterial : public NamedObject
{
    DECLARE_OBJECT_CLASS(PhysicMaterial, NamedObject, 134)
public:
    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicMaterial() override;

    // Makes the kit material when there is none and applies the values to it (and to the kit's
    // default material while this is the manager's default).
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Friction, restitution clamped to [0, 1] and both combine modes onto the target, or onto
    // its own kit material for null.
    void ApplyTo(physx::PxMaterial* target) const;
    void ApplyToDefaultMaterial() const;
    void ReleasePhysXMaterial();
    physx::PxMaterial* GetPhysXMaterial() const { return m_Material; }
    // Releases the kit material of every loaded material, before the kit shuts down.
    static void ReleaseAllPhysXMaterials();

    float m_DynamicFriction;
    float m_StaticFriction;
    float m_Bounciness;
    int32_t m_FrictionCombine;
    int32_t m_BounceCombine;

private:
    physx::PxMaterial* m_Material = nullptr;
};
