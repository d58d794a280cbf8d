/*
 * Destroys game objects and components through DestroyObjectHighLevel, then checks what is left by
 * instance ID, by the log and by what the components themselves recorded. Refusals show up in
 * m_Log as a text together with the ID of the object they concern. Successful destructions show up
 * in two global records, the journal and the HookComponent counter, which the fixture resets
 * before each test. Handlers hung on a HookComponent call back into destruction halfway through,
 * which is how the re-entrant cases arise. Where a batch delete thread has been created, an object
 * is unregistered before its memory is freed, so the counter may only be read after a wait.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/BatchDelete.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Tests/Runtime/GameObjectUtility/ScriptTestSupport.h"
#include "UtilityTestSupport.h"

namespace
{
// Takes an ID, not a pointer, because a destroyed object's pointer must not be touched. False
// means that the object is no longer registered; with the batch thread running, its memory may
// still be waiting to be freed.
bool IsLoaded(int32_t instanceID)
{
    return Object::IDToPointer(instanceID) != nullptr;
}

class DestroyTest : public testing::Test
{
protected:
    // The journal and the counter are global and outlive a test. Without the reset, counts such as
    // the 300 expected below would include hooks destroyed by earlier tests.
    void SetUp() override
    {
        Journal().clear();
        HookComponent::s_Destroyed = 0;
    }
    LogRecorder m_Log;
};
}

TEST_F(DestroyTest, RigidbodyNeededByAJointStaysUnlessForced)
{
    GameObject& gameObject = MakeGameObject("Body");
    // Adding the joint also brings in the Rigidbody it needs, which is why the list below holds
    // three components although only one was added by name.
    Vorna::Component* joint = AddComponentByName(gameObject, "HingeJoint");
    ASSERT_NE(joint, nullptr);
    Vorna::Component* rigidbody = gameObject.QueryComponentByClassID(Rigidbody::kClassID);
    // Read before any destruction, as the component cannot be asked for its ID once it is gone.
    const int32_t rigidbodyID = rigidbody->GetInstanceID();

    DestroyObjectHighLevel(rigidbody, false);
    ASSERT_EQ(m_Log.Messages(), (std::vector<std::string>{"Can't remove Rigidbody because HingeJoint depends on it"}));
    EXPECT_EQ(m_Log.InstanceIDs(), (std::vector<int32_t>{rigidbodyID}));
    EXPECT_EQ(ComponentClassNames(gameObject), (std::vector<std::string>{"Transform", "Rigidbody", "HingeJoint"}));

    // Force skips the dependency check only for this call: the Rigidbody goes and the joint that
    // needed it stays behind.
    DestroyObjectHighLevel(rigidbody, true);
    EXPECT_FALSE(IsLoaded(rigidbodyID));
    EXPECT_EQ(ComponentClassNames(gameObject), (std::vector<std::string>{"Transform", "HingeJoint"}));
    // Deactivated first (active object), then told.
    EXPECT_EQ(Journal().back(), "Rigidbody will destroy");
}

TEST_F(DestroyTest, TransformTextsWithAndWithoutForce)
{
    GameObject& gameObject = MakeGameObject("Holder");
    Transform* transform = gameObject.GetTransform();
    DestroyObjectHighLevel(transform, false);
    // Force does not help with a Transform. The two refusals differ only in the last sentence,
    // which says "transform" without force and "Transform" with it, so both texts are compared in
    // full.
    DestroyObjectHighLevel(transform, true);
    EXPECT_EQ(m_Log.Messages(),
              (std::vector<std::string>{
                  "Can't destroy Transform component of 'Holder'. If you want to destroy the game object, please call 'Destroy' on the game "
                  "object instead. Destroying the transform component is not allowed.",
                  "Can't destroy Transform component of 'Holder'. If you want to destroy the game object, please call 'Destroy' on the game "
                  "object instead. Destroying the Transform component is not allowed."}));
    // Both messages point at the Transform, not at the game object named in the text.
    EXPECT_EQ(m_Log.InstanceIDs(), (std::vector<int32_t>{transform->GetInstanceID(), transform->GetInstanceID()}));
    EXPECT_EQ(gameObject.GetTransform(), transform);
}

TEST_F(DestroyTest, RefusedInCallbacksAndWhenAlreadyBeingDestroyed)
{
    GameObject& gameObject = MakeGameObject("Guarded");
    Vorna::Component* light = AddComponentByName(gameObject, "Light");
    // The setting is global and the fixture does not restore it. It has to go back to 0 before the
    // second half of the test, or the destruction there would be refused as well.
    SetImmediateDestroyDisallowed(1);
    DestroyObjectHighLevel(&gameObject);
    DestroyObjectHighLevel(light);
    SetImmediateDestroyDisallowed(0);
    ASSERT_EQ(m_Log.Messages().size(), 2u);
    EXPECT_EQ(m_Log.Messages()[0], "Destroying GameObjects immediately is not permitted during physics trigger/contact, animation event "
                                   "callbacks or OnValidate. You must use Destroy instead.");
    EXPECT_EQ(m_Log.Messages()[1], "Destroying components immediately is not permitted during physics trigger/contact, animation event "
                                   "callbacks or OnValidate. You must use Destroy instead.");
    EXPECT_EQ(m_Log.InstanceIDs(), (std::vector<int32_t>{gameObject.GetInstanceID(), light->GetInstanceID()}));

    // A component destroying its game object again from its destruction handler.
    auto& hook = static_cast<HookComponent&>(*AddComponentByClassID(gameObject, HookComponent::kClassID));
    // Runs while the outer call is already destroying the game object, so the inner call must be
    // turned away and the outer one must still finish. The hook is therefore counted once.
    hook.m_OnWillDestroy = [](HookComponent& self) { DestroyObjectHighLevel(&self.GetGameObject()); };
    const int32_t id = gameObject.GetInstanceID();
    DestroyObjectHighLevel(&gameObject);
    EXPECT_EQ(m_Log.Messages().back(), "Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.");
    // This refusal is logged without an object, hence ID 0, unlike the two above that name their
    // object.
    EXPECT_EQ(m_Log.InstanceIDs().back(), 0);
    EXPECT_FALSE(IsLoaded(id));
    EXPECT_EQ(HookComponent::s_Destroyed.load(), 1);
}

TEST_F(DestroyTest, ComponentDestroyingItselfWhileDeactivatedIsNotDestroyedTwice)
{
    GameObject& gameObject = MakeGameObject("Self");
    auto& hook = static_cast<HookComponent&>(*AddComponentByClassID(gameObject, HookComponent::kClassID));
    // Destroying an active component deactivates it first, so this handler re-enters
    // DestroyObjectHighLevel for the same hook before the outer call is done. The outer call has
    // to cope with a component that the inner one has already dealt with, and neither logs
    // anything.
    hook.m_OnDeactivate = [](HookComponent& self) { DestroyObjectHighLevel(&self); };
    const int32_t id = hook.GetInstanceID();
    DestroyObjectHighLevel(&hook);
    EXPECT_FALSE(IsLoaded(id));
    EXPECT_EQ(HookComponent::s_Destroyed.load(), 1);
    EXPECT_EQ(ComponentClassNames(gameObject), (std::vector<std::string>{"Transform"}));
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(DestroyTest, HierarchyIsFreedOnTheBatchThreadInBatches)
{
    CreateBatchDeleteThread();
    GameObject& root = MakeGameObject("Root");
    GameObject& child = MakeGameObject("Child", root.GetTransform());
    GameObject& grandchild = MakeGameObject("Grandchild", child.GetTransform());
    // Puts 150 hooks on each of two levels, 300 in all, so the count at the end covers descendants
    // at different depths.
    for (int i = 0; i < 150; ++i)
    {
        AddComponentByClassID(child, HookComponent::kClassID);
        AddComponentByClassID(grandchild, HookComponent::kClassID);
    }
    GameObject& sibling = MakeGameObject("Sibling");
    // Collected beforehand because the references dangle after the destruction. Index 7 is one of
    // the child's hooks, so a component is looked up as well as game objects.
    const std::vector<int32_t> ids = {root.GetInstanceID(), child.GetInstanceID(), grandchild.GetInstanceID(),
                                      child.GetComponentAtIndex(7).GetInstanceID()};
    DestroyObjectHighLevel(&root);
    // Unregistered at once, so nothing can reach them while the thread frees them.
    for (int32_t id : ids)
        EXPECT_FALSE(IsLoaded(id));
    // The hooks are counted as they are freed, which happens on the other thread. Reading the
    // counter before this wait could give fewer than 300.
    WaitForBatchDeletes();
    EXPECT_EQ(HookComponent::s_Destroyed.load(), 300);
    EXPECT_TRUE(IsLoaded(sibling.GetInstanceID()));
    EXPECT_TRUE(m_Log.Messages().empty());
    ShutdownBatchDeleteThread();
    EXPECT_FALSE(IsBatchDeleteThreadRunning());
}

TEST_F(DestroyTest, HierarchyWithADescendantInActivationIsRefusedAsOne)
{
    GameObject& root = MakeGameObject("Root");
    GameObject& middle = MakeGameObject("Middle", root.GetTransform());
    GameObject& leaf = MakeGameObject("Leaf", middle.GetTransform());
    auto& hook = static_cast<HookComponent&>(*AddComponentByClassID(leaf, HookComponent::kClassID));
    // The handler is passed only its own component, so the root it should destroy travels in
    // m_UserData.
    hook.m_UserData = &root;
    hook.m_OnDeactivate = [](HookComponent& self) { DestroyObjectHighLevel(static_cast<GameObject*>(self.m_UserData)); };

    // The leaf's deactivation handler destroys the root while the leaf is mid-deactivation.
    leaf.SetActive(false);
    // The call was made on the root, yet the one message names the leaf. The whole tree has to be
    // checked before any part of it is changed; otherwise root and middle would already be
    // deactivated when the leaf is found.
    ASSERT_EQ(m_Log.Messages(), (std::vector<std::string>{"Cannot destroy GameObject while it is being activated or deactivated."}));
    EXPECT_EQ(m_Log.InstanceIDs(), (std::vector<int32_t>{leaf.GetInstanceID()}));
    // Nothing was deactivated, marked or freed: the tree is whole.
    for (GameObject* gameObject : {&root, &middle, &leaf})
    {
        EXPECT_TRUE(IsLoaded(gameObject->GetInstanceID()));
        EXPECT_FALSE(gameObject->IsBeingDestroyed());
    }
    EXPECT_TRUE(root.IsActive());
    EXPECT_TRUE(middle.IsActive());
    EXPECT_EQ(leaf.GetTransform()->GetParent(), middle.GetTransform());
    EXPECT_EQ(middle.GetTransform()->GetParent(), root.GetTransform());

    // Afterwards the same call takes the whole tree.
    hook.m_OnDeactivate = nullptr;
    const int32_t leafID = leaf.GetInstanceID();
    DestroyObjectHighLevel(&root);
    EXPECT_FALSE(IsLoaded(leafID));
    // No batch thread was created in this test, so the count is read without waiting.
    EXPECT_EQ(HookComponent::s_Destroyed.load(), 1);
}

TEST_F(DestroyTest, DeleteObjectsByInstanceIDSkipsWhatIsNotLoaded)
{
    std::vector<int32_t> ids;
    for (int i = 0; i < 600; ++i)
    {
        Object* object = Object::Produce(HookComponent::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
        ids.push_back(object->GetInstanceID());
        // Adds the unknown ID for i = 0, 100, ... 500, six times in all. The call gets 606 IDs, of
        // which 600 are loaded, and a gap must not end or shift the run.
        if (i % 100 == 0)
            ids.push_back(-12345);
    }
    DeleteObjectsByInstanceID(ids.data(), ids.size());
    EXPECT_EQ(HookComponent::s_Destroyed.load(), 600);
    for (int32_t id : ids)
        EXPECT_FALSE(IsLoaded(id));
}

TEST_F(DestroyTest, AssetBundlesAndOtherObjects)
{
    // Made directly, without MakeGameObject, so it has no Transform or other component. Destroying
    // it must not depend on having one.
    Object* plain = Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // A component without a game object goes at once.
    Object* loose = Object::Produce(HookComponent::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    const int32_t looseID = loose->GetInstanceID();
    DestroyObjectHighLevel(loose);
    EXPECT_FALSE(IsLoaded(looseID));
    EXPECT_EQ(Journal().back(), "HookComponent will destroy");
    // Null is accepted and ignored without a message.
    DestroyObjectHighLevel(nullptr);
    DestroyObjectHighLevel(plain);
    EXPECT_TRUE(m_Log.Messages().empty());
}

TEST_F(DestroyTest, ManagedWrappersLoseTheirObjectAtOnce)
{
    CreateBatchDeleteThread();
    GameObject& root = MakeGameObject("Wrapped");
    GameObject& child = MakeGameObject("Child", root.GetTransform());
    // Each wrapper caches the native pointer of its object. Only the root is destroyed below, so
    // the child's wrapper shows that the pointers are cleared through the whole hierarchy.
    Managed::Ref<VornaEngine::Object> rootWrapper = static_cast<VornaEngine::Object*>(ScriptingObjectNewForNative(EngineClass("Object"), &root));
    Managed::Ref<VornaEngine::Object> childWrapper =
        static_cast<VornaEngine::Object*>(ScriptingObjectNewForNative(EngineClass("Object"), &child));
    ASSERT_EQ(rootWrapper->GetCachedPtr(), &root);

    DestroyObjectHighLevel(&root);
    // Before the batch thread is waited for, managed code already sees null.
    EXPECT_EQ(rootWrapper->GetCachedPtr(), nullptr);
    EXPECT_EQ(childWrapper->GetCachedPtr(), nullptr);
    // The managed truth test agrees with the cleared pointer: the wrapper itself still exists but
    // counts as null.
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(childWrapper.Get()));
    ShutdownBatchDeleteThread();
}
