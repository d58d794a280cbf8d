// Colliders on game objects: which actor their shape lives on (up the hierarchy, after a body
// goes away, after re-parenting), the shape flags and filter words, the primitives' scaled
// geometry, the stored forms, bounds, single-collider ray casts and the negative-scale warning.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include <cmath>

#include "Platform/PhysX/PxRigidActor.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Physics/PhysicsProbe.h"

namespace
{
using ColliderTest = PhysicsObjectsTest;

// Writes box data in the version 1 layout, which stores half extents under "m_Extents". The three
// axes differ so that a swapped or undoubled value shows: (0.5, 1, 2) has to load as the size (1,
// 2, 4).
struct StoredBoxVersion1
{
    // Names the game object that the receiving collider already sits on, so the loaded owner
    // reference agrees with the real one.
    PPtr<GameObject> owner;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Set before the fields: the version is what marks these numbers as half extents for the
        // reader.
        transfer.SetVersion(1);
        PPtr<PhysicMaterial> material;
        bool trigger = true, enabled = true;
        Vector3f extents(0.5f, 1.0f, 2.0f), centre(0.0f, 1.0f, 0.0f);
        transfer.Transfer(owner, "m_GameObject");
        transfer.Transfer(material, "m_Material");
        transfer.Transfer(trigger, "m_IsTrigger");
        transfer.Transfer(enabled, "m_Enabled");
        // The two bools take a byte each, so the stream is padded before the floats.
        transfer.Align();
        transfer.Transfer(extents, "m_Extents");
        transfer.Transfer(centre, "m_Center");
    }
};

// Writes capsule data field by field, so a direction can reach the collider without passing
// through a setter. The radius 0.25 and height 3 are far apart, which makes the long axis easy to
// recognise in the bounds.
struct StoredCapsule
{
    // Written as it is given; the test also stores -4 and 7 here.
    int32_t direction;
    PPtr<GameObject> owner;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        PPtr<PhysicMaterial> material;
        bool trigger = false, enabled = true;
        float radius = 0.25f, height = 3.0f;
        Vector3f centre;
        transfer.Transfer(owner, "m_GameObject");
        transfer.Transfer(material, "m_Material");
        transfer.Transfer(trigger, "m_IsTrigger");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        transfer.Transfer(radius, "m_Radius");
        transfer.Transfer(height, "m_Height");
        transfer.Transfer(direction, "m_Direction");
        transfer.Transfer(centre, "m_Center");
    }
};

// Returns a copy of the words at the time of the call, so tests call it again after each change.
// The collider must have a shape, because the pointer is not checked.
physx::PxFilterData SimulationWords(const Collider& collider)
{
    return collider.GetShape()->getSimulationFilterData();
}
}

