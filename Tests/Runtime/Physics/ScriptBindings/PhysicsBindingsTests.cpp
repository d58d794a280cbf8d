// The rigid body, joint and collider internal calls through the managed classes: a destroyed
// self raises with an empty message before anything happens, struct properties travel by
// reference, the force overloads agree, the mass is clamped, object arguments become instance
// IDs (null clears) and object results managed wrappers.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/PhysX/PxScene.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CollisionReport.h"
#include "Runtime/Physics/CompletionTask.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsClassRegistrations.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/ScriptBindings/PhysicsScriptingClasses.h"
#include "Runtime/Physics/SpringJoint.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collision.h"
#include "ScriptingAPI/Physics/Joint.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/Physics/PhysicMaterial.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// Calls the managed physics classes and checks the effect on the native components, and the
// reverse. One environment registers the classes and starts the script host for the whole run,
// while the fixture gives each test its own manager and destroys the test's objects before that
// manager leaves its slot. Wrap leads from a native component to its managed object, which the
// tests then call as a script would. Errors of the engine are gathered in a shared list by a log
// callback that is registered just around the call under test.
class PhysicsBindingsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        RegisterScriptHostClassesForTests();
        InvokeMeshClassRegistrations();
        InvokePhysicsClassRegistrations();
        m_Host.Start("PhysicsBindingsTests", {});
    }

    void TearDown() override
    {
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
};

// The initialiser runs before main, which is early enough for the test framework to call SetUp
// ahead of the first test. The framework takes ownership of the environment, so nothing deletes it
// here.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new PhysicsBindingsEnvironment);

// Shared by the tests of this executable, since the callback is a plain function and cannot
// capture a local. A test clears it before registering the callback.
std::vector<std::string> s_Logged;

void PhysicsBindingsLog(const char* message, const char*, LogType, bool)
{
    s_Logged.push_back(message);
}

class PhysicsBindingsTest : public testing::Test
{
protected:
    void SetUp() override { SetManagerInContext(kPhysicsManagerSlot, &m_Manager); }
    void TearDown() override
    {
        // Runs while the manager is still installed, because components leave the manager's lists
        // as they are destroyed. The pointers are kept as they are, so a test may destroy a
        // component but not an object that came from Make.
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        SetManagerInContext(kPhysicsManagerSlot, nullptr);
    }
    GameObject& Make(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name);
        m_Objects.push_back(gameObject);
        return *gameObject;
    }
    template<class T>
    static T& Add(GameObject& gameObject)
    {
        return *static_cast<T*>(AddComponentByClassID(gameObject, T::kClassID));
    }
    // The cast is unchecked: Managed must be the managed class of the native object or one of its
    // bases. Asking again for the same object gives the same wrapper, which the tests rely on when
    // they compare pointers.
    template<class Managed>
    static Managed* Wrap(Object& native)
    {
        return static_cast<Managed*>(GetOrCreateScriptingWrapper(&native));
    }

    PhysicsManager m_Manager{kMemManager, kCreateObjectDefault};
    std::vector<GameObject*> m_Objects;
};

// Returns the text of the exception, or a marker when nothing was raised. The marker is needed
// because several tests expect an empty text, which could otherwise not be told from a call that
// went through.
template<class Call>
std::string NullReferenceMessage(Call&& call)
{
    return MessageRaisedBy<System::NullReferenceException>(std::forward<Call>(call), "<no exception>");
}
}

