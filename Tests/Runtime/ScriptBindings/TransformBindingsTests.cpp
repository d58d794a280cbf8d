/*
 * Drives the script-side Transform over real native game objects and compares the results with the
 * native hierarchy or with coordinates worked out by hand. The fixture creates the native object,
 * fetches the managed wrapper of its transform and keeps pointer and instance ID for the cleanup.
 * Wrapper and native object have separate lifetimes: destroying the native one clears the
 * wrapper's cached pointer, and the wrapper itself lives on only while a Ref holds it. Several
 * tests depend on this to pass a destroyed transform to a call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
// Game objects made for one test and destroyed after it.
class TransformBindingsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // A test may have destroyed some objects itself, leaving their pointers dangling, so the
        // ID is looked up before the pointer is used. Both lists are filled together and share
        // their indices.
        for (size_t i = 0; i < m_Made.size(); ++i)
            if (Object::IDToPointer(m_Ids[i]) != nullptr)
                DestroyObjectHighLevel(m_Made[i]);
    }

    ::Transform& MakeNative(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name);
        m_Made.push_back(gameObject);
        m_Ids.push_back(gameObject->GetInstanceID());
        return *gameObject->GetTransform<::Transform>();
    }

    static VornaEngine::Transform* Wrap(::Transform& transform)
    {
        // The cast is unchecked; the first test confirms the wrapper's class.
        return static_cast<VornaEngine::Transform*>(GetOrCreateScriptingWrapper(&transform));
    }

    // Returns a plain pointer, good while the native object lives and keeps its wrapper. A test
    // that destroys the object must hold a Ref instead.
    VornaEngine::Transform* Make(const char* name, const VornaEngine::Vector3& position = {0.0f, 0.0f, 0.0f})
    {
        VornaEngine::Transform* transform = Wrap(MakeNative(name));
        transform->SetPosition(position);
        return transform;
    }

private:
    std::vector<GameObject*> m_Made;
    std::vector<int32_t> m_Ids;
};

// The tolerance takes up the float rounding of rotations and parent conversions.
void ExpectNear(const VornaEngine::Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_NEAR(v.z, z, 1e-4f);
}
}

TEST_F(TransformBindingsTest, WrappersAreTransformsAndPropertiesReachTheHierarchy)
{
    ::Transform& native = MakeNative("Box");
    VornaEngine::Transform* transform = Wrap(native);
    ASSERT_NE(transform, nullptr);
    EXPECT_TRUE(transform->GetClass().HasParent(VornaEngine::Transform::StaticClass()));
    transform->SetPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(native.GetPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    transform->SetLocalScale({2.0f, 2.0f, 2.0f});
    ExpectNear(transform->GetLossyScale(), 2.0f, 2.0f, 2.0f);
    // Angles are read back in the range from 0 to 360, so -90 returns as 270.
    transform->SetEulerAngles({0.0f, -90.0f, 0.0f});
    ExpectNear(transform->GetEulerAngles(), 0.0f, 270.0f, 0.0f);
    // Scale 2 makes the point (0, 0, 2), the turn of -90 about y takes it to (-2, 0, 0), and the
    // position (1, 2, 3) moves it to (-1, 2, 3).
    ExpectNear(transform->TransformPoint({0.0f, 0.0f, 1.0f}), 1.0f - 2.0f, 2.0f, 3.0f);
    ExpectNear(transform->InverseTransformPoint(transform->TransformPoint({0.5f, 0.25f, 1.0f})), 0.5f, 0.25f, 1.0f);
    const VornaEngine::Matrix4x4 toWorld = transform->GetLocalToWorldMatrix();
    // The fourth column holds the translation, so m03 is the x position.
    EXPECT_NEAR(toWorld.m03, 1.0f, 1e-5f);
    EXPECT_EQ(transform->GetGameObject()->GetName()->ToUTF8(), "Box");
    EXPECT_EQ(VornaEngine::Object::Describe(transform)->ToUTF8(), "Box (VornaEngine.Transform)");
}

TEST_F(TransformBindingsTest, ParentingKeepsWorldOrLocalValuesAndDestroyedParentsMakeRoots)
{
    VornaEngine::Transform* parent = Make("Parent", {10.0f, 0.0f, 0.0f});
    VornaEngine::Transform* child = Make("Child", {1.0f, 0.0f, 0.0f});
    // True keeps the world position, so the local x becomes 1 - 10 = -9.
    child->SetParent(parent, true);
    ExpectNear(child->GetPosition(), 1.0f, 0.0f, 0.0f);
    ExpectNear(child->GetLocalPosition(), -9.0f, 0.0f, 0.0f);
    EXPECT_TRUE(VornaEngine::Object::OperatorEquals(child->GetParent().Get(), parent));
    EXPECT_TRUE(VornaEngine::Object::OperatorEquals(child->GetRoot().Get(), parent));
    EXPECT_TRUE(child->IsChildOf(parent));
    // A transform counts as a child of itself.
    EXPECT_TRUE(child->IsChildOf(child));
    EXPECT_FALSE(parent->IsChildOf(child));

    VornaEngine::Transform* other = Make("Other", {0.0f, 5.0f, 0.0f});
    // False keeps the local position: -9 on x under a parent at (0, 5, 0) puts the child at (-9,
    // 5, 0) in the world.
    child->SetParent(other, false);
    ExpectNear(child->GetLocalPosition(), -9.0f, 0.0f, 0.0f);
    ExpectNear(child->GetPosition(), -9.0f, 5.0f, 0.0f);

    // A destroyed parent counts as none: the child becomes a root.
    Managed::Ref<VornaEngine::Transform> gone = Make("Gone");
    // Destroys only the native side; the Ref keeps the wrapper usable as an argument.
    DestroyObjectHighLevel(static_cast<::Transform*>(gone->GetCachedPtr())->GetGameObjectPtr());
    child->AssignParent(gone.Get());
    // The child was under Other until now, so null shows that it was really detached and the call
    // was not just ignored.
    EXPECT_EQ(child->GetParent().Get(), nullptr);
    child->AssignParent(nullptr);
    EXPECT_EQ(child->GetParent().Get(), nullptr);
}

TEST_F(TransformBindingsTest, ChildrenByIndexFindAndDetachKeepingWorldPositions)
{
    VornaEngine::Transform* parent = Make("Parent", {0.0f, 3.0f, 0.0f});
    const char* names[] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i)
        Make(names[i], {static_cast<float>(i), 0.0f, 0.0f})->SetParent(parent, true);
    EXPECT_EQ(parent->GetChildCount(), 3);
    EXPECT_EQ(parent->GetChild(2)->GetGameObject()->GetName()->ToUTF8(), "C");
    // Valid indices are 0 to 2; these are the nearest ones outside at either end.
    for (int32_t index : {-1, 3})
        EXPECT_EQ(MessageRaisedBy<VornaEngine::VornaException>([&] { parent->GetChild(index); }), "Transform child out of bounds")
            << index;
    EXPECT_EQ(parent->Find(System::String::New("B").Get())->GetGameObject()->GetName()->ToUTF8(), "B");
    // The slash goes down one level, and a path with no match gives null instead of raising.
    EXPECT_EQ(parent->Find(System::String::New("B/None").Get()).Get(), nullptr);

    Managed::Ref<VornaEngine::Transform> last = parent->GetChild(2);
    // The order becomes C, A, B, so C is the child that survives the detaching below.
    last->SetAsFirstSibling();
    EXPECT_TRUE(VornaEngine::Object::OperatorEquals(parent->GetChild(0).Get(), last.Get()));

    // The enumerator reads the count at each step: detaching during the walk ends it early.
    Managed::Ref<VornaEngine::Transform::ChildEnumerator> children = parent->CreateChildEnumerator();
    // Before the first MoveNext the enumerator stands ahead of the first child, which raises like
    // any other bad index.
    EXPECT_EQ(MessageRaisedBy<VornaEngine::VornaException>([&] { children->GetCurrent(); }), "Transform child out of bounds");
    ASSERT_TRUE(children->MoveNext());
    // The higher index goes first, so that index 1 still names the same child afterwards.
    parent->GetChild(2)->AssignParent(nullptr);
    parent->GetChild(1)->AssignParent(nullptr);
    // One child is left and it has been visited, so the walk stops.
    EXPECT_FALSE(children->MoveNext());
    EXPECT_EQ(parent->GetChildCount(), 1);

    VornaEngine::Transform* again = Make("Again", {4.0f, 4.0f, 4.0f});
    again->SetParent(parent, true);
    Make("More", {5.0f, 0.0f, 0.0f})->SetParent(parent, true);
    parent->DetachChildren();
    EXPECT_EQ(parent->GetChildCount(), 0);
    // Under the parent at y 3 its local y was 1; the world position is what detaching keeps.
    ExpectNear(again->GetPosition(), 4.0f, 4.0f, 4.0f);
    EXPECT_EQ(again->GetParent().Get(), nullptr);
}

TEST_F(TransformBindingsTest, SpacesOfTranslationAndRotation)
{
    VornaEngine::Transform* transform = Make("Mover");
    // Turns the forward axis to world +x, so that own and world space give different results
    // below.
    transform->SetEulerAngles({0.0f, 90.0f, 0.0f});
    // Any non-zero space translates in own space ...
    transform->TranslateInSpace({0.0f, 0.0f, 1.0f}, 2);
    ExpectNear(transform->GetPosition(), 1.0f, 0.0f, 0.0f);
    transform->TranslateInSpace({0.0f, 0.0f, 1.0f}, 0);
    // Space 0 is the world: z grows by 1 although the object faces along x.
    ExpectNear(transform->GetPosition(), 1.0f, 0.0f, 1.0f);

    // ... while only space 1 rotates in own space: about world x, the forward axis (world +x)
    // stays; about own x, it turns.
    transform->RotateInSpace({90.0f, 0.0f, 0.0f}, 2);
    ExpectNear(transform->GetForwardAxis(), 1.0f, 0.0f, 0.0f);
    // Back to the same start, so the two rotations can be compared.
    transform->SetEulerAngles({0.0f, 90.0f, 0.0f});
    transform->RotateInSpace({90.0f, 0.0f, 0.0f}, 1);
    // A quarter turn about own x tips the forward axis from level to straight down.
    ExpectNear(transform->GetForwardAxis(), 0.0f, -1.0f, 0.0f);

    // The rotation is built from world up to the given axis alone. With the two equal it is the
    // identity, whatever the rotation was before.
    transform->SetUpAxis({0.0f, 1.0f, 0.0f});
    EXPECT_TRUE(VornaEngine::Quaternion::OperatorEquals(transform->GetRotation(), VornaEngine::Quaternion::GetIdentity()));

    transform->SetPosition({1.0f, 0.0f, 0.0f});
    // A quarter turn about y through the origin carries (1, 0, 0) to (0, 0, -1), and the object
    // turns by the same 90 degrees, from facing +z to facing +x.
    transform->RotateAroundPoint({0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 90.0f);
    ExpectNear(transform->GetPosition(), 0.0f, 0.0f, -1.0f);
    ExpectNear(transform->GetForwardAxis(), 1.0f, 0.0f, 0.0f);
}

TEST_F(TransformBindingsTest, LookingAtPointsAndTargets)
{
    VornaEngine::Transform* transform = Make("Looker", {1.0f, 1.0f, 1.0f});
    // A start other than the identity, so that "unchanged" cannot be confused with "reset".
    transform->SetEulerAngles({0.0f, 30.0f, 0.0f});
    const VornaEngine::Quaternion before = transform->GetRotation();
    transform->LookAt({1.0f, 1.0f, 1.0f});  // its own position: unchanged
    EXPECT_TRUE(VornaEngine::Quaternion::OperatorEquals(transform->GetRotation(), before));
    // A null target is ignored without an exception.
    transform->LookAtTarget(nullptr);
    EXPECT_TRUE(VornaEngine::Quaternion::OperatorEquals(transform->GetRotation(), before));

    transform->LookAt({1.0f, 5.0f, 1.0f});  // straight up: the from-to fallback still turns
    ExpectNear(transform->GetForwardAxis(), 0.0f, 1.0f, 0.0f);

    // Differs from the looker on z alone, 5 units behind it, so the direction is exactly -z.
    VornaEngine::Transform* target = Make("Target", {1.0f, 1.0f, -4.0f});
    transform->LookAtTarget(target);
    ExpectNear(transform->GetForwardAxis(), 0.0f, 0.0f, -1.0f);
}

TEST_F(TransformBindingsTest, NullAndDestroyedTransformsRaiseWithAnEmptyText)
{
    // Held: once the engine object is gone nothing else keeps the wrapper.
    Managed::Ref<VornaEngine::Transform> transform = Make("Doomed");
    DestroyObjectHighLevel(static_cast<::Transform*>(transform->GetCachedPtr())->GetGameObjectPtr());
    // The cleared pointer is what marks the wrapper as destroyed; the calls below find no native
    // object through it.
    EXPECT_EQ(transform->GetCachedPtr(), nullptr);
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { transform->GetPosition(); }), "");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { transform->GetChildCount(); }), "");
    VornaEngine::Transform* live = Make("Live");
    // A live object raises too when its argument is destroyed.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { live->IsChildOf(transform.Get()); }), "");
    // Describe is static and accepts a destroyed object, giving "null" where the members raise.
    EXPECT_EQ(VornaEngine::Object::Describe(transform.Get())->ToUTF8(), "null");
}