// Takes one box through three owners: the middle body, the root body and a static actor. The
// middle sits at y 2 and the leaf at x 1, so the axes present in the shape's pose tell which actor
// it is relative to.
TEST_F(ColliderTest, AShapeLivesOnTheNearestActiveBodyUpTheHierarchyElseOnAStaticActor)
{
    GameObject& root = Make("root");
    GameObject& middle = Make("middle", &root, Vector3f(0, 2, 0));
    GameObject& leaf = Make("leaf", &middle, Vector3f(1, 0, 0));
    Rigidbody& rootBody = Add<Rigidbody>(root);
    Rigidbody& middleBody = Add<Rigidbody>(middle);
    BoxCollider& box = Add<BoxCollider>(leaf);

    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(&middleBody, box.GetRigidbody());
    EXPECT_EQ(middleBody.GetActor(), box.GetShape()->getActor());
    // Relative to the middle body only the leaf's own offset counts, which gives x 1.
    EXPECT_EQ(1.0f, box.GetShape()->getLocalPose().p.x);

    // The middle body goes away: the shape moves up to the root's actor, posed relative to it.
    middle.SetActive(false);
    // Sets the leaf's own flag only. The parent is still inactive, so the leaf stays inactive in
    // the hierarchy and gets no shape.
    leaf.SetActive(true);
    EXPECT_EQ(nullptr, box.GetShape()) << "the leaf is inactive under an inactive parent";
    middle.SetActive(true);
    EXPECT_EQ(&middleBody, box.GetRigidbody());
    // Destroys the component and leaves the middle game object in place, so its offset still
    // counts: relative to the root the box is now at (1, 2, 0).
    DestroyObjectHighLevel(&middleBody);
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(&rootBody, box.GetRigidbody());
    EXPECT_EQ(2.0f, box.GetShape()->getLocalPose().p.y);
    EXPECT_EQ(1.0f, box.GetShape()->getLocalPose().p.x);

    // No body left: a static actor of the collider's own at the shape's world pose.
    DestroyObjectHighLevel(&rootBody);
    ASSERT_NE(nullptr, box.GetShape());
    EXPECT_EQ(nullptr, box.GetRigidbody());
    EXPECT_FALSE(box.GetShape()->getActor()->isDynamic());
    // No Rigidbody stands behind this actor, so code that reaches a body through userData has to
    // expect null here.
    EXPECT_EQ(nullptr, box.GetShape()->getActor()->userData);
    EXPECT_EQ(GetPhysicsScene(), box.GetShape()->getActor()->getScene());
    // With a static actor the world pose is on the actor itself, again x 1 and y 2 from the two
    // offsets.
    EXPECT_EQ(1.0f, box.GetShape()->getActor()->getGlobalPose().p.x);
    EXPECT_EQ(2.0f, box.GetShape()->getActor()->getGlobalPose().p.y);
}

TEST_F(ColliderTest, ReparentingRecreatesTheShapeOnlyForADifferentBody)
{
    GameObject& first = Make("first");
    GameObject& second = Make("second");
    GameObject& child = Make("child", &first);
    Rigidbody& firstBody = Add<Rigidbody>(first);
    Add<Rigidbody>(second);
    SphereCollider& sphere = Add<SphereCollider>(child);
    // Kept for comparing addresses only. The shape may be released by the later move, so it must
    // not be dereferenced.
    const physx::PxShape* shape = sphere.GetShape();
    EXPECT_EQ(&firstBody, sphere.GetRigidbody());

    // Under another child of the same body: the same shape.
    GameObject& sibling = Make("sibling", &first);
    // The sibling has no body of its own, so the search upwards still ends at the first body and
    // the shape can stay.
    child.GetTransform<Transform>()->SetParent(sibling.GetTransform<Transform>(), true);
    EXPECT_EQ(shape, sphere.GetShape());
    // From here the body is compared and not the shape's address, since a new shape could be
    // allocated at the old address.
    child.GetTransform<Transform>()->SetParent(second.GetTransform<Transform>(), true);
    ASSERT_NE(nullptr, sphere.GetShape());
    EXPECT_EQ(second.QueryComponent<Rigidbody>(), sphere.GetRigidbody());
}