TEST_F(PhysicsBindingsTest, ADestroyedBodyRaisesWithAnEmptyMessage)
{
    GameObject& gameObject = Make("body");
    Rigidbody& body = Add<Rigidbody>(gameObject);
    // Held through a Ref, so the managed object outlives the native body and can still be called
    // after it.
    Managed::Ref<VornaEngine::Rigidbody> managed = Wrap<VornaEngine::Rigidbody>(body);
    EXPECT_EQ(1.0f, managed->GetMass());
    // Destroys the component alone; the game object stays in the fixture's list and goes in
    // TearDown.
    DestroyObjectHighLevel(&body);
    // A getter, a setter taking a struct and a call with loose floats are tried in turn, as each
    // binding has to check its own self.
    EXPECT_EQ("", NullReferenceMessage([&] { managed->GetMass(); }));
    EXPECT_EQ("", NullReferenceMessage([&] { managed->SetVelocity(VornaEngine::Vector3{1, 2, 3}); }));
    EXPECT_EQ("", NullReferenceMessage([&] { managed->AddForceComponents(1, 2, 3); }));
}

TEST_F(PhysicsBindingsTest, BodyPropertiesTravelByReferenceAndTheMassIsClamped)
{
    struct Case
    {
        float set;
        float expected;
    };
    GameObject& gameObject = Make("body");
    Rigidbody& body = Add<Rigidbody>(gameObject);
    VornaEngine::Rigidbody* managed = Wrap<VornaEngine::Rigidbody>(body);
    // The limits are those of the native setter, 1e-7 and 1e9. Reading through both sides shows
    // that the managed property keeps no value of its own.
    for (const Case& c : {Case{0.0f, 1e-7f}, Case{1e12f, 1e9f}, Case{3.0f, 3.0f}})
    {
        managed->SetMass(c.set);
        EXPECT_EQ(c.expected, managed->GetMass()) << c.set;
        EXPECT_EQ(c.expected, body.GetMass()) << c.set;
    }
    // Written on the managed side and read on the native one, then read back managed, so that a
    // swapped component in either direction would show.
    managed->SetVelocity(VornaEngine::Vector3{1, 2, 3});
    EXPECT_EQ(Vector3f(1, 2, 3), body.GetVelocity());
    EXPECT_EQ(2.0f, managed->GetVelocity().y);
    managed->SetPosition(VornaEngine::Vector3{4, 5, 6});
    EXPECT_EQ(5.0f, managed->GetPosition().y);
    managed->SetDrag(0.5f);
    EXPECT_EQ(0.5f, managed->GetDrag());
    managed->SetIsKinematic(true);
    EXPECT_TRUE(managed->GetIsKinematic());
    EXPECT_TRUE(body.IsKinematic());
    managed->SetFreezeRotation(true);
    EXPECT_EQ(Rigidbody::kFreezeRotation, body.GetConstraints());
    // Replaces the rotation freeze set just before; the result is the position bit alone.
    managed->SetConstraints(Rigidbody::kFreezePositionX);
    EXPECT_EQ(Rigidbody::kFreezePositionX, body.GetConstraints());
}

TEST_F(PhysicsBindingsTest, TheForceOverloadsAgree)
{
    // Each body gets (1, 2, 3) through another overload; after one step all move alike.
    using Push = void (*)(VornaEngine::Rigidbody&);
    // The first two overloads leave the mode out and the last two pass 0, so equal results also
    // show that the default mode is 0. None of the lambdas captures anything, which lets them
    // convert to plain function pointers.
    const Push pushes[] = {
        [](VornaEngine::Rigidbody& b) { b.AddForceComponents(1, 2, 3); },
        [](VornaEngine::Rigidbody& b) { b.AddForceDefaultMode(VornaEngine::Vector3{1, 2, 3}); },
        [](VornaEngine::Rigidbody& b) { b.AddForceWithMode(VornaEngine::Vector3{1, 2, 3}, 0); },
        [](VornaEngine::Rigidbody& b) { b.AddForceComponentsWithMode(1, 2, 3, 0); },
    };
    std::vector<Rigidbody*> bodies;
    for (const Push push : pushes)
    {
        GameObject& gameObject = Make("pushed");
        // No collider is added, so the four bodies can share the origin without pushing each other
        // apart.
        Rigidbody& body = Add<Rigidbody>(gameObject);
        body.SetUseGravity(false);
        // The force is held on the body until the next step, so all four can be pushed first and
        // then stepped together.
        push(*Wrap<VornaEngine::Rigidbody>(body));
        bodies.push_back(&body);
    }
    StepPhysicsScene(0.5f);
    for (Rigidbody* body : bodies)
    {
        // Mass 1 for 0.5 s turns the force (1, 2, 3) into the velocity (0.5, 1, 1.5).
        EXPECT_NEAR(0.5f, body->GetVelocity().x, 1e-5f);
        EXPECT_NEAR(1.5f, body->GetVelocity().z, 1e-5f);
    }
    // An impulse through the mode argument.
    Wrap<VornaEngine::Rigidbody>(*bodies[0])->AddForceWithMode(VornaEngine::Vector3{0, 0, 2}, 1);
    // An impulse acts at once, without a step: 1.5 from before plus 2 / 1 is 3.5.
    EXPECT_NEAR(3.5f, bodies[0]->GetVelocity().z, 1e-5f);
}

