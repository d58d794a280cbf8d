// VornaEngine.UI.Physics2DRaycaster: the physics raycaster for 2D colliders. Its hits keep the
// query's order and carry the sorting layer and order of the hit object's first renderer, so a
// hit on a higher sorting layer wins whatever the distances.
#pragma once

#include "ScriptingAPI/UI/Events/PhysicsRaycaster.h"

namespace VornaEngine::UI
{
class Physics2DRaycaster : public PhysicsRaycaster
{
    VORNA_CLASS(Physics2DRaycaster, PhysicsRaycaster)
public:
    void Cast(PointerEventRecord* pointer, RaycastResultList* results) override;
};
}
