// The 2D physics internal calls through the managed classes: queries in depth order with
// managed colliders, the zeroed record after a miss, a destroyed self raising with an empty
// message, the attached body found up the hierarchy, and the Collision2D of a contact record.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/ContactRecord2D.h"
#include "Runtime/Physics2D/Physics2DClassRegistrations.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Physics2D/ScriptBindings/Physics2DScriptingClasses.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Physics/Collision2D.h"
#include "ScriptingAPI/Physics/Physics2D.h"
#include "ScriptingAPI/Physics/Rigidbody2D.h"
#include "Tests/EngineClassesForTests.h"
#include "Tests/GameObjectsForTests.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
// Holds what all the tests here share: the script host and the physics manager are started once
// for the run, not per test.
class Physics2DBindingsEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // Classes are registered before the host starts, and the manager is created last. TearDown
        // takes them down the other way round.
        RegisterScriptHostClassesForTests();
        InvokePhysics2DClassRegistrations();
        m_Host.Start("Physics2DBindingsTests", {});
        SetPhysics2DManager(VORNA_NEW(Physics2DManager, kMemPhysics)());
    }

    void TearDown() override
    {
        // The pointer is fetched before the slot is emptied, as it could not be looked up
        // afterwards. The slot is emptied before the delete, so that it does not point at a
        // destroyed manager in between.
        Physics2DManager* manager = GetPhysics2DManagerInstance();
        SetPhysics2DManager(nullptr);
        VORNA_DELETE(manager, kMemPhysics);
        m_Host.Stop();
    }

private:
    ScriptHostForTests m_Host;
};

// The initializer of this variable registers the environment before main runs. GoogleTest takes
// ownership of it, so nothing here deletes it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new Physics2DBindingsEnvironment);

constexpr float kBindings2DInfinity = std::numeric_limits<float>::infinity();

class Physics2DBindingsTest : public Physics2DTest
{
protected:
    // A 1 x 1 box centred on the position, reaching 0.5 to each side in x and y. The z coordinate
    // is its depth, which the queries sort and filter by.
    BoxCollider2D& Box(const char* name, Vector3f position)
    {
        BoxCollider2D& box = Add<BoxCollider2D>(Make(name, position));
        box.SetSize(Vector2f(1.0f, 1.0f));
        return box;
    }
    // The cast is unchecked: the caller must name the managed class that matches the native
    // object.
    template<class Managed>
    static Managed* Wrap(Object& native)
    {
        return static_cast<Managed*>(GetOrCreateScriptingWrapper(&native));
    }
    // The way back from a managed object to its native one, so results can be compared by address.
    static Object* Native(System::Object* managed) { return static_cast<Object*>(GetCachedPtrFromScriptingObject(managed)); }
};

// The fallback text differs from the empty string, so a call that raises nothing cannot pass for
// one that raises with an empty message.
template<class Call>
std::string Bindings2DNullReferenceMessage(Call&& call)
{
    return MessageRaisedBy<System::NullReferenceException>(std::forward<Call>(call), "<no exception>");
}
}

// The box at depth 1 is made first and the one at -3 second, so an answer in order of creation
// would fail. The single query must return the same collider that comes first in the full list.
TEST_F(Physics2DBindingsTest, PointOverlapsComeLowestDepthFirstAsManagedColliders)
{
    BoxCollider2D& front = Box("Front", Vector3f(0, 0, 1));
    BoxCollider2D& back = Box("Back", Vector3f(0, 0, -3));
    Managed::Ref<VornaEngine::Collider2D> one = VornaEngine::Physics2D::OverlapPoint(VornaEngine::Vector2{0.1f, 0.1f}, -1);
    EXPECT_EQ(&back, Native(one.Get()));
    Managed::Ref<System::Array> all = VornaEngine::Physics2D::OverlapPointAll(VornaEngine::Vector2{0.1f, 0.1f}, -1);
    ASSERT_EQ(2, ScriptingArrayLength(all.Get()));
    EXPECT_EQ(&back, Native(ScriptingArrayGetRef(all.Get(), 0)));
    EXPECT_EQ(&front, Native(ScriptingArrayGetRef(all.Get(), 1)));
    // A miss gives an empty array from the query for all colliders, but a null reference from the
    // query for one.
    EXPECT_EQ(0, ScriptingArrayLength(VornaEngine::Physics2D::OverlapPointAll(VornaEngine::Vector2{9.0f, 9.0f}, -1).Get()));
    EXPECT_EQ(nullptr, VornaEngine::Physics2D::OverlapPoint(VornaEngine::Vector2{9.0f, 9.0f}, -1).Get());
}