TEST_F(PhysicsBindingsTest, JointsTakeBodiesAsInstanceIDsAndRefuseTheirOwn)
{
    GameObject& own = Make("own");
    GameObject& other = Make("other");
    Rigidbody& otherBody = Add<Rigidbody>(other);
    // The joint's object gets its body before the joint is added, so the attempt to connect the
    // joint to itself has a real body to name.
    Rigidbody& ownBody = Add<Rigidbody>(own);
    SpringJoint& spring = Add<SpringJoint>(own);
    VornaEngine::SpringJoint* managed = Wrap<VornaEngine::SpringJoint>(spring);
    VornaEngine::Rigidbody* managedOther = Wrap<VornaEngine::Rigidbody>(otherBody);
    managed->SetConnectedBody(managedOther);
    EXPECT_EQ(&otherBody, spring.GetConnectedBody());
    // The same wrapper comes back, not a second managed object for the same body.
    EXPECT_EQ(managedOther, managed->GetConnectedBody().Get());
    // The own body is refused with the engine's error; null clears.
    s_Logged.clear();
    // Registered for this one call, so that the count below is not raised by messages from the
    // set-up.
    RegisterLogMessageCallback(&PhysicsBindingsLog);
    managed->SetConnectedBody(Wrap<VornaEngine::Rigidbody>(ownBody));
    UnregisterLogMessageCallback(&PhysicsBindingsLog);
    ASSERT_EQ(1u, s_Logged.size());
    EXPECT_EQ("It is illegal for a joint to connect a rigid body to itself.", s_Logged[0]);
    // A refused body leaves the earlier connection in place; it is not treated like null.
    EXPECT_EQ(&otherBody, spring.GetConnectedBody());
    managed->SetConnectedBody(nullptr);
    EXPECT_EQ(nullptr, spring.GetConnectedBody());
    EXPECT_EQ(nullptr, managed->GetConnectedBody().Get());
    // Negative distances are held at 0.
    managed->SetMaxDistance(-1.0f);
    EXPECT_EQ(0.0f, spring.GetMaxDistance());
    managed->SetSpring(7.0f);
    EXPECT_EQ(7.0f, spring.GetSpring());
    managed->SetAnchor(VornaEngine::Vector3{0, 1, 0});
    EXPECT_EQ(Vector3f(0, 1, 0), spring.GetAnchor());
}

