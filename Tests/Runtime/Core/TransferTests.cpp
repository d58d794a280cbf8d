/*
 * Runs the Transfer methods of game objects and components against a TestTransfer, which records
 * the fields when writing and supplies chosen values when reading. The tests cover field order and
 * flags, leaving out owner links, deferred resolving of references and the upgrade of old data.
 * The last one checks how the transfer entry points find the functions registered for a class or
 * its nearest base.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

TEST(Transfer, GameObjectFieldsInOrderWithVersionAndLinkFlags)
{
    GameObject& gameObject = MakeGameObject("object");
    TestTransfer write;
    gameObject.Transfer(write);
    EXPECT_EQ(write.m_Version, 4);
    EXPECT_EQ(write.FieldNames(), (std::vector<std::string>{"m_Component", "m_Layer", "m_Name", "m_Tag", "m_IsActive"}));
    EXPECT_EQ(write.m_Fields[0].metaFlags, 0x10041u);
    EXPECT_EQ(write.m_Fields[1].metaFlags, 0u);

    // With this flag the component list is left out, while the other fields keep their order.
    TestTransfer copy(false, kTransferSkipOwnerReference);
    gameObject.Transfer(copy);
    EXPECT_EQ(copy.FieldNames(), (std::vector<std::string>{"m_Layer", "m_Name", "m_Tag", "m_IsActive"}));
    DestroyGameObject(gameObject);
}

TEST(Transfer, ComponentLinksItsGameObjectUnlessLinksAreSkipped)
{
    GameObject& gameObject = MakeGameObject("object");
    Vorna::Component& transform = *gameObject.GetTransformComponent();
    TestTransfer write;
    transform.Transfer(write);
    ASSERT_EQ(write.FieldNames(), (std::vector<std::string>{"m_GameObject"}));
    EXPECT_EQ(write.m_Fields[0].metaFlags, 0x10041u);
    // This read supplies no value for m_GameObject, and a field without data must keep its current
    // link.
    TestTransfer keep(true);
    transform.Transfer(keep);
    EXPECT_EQ(transform.GetGameObjectPtr(), &gameObject);

    // A read stores the IDs; they resolve on first use.
    GameObject& other = MakeGameObject("other");
    TestTransfer read(true);
    read.m_References["m_GameObject"] = other.GetInstanceID();
    read.m_References["second"] = transform.GetInstanceID();
    transform.Transfer(read);
    EXPECT_EQ(transform.GetGameObjectPtr(), &other);
    ComponentPair pair;
    pair.Transfer(read);
    EXPECT_FALSE(pair.component.IsResolved());
    EXPECT_EQ(pair.component.Get(), &transform);
    // The link goes back to the real owner before "other" is destroyed, so the transform does not
    // point to a dead object.
    transform.SetGameObjectInternal(&gameObject);
    DestroyGameObject(other);
    TestTransfer copy(false, kTransferSkipOwnerReference);
    transform.Transfer(copy);
    EXPECT_TRUE(copy.m_Fields.empty());
    DestroyGameObject(gameObject);
}

TEST(Transfer, OldGameObjectDataMakesPersistentObjectsActive)
{
    struct Case
    {
        int32_t storedVersion;
        bool persistent;
        bool active;
    };
    // Activation needs both a stored version below 4 and a persistent object: {3, true} activates,
    // while {4, true} and {3, false} do not. The stored version -1 does not count as old. No
    // m_IsActive value is supplied, so the other rows stay inactive.
    const Case cases[] = {{3, true, true}, {2, true, true}, {4, true, false}, {3, false, false}, {-1, true, false}};
    for (const Case& c : cases)
    {
        GameObject& gameObject = MakeGameObject("old");
        Object::SetIsPersistent(gameObject, c.persistent);
        TestTransfer read(true, 0, c.storedVersion);
        read.m_Strings["m_Name"] = "loaded";
        gameObject.Transfer(read);
        EXPECT_EQ(gameObject.IsSelfActive(), c.active) << c.storedVersion << " " << c.persistent;
        EXPECT_STREQ(gameObject.GetName(), "loaded");
        // Persistence was set only for the load, and is cleared before the object is destroyed.
        Object::SetIsPersistent(gameObject, false);
        DestroyGameObject(gameObject);
    }
}

TEST(Transfer, ObjectEntryPointsDispatchToTheNearestRegisteredClass)
{
    // Static for the captureless function below; counted from zero in every run of the test.
    static int s_Calls;
    s_Calls = 0;
    // Registration keeps this address, as the lookup below returns it, so the table must outlive
    // the registration; only the third entry is filled, the one TransferRemapReferences calls.
    static const ObjectTransferFunctions s_ComponentFunctions = {
        nullptr, nullptr, [](Object&, ReferenceRemapTransfer&) { ++s_Calls; }, nullptr, nullptr, nullptr,
    };
    GameObject& gameObject = MakeGameObject("object");
    RegisterObjectTransferFunctions(Vorna::Component::kClassID, &s_ComponentFunctions);
    // Transform has no table of its own, so the lookup climbs to Component. GameObject finds none,
    // and its call below does nothing, which leaves the count at 1.
    EXPECT_EQ(FindObjectTransferFunctions(Transform::kClassID), &s_ComponentFunctions);
    EXPECT_EQ(FindObjectTransferFunctions(GameObject::kClassID), nullptr);
    // The transfer object itself is never touched by these functions.
    gameObject.GetTransformComponent()->TransferRemapReferences(*reinterpret_cast<ReferenceRemapTransfer*>(&gameObject));
    gameObject.TransferRemapReferences(*reinterpret_cast<ReferenceRemapTransfer*>(&gameObject));
    EXPECT_EQ(s_Calls, 1);
    // The registration is not tied to this test, so it is removed to keep later tests from calling
    // the lambda.
    RegisterObjectTransferFunctions(Vorna::Component::kClassID, nullptr);
    DestroyGameObject(gameObject);
}