TEST_F(Physics2DBindingsTest, RayCastsFillTheRecordOrLeaveItZeroed)
{
    BoxCollider2D& box = Box("Box", Vector3f(5.5f, 0, 0));
    // The box spans 5 to 6 in x, so the ray meets it at 5. The direction has length 2 and is
    // normalised: without that the distance would come out as 2.5. With an endless ray the
    // fraction cannot be a share of the length, and it holds the distance 5 as well.
    const VornaEngine::RaycastHit2D hit = VornaEngine::Physics2D::Raycast(VornaEngine::Vector2{0, 0}, VornaEngine::Vector2{2, 0}, kBindings2DInfinity, -1);
    EXPECT_EQ(&box, Native(hit.m_Collider.Get()));
    EXPECT_NEAR(5.0f, hit.GetPoint().x, 1e-3f);
    EXPECT_NEAR(5.0f, hit.GetFraction(), 1e-3f);
    EXPECT_NEAR(5.0f, hit.GetDistanceField(), 1e-3f);
    EXPECT_EQ(-1.0f, hit.GetNormal().x);
    EXPECT_NE(nullptr, hit.GetTransform().Get());

    // The ray goes straight up, past the box. The raw fields are read, so the zeroed record itself
    // is checked and not just what its accessors report.
    const VornaEngine::RaycastHit2D miss = VornaEngine::Physics2D::Raycast(VornaEngine::Vector2{0, 0}, VornaEngine::Vector2{0, 1}, 10.0f, -1);
    EXPECT_EQ(nullptr, miss.m_Collider.Get());
    EXPECT_EQ(0.0f, miss.m_Point.x);
    EXPECT_EQ(0.0f, miss.m_Fraction);
    EXPECT_EQ(0.0f, miss.m_Distance);
    EXPECT_EQ(nullptr, miss.GetRigidbody().Get());
    // Outside the depth range the box is not seen.
    EXPECT_EQ(nullptr, VornaEngine::Physics2D::RaycastWithDepth(VornaEngine::Vector2{0, 0}, VornaEngine::Vector2{1, 0}, 10.0f, -1, 1.0f, 5.0f)
                           .m_Collider.Get());
}

