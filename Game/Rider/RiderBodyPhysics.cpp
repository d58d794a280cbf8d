/*
 * Moves the rider's rig between a held, animated state and a loose physical one. Start first
 * records the state to return to (local poses, start placement, the main part's mass and angular
 * drag) and collects the upper rig's bodies and colliders. Crash, SpinBody and ThrowBody then
 * change that state, and ResetBody writes it back, so ResetBody depends on what Start has recorded
 * and found. Start itself calls ResetBody near its end to bring the rig into the reset state. Two
 * coroutines finish a reset after the next fixed update, so the child bodies are not yet frozen
 * when ResetBody returns.
 */
#include "Game/Rider/RiderBodyPhysics.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/RigidbodyPreset.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Animation/Animation.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Joint.h"
#include "ScriptingAPI/Physics/PhysicMaterial.h"
#include "ScriptingAPI/Physics/Rigidbody.h"

using gamerequire::Require;
using Managed::Ref;
using System::String;
using VornaEngine::Vector3;
namespace CrashNames = GameNames::Crash;

namespace riderbodyphysics
{
using gamefind::FindObject;
using gamefind::TransformOf;
constexpr int32_t kInterpolate = 1;
constexpr int32_t kNoInterpolation = 0;

// Every component of the type on the object and below it, inactive ones included.
template<class T>
std::vector<Ref<T>> ComponentsUnder(VornaEngine::GameObject& root)
{
    Ref<System::Array> found = Require(root.GetTransform()).GetComponentsInChildrenOfType(T::StaticClass().GetTypeObject(), true);
    std::vector<Ref<T>> result;
    for (int32_t i = 0; i < Require(found).GetLength(); ++i)
        result.push_back(Managed::Cast<T>(found->GetRef(i)));
    return result;
}

bool NameIs(VornaEngine::Component& component, const char* name)
{
    return Require(Require(component.GetGameObject()).GetName()).Equals(name);
}

void SetColliderMaterial(const Ref<VornaEngine::GameObject>& object, VornaEngine::PhysicMaterial* material)
{
    Require(Require(object).GetComponent<VornaEngine::Collider>()).SetMaterial(material);
}
}

// Poses are stored in local space, so they can be written back wherever the root stands by then.
// The component search also returns the root's own transform; it is left out, so restoring a list
// does not move its own root.
void RiderBodyPhysics::RecordPoses(VornaEngine::GameObject& root, PoseList& poses)
{
    poses.clear();
    VornaEngine::Transform* rootTransform = &Require(root.GetTransform());
    for (const Ref<VornaEngine::Transform>& child : riderbodyphysics::ComponentsUnder<VornaEngine::Transform>(root))
        if (child.Get() != rootTransform)
            poses.push_back({child, {child->GetLocalPosition(), child->GetLocalRotation()}});
}

void RiderBodyPhysics::Start()
{
    RecordPoses(Require(upperRig), upperRigPoses);
    RecordPoses(Require(lowerRig), lowerRigPoses);
    VornaEngine::Transform& self = Require(GetTransform());
    startPosition = self.GetPosition();
    startEuler = self.GetEulerAngles();
    // The bodies and colliders come from the upper rig alone; the lower rig contributes just its
    // poses. The plain dereference is enough here because Require has already tested upperRig
    // above.
    childBodies = riderbodyphysics::ComponentsUnder<VornaEngine::Rigidbody>(*upperRig);
    boxColliders = riderbodyphysics::ComponentsUnder<VornaEngine::BoxCollider>(*upperRig);
    capsuleColliders = riderbodyphysics::ComponentsUnder<VornaEngine::CapsuleCollider>(*upperRig);
    sphereColliders = riderbodyphysics::ComponentsUnder<VornaEngine::SphereCollider>(*upperRig);
    rider = self.GetComponent<RiderController>();
    contactObject1 = riderbodyphysics::FindObject(CrashNames::kContactObjectA);
    contactObject2 = riderbodyphysics::FindObject(CrashNames::kContactObjectB);
    hingePart = riderbodyphysics::FindObject(CrashNames::kHingePart);
    hingeParent = riderbodyphysics::FindObject(CrashNames::kHingeParent);
    keptCollider = Require(riderbodyphysics::FindObject(CrashNames::kKeptCollider)).GetComponent<VornaEngine::Collider>();
    // ResetBody writes these two values into the main part, so they must be read before the call
    // below. Otherwise the main part would get the zeros the fields start with.
    VornaEngine::Rigidbody& main = MainBody();
    savedAngularDrag = main.GetAngularDrag();
    savedMass = main.GetMass();
    ResetBody();
    DisableColliders();
    DisableChildCollisions();
}