TEST_F(PhysicsBindingsTest, CollidersThroughTheirManagedClasses)
{
    GameObject& gameObject = Make("shapes");
    // Raised to y 2 so that the bounds can be told from the box's local centre, which is at 0.
    gameObject.GetTransform<Transform>()->SetPosition(Vector3f(0, 2, 0));
    BoxCollider& box = Add<BoxCollider>(gameObject);
    CapsuleCollider& capsule = Add<CapsuleCollider>(gameObject);
    VornaEngine::BoxCollider* managedBox = Wrap<VornaEngine::BoxCollider>(box);
    managedBox->SetSize(VornaEngine::Vector3{2, 4, 6});
    EXPECT_EQ(Vector3f(2, 4, 6), box.GetSize());
    EXPECT_EQ(4.0f, managedBox->GetSize().y);
    const VornaEngine::Bounds bounds = managedBox->GetBounds();
    // Bounds are in world space, so the centre is the object's height of 2. The extents are half
    // sizes: 6 along z gives 3.
    EXPECT_NEAR(2.0f, bounds.center.y, 1e-5f);
    EXPECT_NEAR(3.0f, bounds.extents.z, 1e-5f);
    // A collider without a body reports null. The body added next is picked up by the collider
    // that is already there, without creating it again.
    EXPECT_EQ(nullptr, managedBox->GetAttachedRigidbody().Get());
    Rigidbody& body = Add<Rigidbody>(gameObject);
    EXPECT_EQ(Wrap<VornaEngine::Rigidbody>(body), managedBox->GetAttachedRigidbody().Get());
    managedBox->SetEnabled(false);
    EXPECT_FALSE(box.GetEnabled());
    EXPECT_FALSE(managedBox->GetEnabled());
    managedBox->SetIsTrigger(true);
    EXPECT_TRUE(box.GetIsTrigger());
    // A null material clears the reference.
    managedBox->SetMaterial(nullptr);
    // The material is held as an instance ID, where 0 means none.
    EXPECT_EQ(0, box.GetMaterial());

    VornaEngine::CapsuleCollider* managedCapsule = Wrap<VornaEngine::CapsuleCollider>(capsule);
    managedCapsule->SetHeight(5.0f);
    managedCapsule->SetRadius(0.25f);
    EXPECT_EQ(5.0f, managedCapsule->GetHeight());
    EXPECT_EQ(0.25f, capsule.GetRadius());
    EXPECT_EQ(capsule.GetDirection(), managedCapsule->GetDirection());
}

TEST_F(PhysicsBindingsTest, MeshColliderTakesItsSharedMeshAsAnInstanceID)
{
    // Produced on its own and not through the fixture, so the test has to destroy it at the end.
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // A tetrahedron: four corners and four triangles of three indices each, the smallest closed
    // mesh.
    const Vector3f corners[4] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    const int32_t indices[12] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    mesh->SetVertices(corners, 4);
    mesh->SetSubMeshCount(1);
    ASSERT_TRUE(mesh->SetTrianglesChecked(indices, 12, 0, 0, true));
    MeshCollider& collider = Add<MeshCollider>(Make("mesh"));
    VornaEngine::MeshCollider* managed = Wrap<VornaEngine::MeshCollider>(collider);
    EXPECT_EQ(nullptr, managed->GetSharedMesh().Get());
    managed->SetSharedMesh(Wrap<VornaEngine::Mesh>(*mesh));
    // The collider keeps the mesh's instance ID and not a pointer, and the managed getter finds
    // the wrapper again from that ID.
    EXPECT_EQ(mesh->GetInstanceID(), collider.GetMesh());
    // Assigning the mesh is enough to build the shape; no step is needed.
    EXPECT_NE(nullptr, collider.GetShape());
    EXPECT_EQ(Wrap<VornaEngine::Mesh>(*mesh), managed->GetSharedMesh().Get());
    // Null clears the mesh and with it the shape.
    managed->SetSharedMesh(nullptr);
    EXPECT_EQ(0, collider.GetMesh());
    EXPECT_EQ(nullptr, collider.GetShape());
    // Comes after the collider has let go of the mesh, so no shape is built on it any more.
    DestroySingleObject(mesh);
}