// The ray runs along z and crosses the depth layers one after the other. The hits come in the
// order in which the ray reaches them.
TEST_F(Physics2DBindingsTest, TheThreeDimensionalRayGivesEveryLayerNearestFirstAndNothingWhenParallel)
{
    BoxCollider2D& nearLayer = Box("Near", Vector3f(0, 0, 2));
    BoxCollider2D& farLayer = Box("Far", Vector3f(0, 0, 6));
    Managed::Ref<System::Array> hits =
        VornaEngine::Physics2D::GetRayIntersectionAll(VornaEngine::Ray{VornaEngine::Vector3{0.2f, 0, 0}, VornaEngine::Vector3{0, 0, 1}}, 10.0f, -1);
    ASSERT_EQ(2, ScriptingArrayLength(hits.Get()));
    // The element size of 40 bytes is the stride used to find an entry, so it has to match the
    // size of the managed record.
    const auto& first = *static_cast<VornaEngine::RaycastHit2D*>(ScriptingArrayElementPtr(hits.Get(), 0, 40));
    const auto& second = *static_cast<VornaEngine::RaycastHit2D*>(ScriptingArrayElementPtr(hits.Get(), 1, 40));
    EXPECT_EQ(&nearLayer, Native(first.m_Collider.Get()));
    EXPECT_EQ(&farLayer, Native(second.m_Collider.Get()));
    // The ray is 10 long, so depth 2 is met at 0.2 and depth 6 at 0.6. The distance field of this
    // query holds that same share, not the 6 units.
    EXPECT_FLOAT_EQ(0.2f, first.m_Fraction);
    EXPECT_FLOAT_EQ(0.6f, second.m_Distance);
    // This ray stays at depth 0 and crosses no layer, which gives an empty array.
    EXPECT_EQ(0, ScriptingArrayLength(VornaEngine::Physics2D::GetRayIntersectionAll(
                                          VornaEngine::Ray{VornaEngine::Vector3{0, 0, 0}, VornaEngine::Vector3{1, 0, 0}}, 10.0f, -1)
                                          .Get()));
}

// Calls setters on the managed wrappers and checks the native fields, then destroys the native
// collider while its managed object is still referenced.
TEST_F(Physics2DBindingsTest, MembersReachTheNativeComponentsAndADestroyedSelfRaisesWithAnEmptyMessage)
{
    GameObject& parent = Make("Parent", Vector3f(0, 0, 0));
    Rigidbody2D& body = Add<Rigidbody2D>(parent);
    GameObject& child = Make("Child", Vector3f(0, 0, 0), &parent);
    BoxCollider2D& box = Add<BoxCollider2D>(child);
    VornaEngine::BoxCollider2D* managedBox = Wrap<VornaEngine::BoxCollider2D>(box);
    // Without fixtures (a zero-sized box) the body is still found on the parent.
    box.SetSize(Vector2f(0.0f, 0.0f));
    // Guards the next check: with no fixture to ask for its body, the answer has to come from the
    // search up the hierarchy.
    ASSERT_FALSE(box.HasFixtures());
    EXPECT_EQ(&body, Native(managedBox->GetAttachedRigidbody().Get()));
    managedBox->SetSize(VornaEngine::Vector2{2.0f, 3.0f});
    EXPECT_EQ(Vector2f(2.0f, 3.0f), box.m_Size);
    // The managed setter does more than store the size: the collider gets its fixtures back.
    EXPECT_TRUE(box.HasFixtures());
    managedBox->SetOffset(VornaEngine::Vector2{0.5f, -0.5f});
    EXPECT_EQ(Vector2f(0.5f, -0.5f), box.m_Offset);
    managedBox->SetIsTrigger(true);
    EXPECT_TRUE(box.m_IsTrigger);
    Wrap<VornaEngine::Rigidbody2D>(body)->SetIsKinematic(true);
    EXPECT_TRUE(body.m_IsKinematic);

    // This reference keeps the managed object reachable after the native collider is gone, so the
    // calls below start from a valid managed object with nothing behind it.
    Managed::Ref<VornaEngine::Collider2D> kept = managedBox;
    DestroyObjectHighLevel(&box);
    EXPECT_EQ("", Bindings2DNullReferenceMessage([&] { kept->SetIsTrigger(false); }));
    EXPECT_EQ("", Bindings2DNullReferenceMessage([&] { kept->GetAttachedRigidbody(); }));
    EXPECT_EQ("", Bindings2DNullReferenceMessage([&] { static_cast<VornaEngine::BoxCollider2D*>(kept.Get())->SetSize(VornaEngine::Vector2{1, 1}); }));
}

