/*
 * Builds what the rider turns into at the end of a run: bodies threaded into the live skeleton, a
 * loose copy of the bike and a separate ragdoll. AddRiderBodyParts has to run before
 * AddRiderBodyPhysics, because it fills the model's rig pointers that the physics script is then
 * given. The replica and the ragdoll read the model's scale, and the ragdoll also reads its bones'
 * world poses, so the model must already stand in its pose. Colliders are sized through one helper
 * that takes half extents, while the cube visuals take full sizes. Failure travels back to the
 * public functions as null or false.
 */
#include "Tools/ContentBuilder/Scenes/GameRiderCrash.h"

#include <algorithm>
#include <iterator>

#include "Game/Bike/BikePartsReset.h"
#include "Game/Bike/ImpactSoundRelay.h"
#include "Game/GameNames.h"
#include "Game/Rider/PrefabActivator.h"
#include "Game/Rider/RiderBodyPhysics.h"
#include "Game/Rider/RigidbodyPreset.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterJoint.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/PhysicMaterial.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Scenes/GameRiderModel.h"
#include "Tools/ContentBuilder/Scenes/GameRiderSkeleton.h"

namespace gameridercrash
{
namespace Crash = GameNames::Crash;
namespace Names = GameNames::GameRider;

enum class Shape
{
    kBox,
    kCapsule,
    kSphere,
};

// A collider of the shape, sized to the half extents (a capsule along y).
Collider* AddShape(GameObject& part, Shape shape, const Vector3f& centre, const Vector3f& half)
{
    // Every case takes half extents and doubles them where the collider wants a full length: the
    // replica frame's half (0.04, 0.2, 0.45) becomes a box of (0.08, 0.4, 0.9).
    switch (shape)
    {
        case Shape::kBox:
            if (auto* box = static_cast<BoxCollider*>(AddComponentByClassID(part, BoxCollider::kClassID)))
            {
                box->SetCenter(centre);
                box->SetSize(half * 2.0f);
                return box;
            }
            return nullptr;
        case Shape::kCapsule:
            if (auto* capsule = static_cast<CapsuleCollider*>(AddComponentByClassID(part, CapsuleCollider::kClassID)))
            {
                capsule->SetCenter(centre);
                // The wider of the two cross axes sets the radius, so the capsule covers the box
                // sideways; a half of (0.1, 0.3, 0.05) gives radius 0.1 and height 0.6.
                capsule->SetRadius(std::max(half.x, half.z));
                capsule->SetHeight(half.y * 2.0f);
                return capsule;
            }
            return nullptr;
        // The sphere is the default case, so a new shape without a case of its own would silently
        // become a sphere.
        default:
            if (auto* sphere = static_cast<SphereCollider*>(AddComponentByClassID(part, SphereCollider::kClassID)))
            {
                sphere->SetCenter(centre);
                // Only x counts for a sphere; y and z of the half extents are ignored, so callers
                // put the radius in x.
                sphere->SetRadius(half.x);
                return sphere;
            }
            return nullptr;
    }
}

// Logs a body part that could not be made.
bool CheckPartMade(bool made, const char* name)
{
    // The flag comes back unchanged, which lets a caller log and choose its return value in one
    // expression.
    if (!made)
        ErrorString(FormatString("The body part '%s' could not be made.", name).c_str());
    return made;
}

// A part with a body of its own and a collider of the shape.
GameObject* AddBodyPart(SceneContent& scene, const char* name, GameObject& parent, const Vector3f& local, Shape shape, const Vector3f& half)
{
    GameObject& part = scene.CreateGameObject(name, &parent, local);
    // The body is added before the collider, and a failed body skips the collider. The collider is
    // centred on the part's own origin, unlike the bone parts, whose boxes carry an offset.
    const bool made = AddComponentByClassID(part, Rigidbody::kClassID) != nullptr && AddShape(part, shape, Vector3f(0.0f, 0.0f, 0.0f), half) != nullptr;
    return CheckPartMade(made, name) ? &part : nullptr;
}

// An object at the bone's place under the bone's parent, carrying the bone from there on.
GameObject& InsertAbove(SceneContent& scene, const char* name, GameObject& bone)
{
    // The parent is read as it is now, so a second insertion over the same bone lands below the
    // first one. The bone must have a parent, since it is dereferenced untested.
    Transform& carried = *bone.GetTransform<Transform>();
    GameObject& inserted = scene.CreateGameObject(name, &carried.GetParent()->GetGameObject(), carried.GetLocalPosition());
    // The new object has to exist under the old parent before the bone moves, because its place is
    // taken from the bone's local position under that parent.
    carried.SetParent(inserted.GetTransform<Transform>(), true);
    return inserted;
}

// A kinematic body and the collider of the shape around the bone's mesh box on the part, joined
// to the part it hangs from when there is one.
bool AddPartBody(GameObject& part, int32_t bone, Shape shape, GameObject* joinedTo)
{
    Vector3f centre, half;
    // A bone without a body box gets no rigid body, so the null test below covers both a missing
    // box and a component that could not be added.
    auto* body = FindRiderBodyBox(bone, centre, half) ? static_cast<Rigidbody*>(AddComponentByClassID(part, Rigidbody::kClassID)) : nullptr;
    if (body == nullptr || AddShape(part, shape, centre, half) == nullptr)
        return false;
    // Kinematic bodies follow their transforms instead of forces, so the parts stay with the
    // animated skeleton until something turns this off.
    body->SetIsKinematic(true);
    if (joinedTo == nullptr)
        return true;
    auto* joint = static_cast<CharacterJoint*>(AddComponentByClassID(part, CharacterJoint::kClassID));
    if (joint == nullptr)
        return false;
    // The joint takes the body that is already on the other part, so parts must be made from the
    // pelvis outwards, each after the one it hangs from.
    joint->SetConnectedBody(PPtr<Rigidbody>(joinedTo->QueryComponent<Rigidbody>()));
    return true;
}

// A part inserted over the bone, which it carries when it comes alive; null after a logged error.
GameObject* AddInsertedPart(SceneContent& scene, const char* name, GameObject& carried, int32_t bone, Shape shape, GameObject* joinedTo)
{
    GameObject& part = InsertAbove(scene, name, carried);
    // The object is inserted first and given its body afterwards, so on failure the bone already
    // hangs from the new object; a null result means the skeleton is half changed and the build
    // has to stop.
    return CheckPartMade(AddPartBody(part, bone, shape, joinedTo), name) ? &part : nullptr;
}

// A part on the bone that carries nothing.
bool AddLeafPart(SceneContent& scene, const char* name, GameObject& onBone, int32_t bone, Shape shape, GameObject& joinedTo)
{
    // The part sits exactly on the bone, so the body box, which is measured from the bone, can be
    // used as the collider's centre without conversion.
    GameObject& part = scene.CreateGameObject(name, &onBone, Vector3f(0.0f, 0.0f, 0.0f));
    return CheckPartMade(AddPartBody(part, bone, shape, &joinedTo), name);
}

// One friction value serves both resting and sliding contact. The material is only produced here;
// the caller still has to add it to the scene as a shared asset.
PhysicMaterial& AddContactMaterial(const char* name, float friction, float bounciness)
{
    PhysicMaterial& material = ProduceContentObject<PhysicMaterial>();
    material.SetName(name);
    material.m_DynamicFriction = friction;
    material.m_StaticFriction = friction;
    material.m_Bounciness = bounciness;
    return material;
}

// The ragdoll's parts at the rider's bones with the body part each hangs from (an index of the
// bone lists, -1 for the pelvis), and the collider shape.
struct RagdollPart
{
    int32_t bone;
    // Refers to a row of the table below, and must be smaller than the row's own index, because
    // the joint needs a body that was made in an earlier pass of the loop.
    int32_t parent;
    Shape shape;
};
// Rows are addressed by position: 0 is the pelvis, 1 the spine, 2 the head, then each limb as an
// upper and a lower part. The left forearm names 3, the left upper arm, which in turn names 1, the
// spine. Moving a row means renumbering the parents and reordering the name lists that run in
// parallel.
constexpr RagdollPart kRagdollParts[] = {
    {RiderBones::kPelvis, -1, Shape::kBox},       {RiderBones::kSpine, 0, Shape::kBox},         {RiderBones::kHead, 1, Shape::kSphere},
    {RiderBones::kUpperArmL, 1, Shape::kCapsule}, {RiderBones::kForeArmL, 3, Shape::kCapsule},  {RiderBones::kUpperArmR, 1, Shape::kCapsule},
    {RiderBones::kForeArmR, 5, Shape::kCapsule},  {RiderBones::kThighL, 0, Shape::kCapsule},    {RiderBones::kShinL, 7, Shape::kCapsule},
    {RiderBones::kThighR, 0, Shape::kCapsule},    {RiderBones::kShinR, 9, Shape::kCapsule}};
// These compare lengths only; that the rows and the names stand in the same order is left to
// whoever edits them.
static_assert(std::size(kRagdollParts) == std::size(Crash::kRagdollParts));
static_assert(std::size(kRagdollParts) == std::size(Crash::kRagdollBones));

// The part at the world pose, under the group.
void PlaceAt(GameObject& part, const Transform& pose)
{
    // Position and rotation are copied in world space, but scale is not, which is why the ragdoll
    // multiplies its sizes by the model's scale itself.
    Transform& transform = *part.GetTransform<Transform>();
    transform.SetPosition(pose.GetPosition());
    transform.SetRotation(pose.GetRotation());
}

bool AddRagdoll(SceneContent& scene, const RiderModel& model, const Vector3f& position, Mesh& cube, const Material& paint)
{
    // The script goes on the root and the parts under the group, so switching the group off leaves
    // the script's own object active.
    GameObject& root = scene.CreateGameObject(Crash::kRagdollObject, nullptr, position);
    GameObject& group = scene.CreateGameObject(Names::kRagdollGroup, &root, Vector3f(0.0f, 0.0f, 0.0f));
    // One axis stands for all three, so the bike model has to be scaled uniformly.
    const float scale = model.bones[RiderBones::kBikeModel]->GetTransform<Transform>()->GetLocalScale().x;
    Rigidbody* bodies[std::size(kRagdollParts)] = {};
    GameObject* parts[std::size(kRagdollParts)] = {};
    for (size_t i = 0; i < std::size(kRagdollParts); ++i)
    {
        const RagdollPart& entry = kRagdollParts[i];
        Vector3f centre, half;
        if (!FindRiderBodyBox(entry.bone, centre, half))
        {
            ErrorString(FormatString("The ragdoll part '%s' has no body box.", Crash::kRagdollParts[i]).c_str());
            return false;
        }
        GameObject& part = scene.CreateGameObject(Crash::kRagdollParts[i], &group, Vector3f(0.0f, 0.0f, 0.0f));
        // This replaces the zero offset given at creation, so the ragdoll takes the pose the bones
        // have at this moment, wherever the root stands.
        PlaceAt(part, *model.bones[entry.bone]->GetTransform<Transform>());
        bodies[i] = static_cast<Rigidbody*>(AddComponentByClassID(part, Rigidbody::kClassID));
        // The body box is in the skeleton's units and the part lies outside the scaled model,
        // hence the factor on both centre and size. The visual takes a full size, so a half of 0.1
        // at scale 2 becomes a radius of 0.2 for a sphere and a cube 0.4 wide.
        if (bodies[i] == nullptr || AddShape(part, entry.shape, centre * scale, half * scale) == nullptr ||
            !AddPartCubeVisual(scene, part, centre * scale, half * (2.0f * scale), cube, paint))
            return false;
        bodies[i]->SetIsKinematic(true);
        // The pelvis is the heavy root with 10 and the other ten parts weigh 3 each, 40 in all.
        bodies[i]->SetMass(entry.parent < 0 ? 10.0f : 3.0f);
        parts[i] = &part;
        if (entry.parent >= 0)
        {
            auto* joint = static_cast<CharacterJoint*>(AddComponentByClassID(part, CharacterJoint::kClassID));
            if (joint == nullptr)
                return false;
            // The parent's entry is already filled, as its row comes earlier in the table.
            joint->SetConnectedBody(PPtr<Rigidbody>(bodies[entry.parent]));
        }
    }
    PrefabActivator* activator = AddContentScriptOf<PrefabActivator>(scene.GetBuild(), root);
    if (activator == nullptr)
        return false;
    activator->ragdollRoot = ScriptingWrapperOf<VornaEngine::GameObject>(group);
    activator->rootBody = ScriptingWrapperOf<VornaEngine::Rigidbody>(*bodies[0]);
    // Row 2 is the head, so reordering the table would hand the script another part here without
    // any error.
    activator->scaledPart = ScriptingWrapperOf<VornaEngine::Transform>(*parts[2]->GetTransform<Transform>());
    // The hierarchy is added last, once its parts, joints and script references are complete.
    return scene.AddHierarchy(root);
}

bool AddReplica(SceneContent& scene, const RiderModel& model, const Vector3f& position, Mesh& cube, const Material& paint)
{
    GameObject& root = scene.CreateGameObject(Crash::kReplicaObject, nullptr, position);
    GameObject& group = scene.CreateGameObject(Names::kReplicaGroup, &root, Vector3f(0.0f, 0.0f, 0.0f));
    // Goes on the frame's transform, so the parts below it can use the skeleton's own units; the
    // ragdoll has no such scaled parent and multiplies each size instead.
    const float scale = model.bones[RiderBones::kBikeModel]->GetTransform<Transform>()->GetLocalScale().x;
    const float wheel = kRiderRigWheelRadius;
    // The replica mirrors the rig's five parts: the fork and back wheel on the frame, the bars and
    // front wheel on the fork, each at its rest place.
    const int32_t sources[] = {RiderBones::kFrame, RiderBones::kFork, RiderBones::kBars, RiderBones::kWheelFront, RiderBones::kWheelBack};
    static_assert(std::size(sources) == std::size(Crash::kReplicaParts));
    const auto rest = [](int32_t bone) { return Vector3f(kRiderSkeleton[bone].x, kRiderSkeleton[bone].y, kRiderSkeleton[bone].z); };
    GameObject* frame =
        AddBodyPart(scene, Crash::kReplicaParts[0], group, Vector3f(0.0f, 0.0f, 0.0f), Shape::kBox, Vector3f(0.04f, 0.2f, 0.45f));
    if (frame == nullptr)
        return false;
    // The fork, bars and wheels hang below the frame and inherit this scale, including their
    // colliders and visuals.
    frame->GetTransform<Transform>()->SetLocalScale(Vector3f(scale, scale, scale));
    GameObject& fork = scene.CreateGameObject(Crash::kReplicaParts[1], frame, rest(sources[1]));
    GameObject& bars = scene.CreateGameObject(Crash::kReplicaParts[2], &fork, rest(sources[2]));
    // The front wheel has a body of its own with no joint to hold it, so once both bodies move
    // freely it can part from the frame.
    GameObject* front = AddBodyPart(scene, Crash::kReplicaParts[3], fork, rest(sources[3]), Shape::kSphere, Vector3f(wheel, wheel, wheel));
    // The back wheel gets a collider but no body, so it stays fixed to the frame.
    GameObject& back = scene.CreateGameObject(Crash::kReplicaParts[4], frame, rest(sources[4]));
    // Wheels are thin along x, the axle, and a full diameter high and long.
    const Vector3f wheelSize(0.06f, 2.0f * wheel, 2.0f * wheel);
    // The chain stops at the first failure, so the front wheel is tested before it is dereferenced
    // for its visual. The fork's bar is 0.55 long and centred 0.275 forward, so it runs from the
    // fork's origin at 0 to 0.55 along z.
    const bool made = front != nullptr && AddShape(back, Shape::kSphere, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(wheel, wheel, wheel)) != nullptr &&
                      AddPartCubeVisual(scene, *frame, Vector3f(0.0f, 0.15f, 0.0f), Vector3f(0.05f, 0.3f, 0.9f), cube, paint) &&
                      AddPartCubeVisual(scene, fork, Vector3f(0.0f, -0.075f, 0.275f), Vector3f(0.1f, 0.05f, 0.55f), cube, paint) &&
                      AddPartCubeVisual(scene, bars, Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.6f, 0.03f, 0.03f), cube, paint) &&
                      AddPartCubeVisual(scene, *front, Vector3f(0.0f, 0.0f, 0.0f), wheelSize, cube, paint) &&
                      AddPartCubeVisual(scene, back, Vector3f(0.0f, 0.0f, 0.0f), wheelSize, cube, paint) &&
                      AddContentScriptComponent(scene.GetBuild(), *frame, &ImpactSoundRelay::StaticClass()) != nullptr;
    // The reset script is added only to a complete replica, and one null test then covers a failed
    // part and a failed script alike.
    BikePartsReset* reset = made ? AddContentScriptOf<BikePartsReset>(scene.GetBuild(), root) : nullptr;
    if (reset == nullptr)
    {
        ErrorString("The bike replica could not be made.");
        return false;
    }
    reset->replicaRoot = ScriptingWrapperOf<VornaEngine::GameObject>(group);
    // Both bodies are certain to exist here, because AddBodyPart returns a part only when its body
    // was added.
    reset->replicaBodyA = ScriptingWrapperOf<VornaEngine::Rigidbody>(*frame->QueryComponent<Rigidbody>());
    reset->replicaBodyB = ScriptingWrapperOf<VornaEngine::Rigidbody>(*front->QueryComponent<Rigidbody>());
    return scene.AddHierarchy(root);
}
} // namespace gameridercrash