VornaEngine::Rigidbody& RiderBodyPhysics::MainBody()
{
    return Require(Require(mainPart).GetComponent<VornaEngine::Rigidbody>());
}

void RiderBodyPhysics::DisableColliders()
{
    using riderbodyphysics::NameIs;
    // A collider on an object with a keep name is passed over, not turned on: if it is off, it
    // stays off. Require tests the reference in the first comparison, so the lines after it may
    // dereference directly.
    for (const Ref<VornaEngine::BoxCollider>& box : boxColliders)
        if (!NameIs(Require(box), CrashNames::kBoxKeepNames[0]) && !NameIs(*box, CrashNames::kBoxKeepNames[1]))
            box->SetEnabled(false);
    for (const Ref<VornaEngine::CapsuleCollider>& capsule : capsuleColliders)
        if (!NameIs(Require(capsule), CrashNames::kKeptCollider))
            capsule->SetEnabled(false);
    for (const Ref<VornaEngine::SphereCollider>& sphere : sphereColliders)
        if (!NameIs(Require(sphere), CrashNames::kSphereKeepName))
            sphere->SetEnabled(false);
}

void RiderBodyPhysics::EnableColliders()
{
    for (const Ref<VornaEngine::BoxCollider>& box : boxColliders)
        Require(box).SetEnabled(true);
    for (const Ref<VornaEngine::CapsuleCollider>& capsule : capsuleColliders)
        Require(capsule).SetEnabled(true);
    for (const Ref<VornaEngine::SphereCollider>& sphere : sphereColliders)
        Require(sphere).SetEnabled(true);
}

// The bodies keep their place in the lists and their motion state; just their collision detection
// goes off. Crash turns it on again for the bodies it does not skip.
void RiderBodyPhysics::DisableChildCollisions()
{
    for (const Ref<VornaEngine::Rigidbody>& body : childBodies)
        Require(body).SetDetectCollisions(false);
}

void RiderBodyPhysics::SetContactMaterial(VornaEngine::PhysicMaterial* material)
{
    riderbodyphysics::SetColliderMaterial(contactObject1, material);
    riderbodyphysics::SetColliderMaterial(contactObject2, material);
}