TEST_F(ColliderTest, ShapeFlagsAndFilterWordsFollowTriggerLayerAndHandlers)
{
    GameObject& gameObject = Make("box");
    Rigidbody& body = Add<Rigidbody>(gameObject);
    BoxCollider& box = Add<BoxCollider>(gameObject);
    // A trigger swaps the simulation flag for the trigger flag. Scene query and visualization stay
    // set in both states, so ray casts can still find a trigger.
    const physx::PxU32 solid = physx::kPxShapeSimulation | physx::kPxShapeSceneQuery | physx::kPxShapeVisualization;
    EXPECT_EQ(solid, box.GetShape()->getFlags());
    box.SetIsTrigger(true);
    EXPECT_EQ(physx::kPxShapeSceneQuery | physx::kPxShapeTrigger | physx::kPxShapeVisualization, box.GetShape()->getFlags());
    box.SetIsTrigger(false);
    EXPECT_EQ(solid, box.GetShape()->getFlags());

    const physx::PxFilterData words = SimulationWords(box);
    // The collider's address is split over two 32-bit words, the low half in word 1 and the high
    // half in word 3. For example 0x00007F1234567890 gives 0x34567890 and 0x00007F12.
    const uintptr_t address = reinterpret_cast<uintptr_t>(&box);
    EXPECT_EQ(physx::PxU32(address), words.word1);
    // Widened to 64 bits before the shift, because shifting a 32-bit uintptr_t by 32 would be
    // undefined; on such a platform the word is simply 0.
    EXPECT_EQ(physx::PxU32(uint64_t(address) >> 32), words.word3);
    EXPECT_EQ(2u, words.word2) << "a dynamic body, discrete, colliding";
    // The body state is written to the simulation words only; the query words keep 0 here.
    EXPECT_EQ(0u, box.GetShape()->getQueryFilterData().word2);
    EXPECT_EQ(0.0f, box.GetShape()->getRestOffset());
    EXPECT_EQ(m_Manager.GetDefaultContactOffset(), box.GetShape()->getContactOffset());

    // Report bits per handler, on the body's shapes and on a static collider's shape.
    GameObject& ground = Make("ground");
    BoxCollider& groundBox = Add<BoxCollider>(ground);
    PhysicsProbe& bodyProbe = Add<PhysicsProbe>(gameObject);
    PhysicsProbe& groundProbe = Add<PhysicsProbe>(ground);
    struct Case
    {
        uint32_t mask;
        uint32_t bits;
    };
    // Stay sets what enter/exit sets plus 0x800, so asking for both gives the same 0x21C00 as stay
    // alone. The zero mask comes last to show that bits set earlier are cleared again.
    for (const Case c : {Case{kChangeNotificationCollisionStay, 0x21C00u}, Case{kChangeNotificationCollisionEnterExit, 0x21400u},
                         Case{kChangeNotificationCollisionStay | kChangeNotificationCollisionEnterExit, 0x21C00u}, Case{0u, 0u}})
    {
        bodyProbe.Report(c.mask);
        groundProbe.Report(c.mask);
        // Masks out the low byte, which holds the layer, so that only the report bits are
        // compared.
        EXPECT_EQ(c.bits, SimulationWords(box).word0 & ~0xFFu) << c.mask;
        EXPECT_EQ(c.bits, SimulationWords(groundBox).word0 & ~0xFFu) << c.mask;
    }

    // A layer change rewrites bits 0-7 of both words and keeps the report bits.
    groundProbe.Report(kChangeNotificationCollisionEnterExit);
    ground.SetLayer(13);
    // 0x21400 with layer 13 gives 0x2140D.
    EXPECT_EQ(0x21400u | 13u, SimulationWords(groundBox).word0);
    EXPECT_EQ(13u, groundBox.GetShape()->getQueryFilterData().word0 & 0xFFu);

    // Continuous detection and no collisions mark word 2 when the body rebuilds its shapes.
    body.SetCollisionDetectionMode(2);
    // 2 | 12 is 14, and switching collisions off adds 16 to make 30.
    EXPECT_EQ(2u | 12u, SimulationWords(box).word2);
    body.SetDetectCollisions(false);
    EXPECT_EQ(2u | 12u | 0x10u, SimulationWords(box).word2);
    // Switching collisions off changes the filter word but leaves continuous detection enabled on
    // the actor.
    EXPECT_NE(0u, body.GetActor()->getRigidBodyFlags() & physx::kPxRigidBodyEnableCCD);
}

