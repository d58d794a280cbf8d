// The start scene's physics as the player loads it (a suite with its own build and engine): the
// crate's body has a dynamic actor in the scene with the crate's box on it, and the ground a
// static actor with the "Ground" material; stepped, the crate comes to rest on the ground, where
// a script's ray cast from above finds it.
#include "Tests/Tools/ContentBuilder/BuiltContentTest.h"

#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxRigidActor.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsSetup.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "Tools/ContentBuilder/Fixtures/PhysicsContent.h"

namespace
{
// The scene is loaded once for the whole suite, so the tests share its state: steps run by one
// test leave the crate moved for the next. Each test therefore has to hold whether or not another
// ran before it.
class PhysicsContentTest : public BuiltContentTest
{
protected:
    static void SetUpTestSuite() { StartOnFirstScene(); }
};
}

TEST_F(PhysicsContentTest, TheCrateHasADynamicActorAndTheGroundAStaticOneWithItsMaterial)
{
    GameObject* crate = FindLoaded("Crate");
    GameObject* ground = FindLoaded("Ground");
    ASSERT_NE(nullptr, crate);
    ASSERT_NE(nullptr, ground);
    const PhysicsContentValues& values = GetPhysicsContentValues();

    Rigidbody* body = crate->QueryComponent<Rigidbody>();
    BoxCollider* crateBox = crate->QueryComponent<BoxCollider>();
    ASSERT_NE(nullptr, body);
    ASSERT_NE(nullptr, crateBox);
    ASSERT_NE(nullptr, body->GetActor());
    EXPECT_EQ(GetPhysicsScene(), body->GetActor()->getScene());
    EXPECT_EQ(values.crateMass, body->GetMass());
    // Where the crate is depends on whether the scene was stepped already; actor and transform agree.
    EXPECT_EQ(crate->GetTransform<Transform>()->GetPosition().y, body->GetActor()->getGlobalPose().p.y);
    ASSERT_NE(nullptr, crateBox->GetShape());
    // The collider's shape has to sit on the body's own actor; on a separate one, the crate's box
    // would not move with the body.
    EXPECT_EQ(body->GetActor(), crateBox->GetShape()->getActor());

    BoxCollider* groundBox = ground->QueryComponent<BoxCollider>();
    ASSERT_NE(nullptr, groundBox);
    ASSERT_NE(nullptr, groundBox->GetShape());
    const physx::PxRigidActor* groundActor = groundBox->GetShape()->getActor();
    EXPECT_FALSE(groundActor->isDynamic());
    EXPECT_EQ(GetPhysicsScene(), groundActor->getScene());
    EXPECT_EQ(uint32_t(values.groundLayer), ground->GetLayer());
    // Only the low byte of word0 is compared with the layer; the mask leaves the higher bits out
    // of the check.
    EXPECT_EQ(physx::PxU32(values.groundLayer), groundBox->GetShape()->getSimulationFilterData().word0 & 0xFF);
    // The top face at y 0.
    EXPECT_NEAR(0.0f, groundBox->GetBounds().GetMax().y, 1e-6f);
    // m_Extent is a half size, hence half of the ground's full width.
    EXPECT_NEAR(values.groundWidth * 0.5f, groundBox->GetBounds().m_Extent.x, 1e-4f);

    PhysicMaterial* material = PPtr<PhysicMaterial>(groundBox->GetMaterial()).Get();
    ASSERT_NE(nullptr, material);
    EXPECT_STREQ("Ground", material->GetName());
    ASSERT_NE(nullptr, material->GetPhysXMaterial());
    // Compares addresses, so the shape must use the very material object the asset owns, not
    // another with equal friction.
    EXPECT_EQ(material->GetPhysXMaterial(), &groundBox->GetShape()->getMaterial());
    EXPECT_EQ(values.groundFriction, groundBox->GetShape()->getMaterial().getDynamicFriction());
    EXPECT_EQ(values.groundFriction, groundBox->GetShape()->getMaterial().getStaticFriction());
}

TEST_F(PhysicsContentTest, SteppedTheCrateComesToRestOnTheGround)
{
    GameObject* crate = FindLoaded("Crate");
    ASSERT_NE(nullptr, crate);
    PhysicsManager& manager = GetPhysicsManager();
    // 150 steps of 0.02 s simulate 3 seconds, time for the crate to fall and settle.
    for (int step = 0; step < 150; ++step)
        manager.FixedUpdate(0.02f);
    const Vector3f position = crate->GetTransform<Transform>()->GetPosition();
    // The ground's top face is at y 0, so a resting crate has its centre half its height above it,
    // at about 0.5. The tolerance leaves room for a small contact gap or overlap.
    EXPECT_NEAR(0.5f, position.y, 0.05f);
    EXPECT_NEAR(0.0f, position.x, 0.05f);
}

TEST_F(PhysicsContentTest, AScriptRayCastDownOntoTheCrateFindsItsColliderAndTransform)
{
    GameObject* crate = FindLoaded("Crate");
    ASSERT_NE(nullptr, crate);
    PhysicsManager& manager = GetPhysicsManager();
    // Steps the scene again instead of relying on the test above, so the crate is at rest even
    // when this test runs alone.
    for (int step = 0; step < 150; ++step)
        manager.FixedUpdate(0.02f);
    // The ray starts 10 units above the crate's centre, wherever it came to rest, and so stays
    // over the crate if it slid a little.
    const Vector3f above = crate->GetTransform<Transform>()->GetPosition() + Vector3f(0.0f, 10.0f, 0.0f);
    VornaEngine::RaycastHit hit{};
    ASSERT_TRUE(VornaEngine::Physics::RaycastWithHitDefaults(VornaEngine::Vector3{above.x, above.y, above.z}, VornaEngine::Vector3{0, -1, 0}, hit));
    // The hit carries a scripting object, so it is turned back into its native object and compared
    // with the collider by address.
    EXPECT_EQ(static_cast<Object*>(crate->QueryComponent<BoxCollider>()), GetCachedPtrFromScriptingObject(hit.m_Collider.Get()));
    Managed::Ref<VornaEngine::Transform> transform = hit.GetTransform();
    EXPECT_EQ(static_cast<Object*>(crate->GetTransform<Transform>()),
              GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(transform.Get())));
    // The ray starts 10 above the centre and meets the top face 0.5 above it: 10 - 0.5 = 9.5.
    EXPECT_NEAR(9.5f, hit.m_Distance, 0.05f);
    hit.m_Collider = nullptr;
}