// Expects the reset state. It adds a rigidbody and a hinge joint to the hinge part and a box
// collider to tipObject, and ResetBody is what removes them, so a second crash belongs after a
// reset.
void RiderBodyPhysics::Crash(int32_t kind)
{
    EnableColliders();
    if (kind == 1 || kind == 2)
        SetContactMaterial(kind == 1 ? crashMaterial1.Get() : crashMaterial2.Get());
    Require(Require(animatedObject).GetComponent<VornaEngine::Animation>()).Stop();
    Require(rider).set_BodyPhysicsActive(true);
    // Must come after EnableColliders, which would turn this collider on again if it is among the
    // listed capsules.
    Require(keptCollider).SetEnabled(false);
    // The true argument keeps the world placement while the parent is dropped, so the loose parts
    // do not jump.
    riderbodyphysics::TransformOf(detachedPart).SetParent(nullptr, true);
    riderbodyphysics::TransformOf(hingePart).SetParent(nullptr, true);
    // The rigidbody is added before the joint, because a joint acts on the body of its own object.
    Require(hingePart->AddComponentOfType<VornaEngine::Rigidbody>()).SetInterpolation(riderbodyphysics::kInterpolate);
    VornaEngine::HingeJoint& joint = Require(hingePart->AddComponentOfType<VornaEngine::HingeJoint>());
    joint.SetConnectedBody(GetComponent<VornaEngine::Rigidbody>().Get());
    joint.SetAxis(Vector3{0.0f, 1.0f, -0.3f});
    Require(Require(tipObject).AddComponentOfType<VornaEngine::BoxCollider>()).SetSize(Vector3{0.01f, 0.01f, 0.01f});
    // This is the rigidbody beside this component. After a reset, ApplyBodyPreset applies
    // RigidbodyPreset to the same body.
    VornaEngine::Rigidbody& own = Require(GetComponent<VornaEngine::Rigidbody>());
    own.SetMass(40.0f);
    own.SetAngularDrag(50.0f);
    VornaEngine::Rigidbody& main = MainBody();
    for (const Ref<VornaEngine::Rigidbody>& body : childBodies)
    {
        if (riderbodyphysics::NameIs(Require(body), CrashNames::kCrashSkipNames[0]) ||
            riderbodyphysics::NameIs(*body, CrashNames::kCrashSkipNames[1]))
            continue;
        // The body becomes dynamic before its velocities are written, since a kinematic body is
        // not driven by velocity. Starting at its transform's position with the main part's
        // motion, it carries on from the animated pose instead of dropping from rest.
        body->SetDetectCollisions(true);
        body->SetIsKinematic(false);
        body->SetPosition(Require(body->GetTransform()).GetPosition());
        body->SetVelocity(main.GetVelocity());
        body->SetAngularVelocity(main.GetAngularVelocity());
        body->SetInterpolation(riderbodyphysics::kInterpolate);
    }
}

// Parents are restored before the poses, because the recorded positions and rotations are local:
// written to a part that still has no parent, they would act as world values.
void RiderBodyPhysics::ResetBody()
{
    riderbodyphysics::TransformOf(detachedPart).AssignParent(&riderbodyphysics::TransformOf(mainParent));
    VornaEngine::GameObject& hinge = Require(hingePart);
    // The joint goes before the rigidbody it depends on. Start also comes through here before any
    // crash, when these added components may not exist yet.
    VornaEngine::Object::DestroyWithoutDelay(hinge.GetComponent<VornaEngine::HingeJoint>().Get());
    VornaEngine::Object::DestroyWithoutDelay(hinge.GetComponent<VornaEngine::Rigidbody>().Get());
    riderbodyphysics::TransformOf(hingePart).AssignParent(&riderbodyphysics::TransformOf(hingeParent));
    VornaEngine::Object::DestroyWithoutDelay(Require(tipObject).GetComponent<VornaEngine::BoxCollider>().Get());
    DisableColliders();
    DisableChildCollisions();
    for (PoseList* poses : {&upperRigPoses, &lowerRigPoses})
        for (auto& [transform, pose] : *poses)
        {
            Require(transform).SetLocalPosition(pose.first);
            transform->SetLocalRotation(pose.second);
        }
    VornaEngine::Transform& self = Require(GetTransform());
    self.SetPosition(startPosition);
    self.SetEulerAngles(startEuler);
    Require(rider).set_BodyPhysicsActive(false);
    SetContactMaterial(normalMaterial.Get());
    VornaEngine::Rigidbody& main = MainBody();
    main.SetAngularDrag(savedAngularDrag);
    main.SetMass(savedMass);
    // DisableColliders skips a capsule of this name without turning it on, so the switch-off made
    // by Crash has to be undone explicitly.
    Require(keptCollider).SetEnabled(true);
    main.SetConstraints(kAnimatedConstraints);
    StartCoroutineByName(String::New(CrashNames::kApplyBodyPreset).Get());
    StartCoroutineByName(String::New(CrashNames::kFreezeChildBodies).Get());
}