TEST_F(ColliderTest, PrimitivesScaleTheirGeometryByTheLossyScale)
{
    struct Case
    {
        const char* name;
        Vector3f scale;
        // Selects the component to add and thereby which of the expected fields below apply; the
        // others stay zero.
        int kind; // 0 box, 1 sphere, 2 capsule
        Vector3f boxSize;
        physx::PxVec3 halfExtents;
        float radius;
        float halfHeight;
    };
    // A size of 0 on one axis would give a box without thickness, so the half extent stops at this
    // minimum.
    const float tiny = BoxCollider::kMinHalfExtent;
    // The sphere takes its 0.5 radius times the largest scale, 3, for 1.5. A capsule scales its
    // radius by the larger of x and z and its height by y: the long one is 4 high, so its half
    // height is 4 / 2 - 0.5 = 1.5. The short one has half a height of 0.5 against a radius of 1.5,
    // and the negative rest is raised to 5e-6.
    const Case cases[] = {
        {"box under negative scale", Vector3f(1, -1, 1), 0, Vector3f(2, 2, 2), physx::PxVec3(1, 1, 1), 0, 0},
        {"flat box", Vector3f(1, 1, 1), 0, Vector3f(1, 0, 1), physx::PxVec3(0.5f, tiny, 0.5f), 0, 0},
        {"sphere", Vector3f(1, 3, 2), 1, Vector3f(), physx::PxVec3(), 1.5f, 0},
        {"collapsed sphere", Vector3f(0, 0, 0), 1, Vector3f(), physx::PxVec3(), 1e-5f, 0},
        {"short capsule", Vector3f(2, 1, 3), 2, Vector3f(), physx::PxVec3(), 1.5f, 5e-6f},
        {"long capsule", Vector3f(1, 4, 1), 2, Vector3f(), physx::PxVec3(), 0.5f, 1.5f},
    };
    for (const Case& c : cases)
    {
        GameObject& gameObject = Make(c.name);
        // Scaled before the collider is added, so the first shape is already built from this
        // scale. The box size comes afterwards and has to update an existing shape.
        gameObject.GetTransform<Transform>()->SetLocalScale(c.scale);
        Collider* collider = nullptr;
        if (c.kind == 0)
        {
            BoxCollider& box = Add<BoxCollider>(gameObject);
            box.SetSize(c.boxSize);
            collider = &box;
        }
        else if (c.kind == 1)
            collider = &Add<SphereCollider>(gameObject);
        else
            collider = &Add<CapsuleCollider>(gameObject);
        ASSERT_NE(nullptr, collider->GetShape()) << c.name;
        physx::PxBoxGeometry box;
        physx::PxSphereGeometry sphere;
        physx::PxCapsuleGeometry capsule;
        // Each getter returns false for a shape of another type, so the branch follows the shape
        // that was really made and not c.kind.
        if (collider->GetShape()->getBoxGeometry(box))
            EXPECT_EQ(c.halfExtents, box.halfExtents) << c.name;
        else if (collider->GetShape()->getSphereGeometry(sphere))
            EXPECT_FLOAT_EQ(c.radius, sphere.radius) << c.name;
        else
        {
            ASSERT_TRUE(collider->GetShape()->getCapsuleGeometry(capsule)) << c.name;
            EXPECT_FLOAT_EQ(c.radius, capsule.radius) << c.name;
            EXPECT_FLOAT_EQ(c.halfHeight, capsule.halfHeight) << c.name;
        }
    }
}

TEST_F(ColliderTest, TheNegativeScaleWarningIsPrintedOnceWithTheHierarchyPath)
{
    GameObject& gameObject = Make("mirrored");
    BoxCollider& box = Add<BoxCollider>(gameObject);
    gameObject.GetTransform<Transform>()->SetLocalScale(Vector3f(1, -1, 1));
    EXPECT_TRUE(box.IsNegativeScaleWarningQueued());
    // Recomputes the geometry while a warning is already waiting. The single log entry expected
    // below shows that this adds no second one.
    box.SetSize(Vector3f(2, 2, 2));
    // Forgets the texts already logged once, so that a warning printed by earlier code cannot
    // suppress this one.
    ClearLogMessageOnce();
    PhysicsLogRecorder log;
    m_Manager.PrintPendingMessages();
    // The second call finds nothing pending and must not print again.
    m_Manager.PrintPendingMessages();
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ(kLogTypeWarning, log.entries[0].type);
    EXPECT_NE(std::string::npos, log.entries[0].message.find("BoxColliders does not support negative scale or size."));
    EXPECT_NE(std::string::npos, log.entries[0].message.find("Scene hierarchy path \"mirrored\""));
    EXPECT_FALSE(box.IsNegativeScaleWarningQueued());
    // Released with its shape: no pending record outlives the collider's shape.
    box.SetSize(Vector3f(-1, 1, 1));
    EXPECT_TRUE(box.IsNegativeScaleWarningQueued());
    // Disabling releases the shape, and the record has to go with it, otherwise a later print
    // would deal with a collider that has no shape.
    box.SetEnabled(false);
    EXPECT_FALSE(box.IsNegativeScaleWarningQueued());
}