TEST_F(PhysicsBindingsTest, RaysOfScriptsAreNormalisedFilteredAndNameTheirColliders)
{
    // A unit box at z = 5 on layer 0 and one at z = 10 on layer 2 ("Ignore Raycast").
    GameObject& near = Make("near");
    // The unit box reaches 0.5 to each side, so rays from the origin meet this one at 4.5 and the
    // far one at 9.5.
    near.GetTransform<Transform>()->SetPosition(Vector3f(0, 0, 5));
    BoxCollider& nearBox = Add<BoxCollider>(near);
    GameObject& far = Make("far");
    far.GetTransform<Transform>()->SetPosition(Vector3f(0, 0, 10));
    Add<BoxCollider>(far);
    far.SetLayer(2);
    StepPhysicsScene(0.02f);
    using VornaEngine::Physics;
    const VornaEngine::Vector3 origin{0, 0, 0};

    // Too short a direction casts nothing: an empty array, never null; false and no collider.
    Managed::Ref<System::Array> none = Physics::RaycastAllFromPoints(origin, VornaEngine::Vector3{0, 0, 1e-6f}, 100.0f, -1, 0);
    ASSERT_NE(nullptr, none.Get());
    EXPECT_EQ(0, ScriptingArrayLength(none.Get()));
    VornaEngine::RaycastHit hit{};
    // Filled with a collider beforehand, so the check after the refused cast shows that the record
    // is cleared and not just left as it was.
    hit.m_Collider = Wrap<VornaEngine::Collider>(nearBox);
    EXPECT_FALSE(Physics::RaycastWithHitDefaults(origin, VornaEngine::Vector3{0, 0, 0}, hit));
    EXPECT_EQ(nullptr, hit.m_Collider.Get());

    // A long direction is normalised; every layer: both boxes (in query order), the default
    // mask: the near one only.
    Managed::Ref<System::Array> all = Physics::RaycastAllFromPoints(origin, VornaEngine::Vector3{0, 0, 2}, 100.0f, -1, 0);
    // The mask -1 has every layer bit set, so layer 2 is included here.
    ASSERT_EQ(2, ScriptingArrayLength(all.Get()));
    for (int32_t i = 0; i < 2; ++i)
    {
        const VornaEngine::RaycastHit& each = *static_cast<VornaEngine::RaycastHit*>(ScriptingArrayElementPtr(all.Get(), i, 48));
        // The hits come in no promised order, so the distance decides which box an element belongs
        // to: 4.5 lies below 5 and 9.5 above.
        const bool nearHit = each.m_Distance < 5.0f;
        // Distances are in world units although the direction had length 2; without normalising
        // they would not come out as 4.5 and 9.5.
        EXPECT_NEAR(nearHit ? 4.5f : 9.5f, each.m_Distance, 1e-4f);
        EXPECT_EQ(nearHit, Wrap<VornaEngine::Collider>(nearBox) == each.m_Collider.Get());
        // A box has no triangles to number, so the index has all its bits set.
        EXPECT_EQ(0xFFFFFFFFu, each.m_FaceIndex);
    }
    // The mask -5 is every bit except bit 2, so the far box on layer 2 is skipped and one hit
    // remains.
    EXPECT_EQ(1, ScriptingArrayLength(Physics::RaycastAll(VornaEngine::Ray{origin, VornaEngine::Vector3{0, 0, 1}}, 100.0f, -5).Get()));
    // The short form takes neither mask nor distance. A direction of length 3 must still give the
    // hit point z 4.5 below.
    EXPECT_TRUE(Physics::RaycastWithHitDefaults(origin, VornaEngine::Vector3{0, 0, 3}, hit));
    EXPECT_EQ(Wrap<VornaEngine::Collider>(nearBox), hit.m_Collider.Get());
    EXPECT_NEAR(4.5f, hit.m_Point.z, 1e-4f);
    // With no rigid body on the object, the hit's transform is the collider's own. The native
    // pointer behind the managed result is compared, as an Object.
    EXPECT_EQ(static_cast<Object*>(near.GetTransform<Transform>()), GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(hit.GetTransform().Get())));
    EXPECT_TRUE(Physics::RaycastTestWithDistance(origin, VornaEngine::Vector3{0, 0, 1}, 10.0f));
    // The near face is at 4.5, so a ray of length 4 stops short of it while the one of length 10
    // reaches it.
    EXPECT_FALSE(Physics::RaycastTestWithDistance(origin, VornaEngine::Vector3{0, 0, 1}, 4.0f));
    // A miss clears the record's collider.
    EXPECT_FALSE(Physics::RaycastWithHitAndDistance(origin, VornaEngine::Vector3{0, 1, 0}, hit, 100.0f));
    EXPECT_EQ(nullptr, hit.m_Collider.Get());

    // The collider's own ray cast names the very object it was called on.
    VornaEngine::Collider* managedNear = Wrap<VornaEngine::Collider>(nearBox);
    // Tests this one collider and not the scene, but fills and clears the record just as the scene
    // queries do.
    EXPECT_TRUE(managedNear->Raycast(VornaEngine::Ray{origin, VornaEngine::Vector3{0, 0, 1}}, hit, 100.0f));
    EXPECT_EQ(managedNear, hit.m_Collider.Get());
    EXPECT_FALSE(managedNear->Raycast(VornaEngine::Ray{origin, VornaEngine::Vector3{0, 1, 0}}, hit, 100.0f));
    EXPECT_EQ(nullptr, hit.m_Collider.Get());
    hit.m_Collider = nullptr;
}

