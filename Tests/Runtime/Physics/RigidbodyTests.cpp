// The rigid body on a game object: stored form and the version-1 freeze bool, setter clamps,
// constraints on velocities, force modes on mass 2, mass from trigger-only shapes, the tensor
// and rotation refusals, report bits and the life cycle by activation.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include "Platform/PhysX/PxPhysics.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/RigidbodyInterpolationInfo.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// Exercises one rigid body per test and checks it through its getters, its raw fields and the
// state of its actor. The manager is installed before the body is created and is removed after the
// body is destroyed, because the body links itself into lists that the manager owns. Some tests
// reach past the component and put shapes straight on the actor, and must then ask the body to
// update itself. The stored-form test writes an older layout from a stand-alone struct and reads
// it into the live body.
class RigidbodyTest : public PhysicsManagerTest
{
protected:
    void SetUp() override
    {
        PhysicsManagerTest::SetUp();
        m_GameObject = CreateGameObject("body");
        m_Body = static_cast<Rigidbody*>(AddComponentByClassID(*m_GameObject, Rigidbody::kClassID));
        ASSERT_NE(nullptr, m_Body);
    }
    void TearDown() override
    {
        // Destroyed while the manager is still in its slot, since the body has to leave the
        // manager's depth and interpolation lists.
        DestroyObjectHighLevel(m_GameObject);
        PhysicsManagerTest::TearDown();
    }

    GameObject* m_GameObject = nullptr;
    Rigidbody* m_Body = nullptr;
};

// Writes the fields of a version 1 body under their stored names. The order, types and names of
// the transfers are the format itself, so changing one changes what the test feeds to the reader.
// Only freezeRotation is open to the test; the other values are fixed inside Transfer.
struct StoredRigidbodyVersion1
{
    bool freezeRotation = true;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        PPtr<GameObject> owner;
        transfer.Transfer(owner, "m_GameObject");
        // Mass 3 is not the default of 1, so a body that skipped the stored data would be noticed.
        float mass = 3.0f, drag = 0.5f, angularDrag = 0.25f;
        bool gravity = false, kinematic = false;
        uint8_t interpolate = 1;
        transfer.Transfer(mass, "m_Mass");
        transfer.Transfer(drag, "m_Drag");
        transfer.Transfer(angularDrag, "m_AngularDrag");
        transfer.Transfer(gravity, "m_UseGravity");
        transfer.Transfer(kinematic, "m_IsKinematic");
        transfer.Transfer(interpolate, "m_Interpolate");
        // Gravity, kinematic and interpolate take one byte each; the padding after them is part of
        // the layout.
        transfer.Align();
        transfer.Transfer(freezeRotation, "m_FreezeRotation");
        int32_t detection = 1;
        transfer.Transfer(detection, "m_CollisionDetection");
    }
};
}

TEST_F(RigidbodyTest, ABodyOnAnActiveObjectHasItsActorInTheScene)
{
    ASSERT_NE(nullptr, m_Body->GetActor());
    EXPECT_TRUE(m_Body->IsInScene());
    // The back pointer leads from an actor to its component.
    EXPECT_EQ(m_Body, m_Body->GetActor()->userData);
    EXPECT_EQ(GetPhysicsScene(), m_Body->GetActor()->getScene());
    // Deactivation keeps the state on an actor outside the scene; forces then do nothing.
    m_Body->SetMass(4.0f);
    m_Body->Deactivate(kDeactivateGameObjectDeactivated);
    EXPECT_FALSE(m_Body->IsInScene());
    EXPECT_EQ(nullptr, m_Body->GetActor()->getScene());
    EXPECT_EQ(4.0f, m_Body->GetMass());
    // Mode 1 is an impulse and would give 1 / 4 = 0.25 at once on a body in the scene, so a
    // velocity of 0 shows that the call was dropped.
    m_Body->AddForce(Vector3f(1, 0, 0), 1);
    EXPECT_EQ(0.0f, m_Body->GetVelocity().x);
    m_Body->Create(true);
    EXPECT_TRUE(m_Body->IsInScene());
    EXPECT_EQ(4.0f, m_Body->GetMass());
}