// With a mass of 2 and an angular drag of 0.01, the torque about the part's own right axis meets
// little resistance. Constraints 0 lifts kAnimatedConstraints, which would block part of the turn.
// ResetBody puts all three settings back.
void RiderBodyPhysics::SpinBody()
{
    VornaEngine::Rigidbody& main = MainBody();
    main.AddTorqueWithMode(riderbodyphysics::TransformOf(mainPart).GetRightAxis() * 200.0f, 0);
    main.SetAngularDrag(0.01f);
    main.SetMass(2.0f);
    main.SetConstraints(0);
}

// The two pushes run in opposite directions along world x, -2000 on pushedPart and 200 on the main
// part, which drives them apart. Unlike SpinBody, this leaves the constraints as they are.
void RiderBodyPhysics::ThrowBody()
{
    Require(Require(pushedPart).GetComponent<VornaEngine::Rigidbody>()).AddForceWithMode(Vector3{-2000.0f, 0.0f, 0.0f}, 0);
    VornaEngine::Rigidbody& main = MainBody();
    main.AddForceWithMode(Vector3{200.0f, 0.0f, 0.0f}, 0);
    main.SetAngularDrag(0.01f);
    main.SetMass(2.0f);
}

Managed::Enumerator RiderBodyPhysics::ApplyBodyPreset()
{
    co_yield VornaEngine::WaitForFixedUpdate();
    RigidbodyPreset::ApplyTo(Require(GetComponent<VornaEngine::Rigidbody>()));
}

// Velocities are zeroed while the body is still dynamic, so no crash motion is left when it turns
// kinematic; bodies that are already kinematic skip that step. The loop also covers the bodies
// Crash passes over.
Managed::Enumerator RiderBodyPhysics::FreezeChildBodies()
{
    co_yield VornaEngine::WaitForFixedUpdate();
    for (const Ref<VornaEngine::Rigidbody>& body : childBodies)
    {
        VornaEngine::Rigidbody& b = Require(body);
        if (!b.GetIsKinematic())
        {
            b.SetVelocity(Vector3::GetZero());
            b.SetAngularVelocity(Vector3::GetZero());
        }
        b.SetIsKinematic(true);
        b.SetInterpolation(riderbodyphysics::kNoInterpolation);
    }
}

// The fields marked Public are read by this class but not assigned by it, so they must be filled
// from outside before Start runs. The others are filled in Start.
VORNA_CLASS_BEGIN(RiderBodyPhysics, "", "RiderBodyPhysics", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(upperRig).Public();
    VORNA_FIELD(lowerRig).Public();
    VORNA_FIELD(pushedPart).Public();
    VORNA_FIELD(mainPart).Public();
    VORNA_FIELD(mainParent).Public();
    VORNA_FIELD(animatedObject).Public();
    VORNA_FIELD(tipObject).Public();
    VORNA_FIELD(crashMaterial1).Public();
    VORNA_FIELD(crashMaterial2).Public();
    VORNA_FIELD(normalMaterial).Public();
    VORNA_FIELD(hingePart);
    VORNA_FIELD(hingeParent);
    VORNA_FIELD(rider);
    VORNA_FIELD(contactObject1);
    VORNA_FIELD(contactObject2);
    VORNA_FIELD(detachedPart).Public();
    VORNA_FIELD(savedAngularDrag);
    VORNA_FIELD(savedMass);
    VORNA_FIELD(keptCollider);
    VORNA_FIELD(startPosition);
    VORNA_FIELD(startEuler);
    VORNA_METHOD(Start);
    VORNA_METHOD(DisableColliders);
    VORNA_METHOD(EnableColliders);
    VORNA_METHOD(DisableChildCollisions);
    VORNA_METHOD(Crash);
    VORNA_METHOD(ResetBody);
    VORNA_METHOD(SpinBody);
    VORNA_METHOD(ThrowBody);
    VORNA_METHOD(ApplyBodyPreset);
    VORNA_METHOD(FreezeChildBodies);
VORNA_CLASS_END