TEST_F(PhysicsBindingsTest, TheClassCacheFollowsTheManagedDomain)
{
    const PhysicsScriptingClasses& classes = GetPhysicsScriptingClasses();
    EXPECT_NE(nullptr, classes.raycastHit);
    EXPECT_TRUE(PhysicsScriptingClassesBuilt());
    RunScriptingDomainTeardownCallbacks();
    // The teardown callback drops the cached classes, since they belong to the domain that is
    // going away.
    EXPECT_FALSE(PhysicsScriptingClassesBuilt());
    RunScriptingDomainCreatedCallbacks();
    // Checked before the getter is called again, so it shows that the domain callback itself
    // rebuilt the cache.
    EXPECT_TRUE(PhysicsScriptingClassesBuilt());
    EXPECT_NE(nullptr, GetPhysicsScriptingClasses().raycastHit);
    // Layers outside 0..31 are the manager's to refuse.
    s_Logged.clear();
    RegisterLogMessageCallback(&PhysicsBindingsLog);
    // Layer 40 is passed on by the binding as it is, and the single log entry comes from the
    // manager's range check.
    VornaEngine::Physics::IgnoreLayerCollision(40, 1, true);
    UnregisterLogMessageCallback(&PhysicsBindingsLog);
    EXPECT_EQ(1u, s_Logged.size());
    VornaEngine::Physics::IgnoreLayerCollision(3, 4, true);
    EXPECT_TRUE(m_Manager.GetIgnoreLayerCollision(3, 4));
    // Undone at the end so that the pair is not left ignored.
    VornaEngine::Physics::IgnoreLayerCollision(3, 4, false);
}

