#include "Runtime/Physics2D/ContactFilter2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Effector2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"

namespace
{
bool Filter2DDrivenByEffectorMask(const Collider2D& collider)
{
    return collider.m_UsedByEffector && collider.GetEffector() != nullptr && collider.GetEffector()->UsesColliderMask();
}

// The effector test of one side against the other.
bool Filter2DEffectorPasses(const Collider2D& own, const Collider2D& other)
{
    if (!own.m_UsedByEffector)
        return true;
    const Effector2D* effector = own.GetEffector();
    if (effector == nullptr || effector->RejectsCollider(other))
        return false;
    if ((effector->GetColliderMask() & other.GetGameObject().GetLayerMask()) == 0)
        return false;
    const b2Body* otherBody = other.GetBody();
    return otherBody != nullptr && otherBody->GetType() == b2_dynamicBody;
}
}

bool ContactFilter2D::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB)
{
    if (fixtureA->GetBody()->GetType() != b2_dynamicBody && fixtureB->GetBody()->GetType() != b2_dynamicBody && !fixtureA->IsSensor() &&
        !fixtureB->IsSensor())
        return false;
    Collider2D* colliderA = reinterpret_cast<Collider2D*>(fixtureA->GetUserData().pointer);
    Collider2D* colliderB = reinterpret_cast<Collider2D*>(fixtureB->GetUserData().pointer);
    if (colliderA == nullptr || colliderB == nullptr || !colliderA->GetEnabled() || !colliderB->GetEnabled())
        return false;
    if (!Filter2DDrivenByEffectorMask(*colliderA) && !Filter2DDrivenByEffectorMask(*colliderB))
    {
        const Physics2DSettings* settings = GetPhysics2DSettings();
        if (settings != nullptr && settings->GetIgnoreLayerCollision(int32_t(colliderA->GetGameObject().GetLayer()),
                                                                     int32_t(colliderB->GetGameObject().GetLayer())))
            return false;
    }
    else if (!Filter2DEffectorPasses(*colliderA, *colliderB) || !Filter2DEffectorPasses(*colliderB, *colliderA))
        return false;
    const Physics2DManager* manager = Physics2DWorld::Get()->GetManager();
    return manager == nullptr || !manager->IsIgnoredPair(colliderA, colliderB);
}