TEST_F(RigidbodyTest, SettersClampAndMirrorOntoTheActor)
{
    struct Case
    {
        float mass;
        float stored;
    };
    // Mass is held to 1e-7..1e9. Zero and negative values both end at the lower limit, so the
    // actor is not handed a mass of 0. The results are compared exactly, both in the field and on
    // the actor.
    for (const Case c : {Case{0.0f, 1e-7f}, Case{2e9f, 1e9f}, Case{-5.0f, 1e-7f}, Case{3.0f, 3.0f}})
    {
        m_Body->SetMass(c.mass);
        EXPECT_EQ(c.stored, m_Body->m_Mass) << c.mass;
        EXPECT_EQ(c.stored, m_Body->GetActor()->getMass()) << c.mass;
    }
    m_Body->SetDrag(0.5f);
    m_Body->SetAngularDrag(0.25f);
    m_Body->SetUseGravity(false);
    EXPECT_EQ(0.5f, m_Body->GetActor()->getLinearDamping());
    EXPECT_EQ(0.25f, m_Body->GetActor()->getAngularDamping());
    // The flag has the opposite sense to the property: turning gravity off sets the bit.
    EXPECT_NE(0u, m_Body->GetActor()->getActorFlags() & physx::kPxActorDisableGravity);
    m_Body->SetIsKinematic(true);
    EXPECT_TRUE(m_Body->GetActor()->isKinematic());
    m_Body->SetIsKinematic(false);
    EXPECT_FALSE(m_Body->GetActor()->isKinematic());
}

TEST_F(RigidbodyTest, FrozenAxesZeroTheirVelocityComponents)
{
    m_Body->SetConstraints(Rigidbody::kFreezePositionY);
    // No step runs here, so the frozen component is removed by the setter itself and not by the
    // solver.
    m_Body->SetVelocity(Vector3f(5, 5, 5));
    EXPECT_EQ(5.0f, m_Body->GetVelocity().x);
    EXPECT_EQ(0.0f, m_Body->GetVelocity().y);
    EXPECT_EQ(5.0f, m_Body->GetVelocity().z);
    // Replaces the earlier mask instead of adding to it; the equality at the end of the test would
    // fail if the position bit were still set.
    m_Body->SetConstraints(Rigidbody::kFreezeRotationX);
    m_Body->SetAngularVelocity(Vector3f(1, 2, 3));
    EXPECT_EQ(0.0f, m_Body->GetAngularVelocity().x);
    EXPECT_EQ(2.0f, m_Body->GetAngularVelocity().y);
    m_Body->SetFreezeRotation(true);
    EXPECT_EQ(Rigidbody::kFreezeRotation, m_Body->GetConstraints());
}

TEST_F(RigidbodyTest, ForceModesOnMassTwo)
{
    struct Case
    {
        int32_t mode;
        float velocity; // after one step of 0.5 s for a value of 4
    };
    const float dt = 0.5f;
    // For a value of 4 on mass 2: mode 0 is a force, 4 / 2 * 0.5 = 1; mode 1 an impulse, 4 / 2 =
    // 2; mode 2 a velocity change, 4; mode 5 an acceleration, 4 * 0.5 = 2. Modes 3, 4 and the
    // out-of-range 9 act like a plain force.
    const Case cases[] = {{0, 4.0f / 2.0f * dt}, {1, 2.0f}, {2, 4.0f}, {3, 1.0f}, {4, 1.0f}, {5, 4.0f * dt}, {9, 1.0f}};
    for (const Case& c : cases)
    {
        m_Body->SetUseGravity(false);
        m_Body->SetMass(2.0f);
        // The same body serves all the cases, so what the previous one left behind is reset first.
        m_Body->SetVelocity(Vector3f(0, 0, 0));
        m_Body->SetPosition(Vector3f(0, 0, 0));
        m_Body->AddForce(Vector3f(4, 0, 0), c.mode);
        // Applied at the centre of mass, the force has no lever arm and causes no spin. Y must
        // therefore gain just what x gains, which shows that both calls read the mode alike.
        m_Body->AddForceAtPosition(Vector3f(0, 4, 0), m_Body->GetWorldCenterOfMass(), c.mode);
        StepScene(dt);
        EXPECT_NEAR(c.velocity, m_Body->GetVelocity().x, 1e-4f) << c.mode;
        EXPECT_NEAR(c.velocity, m_Body->GetVelocity().y, 1e-4f) << c.mode;
    }
    // A zero vector does not wake a sleeping body; a kinematic body takes no force.
    m_Body->Sleep();
    m_Body->AddForce(Vector3f(0, 0, 0), 1);
    EXPECT_TRUE(m_Body->IsSleeping());
    m_Body->SetIsKinematic(true);
    m_Body->AddForce(Vector3f(1, 0, 0), 1);
    EXPECT_EQ(0.0f, m_Body->GetVelocity().x);
}

