/*
 * Builds small trees of game objects and checks the lookups over them: by tag, by main camera,
 * down a hierarchy, up through the parents, and as path text. The tag and camera lookups walk
 * global lists of active objects, so an object left behind by one test could be found by the next.
 * For that reason LookupTest::Make records the ID of each game object and TearDown destroys them.
 * The tag name test at the end uses no fixture; it installs a tag manager of its own and takes it
 * away again.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "UtilityTestSupport.h"

// The camera's stand-in: a behaviour under the camera's ClassID.
VORNA_STAND_IN(Camera, StandInBehaviour, 20)
IMPLEMENT_OBJECT_CLASS(Camera, nullptr, nullptr, nullptr)

namespace
{
// Registered before main, so the environment's registration pass takes it in.
const bool s_CameraRegistered = (Camera::StaticRegisterClassID(), true);

// Game objects made here are destroyed afterwards: the lists of active objects are global.
class LookupTest : public testing::Test
{
protected:
    // Destroys only the roots, since children go with their parent. With Parent and Child made in
    // that order, Parent takes Child along and the later lookup of Child's ID gives null. A child
    // met while its parent still lives has a non-null GetParent and is left to its root.
    void TearDown() override
    {
        for (int32_t instanceID : m_Made)
        {
            auto* gameObject = static_cast<GameObject*>(Object::IDToPointer(instanceID));
            Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
            if (transform != nullptr && transform->GetParent() == nullptr)
                DestroyObjectHighLevel(gameObject);
        }
    }

    // Tag 0 is the untagged value. The ID is recorded instead of the pointer so that TearDown can
    // tell whether the object still exists.
    GameObject& Make(const char* name, GameObject* parent = nullptr, uint16_t tag = 0)
    {
        GameObject& gameObject = MakeGameObject(name, parent != nullptr ? parent->GetTransform() : nullptr);
        gameObject.SetTag(tag);
        m_Made.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

    std::vector<int32_t> m_Made;
};

// Orders by address, so that two lists compare equal when they hold the same objects, whatever
// order the global list had. Duplicates are kept and would still make the comparison fail.
std::vector<GameObject*> Sorted(const dynamic_array<GameObject*>& list)
{
    std::vector<GameObject*> sorted(list.begin(), list.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

// Copies the result into a vector in the order found, because the hierarchy test compares order as
// well as content.
std::vector<Vorna::Component*> Collected(GameObject& root, bool includeInactive, int32_t classID)
{
    dynamic_array<Vorna::Component*> found(kMemTempAlloc);
    CollectComponentsInHierarchy(root, includeInactive, classID, found);
    return std::vector<Vorna::Component*>(found.begin(), found.end());
}
}

TEST_F(LookupTest, GameObjectsWithTagAreTheActiveOnesOfThatTag)
{
    const uint16_t tag = 20101;
    GameObject& a = Make("A", nullptr, tag);
    GameObject& b = Make("B", nullptr, tag);
    GameObject& inactive = Make("Inactive", nullptr, tag);
    inactive.SetActive(false);
    GameObject& parent = Make("Parent");
    GameObject& child = Make("Child", &parent, tag);
    // The neighbouring tag value checks that tags are compared exactly.
    Make("Other", nullptr, tag + 1);
    Make("Untagged");

    dynamic_array<GameObject*> found(kMemTempAlloc);
    FindGameObjectsWithTag(tag, found);
    std::vector<GameObject*> expected {&a, &b, &child};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Sorted(found), expected);

    // Deactivating a parent takes its children off the list; appending keeps what was there.
    parent.SetActive(false);
    FindGameObjectsWithTag(tag, found);
    // The list was not cleared, so it holds the three objects from the first search plus A and B
    // from the second.
    EXPECT_EQ(found.size(), 5u);
    found.clear();
    FindGameObjectsWithTag(tag, found);
    expected = {&a, &b};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Sorted(found), expected);

    // Only tagged objects are on the list walked.
    found.clear();
    // Parent is inactive by now, but "Untagged" is active with tag 0 and is still not found.
    FindGameObjectsWithTag(0, found);
    EXPECT_TRUE(found.empty());
}

TEST_F(LookupTest, MainCameraIsTheFirstEnabledCameraOfAMainCameraObject)
{
    // The value that the name "MainCamera" maps to in the StringToTag test below.
    const uint16_t kMainCamera = 5;
    EXPECT_EQ(FindMainCamera(), nullptr);

    GameObject& untaggedHolder = Make("Untagged Camera");
    // This camera stays enabled to the end. The null results further down therefore also show that
    // a camera on an object without the tag is not used as a fallback.
    AddComponentByName(untaggedHolder, "Camera");
    // Has the tag but no camera, so the search must go on past it instead of stopping at the first
    // tagged object.
    Make("No Camera", nullptr, kMainCamera);
    GameObject& enabledHolder = Make("Enabled", nullptr, kMainCamera);
    auto* enabled = static_cast<Behaviour*>(AddComponentByName(enabledHolder, "Camera"));
    GameObject& disabledHolder = Make("Disabled", nullptr, kMainCamera);
    auto* disabled = static_cast<Behaviour*>(AddComponentByName(disabledHolder, "Camera"));
    ASSERT_NE(enabled, nullptr);
    ASSERT_NE(disabled, nullptr);
    disabled->SetEnabled(false);

    // The disabled camera's object comes first in the list, so it is the one skipped.
    dynamic_array<GameObject*> tagged(kMemTempAlloc);
    FindGameObjectsWithTag(kMainCamera, tagged);
    const auto disabledAt = std::find(tagged.begin(), tagged.end(), &disabledHolder);
    const auto enabledAt = std::find(tagged.begin(), tagged.end(), &enabledHolder);
    // Checks the list order the test relies on. If the enabled camera came first, the next check
    // would pass even if disabled cameras were not skipped.
    ASSERT_TRUE(disabledAt < enabledAt && enabledAt != tagged.end());
    EXPECT_EQ(FindMainCamera(), enabled);

    enabled->SetEnabled(false);
    EXPECT_EQ(FindMainCamera(), nullptr);
    disabled->SetEnabled(true);
    EXPECT_EQ(FindMainCamera(), disabled);
    // The camera component is still enabled here; its object leaving the active list is enough to
    // hide it.
    disabledHolder.SetActive(false);
    EXPECT_EQ(FindMainCamera(), nullptr);
}

TEST_F(LookupTest, ComponentsInHierarchyGoDepthFirstAndSkipInactiveObjectsButNotTheirChildren)
{
    GameObject& root = Make("Root");
    Vorna::Component* rootBox = AddComponentByName(root, "BoxCollider");
    GameObject& first = Make("First", &root);
    Vorna::Component* firstBox = AddComponentByName(first, "BoxCollider");
    GameObject& grandchild = Make("Grandchild", &first);
    Vorna::Component* grandchildSphere = AddComponentByName(grandchild, "SphereCollider");
    GameObject& second = Make("Second", &root);
    Vorna::Component* secondBox = AddComponentByName(second, "BoxCollider");
    Vorna::Component* secondSphere = AddComponentByName(second, "SphereCollider");
    AddComponentByName(second, "Rigidbody");

    using List = std::vector<Vorna::Component*>;
    // The base class ID matches both box and sphere colliders but not the Rigidbody on Second.
    // Grandchild comes before Second because a branch is finished before the next one starts, and
    // each object's own components come before those of its children.
    EXPECT_EQ(Collected(root, false, Collider::kClassID), (List {rootBox, firstBox, grandchildSphere, secondBox, secondSphere}));
    EXPECT_EQ(Collected(root, false, SphereCollider::kClassID), (List {grandchildSphere, secondSphere}));
    EXPECT_EQ(Collected(first, false, Collider::kClassID), (List {firstBox, grandchildSphere}));

    // First is inactive itself; Grandchild is active itself but not in the hierarchy.
    first.SetActive(false);
    // What counts is being active in the hierarchy, so turning off First also drops Grandchild's
    // sphere, although Grandchild's own flag is still set.
    EXPECT_EQ(Collected(root, false, Collider::kClassID), (List {rootBox, secondBox, secondSphere}));
    EXPECT_EQ(Collected(root, true, Collider::kClassID), (List {rootBox, firstBox, grandchildSphere, secondBox, secondSphere}));
    root.SetActive(false);
    EXPECT_TRUE(Collected(root, false, Collider::kClassID).empty());
    // One Transform for each of Root, First, Grandchild and Second, all of them inactive in the
    // hierarchy by now.
    EXPECT_EQ(Collected(root, true, Transform::kClassID).size(), 4u);
}

TEST_F(LookupTest, ComponentInParentsMatchesTheExactClassFromTheObjectUp)
{
    GameObject& root = Make("Root");
    Vorna::Component* rootBox = AddComponentByName(root, "BoxCollider");
    GameObject& middle = Make("Middle", &root);
    Vorna::Component* middleSphere = AddComponentByName(middle, "SphereCollider");
    Vorna::Component* middleBox = AddComponentByName(middle, "BoxCollider");
    GameObject& leaf = Make("Leaf", &middle);

    // The leaf has no colliders, so its searches have to climb. The nearest match wins: from the
    // leaf the box found is Middle's, not Root's. The last row shows that the search does not look
    // down, as Middle's sphere is not found from the root.
    struct Case
    {
        GameObject* start;
        int32_t classID;
        Vorna::Component* expected;
    };
    const Case cases[] = {
        {&leaf, BoxCollider::kClassID, middleBox},
        {&leaf, SphereCollider::kClassID, middleSphere},
        {&root, BoxCollider::kClassID, rootBox},
        {&middle, SphereCollider::kClassID, middleSphere},
        // Exact class only: the abstract base finds nothing.
        {&leaf, Collider::kClassID, nullptr},
        {&leaf, Rigidbody::kClassID, nullptr},
        {&root, SphereCollider::kClassID, nullptr},
    };
    for (const Case& each : cases)
        EXPECT_EQ(FindComponentInParents(*each.start, each.classID), each.expected) << each.start->GetName() << " " << each.classID;
    // The starting object is searched too, otherwise this would return Middle's Transform.
    EXPECT_EQ(FindComponentInParents(leaf, Transform::kClassID), leaf.GetTransform());
}

TEST_F(LookupTest, HierarchyPathsOfGameObjectsAndComponents)
{
    GameObject& root = Make("Level");
    GameObject& middle = Make("Ramps", &root);
    GameObject& leaf = Make("Kicker 2", &middle);
    Vorna::Component* box = AddComponentByName(leaf, "BoxCollider");
    auto* material = static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    material->SetName("Chrome");

    EXPECT_EQ(GetHierarchyPath(&leaf), "Level/Ramps/Kicker 2");
    // A component has the path of its game object, with nothing added for the component itself.
    EXPECT_EQ(GetHierarchyPath(box), "Level/Ramps/Kicker 2");
    EXPECT_EQ(GetHierarchyPath(middle.GetTransform()), "Level/Ramps");
    EXPECT_EQ(GetHierarchyPath(&root), "Level");
    EXPECT_EQ(GetHierarchyPath(nullptr), "");
    // The material has a name but no game object, so it has no path. The scene variant then
    // returns an empty string as well, without its prefix and quotes.
    EXPECT_EQ(GetHierarchyPath(material), "");
    EXPECT_EQ(GetSceneHierarchyPath(box), "Scene hierarchy path \"Level/Ramps/Kicker 2\"");
    EXPECT_EQ(GetSceneHierarchyPath(nullptr), "");
    EXPECT_EQ(GetSceneHierarchyPath(material), "");
    // Make did not create the material, so TearDown does not know of it.
    DestroyObjectHighLevel(material);
}

namespace
{
// Turns both outcomes into text, "tag 6" for a result or the exception's message, so that one
// table can hold successes and failures.
std::string Raised(ScriptingStringPtr name)
{
    try
    {
        return "tag " + std::to_string(StringToTag(name));
    }
    catch (const Managed::ManagedException& thrown)
    {
        return thrown.what();
    }
}
}

TEST(StringToTag, NamesTagsAndRaisesForNullAndUnknownNames)
{
    // Without a tag manager every name is unknown.
    ASSERT_EQ(GetTagManager(), nullptr);
    EXPECT_EQ(Raised(ScriptingStringNew("Player")), "VornaEngine.VornaException: Tag: Player is not defined.");

    auto* manager = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    manager->Reset();
    manager->RegisterTag(TagManager::kFirstUserTag, "Ramp");
    SetManagerInContext(kTagManagerSlot, manager);
    // "Ramp" was registered at the first user tag, 20000. "ramp" fails because case matters, and
    // the empty name is an unknown tag, not "Untagged"; its message has two spaces where the name
    // would stand.
    const std::pair<const char*, std::string> cases[] = {
        {"Player", "tag 6"},
        {"Untagged", "tag 0"},
        {"MainCamera", "tag 5"},
        {"Ramp", "tag 20000"},
        {"ramp", "VornaEngine.VornaException: Tag: ramp is not defined."},
        {"", "VornaEngine.VornaException: Tag:  is not defined."},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(Raised(ScriptingStringNew(name)), expected) << name;
    // Null raises a different exception type from an unknown name.
    EXPECT_EQ(Raised(nullptr), "System.NullReferenceException: Tag: tag name is null.");
    Object::DeleteLocked(manager);
    // Deleting the manager also empties its slot, so the condition asserted at the start holds
    // again.
    EXPECT_EQ(GetTagManager(), nullptr);
}