TEST_F(ColliderTest, CapsuleAxesAndCentresPoseTheShape)
{
    struct Case
    {
        int32_t direction;
        Quaternionf rotation;
    };
    // The kit's capsule lies along x, so direction 0 needs no turn. Direction 1 turns it by -90
    // degrees about z and direction 2 by 90 degrees about y; half of 90 degrees has the sine and
    // cosine 0.7071. Negative zeros compare equal to zero, so their sign is not tested.
    for (const Case c : {Case{0, Quaternionf(0, 0, 0, 1)}, Case{1, Quaternionf(-0.0f, -0.0f, -0.70710677f, 0.70710677f)},
                         Case{2, Quaternionf(0, 0.70710677f, 0, 0.70710677f)}})
    {
        GameObject& gameObject = Make("capsule", nullptr, Vector3f(1, 2, 3));
        StoredCapsule stored{c.direction, &gameObject};
        CapsuleCollider& capsule = Add<CapsuleCollider>(gameObject);
        StoreAndSafeRead(stored, "CapsuleCollider", capsule);
        EXPECT_EQ(c.direction, capsule.GetDirection());
        const Quaternionf axis = capsule.GetAxisRotation();
        EXPECT_EQ(c.rotation.x, axis.x);
        EXPECT_EQ(c.rotation.y, axis.y);
        EXPECT_EQ(c.rotation.z, axis.z);
        EXPECT_EQ(c.rotation.w, axis.w);
        // The component had its shape before the stored values arrived, so the shape is made anew
        // from them before its pose is read.
        capsule.RecreateShape();
        // There is no body, so the axis rotation shows up in the static actor's global pose.
        const physx::PxTransform pose = capsule.GetShape()->getActor()->getGlobalPose();
        EXPECT_NEAR(c.rotation.z, pose.q.z, 1e-6f);
        EXPECT_NEAR(c.rotation.y, pose.q.y, 1e-6f);
        // Height 3 along the axis, radius 0.25: the bounds reach 1.5 along it.
        const AABB bounds = capsule.GetBounds();
        const float extents[3] = {bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z};
        EXPECT_NEAR(1.5f, extents[c.direction], 1e-5f);
        // The modulo wraps z round to x, so this picks an axis across the capsule for each
        // direction.
        EXPECT_NEAR(0.25f, extents[(c.direction + 1) % 3], 1e-5f);
    }
    // Directions outside 0..2 from data are clamped.
    for (const int32_t stored : {-4, 7})
    {
        GameObject& gameObject = Make("odd capsule");
        StoredCapsule data{stored, &gameObject};
        CapsuleCollider& capsule = Add<CapsuleCollider>(gameObject);
        StoreAndSafeRead(data, "CapsuleCollider", capsule);
        // -4 becomes 0 and 7 becomes 2.
        EXPECT_EQ(stored < 0 ? 0 : 2, capsule.GetDirection());
    }
}

TEST_F(ColliderTest, OlderBoxDataDoublesItsExtentsAndTheCentreMovesTheShapeInItsBody)
{
    GameObject& gameObject = Make("crate");
    Rigidbody& body = Add<Rigidbody>(gameObject);
    BoxCollider& box = Add<BoxCollider>(gameObject);
    StoredBoxVersion1 stored{&gameObject};
    StoreAndSafeRead(stored, "BoxCollider", box);
    EXPECT_EQ(Vector3f(1, 2, 4), box.GetSize());
    EXPECT_TRUE(box.GetIsTrigger());

    box.SetIsTrigger(false);
    box.SetCenter(Vector3f(0, 1, 0));
    // The box is on the body's own game object, so the local pose consists of the centre alone.
    EXPECT_EQ(1.0f, box.GetShape()->getLocalPose().p.y);
    // The forced bit recomputes the mass properties: the centre of mass follows the box.
    EXPECT_NEAR(1.0f, body.GetCenterOfMass().y, 1e-5f);

    // The stored form round-trips.
    BoxCollider& copy = Add<BoxCollider>(Make("copy"));
    ReadObject(copy, WriteObject(box));
    EXPECT_EQ(box.GetSize(), copy.GetSize());
    EXPECT_EQ(box.GetCenter(), copy.GetCenter());
}