TEST_F(RigidbodyTest, TriggerOnlyShapesGiveCentreZeroAndUnitTensor)
{
    physx::PxMaterial* material = nullptr;
    GetPxPhysics()->getMaterials(&material, 1, 0);
    // Created directly on the actor, so the body does not hear of it until UpdateMassProperties is
    // called. If the trigger counted, the centre would move to x 3.
    m_Body->GetActor()->createShape(physx::PxSphereGeometry(2.0f), *material, physx::PxTransform(physx::PxVec3(3, 0, 0)),
                                    physx::kPxShapeTrigger);
    m_Body->UpdateMassProperties();
    EXPECT_EQ(0.0f, m_Body->GetCenterOfMass().x);
    EXPECT_EQ(1.0f, m_Body->GetInertiaTensor().y);
    // A solid shape moves the centre onto it.
    m_Body->GetActor()->createShape(physx::PxBoxGeometry(physx::PxVec3(0.5f, 0.5f, 0.5f)), *material,
                                    physx::PxTransform(physx::PxVec3(0, 2, 0)));
    m_Body->UpdateMassProperties();
    // The trigger is still left out. Weighed by volume, the sphere's 33.5 against the box's 1
    // would pull the centre down to about 0.06.
    EXPECT_NEAR(2.0f, m_Body->GetCenterOfMass().y, 1e-5f);
}

TEST_F(RigidbodyTest, ABadTensorOrRotationIsRefusedWithTheBodysId)
{
    PhysicsLogRecorder log;
    // One zero component is enough to refuse the whole vector; the old tensor stays, as checked
    // below.
    m_Body->SetInertiaTensor(Vector3f(1, 0, 1));
    m_Body->SetRotation(Quaternionf(0, 0, 0, 2));
    // Comparisons with NaN are false, so a check of the form "error greater than tolerance" would
    // let this value through. The refusal has to cover it as well.
    m_Body->MoveRotation(Quaternionf(0, 0, 0, NAN));
    ASSERT_EQ(3u, log.entries.size());
    EXPECT_EQ("Inertia tensor must be larger then zero in all coordinates.", log.entries[0].message);
    EXPECT_EQ("Rotation quaternions must be unit length.", log.entries[1].message);
    EXPECT_EQ(1.0f, m_Body->GetInertiaTensor().y);
    EXPECT_EQ(1.0f, m_Body->GetRotation().w);
}

TEST_F(RigidbodyTest, ReportBitsFollowTheHandlerMask)
{
    physx::PxMaterial* material = nullptr;
    GetPxPhysics()->getMaterials(&material, 1, 0);
    std::vector<physx::PxShape*> shapes;
    for (int i = 0; i < 10; ++i)
    {
        // Ten shapes, so that an update reaching just the first few would be noticed.
        shapes.push_back(m_Body->GetActor()->createShape(physx::PxSphereGeometry(0.5f), *material));
        shapes.back()->setSimulationFilterData(physx::PxFilterData(13, 0, 0, 0));
    }
    struct Case
    {
        uint32_t mask;
        uint32_t bits;
    };
    // Mask 0x2 gives the bits of mask 0x1 without 0x800, and adding 0x2 to 0x1 changes nothing.
    // The cases run on the same shapes, so the order matters: the third must remove 0x800 again
    // and the last must remove them all.
    for (const Case c : {Case{0x1, 0x21C00}, Case{0x3, 0x21C00}, Case{0x2, 0x21400}, Case{0x8, 0}})
    {
        m_Body->SetChangeNotificationMask(c.mask);
        for (physx::PxShape* shape : shapes)
            EXPECT_EQ(13u | c.bits, shape->getSimulationFilterData().word0) << c.mask;
    }
}

