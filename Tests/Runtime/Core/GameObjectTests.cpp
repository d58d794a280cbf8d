/*
 * Exercises GameObject: activation and the lists of active objects, component queries, merging of
 * transforms, repair of damaged component lists, typed references and copying of fields. A test
 * builds its objects with MakeGameObject and AddComponent, acts on them, then checks their state,
 * the shared Journal or the messages a LogRecorder caught. Objects are destroyed at the end of the
 * test that made them, because the active lists and the journal are shared by the whole process.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace
{
// The list is circular and its head is a bare link without an owner, so a head that points to
// itself means empty. That check must come before the cast, which is valid for real nodes only.
bool IsFirstOf(GameObjectListLinks* list, GameObject& gameObject)
{
    return list->next != list && static_cast<GameObjectListNode*>(list->next)->owner == &gameObject;
}

bool IsListed(GameObjectListLinks* list, GameObject& gameObject)
{
    // The walk ends on returning to the head; in an empty list that is the case at once.
    for (GameObjectListLinks* link = list->next; link != list; link = link->next)
    {
        if (static_cast<GameObjectListNode*>(link)->owner == &gameObject)
            return true;
    }
    return false;
}

class GameObjectTest : public testing::Test
{
protected:
    // The journal is global, so entries of an earlier test would otherwise turn up in the
    // comparisons.
    void SetUp() override { Journal().clear(); }
};
}

TEST_F(GameObjectTest, ActivationPutsTheObjectAtTheFrontOfTheListForItsTag)
{
    // Activated first so that the front position means something: after the second activation,
    // "object" has to stand ahead of "other".
    GameObject& other = MakeGameObject("other");
    other.SetActive(true);
    GameObject& gameObject = MakeGameObject("object");
    EXPECT_FALSE(gameObject.IsActive());
    gameObject.SetActive(true);
    EXPECT_TRUE(gameObject.IsActive());
    const ActiveGameObjectLists lists = GetActiveGameObjectLists();
    EXPECT_TRUE(IsFirstOf(lists.untagged, gameObject));
    EXPECT_TRUE(IsListed(lists.untagged, other));

    // Retagging an active object moves it at once from the untagged list to the front of the
    // tagged one. The lists value fetched earlier stays usable because it holds pointers to the
    // list heads.
    gameObject.SetTag(5);
    EXPECT_TRUE(IsFirstOf(lists.tagged, gameObject));
    EXPECT_FALSE(IsListed(lists.untagged, gameObject));

    gameObject.SetActive(false);
    EXPECT_FALSE(IsListed(lists.tagged, gameObject));
    DestroyGameObject(gameObject);
    DestroyGameObject(other);
}

TEST_F(GameObjectTest, ChildOfInactiveParentStaysInactive)
{
    GameObject& parent = MakeGameObject("parent");
    GameObject& child = MakeGameObject("child");
    AddComponent<JournalComponent>(child);
    SetParent(*child.GetTransform(), parent.GetTransform());
    // Adding the component already journaled an awake with mode 0. Clearing here leaves just the
    // effect of SetActive to be checked.
    Journal().clear();

    // The object's own flag is stored, but being active also requires an active parent. The parent
    // was never activated, so no component is woken.
    child.SetActive(true);
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_FALSE(child.IsActive());
    EXPECT_TRUE(Journal().empty());
    DestroyGameObject(child);
    DestroyGameObject(parent);
}

TEST_F(GameObjectTest, ActivatingAParentWakesChildrenBeforeItsOwnComponents)
{
    GameObject& parent = MakeGameObject("parent");
    GameObject& child = MakeGameObject("child");
    AddComponent<JournalComponent>(parent);
    AddComponent<JournalComponent>(child);
    SetParent(*child.GetTransform(), parent.GetTransform());
    // This sets just the child's own flag; the child becomes active when the parent is activated
    // below.
    child.SetActive(true);
    Journal().clear();

    parent.SetActive(true);
    EXPECT_TRUE(child.IsActive());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake child 8", "awake parent 8"}));

    Journal().clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.IsActive());
    // The child's own flag survives the parent's deactivation, so activating the parent again
    // would bring the child back.
    EXPECT_TRUE(child.IsSelfActive());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"deactivate child 0", "deactivate parent 0"}));
    DestroyGameObject(child);
    DestroyGameObject(parent);
}

TEST_F(GameObjectTest, ComponentAddedToAnActiveObjectIsWokenForActivation)
{
    GameObject& gameObject = MakeGameObject("object");
    AddComponent<JournalComponent>(gameObject);
    gameObject.SetActive(true);
    AddComponent<JournalComponent>(gameObject);
    // The first component is journaled with 0 when added to the inactive object and with 8 on
    // activation. The second, added while the object is active, gets 8 directly with no 0 entry
    // before it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"awake object 0", "awake object 8", "awake object 8"}));
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, PersistentObjectIsNeverActive)
{
    GameObject& gameObject = MakeGameObject("asset");
    Object::SetIsPersistent(gameObject, true);
    gameObject.SetActive(true);
    // The request is remembered in the object's own flag, while the persistent state keeps
    // IsActive false.
    EXPECT_TRUE(gameObject.IsSelfActive());
    EXPECT_FALSE(gameObject.IsActive());
    Object::SetIsPersistent(gameObject, false);
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, ActivationIsRefusedWhileBeingDestroyedOrAlreadyActivating)
{
    LogRecorder log;
    GameObject& gameObject = MakeGameObject("object");
    JournalComponent& component = AddComponent<JournalComponent>(gameObject);
    gameObject.SetActive(true);
    // A component that re-activates its game object while it is being deactivated.
    component.m_OnDeactivate = [](JournalComponent& self) { self.GetGameObject().SetActive(true); };
    gameObject.SetActive(false);
    // The hook's SetActive(true) arrives while the outer SetActive(false) is still running. It is
    // refused with one message rather than nested.
    EXPECT_EQ(log.Count("GameObject is already being activated or deactivated."), 1u);
    // Without this, a further deactivation could run the hook again and add to the log.
    component.m_OnDeactivate = nullptr;

    // Brings the object into a known inactive state, so the refusal that follows stems from the
    // destruction mark alone.
    gameObject.SetActive(false);
    gameObject.MarkBeingDestroyed();
    gameObject.SetActive(true);
    EXPECT_TRUE(log.Contains("GameObjects can not be made active when they are being destroyed."));
    EXPECT_FALSE(gameObject.IsActive());
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, SetLayerRefusesLayersOutOfRange)
{
    LogRecorder log;
    GameObject& gameObject = MakeGameObject("object");
    gameObject.SetLayer(7);
    // 32 is one past the last valid layer, 31. The call logs a message and changes nothing, so the
    // layer remains 7.
    gameObject.SetLayer(32);
    EXPECT_EQ(gameObject.GetLayer(), 7u);
    EXPECT_TRUE(log.Contains("A game object can only be in one layer. The layer needs to be in the range [0...31]"));
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, ComponentListQueries)
{
    GameObject& gameObject = MakeGameObject("object");
    // The order becomes Transform 0, HandlerDerived 1, HandlerBase 2. With the derived class in
    // front, the two kinds of lookup differ: the exact class ID passes over index 1 and finds
    // base, while the derived-from lookup already stops at index 1.
    HandlerDerived& derived = AddComponent<HandlerDerived>(gameObject);
    HandlerBase& base = AddComponent<HandlerBase>(gameObject);
    EXPECT_EQ(gameObject.QueryComponentByClassID(HandlerBase::kClassID), &base);
    EXPECT_EQ(gameObject.QueryComponentDerivedFrom(HandlerBase::kClassID), &derived);
    EXPECT_EQ(gameObject.QueryComponent<HandlerBase>(), &derived);
    EXPECT_EQ(gameObject.CountDerivedComponents(HandlerBase::kClassID), 2);
    // The Transform is a component too, which makes three.
    EXPECT_EQ(gameObject.CountDerivedComponents(Vorna::Component::kClassID), 3);
    EXPECT_EQ(gameObject.GetComponentIndex(&base), 2);
    EXPECT_EQ(gameObject.GetComponentIndex(nullptr), -1);
    EXPECT_EQ(gameObject.GetTransformComponent(), &gameObject.GetComponentAtIndex(0));
    EXPECT_STREQ(base.GetName(), "object");
    // The name and hide flags belong to the game object. A component forwards to it, so a change
    // made through either one is seen by the other.
    base.SetName("renamed");
    EXPECT_STREQ(gameObject.GetName(), "renamed");
    gameObject.SetHideFlags(kHideFlagsDontSave);
    EXPECT_EQ(base.GetHideFlags(), kHideFlagsDontSave);
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, ChangeNotificationMaskIsTheOrOfTheComponents)
{
    GameObject& gameObject = MakeGameObject("object");
    // Produced by hand because m_ReportedMask must be set before AddComponentEntry, at which point
    // the game object takes the component's mask into account.
    auto* first = static_cast<JournalComponent*>(Object::Produce(JournalComponent::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    first->m_ReportedMask = kChangeNotificationTransformChanged;
    gameObject.AddComponentEntry(*first);
    auto* second = static_cast<JournalComponent*>(Object::Produce(JournalComponent::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    second->m_ReportedMask = kChangeNotificationTrigger;
    gameObject.AddComponentEntry(*second);
    EXPECT_EQ(gameObject.GetChangeNotificationMask(), 0x208u);
    // Adding the second component also updated the first: the combined mask goes back to the
    // components already present, not just to the new one.
    EXPECT_EQ(first->m_ReceivedMask, 0x208u);
    EXPECT_EQ(second->m_ReceivedMask, 0x208u);
    gameObject.MarkBeingDestroyed();
    gameObject.UpdateChangeNotificationMask();
    // Once the object is marked as being destroyed, the recomputed mask is 0 although both
    // components still report their bits.
    EXPECT_EQ(gameObject.GetChangeNotificationMask(), 0u);
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, ValidateKeepsTheRectTransformWithTheFormerTransformsPose)
{
    GameObject& gameObject = MakeGameObject("object");
    Transform* transform = gameObject.GetTransform();
    transform->m_Pose = {1.0f, 2.0f, 3.0f};
    GameObject& child = MakeGameObject("child");
    SetParent(*child.GetTransform(), transform);
    AddComponent<JournalComponent>(gameObject);
    RectTransform& rect = AddComponent<RectTransform>(gameObject);
    // The list is now Transform, JournalComponent, RectTransform. The merge takes out the plain
    // Transform and moves the RectTransform to the front, so the count drops from 3 to 2.
    ASSERT_EQ(gameObject.GetComponentIndex(&rect), 2);

    // False says that the list was not in order when the call began. Here it is repaired during
    // the call, which is why the second call below returns true.
    EXPECT_FALSE(gameObject.ValidateTransformComponent(false, true));
    ASSERT_EQ(gameObject.GetComponentCount(), 2u);
    EXPECT_EQ(&gameObject.GetComponentAtIndex(0), &rect);
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(0), kRectTransformClassID);
    // The pose and the child get here through the merge callback in CoreTestSupport.cpp, since
    // m_Pose and m_Children are members of the test's Transform.
    EXPECT_EQ(rect.m_Pose, (Pose{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(child.GetTransform()->m_Father, &rect);
    EXPECT_TRUE(gameObject.ValidateTransformComponent(false, false));
    DestroyGameObject(child);
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, ValidateWithReplaceKeepsTheLaterTransform)
{
    GameObject& gameObject = MakeGameObject("object");
    Vorna::Component* original = gameObject.GetTransformComponent();
    RectTransform& rect = AddComponent<RectTransform>(gameObject);
    (void)original;
    // Make the RectTransform the first entry; with the option the later Transform survives.
    gameObject.MoveComponentEntry(1, 0);
    EXPECT_FALSE(gameObject.ValidateTransformComponent(true, true));
    ASSERT_EQ(gameObject.GetComponentCount(), 1u);
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(0), kTransformClassID);
    // The RectTransform has left the list by now, so rect serves merely as an address to search
    // for and must not be read.
    EXPECT_EQ(gameObject.GetComponentIndex(&rect), -1);
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, PersistentObjectWithTwoTransformsIsNotMergedWithoutForce)
{
    GameObject& gameObject = MakeGameObject("prefab");
    AddComponent<Transform>(gameObject);
    Object::SetIsPersistent(gameObject, true);
    // Here false does not mean repaired: with false as the second argument, the persistent object
    // keeps both transforms. CheckConsistency leaves them in place too and logs the reason.
    EXPECT_FALSE(gameObject.ValidateTransformComponent(false, false));
    EXPECT_EQ(gameObject.GetComponentCount(), 2u);
    LogRecorder log;
    gameObject.CheckConsistency();
    EXPECT_TRUE(log.Contains("Prefab has multiple Transform components! Removing them automatically would not be safe."));
    Object::SetIsPersistent(gameObject, false);
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, CheckConsistencyRepairsTheComponentList)
{
    GameObject& gameObject = MakeGameObject("broken");
    GameObject& owner = MakeGameObject("owner");
    HandlerBase& base = AddComponent<HandlerBase>(gameObject);
    JournalComponent& foreign = AddComponent<JournalComponent>(owner);

    // Build a broken list: a duplicate, a detached component, a foreign one, the transform last.
    auto* detached = static_cast<HandlerDerived*>(Object::Produce(HandlerDerived::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The const is cast away to write entries straight into the list. This bypasses
    // AddComponentEntry, so the detached component is listed without a reference to its game
    // object.
    GameObject::Container& list = const_cast<GameObject::Container&>(gameObject.GetComponentContainer());
    list.push_back({HandlerBase::kClassID, &base});
    // The stored class ID does not match the component either; the repair is expected to replace 7
    // with the real class ID.
    list.push_back({7, detached});
    list.push_back({JournalComponent::kClassID, &foreign});
    gameObject.MoveComponentEntry(0, list.size() - 1);

    LogRecorder log;
    gameObject.CheckConsistency();
    EXPECT_TRUE(log.Contains("Object GameObject (named 'broken') has multiple entries of the same HandlerBase component. Removing it!"));
    EXPECT_TRUE(log.Contains("Component (HandlerDerived) has a broken GameObject reference. Fixing!"));
    EXPECT_TRUE(log.Contains("Failed to load component (JournalComponent)! Removing it!"));
    EXPECT_FALSE(log.Contains("multiple Transform"));
    // Five entries went in: HandlerBase twice, HandlerDerived, the foreign JournalComponent and
    // the Transform. The duplicate and the foreign one are dropped and the Transform returns to
    // the front, leaving Transform, HandlerBase, HandlerDerived.
    ASSERT_EQ(gameObject.GetComponentCount(), 3u);
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(0), kTransformClassID);
    EXPECT_EQ(gameObject.GetComponentClassIDAtIndex(2), HandlerDerived::kClassID);
    EXPECT_EQ(detached->GetGameObjectPtr(), &gameObject);
    EXPECT_EQ(foreign.GetHideFlags(), kHideFlagsFailedToLoad);
    // Dropping the entry does not take the component from its real owner, which later destroys it.
    EXPECT_EQ(foreign.GetGameObjectPtr(), &owner);
    DestroyGameObject(gameObject);
    DestroyGameObject(owner);
}

TEST_F(GameObjectTest, ReferencesToObjectsOfAnotherClassReadAsMissingWithOneError)
{
    GameObject& gameObject = MakeGameObject("referenced");
    HandlerDerived& derived = AddComponent<HandlerDerived>(gameObject);
    LogRecorder log;
    // The class itself, its bases and Object pass the range test.
    EXPECT_EQ(&derived, PPtr<HandlerDerived>(derived.GetInstanceID()).Get());
    EXPECT_EQ(&derived, PPtr<HandlerBase>(derived.GetInstanceID()).Get());
    EXPECT_EQ(&derived, PPtr<Vorna::Component>(derived.GetInstanceID()).GetIfLoaded());
    EXPECT_EQ(&gameObject, PPtr<Object>(gameObject.GetInstanceID()).Get());
    EXPECT_TRUE(log.Messages().empty());

    // A sibling class, a subclass asked of its base's object, and a game object asked as a component.
    HandlerBase& base = AddComponent<HandlerBase>(gameObject);
    EXPECT_EQ(nullptr, PPtr<Transform>(derived.GetInstanceID()).Get());
    EXPECT_EQ(nullptr, PPtr<HandlerDerived>(base.GetInstanceID()).Get());
    EXPECT_EQ(nullptr, PPtr<Vorna::Component>(gameObject.GetInstanceID()).GetIfLoaded());
    // Each of the three failed lookups logs one message, and GetIfLoaded checks the class just as
    // Get does.
    ASSERT_EQ(3u, log.Messages().size());
    EXPECT_EQ(log.Messages()[0], "A reference to a Transform found a HandlerDerived (instance ID " + std::to_string(derived.GetInstanceID()) +
                                     "); the reference is treated as missing.");
    DestroyGameObject(gameObject);
}

TEST_F(GameObjectTest, CheckConsistencyDropsAComponentEntryNamingAnotherClassWithOneError)
{
    GameObject& gameObject = MakeGameObject("crafted");
    GameObject& other = MakeGameObject("other");
    JournalComponent& kept = AddComponent<JournalComponent>(gameObject);
    // As a read leaves it: the entry holds an ID that names a game object, not a component.
    GameObject::Container& list = const_cast<GameObject::Container&>(gameObject.GetComponentContainer());
    ComponentPair crafted;
    crafted.classID = JournalComponent::kClassID;
    crafted.component.SetInstanceID(other.GetInstanceID());
    // Placed between the Transform and kept, which pushes kept to index 2. Once the bad entry is
    // dropped, kept has to be back at index 1.
    list.insert(list.begin() + 1, crafted);

    LogRecorder log;
    gameObject.CheckConsistency();
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_TRUE(log.Contains("A reference to a Component found a GameObject"));
    ASSERT_EQ(2u, gameObject.GetComponentCount());
    EXPECT_EQ(&kept, &gameObject.GetComponentAtIndex(1));
    DestroyGameObject(gameObject);
    DestroyGameObject(other);
}

TEST_F(GameObjectTest, MissingTransformIsAddedAndMissingEntryIsRestored)
{
    // Produced directly because MakeGameObject would add the Transform whose absence is being
    // tested.
    auto* gameObject = static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    JournalComponent& component = AddComponent<JournalComponent>(*gameObject);
    LogRecorder log;
    gameObject->CheckConsistency();
    EXPECT_TRUE(log.Contains("Transform component could not be found on game object. Adding one!"));
    ASSERT_EQ(gameObject->GetComponentCount(), 2u);
    // The new Transform goes in front and moves the journal component to index 1, the position
    // erased below.
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(0), kTransformClassID);

    // A component whose game object does not list it is added back.
    GameObject::Container& list = const_cast<GameObject::Container&>(gameObject->GetComponentContainer());
    list.erase(list.begin() + 1);
    // The component still refers to its game object after the entry is erased, so the check can
    // start from the component and restore the entry.
    component.CheckConsistency();
    EXPECT_TRUE(log.Contains("CheckConsistency: GameObject does not reference component JournalComponent. Fixing."));
    EXPECT_EQ(gameObject->GetComponentIndex(&component), 1);
    DestroyGameObject(*gameObject);
}

TEST_F(GameObjectTest, CopyGameObjectFieldsCopiesStateAndForgetsTheActiveCache)
{
    GameObject& source = MakeGameObject("source");
    source.SetLayer(3);
    source.SetTag(2);
    source.SetActive(true);
    GameObject& copy = MakeGameObject("copy");
    // The copy is inactive at this point and the source is active. Afterwards IsActive must follow
    // the copied flag and not an answer remembered from before the copy.
    CopyGameObjectFields(source, copy);
    EXPECT_STREQ(copy.GetName(), "source");
    EXPECT_EQ(copy.GetLayer(), 3u);
    EXPECT_EQ(copy.GetTag(), 2);
    EXPECT_TRUE(copy.IsSelfActive());
    EXPECT_TRUE(copy.IsActive());
    copy.SetActive(false);
    DestroyGameObject(copy);
    source.SetActive(false);
    DestroyGameObject(source);
}
