// RiderBodyPhysics: the rider's body between its animated pose and a jointed physical body. At a
// crash the body's colliders come on (with a crash material on the two contact objects), the
// animation stops, two parts come loose, one hangs on a hinge from the bike, and the child bodies
// take the main part's motion; the reset puts every part back at its recorded local pose and makes
// the body animated again one physics step later.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class BoxCollider;
class CapsuleCollider;
class Collider;
class GameObject;
class PhysicMaterial;
class Rigidbody;
class SphereCollider;
class Transform;
}
class RiderController;

class RiderBodyPhysics : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RiderBodyPhysics, VornaEngine::GameBehaviour)
public:
    // The crash kinds: 1 and 2 choose the contact objects' crash material, others keep it. The end
    // of a run crashes with kind 1.
    static constexpr int32_t kRunEndCrash = 1;
    // Rotation frozen about x and y and position along z: the animated body's main part.
    static constexpr int32_t kAnimatedConstraints = 8 | 16 | 32;

    void Start();
    void DisableColliders();
    void EnableColliders();
    void DisableChildCollisions();
    void Crash(int32_t kind);
    void ResetBody();
    void SpinBody();
    void ThrowBody();
    Managed::Enumerator ApplyBodyPreset();
    Managed::Enumerator FreezeChildBodies();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> upperRig;
    Managed::Ref<VornaEngine::GameObject> lowerRig;
    Managed::Ref<VornaEngine::GameObject> pushedPart;
    Managed::Ref<VornaEngine::GameObject> mainPart;
    Managed::Ref<VornaEngine::GameObject> mainParent;
    Managed::Ref<VornaEngine::GameObject> animatedObject;
    Managed::Ref<VornaEngine::GameObject> tipObject;
    Managed::Ref<VornaEngine::PhysicMaterial> crashMaterial1;
    Managed::Ref<VornaEngine::PhysicMaterial> crashMaterial2;
    Managed::Ref<VornaEngine::PhysicMaterial> normalMaterial;
    Managed::Ref<VornaEngine::GameObject> hingePart;
    Managed::Ref<VornaEngine::GameObject> hingeParent;
    std::vector<Managed::Ref<VornaEngine::Rigidbody>> childBodies;
    std::vector<Managed::Ref<VornaEngine::BoxCollider>> boxColliders;
    std::vector<Managed::Ref<VornaEngine::CapsuleCollider>> capsuleColliders;
    std::vector<Managed::Ref<VornaEngine::SphereCollider>> sphereColliders;
    Managed::Ref<RiderController> rider;
    Managed::Ref<VornaEngine::GameObject> contactObject1;
    Managed::Ref<VornaEngine::GameObject> contactObject2;
    Managed::Ref<VornaEngine::GameObject> detachedPart;
    float savedAngularDrag = 0.0f;
    float savedMass = 0.0f;
    Managed::Ref<VornaEngine::Collider> keptCollider;
    VornaEngine::Vector3 startPosition {};
    VornaEngine::Vector3 startEuler {};

    using PoseList = std::vector<std::pair<Managed::Ref<VornaEngine::Transform>, std::pair<VornaEngine::Vector3, VornaEngine::Quaternion>>>;
    PoseList upperRigPoses;
    PoseList lowerRigPoses;

private:
    static void RecordPoses(VornaEngine::GameObject& root, PoseList& poses);
    void SetContactMaterial(VornaEngine::PhysicMaterial* material);
    VornaEngine::Rigidbody& MainBody();
};