TEST_F(RigidbodyTest, VersionOneFreezeRotationReadsAsAllRotationBits)
{
    StoredRigidbodyVersion1 stored;
    StoreAndSafeRead(stored, "Rigidbody", *m_Body);
    // 112 is 16 + 32 + 64, one bit for each rotation axis.
    EXPECT_EQ(112, m_Body->m_Constraints);
    EXPECT_EQ(3.0f, m_Body->m_Mass);
    // Stored after the old bool, so the right value here shows that the reader carried on
    // correctly past it.
    EXPECT_EQ(1, m_Body->m_CollisionDetection);
    stored.freezeRotation = false;
    StoreAndSafeRead(stored, "Rigidbody", *m_Body);
    // The body still holds 112 from the first read, so a stored false has to clear the bits and
    // not merely leave them unset.
    EXPECT_EQ(0, m_Body->m_Constraints);
}

TEST_F(RigidbodyTest, AMovedTransformMovesTheActor)
{
    m_GameObject->GetTransform<Transform>()->SetPosition(Vector3f(1, 2, 3));
    EXPECT_NEAR(2.0f, m_Body->GetPosition().y, 1e-6f);
    m_Body->SetIsKinematic(true);
    m_GameObject->GetTransform<Transform>()->SetPosition(Vector3f(0, 5, 0));
    EXPECT_TRUE(m_Body->IsPoseFromTransform());
    physx::PxTransform target;
    // A kinematic body gets a target that it reaches in the next simulation, whereas the dynamic
    // body above was moved at once. The call returns false when no target is set.
    ASSERT_TRUE(m_Body->GetActor()->getKinematicTarget(target));
    EXPECT_EQ(5.0f, target.p.y);
}

TEST_F(RigidbodyTest, InterpolatedBodiesHaveARecordThatATeleportDisables)
{
    m_Body->SetInterpolation(1);
    RigidbodyInterpolationInfo* info = m_Body->GetInterpolationInfo();
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(info, m_Manager.GetInterpolationList().next) << "newest at the front";
    EXPECT_EQ(m_Body, info->body);
    // A new record has no previous pose to blend from, so it starts disabled.
    EXPECT_EQ(1, info->disabled);
    // Stands in for a fixed step that enabled the record, so that the teleport has something to
    // switch off.
    info->disabled = 0;
    m_Body->SetPosition(Vector3f(1, 2, 3));
    EXPECT_EQ(1, info->disabled);
    // Out of the scene, or not interpolated: no record.
    m_Body->Deactivate(kDeactivateGameObjectDeactivated);
    EXPECT_EQ(nullptr, m_Body->GetInterpolationInfo());
    EXPECT_TRUE(IsListEmpty(m_Manager.GetInterpolationList()));
    m_Body->Create(true);
    // The interpolation mode outlives the deactivation, so coming back into the scene creates a
    // record without a new SetInterpolation call.
    EXPECT_NE(nullptr, m_Body->GetInterpolationInfo());
    m_Body->SetInterpolation(0);
    EXPECT_EQ(nullptr, m_Body->GetInterpolationInfo());
}

TEST_F(RigidbodyTest, NestedBodiesSitInTheDepthListOfTheirTransformDepth)
{
    GameObject* child = CreateGameObject("child");
    GameObject* grandchild = CreateGameObject("grandchild");
    // The hierarchy is built before the bodies are added, so each one registers at its final
    // depth: 0, 1 and 2.
    child->GetTransform<Transform>()->SetParent(m_GameObject->GetTransform<Transform>(), false);
    grandchild->GetTransform<Transform>()->SetParent(child->GetTransform<Transform>(), false);
    Rigidbody* bodies[3] = {m_Body, static_cast<Rigidbody*>(AddComponentByClassID(*child, Rigidbody::kClassID)),
                            static_cast<Rigidbody*>(AddComponentByClassID(*grandchild, Rigidbody::kClassID))};
    for (int depth = 0; depth < 3; ++depth)
    {
        ListElement& list = m_Manager.GetDepthList(depth);
        ASSERT_FALSE(IsListEmpty(list)) << depth;
        EXPECT_EQ(bodies[depth], static_cast<ListNode<Rigidbody>*>(list.next)->owner) << depth;
    }
    // A deactivated body leaves its list; the others keep theirs.
    child->SetActive(false);
    EXPECT_FALSE(bodies[1]->IsInDepthList());
    EXPECT_TRUE(bodies[0]->IsInDepthList());
    // Deepest first, so that neither pointer is used after its parent has been destroyed.
    DestroyObjectHighLevel(grandchild);
    DestroyObjectHighLevel(child);
}