TEST_F(PhysicsBindingsTest, CollisionsAreSeenFromTheReceiversSide)
{
    GameObject& falling = Make("falling");
    BoxCollider& fallingBox = Add<BoxCollider>(falling);
    Rigidbody& body = Add<Rigidbody>(falling);
    GameObject& ground = Make("ground");
    BoxCollider& groundBox = Add<BoxCollider>(ground);
    // A body (side A) on a static collider (side B).
    CollisionReport report;
    // No bodyB is set, which makes side B a plain static collider. Both points name the same pair,
    // and their x values 0 and 1 tell them apart later.
    report.bodyA = &body;
    report.colliderA = &fallingBox;
    report.colliderB = &groundBox;
    report.impulse = Vector3f(0, 3, 0);
    report.relativeVelocity = Vector3f(0, -2, 0);
    report.pointCount = 2;
    for (uint32_t i = 0; i < 2; ++i)
    {
        report.points[i].colliderA = &fallingBox;
        report.points[i].colliderB = &groundBox;
        report.points[i].point = Vector3f(float(i), 0, 0);
        report.points[i].normal = Vector3f(0, 1, 0);
        report.points[i].separation = -0.01f;
    }
    struct Case
    {
        uint8_t side;
        Object* otherBody;
        Object* otherCollider;
        float velocityY;
        float normalY;
        int32_t thisID;
        int32_t otherID;
    };
    // Side 0 receives as A: it sees the ground, with no body, the velocity turned from -2 to 2 and
    // the normal as stored. Side 1 receives as B: it sees the falling body, the velocity as stored
    // and the normal turned from 1 to -1. The collider IDs swap along with the side.
    const Case cases[] = {
        {0, nullptr, &groundBox, 2.0f, 1.0f, fallingBox.GetInstanceID(), groundBox.GetInstanceID()},
        {1, &body, &fallingBox, -2.0f, -1.0f, groundBox.GetInstanceID(), fallingBox.GetInstanceID()},
    };
    for (const Case& c : cases)
    {
        // The same report is converted twice with only the side changed, so the conversion must
        // leave the report's own values untouched.
        report.secondSide = c.side;
        Managed::Ref<VornaEngine::Collision> collision = static_cast<VornaEngine::Collision*>(PhysicsModule().ConvertCollisionReport(report));
        ASSERT_NE(nullptr, collision.Get());
        // The impulse is not turned round: both sides read 3.
        EXPECT_EQ(3.0f, collision->GetImpulse().y) << int(c.side);
        EXPECT_EQ(c.velocityY, collision->GetRelativeVelocity().y) << int(c.side);
        // A native pointer is looked up only if a body is expected; the next line checks on its
        // own that the managed reference is null in just the other case.
        EXPECT_EQ(c.otherBody, c.otherBody == nullptr ? nullptr : static_cast<Object*>(GetCachedPtrFromScriptingObject(collision->GetRigidbody().Get())));
        EXPECT_EQ(nullptr == c.otherBody, nullptr == collision->GetRigidbody().Get()) << int(c.side);
        EXPECT_EQ(c.otherCollider, static_cast<Object*>(GetCachedPtrFromScriptingObject(collision->GetCollider().Get()))) << int(c.side);
        System::Array* contacts = collision->GetContacts().Get();
        ASSERT_EQ(2, ScriptingArrayLength(contacts));
        for (int32_t i = 0; i < 2; ++i)
        {
            const VornaEngine::ContactPoint& point = *static_cast<VornaEngine::ContactPoint*>(ScriptingArrayElementPtr(contacts, i, 36));
            // The contacts keep the order of the report, so the index gives the expected x.
            EXPECT_EQ(float(i), point.m_Point.x);
            EXPECT_EQ(c.normalY, point.m_Normal.y) << int(c.side);
            EXPECT_EQ(c.thisID, point.m_ThisColliderInstanceID) << int(c.side);
            EXPECT_EQ(c.otherID, point.m_OtherColliderInstanceID) << int(c.side);
            EXPECT_EQ(-0.01f, point.m_Separation);
        }
        // The body's transform when there is a body, else the collider's.
        EXPECT_NE(nullptr, collision->GetTransform().Get());
    }
    // No contacts give an empty array; with neither body nor collider the transform raises.
    report.pointCount = 0;
    // Seen from side 0, the other side now has neither a body nor a collider to take a transform
    // from.
    report.colliderB = nullptr;
    report.secondSide = 0;
    Managed::Ref<VornaEngine::Collision> bare = static_cast<VornaEngine::Collision*>(PhysicsModule().ConvertCollisionReport(report));
    ASSERT_NE(nullptr, bare.Get());
    EXPECT_EQ(0, ScriptingArrayLength(bare->GetContacts().Get()));
    // The text is the runtime's standard one, unlike the empty message of a destroyed self, so the
    // two causes can be told apart.
    EXPECT_EQ("Object reference not set to an instance of an object.", NullReferenceMessage([&] { bare->GetTransform(); }));
    EXPECT_EQ("Object reference not set to an instance of an object.", NullReferenceMessage([&] { bare->GetGameObject(); }));
}
