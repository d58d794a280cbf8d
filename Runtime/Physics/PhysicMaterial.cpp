/*
 * Keeps a kit material in step with the asset's friction and bounce values. AwakeFromLoad creates
 * the kit material if needed and then pushes the values through ApplyTo, which also serves the
 * kit's default material. Releasing clears the pointer, so it can happen repeatedly and a later
 * awake creates a new kit material.
 */
#include "Runtime/Physics/PhysicMaterial.h"

#include <algorithm>

#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial, s_PhysicMaterialTransfer);

// The kit accepts restitution from 0 to 1; a stored 1.5 is applied as 1 and -0.2 as 0, while the
// field keeps its stored value.
float PhysicMaterialRestitution(float bounciness)
{
    return std::clamp(bounciness, 0.0f, 1.0f);
}

// Stored modes outside the kit's four act as average.
physx::PxCombineMode PhysicMaterialCombineMode(int32_t mode)
{
    return mode >= 0 && mode <= int32_t(physx::kPxCombineMax) ? physx::PxCombineMode(mode) : physx::kPxCombineAverage;
}

void InitializePhysicMaterialClass()
{
    RegisterObjectTransferFunctions(PhysicMaterial::kClassID, &s_PhysicMaterialTransfer);
}

void CleanupPhysicMaterialClass()
{
    RegisterObjectTransferFunctions(PhysicMaterial::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(PhysicMaterial, &InitializePhysicMaterialClass, nullptr, &CleanupPhysicMaterialClass)

PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_DynamicFriction(0.6f), m_StaticFriction(0.6f), m_Bounciness(0.0f), m_FrictionCombine(0), m_BounceCombine(0)
{
}

PhysicMaterial::~PhysicMaterial()
{
    ReleasePhysXMaterial();
}

// Changes the stored fields alone; the kit material keeps its old values until ApplyTo runs again.
void PhysicMaterial::Reset()
{
    Super::Reset();
    m_DynamicFriction = 0.6f;
    m_StaticFriction = 0.6f;
    m_Bounciness = 0.0f;
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
}

template<class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction", kFieldMetaDontAnimate);
    transfer.Transfer(m_StaticFriction, "staticFriction", kFieldMetaDontAnimate);
    transfer.Transfer(m_Bounciness, "bounciness", kFieldMetaDontAnimate);
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
}

void PhysicMaterial::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    physx::PxPhysics* physics = GetPxPhysics();
    if (physics == nullptr)
        return;
    if (m_Material == nullptr)
    {
        m_Material = physics->createMaterial(m_StaticFriction, m_DynamicFriction, PhysicMaterialRestitution(m_Bounciness));
        if (m_Material == nullptr)
            ErrorStringObject("Could not create Material. Maybe you have too many materials in your scene. Only 65535 are allowed.",
                              GetInstanceID());
    }
    // Needed for a new material too, because createMaterial takes no combine modes. If creation
    // failed, m_Material is null and this does nothing.
    ApplyTo(nullptr);
    PhysicsManager* manager = TryGetPhysicsManager();
    // The test against 0 keeps a material without an ID from matching a manager whose default is
    // unset.
    if (manager != nullptr && manager->m_DefaultMaterial.GetInstanceID() == GetInstanceID() && GetInstanceID() != 0)
        ApplyToDefaultMaterial();
}

void PhysicMaterial::CleanupBeforeDestroy()
{
    ReleasePhysXMaterial();
    Super::CleanupBeforeDestroy();
}

void PhysicMaterial::ApplyTo(physx::PxMaterial* target) const
{
    physx::PxMaterial* material = target != nullptr ? target : m_Material;
    if (material == nullptr)
        return;
    material->setDynamicFriction(m_DynamicFriction);
    material->setStaticFriction(m_StaticFriction);
    material->setRestitution(PhysicMaterialRestitution(m_Bounciness));
    material->setFrictionCombineMode(PhysicMaterialCombineMode(m_FrictionCombine));
    material->setRestitutionCombineMode(PhysicMaterialCombineMode(m_BounceCombine));
}

void PhysicMaterial::ApplyToDefaultMaterial() const
{
    physx::PxPhysics* physics = GetPxPhysics();
    physx::PxMaterial* material = nullptr;
    // Asks for one material from index 0, which is the kit's first; nothing is applied when the
    // kit has none.
    if (physics != nullptr && physics->getMaterials(&material, 1, 0) == 1)
        ApplyTo(material);
}

void PhysicMaterial::ReleasePhysXMaterial()
{
    // Once the kit is gone its materials are gone with it, so the pointer is dropped without a
    // release.
    if (m_Material != nullptr && GetPxPhysics() != nullptr)
        m_Material->release();
    m_Material = nullptr;
}

void PhysicMaterial::ReleaseAllPhysXMaterials()
{
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(kClassID, materials, false);
    // The PhysicMaterial objects stay loaded with their values and lose just their kit materials.
    for (Object* material : materials)
        static_cast<PhysicMaterial*>(material)->ReleasePhysXMaterial();
}