bool AddRiderBodyParts(SceneContent& scene, RiderModel& model)
{
    using namespace gameridercrash;
    // The two insertions over the pelvis nest in call order: the old parent holds the upper rig,
    // which holds the main part, which holds the pelvis. Swapping them would put the main part
    // outside the upper rig.
    GameObject* const* bones = model.bones;
    // The upper rig over the pelvis, and the main part between them.
    model.upperRig = &InsertAbove(scene, Names::kUpperRig, *bones[RiderBones::kPelvis]);
    model.mainPart = AddInsertedPart(scene, Crash::kCrashSkipNames[1], *bones[RiderBones::kPelvis], RiderBones::kPelvis, Shape::kCapsule, nullptr);
    // If the main part failed, this call gets null and merely skips the joint; the check further
    // down still catches the failure.
    model.pushedPart = AddInsertedPart(scene, Crash::kBoxKeepNames[0], *bones[RiderBones::kChest], RiderBones::kChest, Shape::kBox, model.mainPart);
    GameObject* head = AddInsertedPart(scene, Crash::kSphereKeepName, *bones[RiderBones::kHead], RiderBones::kHead, Shape::kSphere, model.pushedPart);
    // The three inserted parts are tested before the leaf calls dereference them, so this order
    // has to stay.
    const bool leaves =
        model.mainPart != nullptr && model.pushedPart != nullptr && head != nullptr &&
        AddLeafPart(scene, Crash::kBoxKeepNames[1], *bones[RiderBones::kPelvis], RiderBones::kPelvis, Shape::kBox, *model.mainPart) &&
        AddLeafPart(scene, Crash::kKeptCollider, *bones[RiderBones::kSpine], RiderBones::kSpine, Shape::kCapsule, *model.mainPart) &&
        AddLeafPart(scene, Crash::kContactObjectA, *bones[RiderBones::kHandR], RiderBones::kHandR, Shape::kBox, *model.pushedPart) &&
        AddLeafPart(scene, Crash::kContactObjectB, *bones[RiderBones::kFootL], RiderBones::kFootL, Shape::kSphere, *model.mainPart);
    if (!leaves)
    {
        ErrorString("The rider's body parts could not be made.");
        return false;
    }
    // The hinge swings from the back of the chest once the crash joins it to the bike; the cap
    // leaves the helmet; the tip is where the crash adds its small collider.
    GameObject& hingeParent = scene.CreateGameObject(Crash::kHingeParent, bones[RiderBones::kChest], Vector3f(0.0f, 0.12f, -0.12f));
    scene.CreateGameObject(Crash::kHingePart, &hingeParent, Vector3f(0.0f, -0.05f, 0.0f));
    // The cap and the tip are plain objects with no body or collider from here. They are set last,
    // so a true result means that every rig pointer of the model is filled.
    model.detachedPart = &scene.CreateGameObject(Names::kCap, bones[RiderBones::kHelmet], Vector3f(0.0f, 0.06f, 0.0f));
    model.tipPart = &scene.CreateGameObject(Names::kTip, bones[RiderBones::kHandL], Vector3f(0.0f, -0.1f, 0.0f));
    return true;
}