TEST_F(ColliderTest, BoundsAndRaycastsOfOneCollider)
{
    GameObject& gameObject = Make("sphere", nullptr, Vector3f(0, 5, 0));
    SphereCollider& sphere = Add<SphereCollider>(gameObject);
    const AABB bounds = sphere.GetBounds();
    EXPECT_EQ(Vector3f(0, 5, 0), bounds.m_Center);
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 0.5f), bounds.m_Extent);
    GameObject& boxObject = Make("box", nullptr, Vector3f(3, 0, 0));
    BoxCollider& box = Add<BoxCollider>(boxObject);
    const AABB boxBounds = box.GetBounds();
    EXPECT_NEAR(3.0f, boxBounds.m_Center.x, 1e-6f);
    EXPECT_NEAR(0.5f, boxBounds.m_Extent.y, 1e-6f);

    struct Case
    {
        Vector3f origin;
        float maxDistance;
        bool hit;
        float distance;
    };
    // The sphere reaches from y 4.5 to 5.5. A ray upwards from 0 hits after 4.5, and one of length
    // 4 falls short. Starting inside the sphere or exactly on its surface counts as no hit.
    for (const Case c : {Case{Vector3f(0, 0, 0), INFINITY, true, 4.5f}, Case{Vector3f(0, 0, 0), 4.0f, false, 0},
                         Case{Vector3f(0, 5, 0), 10.0f, false, 0}, Case{Vector3f(0, 4.5f, 0), 10.0f, false, 0}})
    {
        RaycastHit hit;
        EXPECT_EQ(c.hit, sphere.Raycast(c.origin, Vector3f(0, 1, 0), c.maxDistance, hit)) << c.origin.y << " " << c.maxDistance;
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(c.distance, hit.distance);
            EXPECT_EQ(&sphere, hit.collider);
            // A sphere has no faces to number, hence -1.
            EXPECT_EQ(-1, hit.faceID);
        }
    }

    // Without a shape: no hit, and a zero box at the transform's position.
    sphere.SetEnabled(false);
    RaycastHit hit;
    EXPECT_FALSE(sphere.Raycast(Vector3f(0, 0, 0), Vector3f(0, 1, 0), INFINITY, hit));
    EXPECT_EQ(Vector3f(0, 5, 0), sphere.GetBounds().m_Center);
    EXPECT_EQ(Vector3f(0, 0, 0), sphere.GetBounds().m_Extent);
}

TEST_F(ColliderTest, DisablingTwiceReleasesOnceAndANonFinitePoseIsRefused)
{
    GameObject& parent = Make("parent");
    Add<Rigidbody>(parent);
    GameObject& child = Make("child", &parent);
    BoxCollider& box = Add<BoxCollider>(child);
    box.SetEnabled(false);
    EXPECT_EQ(nullptr, box.GetShape());
    // The shape is already gone, so this second call must not try to release it again.
    box.SetEnabled(false);
    box.SetEnabled(true);
    ASSERT_NE(nullptr, box.GetShape());

    // A copy, so it still holds the old pose for the comparison after the refused change.
    const physx::PxTransform before = box.GetShape()->getLocalPose();
    PhysicsLogRecorder log;
    box.SetCenter(Vector3f(NAN, 0, 0));
    // NaN is unequal to everything, itself included, so this would also fail if the bad centre had
    // reached the shape.
    EXPECT_EQ(before.p, box.GetShape()->getLocalPose().p);
    ASSERT_FALSE(log.entries.empty());
    // Position 0 means the message starts with this text, including the path from the root down to
    // the collider.
    EXPECT_EQ(0u, log.entries[0].message.find("Infinity or NaN floating point numbers appear when calculating the transform matrix "
                                              "for a Collider. Scene hierarchy path \"parent/child\""));
}