// One contact record serves both receivers, and swap says from which side it is read. Collider,
// body, normal and relative velocity must all change sides together; a mix would describe a
// collision that did not happen.
TEST_F(Physics2DBindingsTest, TheCollisionObjectReadsTheRecordFromTheReceivingSide)
{
    GameObject& a = Make("A", Vector3f(0, 0, 0));
    Rigidbody2D& bodyA = Add<Rigidbody2D>(a);
    BoxCollider2D& colliderA = Add<BoxCollider2D>(a);
    BoxCollider2D& colliderB = Box("B", Vector3f(3, 0, 0));
    // Only side A has a body. Just the second point gets a position, which shows that the contacts
    // are read by their own index.
    ContactRecord2D record;
    record.rigidbodyA = &bodyA;
    record.colliderA = &colliderA;
    record.colliderB = &colliderB;
    record.pointCount = 2;
    record.normal[0] = 1.0f;
    record.points[1][0] = 0.5f;
    record.relativeVelocity[1] = -2.0f;
    record.enabled = 1;
    struct Case
    {
        uint8_t swap;
        Object* otherBody;
        Object* other;
        Object* own;
        float sign;
    };
    // With swap 1 the receiver is A: the other side is B, which has no body, and the vectors are
    // negated. With swap 0 the receiver is B, the other side is A with its body, and the vectors
    // stay as recorded.
    const Case cases[] = {{1, nullptr, &colliderB, &colliderA, -1.0f}, {0, &bodyA, &colliderA, &colliderB, 1.0f}};
    for (const Case& c : cases)
    {
        record.swap = c.swap;
        Managed::Ref<VornaEngine::Collision2D> collision =
            static_cast<VornaEngine::Collision2D*>(GetPhysics2DManager()->CreateCollision2DObject(record));
        ASSERT_NE(nullptr, collision.Get());
        EXPECT_EQ(c.otherBody, Native(collision->GetRigidbody().Get())) << int(c.swap);
        EXPECT_EQ(c.other, Native(collision->GetCollider().Get()));
        // The recorded -2 reads as 2 for A and as -2 for B.
        EXPECT_EQ(-2.0f * c.sign, collision->GetRelativeVelocity().y);
        EXPECT_TRUE(collision->GetEnabled());
        // This holds for swap 1 too, where the other side has no body, so the transform does not
        // depend on one.
        EXPECT_NE(nullptr, collision->GetTransform().Get());
        System::Array* contacts = collision->GetContacts().Get();
        ASSERT_EQ(2, ScriptingArrayLength(contacts));
        const auto& second = *static_cast<VornaEngine::ContactPoint2D*>(ScriptingArrayElementPtr(contacts, 1, int32_t(sizeof(VornaEngine::ContactPoint2D))));
        // Points are positions and do not change with the side, unlike the normal checked next.
        EXPECT_EQ(0.5f, second.m_Point.x);
        EXPECT_EQ(c.sign, second.m_Normal.x);
        EXPECT_EQ(c.other, Native(second.m_Collider.Get()));
        EXPECT_EQ(c.own, Native(second.m_OtherCollider.Get()));
    }
    EXPECT_TRUE(Physics2DScriptingClassesBuilt());
}

// The cached classes belong to one managed domain, so the cache has to be dropped with that domain
// and built again for the next.
TEST_F(Physics2DBindingsTest, TheClassCacheFollowsTheManagedDomain)
{
    const Physics2DScriptingClasses& classes = GetPhysics2DScriptingClasses();
    EXPECT_NE(nullptr, classes.collision2D);
    EXPECT_NE(nullptr, classes.contactPoint2D);
    EXPECT_NE(nullptr, classes.raycastHit2D);
    EXPECT_GE(classes.collisionEnabled, 0);
    RunScriptingDomainTeardownCallbacks();
    EXPECT_FALSE(Physics2DScriptingClassesBuilt());
    // This also restores the cache for later tests, which share the same host. The classes are
    // then fetched afresh instead of through the reference taken before the teardown.
    RunScriptingDomainCreatedCallbacks();
    EXPECT_TRUE(Physics2DScriptingClassesBuilt());
    EXPECT_NE(nullptr, GetPhysics2DScriptingClasses().raycastHit2D);
}