bool AddRiderBodyPhysics(SceneContent& scene, GameObject& rider, const RiderModel& model)
{
    using namespace gameridercrash;
    RiderBodyPhysics* physics = AddContentScriptOf<RiderBodyPhysics>(scene.GetBuild(), rider);
    // Needs a model for which AddRiderBodyParts returned true; the cap and the tip used below are
    // set there after the three parts tested here.
    if (physics == nullptr || model.upperRig == nullptr || model.mainPart == nullptr || model.pushedPart == nullptr)
    {
        ErrorString("The rider's body physics needs the model's body rig.");
        return false;
    }
    // The first material grips with friction 1 and no bounce, the second slides with 0.1 and
    // bounces a little, and the third is the everyday 0.6. The order matters, as the script's
    // fields are filled by index below.
    PhysicMaterial* materials[] = {&AddContactMaterial(Names::kContactMaterials[0], 1.0f, 0.0f),
                                   &AddContactMaterial(Names::kContactMaterials[1], 0.1f, 0.2f),
                                   &AddContactMaterial(Names::kContactMaterials[2], 0.6f, 0.0f)};
    for (PhysicMaterial* material : materials)
        if (!scene.AddSharedAsset(*material))
            return false;
    physics->upperRig = ScriptingWrapperOf<VornaEngine::GameObject>(*model.upperRig);
    physics->lowerRig = ScriptingWrapperOf<VornaEngine::GameObject>(*model.bones[RiderBones::kFrame]);
    physics->pushedPart = ScriptingWrapperOf<VornaEngine::GameObject>(*model.pushedPart);
    physics->mainPart = ScriptingWrapperOf<VornaEngine::GameObject>(*model.mainPart);
    // This field receives the helmet, not the object above the main part in the skeleton.
    physics->mainParent = ScriptingWrapperOf<VornaEngine::GameObject>(*model.bones[RiderBones::kHelmet]);
    physics->animatedObject = ScriptingWrapperOf<VornaEngine::GameObject>(*model.bones[RiderBones::kBikeModel]);
    physics->tipObject = ScriptingWrapperOf<VornaEngine::GameObject>(*model.tipPart);
    physics->detachedPart = ScriptingWrapperOf<VornaEngine::GameObject>(*model.detachedPart);
    physics->crashMaterial1 = ScriptingWrapperOf<VornaEngine::PhysicMaterial>(*materials[0]);
    physics->crashMaterial2 = ScriptingWrapperOf<VornaEngine::PhysicMaterial>(*materials[1]);
    physics->normalMaterial = ScriptingWrapperOf<VornaEngine::PhysicMaterial>(*materials[2]);
    return true;
}

bool AddRigidbodyPreset(SceneContent& scene, GameObject& rider, const RiderModel& model)
{
    RigidbodyPreset* preset = AddContentScriptOf<RigidbodyPreset>(scene.GetBuild(), rider);
    if (preset == nullptr)
        return false;
    preset->liveBikeObject = ScriptingWrapperOf<VornaEngine::GameObject>(*model.bones[RiderBones::kBikeModel]);
    return true;
}

bool AddRiderCrashCompanions(SceneContent& scene, const RiderModel& model, const Vector3f& position, Mesh& cube, const Material& paint)
{
    using namespace gameridercrash;
    // Both stand at the same position as roots of their own, and the ragdoll is not attempted when
    // the replica fails.
    return AddReplica(scene, model, position, cube, paint) && AddRagdoll(scene, model, position, cube, paint);
}
