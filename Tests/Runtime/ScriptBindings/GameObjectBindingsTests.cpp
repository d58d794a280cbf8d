/*
 * Drives the script-side wrappers of game objects, transforms and components and compares what
 * they answer with the engine objects behind them. Each test starts from a parent "Park" with a
 * child "Lip" and a tag manager in the context, because tag names are looked up there. Calls go in
 * through a wrapper and the result is read from the engine object, or the other way round. The
 * later tests take the engine object away, or never attach it, and check which calls raise and
 * which answer quietly.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
// A tag manager with the built-in tags and "Ramp" as tag 20, and two game objects, the second
// under the first.
class GameObjectBindingsTest : public testing::Test
{
protected:
    // The manager gets its tags and goes into the context before the objects exist. Parenting the
    // child is what makes the path "Park/Lip" valid, and the root's ID is noted now because its
    // pointer cannot be asked once a test has destroyed it.
    void SetUp() override
    {
        m_Tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Tags->Reset();
        m_Tags->RegisterTag(20, "Ramp");
        SetManagerInContext(kTagManagerSlot, m_Tags);
        m_Root = CreateGameObject("Park");
        m_Child = CreateGameObject("Lip");
        m_Child->GetTransform<::Transform>()->SetParent(m_Root->GetTransform<::Transform>(), true);
        m_RootId = m_Root->GetInstanceID();
    }

    // The root is looked up by ID since a test may have destroyed it; the child goes with its
    // parent. The slot is emptied before the manager is deleted, so the context does not point to
    // a deleted object in between.
    void TearDown() override
    {
        if (Object::IDToPointer(m_RootId) != nullptr)
            DestroyObjectHighLevel(m_Root);
        SetManagerInContext(kTagManagerSlot, nullptr);
        Object::DeleteLocked(m_Tags);
    }

    // Asking again for the same engine object gives the same wrapper, which is why tests can
    // compare wrapper pointers. A wrapper that is used after its engine object has gone is held in
    // a Ref instead, as the destruction test does.
    static VornaEngine::GameObject* Wrap(GameObject* gameObject)
    {
        return static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(gameObject));
    }

    static Managed::Ref<System::String> Text(const char* text) { return System::String::New(text); }

    TagManager* m_Tags = nullptr;
    GameObject* m_Root = nullptr;
    GameObject* m_Child = nullptr;
    int32_t m_RootId = 0;
};
}

TEST_F(GameObjectBindingsTest, TransformsAndGameObjectsReachEachOther)
{
    VornaEngine::GameObject* child = Wrap(m_Child);
    Managed::Ref<VornaEngine::Transform> transform = child->GetTransform();
    ASSERT_NE(transform.Get(), nullptr);
    EXPECT_EQ(transform->GetCachedPtr(), m_Child->GetTransform<::Transform>());
    // Compares identity, not equal content: going from the child to its transform and back must
    // end at the very wrapper it started from, and a transform's transform is itself.
    EXPECT_EQ(transform->GetGameObject().Get(), child);
    EXPECT_EQ(transform->GetTransform().Get(), transform.Get());
    EXPECT_EQ(VornaEngine::GameObject::Find(Text("Park/Lip").Get()).Get(), child);
    EXPECT_EQ(VornaEngine::GameObject::Find(Text("Park/Nothing").Get()).Get(), nullptr);
    child->SetName(Text("Edge").Get());
    EXPECT_STREQ(m_Child->GetName(), "Edge");
    // A null name is accepted and stored as an empty string instead of raising.
    child->SetName(nullptr);
    EXPECT_STREQ(m_Child->GetName(), "");
}

// Made by its parameterless constructor and then constructed again with a name (how C++ spells a
// named construction), a managed game object stays bound to its one engine object, now named.
TEST_F(GameObjectBindingsTest, ConstructingAMadeGameObjectAgainNamesItInsteadOfMakingASecond)
{
    Managed::Ref<VornaEngine::GameObject> made = Managed::New<VornaEngine::GameObject>();
    auto* first = static_cast<GameObject*>(static_cast<Object*>(made->GetCachedPtr()));
    ASSERT_NE(nullptr, first);
    made->ConstructNamed(Text("Ramp").Get());
    EXPECT_EQ(first, made->GetCachedPtr());
    EXPECT_STREQ("Ramp", first->GetName());
    // Constructing without a name must neither make a second engine object nor wipe the name given
    // before.
    made->ConstructUnnamed();
    EXPECT_EQ(first, made->GetCachedPtr());
    EXPECT_STREQ("Ramp", first->GetName());
    // This object is not under the fixture's root, so TearDown would not remove it.
    DestroyObjectHighLevel(first);
}

TEST_F(GameObjectBindingsTest, TagsByNameAndTheirErrors)
{
    VornaEngine::GameObject* root = Wrap(m_Root);
    Managed::Ref<VornaEngine::Transform> transform = root->GetTransform();
    EXPECT_EQ(root->GetTag()->ToUTF8(), "Untagged");
    root->SetTag(Text("Ramp").Get());
    // The name is stored as its registered number, 20, and turned back into "Ramp" when read.
    EXPECT_EQ(m_Root->GetTag(), 20);
    EXPECT_EQ(root->GetTag()->ToUTF8(), "Ramp");
    EXPECT_TRUE(transform->CompareTag(Text("Ramp").Get()));
    EXPECT_FALSE(transform->CompareTag(Text("Player").Get()));

    // An undefined name raises even when it is only compared, whereas a defined but different one
    // such as "Player" simply gives false.
    EXPECT_EQ(MessageRaisedBy<VornaEngine::VornaException>([&] { root->SetTag(Text("Bowl").Get()); }), "Tag: Bowl is not defined.");
    EXPECT_EQ(MessageRaisedBy<VornaEngine::VornaException>([&] { transform->CompareTag(Text("Bowl").Get()); }),
              "Tag: Bowl is not defined.");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { root->SetTag(nullptr); }), "Tag: tag name is null.");
    // The two refused calls left the earlier tag in place.
    EXPECT_EQ(m_Root->GetTag(), 20);

    m_Root->SetTag(21);  // a number without a name
    EXPECT_EQ(MessageRaisedBy<VornaEngine::VornaException>([&] { root->GetTag(); }), "GameObject has undefined tag!");
}

TEST_F(GameObjectBindingsTest, LayersHideFlagsAndActivation)
{
    VornaEngine::GameObject* root = Wrap(m_Root);
    VornaEngine::GameObject* child = Wrap(m_Child);
    // A game object's hide flags go to its components as well.
    root->SetHideFlags(0x3D);
    EXPECT_EQ(root->GetHideFlags(), 0x3D);
    EXPECT_EQ(root->GetTransform()->GetHideFlags(), 0x3D);
    // The flags reach the components of the same object but not the child object below it.
    EXPECT_EQ(child->GetHideFlags(), 0);
    root->SetHideFlags(0);
    root->SetLayer(9);
    EXPECT_EQ(root->GetLayer(), 9);
    EXPECT_FALSE(root->GetIsStatic());
    // Switching the parent off leaves the child's own flag on and changes only its state in the
    // hierarchy. That is why switching the parent on again brings the child back without a call on
    // the child.
    root->SetActive(false);
    EXPECT_FALSE(root->GetActiveSelf());
    EXPECT_TRUE(child->GetActiveSelf());
    EXPECT_FALSE(child->GetActiveInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(child->GetActiveInHierarchy());
}

TEST_F(GameObjectBindingsTest, DestroyedObjectsRaiseExceptForTheTolerantCalls)
{
    // Held in Refs because both wrappers are used after their engine objects are destroyed.
    Managed::Ref<VornaEngine::GameObject> child = Wrap(m_Child);
    Managed::Ref<VornaEngine::Transform> transform = child->GetTransform();
    const int32_t childId = m_Child->GetInstanceID();
    EXPECT_TRUE(RegisteredCall<bool(int32_t)>("VornaEngine.Object::DoesObjectWithInstanceIDExist")(childId));
    // An instance ID of 0 belongs to no object.
    EXPECT_FALSE(RegisteredCall<bool(int32_t)>("VornaEngine.Object::DoesObjectWithInstanceIDExist")(0));

    auto* destroyImmediate = RegisteredCall<void(ScriptingObjectPtr, bool)>("VornaEngine.Object::DestroyImmediate");
    destroyImmediate(child.Get(), false);
    EXPECT_EQ(Object::IDToPointer(childId), nullptr);
    EXPECT_FALSE(RegisteredCall<bool(int32_t)>("VornaEngine.Object::DoesObjectWithInstanceIDExist")(childId));
    destroyImmediate(child.Get(), false);  // already gone: nothing
    destroyImmediate(nullptr, false);

    // The wrappers still exist, but calls through them raise with an empty message. The transform
    // went together with its game object.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { child->GetIsStatic(); }), "");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { child->GetName(); }), "");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { transform->GetGameObject(); }), "");
    EXPECT_EQ(VornaEngine::Object::Describe(child.Get())->ToUTF8(), "null");
    EXPECT_EQ(VornaEngine::Object::Describe(nullptr)->ToUTF8(), "null");
    // The destroyed child was also taken out of its parent's list of children.
    EXPECT_EQ(Wrap(m_Root)->GetTransform()->GetChildCount(), 0);
}

TEST_F(GameObjectBindingsTest, AnUnattachedComponentHasNoTransformButANullGameObject)
{
    // Produced by itself, without a game object. Asking for the game object gives null and
    // comparing a tag gives false, even for "Untagged"; only asking for the transform raises.
    auto* loose = static_cast<::Transform*>(Object::Produce(::Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    auto* component = static_cast<VornaEngine::Component*>(GetOrCreateScriptingWrapper(loose));
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->GetGameObject().Get(), nullptr);
    EXPECT_EQ(MessageRaisedBy<VornaEngine::VornaException>([&] { component->GetTransform(); }),
              "The component is not attached to any game object!");
    EXPECT_FALSE(component->CompareTag(System::String::New("Untagged").Get()));
    DestroyObjectHighLevel(loose);
}
