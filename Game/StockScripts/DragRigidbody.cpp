/*
 * Lets the player pull a physics body about with the mouse, by tying it with a spring to an unseen
 * helper object. A press makes Update cast a ray, place the helper's joint on the hit and connect
 * the body, then start the DragObject coroutine, which moves the helper under the cursor until the
 * button is released. The two share springJoint: Update must connect a body before the coroutine
 * starts, and the coroutine disconnects it at the end so the joint can serve the next grab.
 */
#include "Game/StockScripts/DragRigidbody.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Joint.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using VornaEngine::Vector3;
namespace StockNames = GameNames::StockScripts;

namespace
{
// The length of the picking ray; bodies farther away cannot be grabbed.
constexpr float kGrabDistance = 100.0f;
}

void DragRigidbody::Construct()
{
    springStrength = 50.0f;
    springDamper = 5.0f;
    heldDrag = 10.0f;
    heldAngularDrag = 5.0f;
    jointMaxDistance = 0.2f;
}

void DragRigidbody::Update()
{
    // True only in the frame of the press, so one press starts one drag; holding is the
    // coroutine's part.
    if (!VornaEngine::Input::GetMouseButtonDown(0))
        return;
    Managed::Ref<VornaEngine::Camera> camera = FindDragCamera();
    VornaEngine::RaycastHit hit{};
    if (!VornaEngine::Physics::RaycastRayWithHitMask(camera->ScreenPointToRay(VornaEngine::Input::GetMousePosition()), hit, kGrabDistance,
                                                     VornaEngine::Physics::kDefaultRaycastLayers))
        return;
    Managed::Ref<VornaEngine::Rigidbody> body = hit.GetRigidbody();
    // Hits on colliders without a body are ignored, and so are kinematic bodies, which a spring
    // force would not move.
    if (!VornaEngine::Object::OperatorBool(body.Get()) || body->GetIsKinematic())
        return;
    // Built at the first grab and again if the helper has been destroyed since; otherwise the old
    // joint is reused.
    if (!VornaEngine::Object::OperatorBool(springJoint.Get()))
    {
        Managed::Ref<VornaEngine::GameObject> dragger = Managed::New<VornaEngine::GameObject>();
        dragger->ConstructNamed(System::String::New(StockNames::kDraggerObject).Get());
        // The body comes before the joint, because a joint acts on the body of its own object.
        Managed::Ref<VornaEngine::Rigidbody> draggerBody = dragger->AddComponentOfType<VornaEngine::Rigidbody>();
        springJoint = dragger->AddComponentOfType<VornaEngine::SpringJoint>();
        // Kinematic, so the helper stays where the script puts it and neither gravity nor the
        // spring's pull moves it.
        draggerBody->SetIsKinematic(true);
    }
    Managed::Ref<VornaEngine::Transform> jointTransform = springJoint->GetTransform();
    // Moved before the anchor is set, because the anchor is given in the helper's own space.
    jointTransform->SetPosition(hit.GetPoint());
    if (attachToCenterOfMass)
    {
        const Vector3 centre = Vector3::Add(GetTransform()->TransformDirection(body->GetCenterOfMass()), body->GetPosition());
        springJoint->SetAnchor(jointTransform->InverseTransformPoint(centre));
    }
    else
    {
        // Zero is the helper's origin, which now lies on the hit point, so the body is held where
        // it was clicked.
        springJoint->SetAnchor(Vector3::GetZero());
    }
    springJoint->SetSpring(springStrength);
    springJoint->SetDamper(springDamper);
    springJoint->SetMaxDistance(jointMaxDistance);
    // Has to be set before the coroutine starts, since DragObject reads its body from the joint.
    springJoint->SetConnectedBody(body.Get());
    // Started by name, so the routine must stay registered below, and its one argument travels as
    // a boxed object.
    StartCoroutine(System::String::New(StockNames::kDragRoutine).Get(), Managed::Box(hit.GetDistanceField()).Get());
}

Managed::Ref<VornaEngine::Camera> DragRigidbody::FindDragCamera()
{
    Managed::Ref<VornaEngine::Camera> own = GetComponent<VornaEngine::Camera>();
    return VornaEngine::Object::OperatorBool(own.Get()) ? own : VornaEngine::Camera::GetMain();
}

Managed::Enumerator DragRigidbody::DragObject(float distance)
{
    Managed::Ref<VornaEngine::Rigidbody> body = springJoint->GetConnectedBody();
    // The body's own drag values live only in this coroutine while it is held, and are put back on
    // release.
    const float oldDrag = body->GetDrag();
    const float oldAngularDrag = body->GetAngularDrag();
    body->SetDrag(heldDrag);
    body->SetAngularDrag(heldAngularDrag);
    Managed::Ref<VornaEngine::Camera> camera = FindDragCamera();
    while (VornaEngine::Input::GetMouseButton(0))
    {
        const VornaEngine::Ray ray = camera->ScreenPointToRay(VornaEngine::Input::GetMousePosition());
        // The distance is that of the first hit and stays fixed: a body grabbed 12 units along the
        // ray is pulled to the point 12 units along each new ray, wherever the cursor goes.
        springJoint->GetTransform()->SetPosition(ray.GetPointAtDistance(distance));
        co_yield nullptr;
    }
    // Read again, because the body may have been destroyed or disconnected during the drag; then
    // there is nothing to restore.
    Managed::Ref<VornaEngine::Rigidbody> connected = springJoint->GetConnectedBody();
    if (VornaEngine::Object::OperatorBool(connected.Get()))
    {
        connected->SetDrag(oldDrag);
        connected->SetAngularDrag(oldAngularDrag);
        // Lets go of the body, so the waiting joint no longer pulls on it.
        springJoint->SetConnectedBody(nullptr);
    }
}

VORNA_CLASS_BEGIN(DragRigidbody, "", "DragRigidbody", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(springStrength).Public();
    VORNA_FIELD(springDamper).Public();
    VORNA_FIELD(heldDrag).Public();
    VORNA_FIELD(heldAngularDrag).Public();
    VORNA_FIELD(jointMaxDistance).Public();
    VORNA_FIELD(attachToCenterOfMass).Public();
    VORNA_FIELD(springJoint);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Update);
    VORNA_METHOD(FindDragCamera);
    VORNA_METHOD(DragObject);
VORNA_CLASS_END
