// The physic material: defaults, clamped restitution on the kit material, the old bounce name,
// in-place updates and the physics manager's default material.
#include "Tests/Runtime/Physics/PhysicsTestSupport.h"

#include "Platform/PhysX/PxMaterial.h"
#include "Platform/PhysX/PxPhysics.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// Produces the material straight from its class ID and runs Reset, which leaves the default
// values. AwakeFromLoad is left to the caller, so no kit material exists yet. The caller must end
// the object with DestroySingleObject.
PhysicMaterial& MakePhysicMaterial()
{
    auto* material = static_cast<PhysicMaterial*>(Object::Produce(PhysicMaterial::kClassID, 0, kMemPhysics, kCreateObjectDefault));
    material->Reset();
    return *material;
}

// Asks the kit for one material starting at index 0, so the result is the first one registered. At
// least one must exist, because the pointer stays null otherwise.
physx::PxMaterial& KitDefaultMaterial()
{
    physx::PxMaterial* material = nullptr;
    GetPxPhysics()->getMaterials(&material, 1, 0);
    return *material;
}

// Writes the fields of a stored material under chosen names, so a test can produce data in an
// older layout and read it back into a PhysicMaterial.
struct StoredPhysicMaterial
{
    // Key that bounce is written under; a test changes it to store the value under another name.
    const char* bounceName = "bounciness";
    float bounce = 0.0f;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        core::string name("stored");
        transfer.Transfer(name, "m_Name");
        // These values differ from the defaults of 0.6, 0.6, 0 and 0, so a field that was skipped
        // on reading shows up in the comparison.
        float dynamicFriction = 0.25f, staticFriction = 0.5f;
        int32_t frictionCombine = 3, bounceCombine = 1;
        transfer.Transfer(dynamicFriction, "dynamicFriction");
        transfer.Transfer(staticFriction, "staticFriction");
        transfer.Transfer(bounce, bounceName);
        transfer.Transfer(frictionCombine, "frictionCombine");
        transfer.Transfer(bounceCombine, "bounceCombine");
    }
};
}

TEST_F(PhysicsManagerTest, AMaterialMakesItsKitMaterialAtAwakeWithRestitutionClamped)
{
    PhysicMaterial& material = MakePhysicMaterial();
    EXPECT_EQ(0.6f, material.m_DynamicFriction);
    EXPECT_EQ(0.6f, material.m_StaticFriction);
    EXPECT_EQ(0.0f, material.m_Bounciness);
    EXPECT_EQ(0, material.m_FrictionCombine);
    EXPECT_EQ(0, material.m_BounceCombine);
    // Reset alone makes no kit material; the first awakening below does.
    EXPECT_EQ(nullptr, material.GetPhysXMaterial());

    struct Case
    {
        float bounciness;
        float restitution;
    };
    // One material goes through the three cases, so the later rounds update a kit material that
    // already exists. A bounciness of 1.5 gives a restitution of 1, -0.2 gives 0, and 0.3 lies in
    // range and passes through.
    for (const Case c : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.3f, 0.3f}})
    {
        material.m_Bounciness = c.bounciness;
        material.m_FrictionCombine = 2;
        material.AwakeFromLoad(kAwakeFromLoadDefault);
        physx::PxMaterial* kit = material.GetPhysXMaterial();
        ASSERT_NE(nullptr, kit);
        EXPECT_EQ(c.restitution, kit->getRestitution());
        EXPECT_EQ(physx::kPxCombineMultiply, kit->getFrictionCombineMode());
        // The clamp applies to the kit's copy alone: after the first case the field still holds
        // 1.5 while the kit has 1.
        EXPECT_EQ(c.bounciness, material.m_Bounciness);
    }
    // Awakening again updated the one kit material in place.
    const physx::PxU32 count = GetPxPhysics()->getNbMaterials();
    material.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(count, GetPxPhysics()->getNbMaterials());
    DestroySingleObject(&material);
    // Destroying the object gives its kit material back, so the count falls by exactly one.
    EXPECT_EQ(count - 1, GetPxPhysics()->getNbMaterials());
}

TEST_F(PhysicsManagerTest, TheOldBounceNameIsReadIntoBounciness)
{
    PhysicMaterial& material = MakePhysicMaterial();
    StoredPhysicMaterial old;
    // With this key the data has no "bounciness" entry, so 0.75 can reach the field only through
    // the old name.
    old.bounceName = "bouncyness";
    old.bounce = 0.75f;
    StoreAndSafeRead(old, "PhysicMaterial", material);
    EXPECT_EQ(0.75f, material.m_Bounciness);
    EXPECT_EQ(0.25f, material.m_DynamicFriction);
    EXPECT_EQ(0.5f, material.m_StaticFriction);
    EXPECT_EQ(3, material.m_FrictionCombine);
    EXPECT_EQ(1, material.m_BounceCombine);
    DestroySingleObject(&material);
}

TEST_F(PhysicsManagerTest, TheManagersDefaultMaterialFillsTheKitsFirstMaterial)
{
    PhysicMaterial& material = MakePhysicMaterial();
    material.m_DynamicFriction = 0.1f;
    material.m_StaticFriction = 0.2f;
    material.m_Bounciness = 2.0f;
    material.m_BounceCombine = 3;
    // Not yet the default: only its own kit material changes.
    material.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(0.6f, KitDefaultMaterial().getDynamicFriction());

    // The manager names its default by instance ID. The next awakening finds that it is the
    // default and also writes its values into the kit's first material.
    m_Manager.m_DefaultMaterial.SetInstanceID(material.GetInstanceID());
    material.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(0.1f, KitDefaultMaterial().getDynamicFriction());
    EXPECT_EQ(0.2f, KitDefaultMaterial().getStaticFriction());
    // The bounciness of 2 is clamped on this path as well.
    EXPECT_EQ(1.0f, KitDefaultMaterial().getRestitution());
    EXPECT_EQ(physx::kPxCombineMax, KitDefaultMaterial().getRestitutionCombineMode());

    // Without a named material the built-in values come back.
    m_Manager.m_DefaultMaterial.SetInstanceID(0);
    // No material is awakened here, so the manager is asked directly to write its default again.
    m_Manager.ApplyDefaultMaterial();
    EXPECT_EQ(0.6f, KitDefaultMaterial().getDynamicFriction());
    EXPECT_EQ(0.0f, KitDefaultMaterial().getRestitution());
    EXPECT_EQ(physx::kPxCombineAverage, KitDefaultMaterial().getRestitutionCombineMode());
    DestroySingleObject(&material);
}
