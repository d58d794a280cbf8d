// The mouse grabs a non-kinematic rigid body under the pointer and drags it on a spring joint:
// a press casts a ray from the camera, the joint (on a dragger object made once and kept) takes
// the body at the hit point, and while the button is held the joint follows the pointer at the
// hit's distance with the body's drags raised; the release gives them back.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace VornaEngine
{
class Camera;
class SpringJoint;
}

class DragRigidbody : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DragRigidbody, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Update();
    // The camera on this object, else the main camera.
    Managed::Ref<VornaEngine::Camera> FindDragCamera();
    Managed::Enumerator DragObject(float distance);

    float springStrength;
    float springDamper;
    float heldDrag;
    float heldAngularDrag;
    float jointMaxDistance;
    bool attachToCenterOfMass;
    Managed::Ref<VornaEngine::SpringJoint> springJoint;
};
