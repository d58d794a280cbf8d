/*
 * Blends two shapes' materials into the one friction and one restitution a contact carries, and
 * takes a material off its physics object's list before freeing it.
 */
#include "Platform/PhysX/PxMaterial.h"

#include <algorithm>

#include "Platform/PhysX/PxFoundation.h"
#include "Platform/PhysX/PxPhysics.h"

namespace physx
{
namespace
{
float CombineMaterialValues(float a, float b, PxCombineMode mode)
{
    switch (mode)
    {
    case kPxCombineMin:
        return std::min(a, b);
    case kPxCombineMultiply:
        return a * b;
    case kPxCombineMax:
        return std::max(a, b);
    // The average is also the fallback for any other mode: 0.2 and 0.6 give 0.4, where multiply
    // would give 0.12.
    default:
        return 0.5f * (a + b);
    }
}
}

PxMaterial::PxMaterial(PxPhysics& physics, float staticFriction, float dynamicFriction, float restitution)
    : m_Physics(physics), m_StaticFriction(staticFriction), m_DynamicFriction(dynamicFriction), m_Restitution(restitution)
{
}

void PxMaterial::release()
{
    // The list entry goes first, or the physics object would be left with a pointer to a freed
    // material.
    m_Physics.forgetMaterial(*this);
    PxDelete(this);
}

void PxCombineMaterials(const PxMaterial& a, const PxMaterial& b, float& friction, float& restitution)
{
    // Bullet has one friction coefficient per contact: the dynamic one.
    const bool frictionless = ((a.getFlags() | b.getFlags()) & kPxMaterialDisableFriction) != 0;
    // When the modes differ, the larger enumerator wins, so swapping a and b changes nothing. The
    // disable flag on either material is enough to zero the friction.
    friction = frictionless ? 0.0f
                            : CombineMaterialValues(a.getDynamicFriction(), b.getDynamicFriction(),
                                                    std::max(a.getFrictionCombineMode(), b.getFrictionCombineMode()));
    restitution = CombineMaterialValues(a.getRestitution(), b.getRestitution(),
                                        std::max(a.getRestitutionCombineMode(), b.getRestitutionCombineMode()));
}
}
