/*
 * Runs the managed component searches over a small tree of scripted objects: on one object, down
 * through children, up through parents, and into arrays or lists supplied by the caller. The
 * fixture builds the same tree before each test, and most checks compare the managed instances
 * found with those of the scripts it added. Several tests switch off or destroy part of the tree
 * midway, so the order of their statements matters. Lookups also depend on the scripting manager
 * in the context, which one test swaps and puts back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Runtime/ScriptBindings/SceneFixture.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
using SearchComponentList = VornaEngine::Component::ListOf<VornaEngine::Component>;

// Park (Ramp, Rail) with the children Lip (Kicker) and Hidden (own flag off; Ramp), and Deep
// (Ramp) under Hidden.
class ComponentSearchTest : public SceneFixture
{
protected:
    // The order of the AddScript calls fixes the component order that the tests rely on: Park
    // holds its transform, then Ramp, then Rail. Deep keeps its own active flag and is inactive
    // only through Hidden.
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_Park = &MakeObject("Park");
        m_Lip = &MakeObject("Lip", m_Park);
        m_Hidden = &MakeObject("Hidden", m_Park);
        m_Deep = &MakeObject("Deep", m_Hidden);
        m_ParkRamp = &AddScript(*m_Park, "Ramp");
        m_ParkRail = &AddScript(*m_Park, "Rail");
        m_LipKicker = &AddScript(*m_Lip, "Kicker");
        AddScript(*m_Hidden, "Ramp");
        AddScript(*m_Deep, "Ramp");
        m_Hidden->SetActive(false);
    }

    // Shares its name with the Managed namespace. In front of "::" the compiler looks only for
    // namespaces and types, so Managed::Ref still means the namespace inside the tests.
    VornaEngine::GameObject* Managed(GameObject* gameObject) { return Wrap<VornaEngine::GameObject>(gameObject); }
    static System::Type* TypeOf(const char* scriptClass) { return ScriptClass(scriptClass)->GetTypeObject(); }

    GameObject* m_Park = nullptr;
    GameObject* m_Lip = nullptr;
    GameObject* m_Hidden = nullptr;
    GameObject* m_Deep = nullptr;
    GameBehaviour* m_ParkRamp = nullptr;
    GameBehaviour* m_ParkRail = nullptr;
    // Kicker derives from Ramp, so searches for Ramp find this one as well.
    GameBehaviour* m_LipKicker = nullptr;
};

// Reads the list's private change counter straight from memory, at the field's offset from the
// start of the object. The list class must have a 32-bit field of that name.
int32_t SearchListVersion(ScriptingObjectPtr list)
{
    const int32_t offset = ScriptingFieldGetOffset(ScriptingClassGetFieldByName(ScriptingObjectGetClass(list), "_version"));
    return *reinterpret_cast<const int32_t*>(reinterpret_cast<const char*>(list) + offset);
}

int32_t SearchLength(const Managed::Ref<System::Array>& array)
{
    // A null array gives -1, which keeps it apart from an empty one with length 0.
    return array != nullptr ? array->GetLength() : -1;
}
}

TEST_F(ComponentSearchTest, TypedLookupFindsEngineAndScriptClassesAndNullForMissing)
{
    VornaEngine::GameObject* park = Managed(m_Park);
    EXPECT_EQ(park->GetComponent<VornaEngine::Transform>().Get(), Wrap<VornaEngine::Transform>(m_Park->GetTransform<Transform>()));
    // Behaviour is an engine class: script components derive from it.
    EXPECT_EQ(park->GetComponent<VornaEngine::Behaviour>().Get(), m_ParkRamp->GetInstance());
    EXPECT_EQ(park->GetComponent<BindingTests::Rail>().Get(), m_ParkRail->GetInstance());
    // A script base class finds the derived script.
    Managed::Ref<VornaEngine::Transform> lip = Managed(m_Lip)->GetTransform();
    EXPECT_EQ(lip->GetComponent<BindingTests::Ramp>().Get(), m_LipKicker->GetInstance());
    // The Kicker on Lip is a Ramp but not a Rail, so this lookup has to miss.
    EXPECT_EQ(lip->GetComponent<BindingTests::Rail>().Get(), nullptr);
    // Inactive objects are searched too.
    EXPECT_NE(Managed(m_Hidden)->GetComponent<BindingTests::Ramp>().Get(), nullptr);
}

// The engine class of a requested class is kept from one typed lookup to the next only while the
// scripting manager's table is the one it came from: classes asked in turn each get their own
// answer, and under another manager, one whose table knows no engine class, an engine class is
// matched as that manager answers (not at all) until the first manager is back or rebuilt.
TEST_F(ComponentSearchTest, TypedLookupsFollowTheScriptingManagersClassTable)
{
    VornaEngine::GameObject* park = Managed(m_Park);
    VornaEngine::Transform* transform = Wrap<VornaEngine::Transform>(m_Park->GetTransform<Transform>());
    // The second round starts over right after a lookup for another class, so an answer kept from
    // the previous request would show up as a wrong component.
    for (int32_t round = 0; round < 2; ++round)
    {
        EXPECT_EQ(park->GetComponent<VornaEngine::Transform>().Get(), transform) << round;
        EXPECT_EQ(park->GetComponent<BindingTests::Rail>().Get(), m_ParkRail->GetInstance()) << round;
        EXPECT_EQ(park->GetComponent<VornaEngine::Behaviour>().Get(), m_ParkRamp->GetInstance()) << round;
        EXPECT_EQ(Managed(m_Lip)->GetComponent<BindingTests::Rail>().Get(), nullptr) << round;
    }
    ScriptingManager* host = GetScriptingManagerUntyped();
    ASSERT_NE(host, nullptr);
    // Given no assembly names and never awakened, so its class table stays empty. It stands in for
    // a manager that knows no engine class.
    auto* bare = static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
    SetManagerInContext(kGameScriptManagerSlot, bare);
    EXPECT_EQ(park->GetComponent<VornaEngine::Transform>().Get(), nullptr);
    // Script classes are matched without the engine class table, so Rail is found even under the
    // bare manager.
    EXPECT_EQ(park->GetComponent<BindingTests::Rail>().Get(), m_ParkRail->GetInstance());
    // Asked again after a script class, so the miss must hold for a fresh lookup and not just for
    // a repeated one.
    EXPECT_EQ(park->GetComponent<VornaEngine::Transform>().Get(), nullptr);
    SetManagerInContext(kGameScriptManagerSlot, host);
    EXPECT_EQ(park->GetComponent<VornaEngine::Transform>().Get(), transform);
    // The manager stays the same but its table is built anew; lookups have to give the same
    // answers from the rebuilt table.
    host->RebuildClassIDToScriptingClass();
    EXPECT_EQ(park->GetComponent<VornaEngine::Transform>().Get(), transform);
    EXPECT_EQ(park->GetComponent<VornaEngine::Behaviour>().Get(), m_ParkRamp->GetInstance());
    // The bare manager is deleted only now that the host is back in the slot, so the context never
    // holds a deleted manager.
    bare->CleanupBeforeDestroy();
    Object::DeleteLocked(bare);
    EXPECT_EQ(GetScriptingManagerUntyped(), host);
}

TEST_F(ComponentSearchTest, FastPathOnADestroyedComponentWritesNullThenRaises)
{
    // The last argument is the address just past the cell that receives the result: passing
    // &cells[1] makes the call write cells[0].
    auto* fastPath = RegisteredCall<void(ScriptingObjectPtr, ScriptingObjectPtr, void*)>("VornaEngine.Component::GetComponentFastPath");
    Managed::Ref<VornaEngine::Transform> deep = Managed(m_Deep)->GetTransform();
    // 0x10 is only a marker that is never dereferenced. As it is not null, finding null afterwards
    // proves that the call wrote the cell.
    ScriptingObjectPtr cells[2] = {reinterpret_cast<ScriptingObjectPtr>(0x10), nullptr};
    fastPath(deep.Get(), BindingTests::Rail::StaticClass().GetTypeObject(), &cells[1]);
    EXPECT_EQ(cells[0], nullptr);  // missing: null, no exception

    // Destroys the native side only. The reference in deep keeps the managed transform, which now
    // has no native component behind it.
    DestroyObjectHighLevel(m_Deep);
    cells[0] = reinterpret_cast<ScriptingObjectPtr>(0x10);
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>(
                  [&] { fastPath(deep.Get(), VornaEngine::Transform::StaticClass().GetTypeObject(), &cells[1]); }),
              "");
    // The marker was set again before the call, so the null was written even though the call ended
    // in an exception.
    EXPECT_EQ(cells[0], nullptr);
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { deep->GetComponent<VornaEngine::Transform>(); }), "");
}

TEST_F(ComponentSearchTest, DownwardSearchesSkipSubtreesOfObjectsSwitchedOff)
{
    VornaEngine::GameObject* park = Managed(m_Park);
    EXPECT_EQ(SearchLength(park->GetComponentsInChildrenOfType(TypeOf("Ramp"), false)), 2);  // Park's Ramp, Lip's Kicker
    // With inactive objects included, the Ramps of Hidden and Deep join the two found above, which
    // makes 4.
    EXPECT_EQ(SearchLength(park->GetComponentsInChildrenOfType(TypeOf("Ramp"), true)), 4);
    // Looks at Park alone; its other script, Rail, is not a Ramp.
    EXPECT_EQ(SearchLength(park->GetComponentsOfType(TypeOf("Ramp"))), 1);

    // A search down from an inactive object still finds the object's own components.
    m_Park->SetActive(false);
    // With Park off, Lip is inactive in the hierarchy although its own flag is still on, so its
    // Kicker is passed over.
    EXPECT_EQ(park->GetComponentInChildren(TypeOf("Kicker"), false).Get(), nullptr);
    EXPECT_EQ(park->GetComponentInChildren(TypeOf("Ramp"), false).Get(), m_ParkRamp->GetInstance());
    EXPECT_EQ(park->GetComponentInChildren(TypeOf("Kicker"), true).Get(), m_LipKicker->GetInstance());
}

TEST_F(ComponentSearchTest, UpwardSearchesTestActivityOfEveryObject)
{
    VornaEngine::GameObject* lip = Managed(m_Lip);
    EXPECT_EQ(lip->GetComponentInParent(TypeOf("Rail")).Get(), m_ParkRail->GetInstance());
    EXPECT_EQ(SearchLength(lip->GetComponentsInParentOfType(TypeOf("Ramp"), false)), 2);  // Kicker, then Park's Ramp
    VornaEngine::GameObject* deep = Managed(m_Deep);
    // Deep and Hidden are inactive in the hierarchy: their own Ramps are skipped, Park's is found.
    EXPECT_EQ(deep->GetComponentInParent(TypeOf("Ramp")).Get(), m_ParkRamp->GetInstance());
    // Counts the Ramps of Deep, Hidden and Park; the flag lets the two inactive objects in.
    EXPECT_EQ(SearchLength(deep->GetComponentsInParentOfType(TypeOf("Ramp"), true)), 3);
    m_Park->SetActive(false);
    // Switching off Park makes Lip inactive too, so neither Kicker nor Park's Ramp counts. Unlike
    // a search downwards, this one makes no exception for the object it starts from.
    EXPECT_EQ(lip->GetComponentInParent(TypeOf("Ramp")).Get(), nullptr);
}

TEST_F(ComponentSearchTest, InterfacesMatchTheScriptsImplementingThem)
{
    Managed::Ref<System::Array> found = Managed(m_Park)->GetComponentsInChildrenOfType(TypeOf("IGrindable"), true);
    // Only Rail implements the interface, so one match is expected even with inactive objects
    // included. The length is asserted before the first element is read.
    ASSERT_EQ(SearchLength(found), 1);
    EXPECT_EQ(found->GetRef(0), m_ParkRail->GetInstance());
    // The typed fast path takes the first implementing script too (Ramp comes first and does not
    // implement it), and finds none on an object without one.
    auto* fastPath = RegisteredCall<void(ScriptingObjectPtr, ScriptingObjectPtr, void*)>("VornaEngine.GameObject::GetComponentFastPath");
    ScriptingObjectPtr cells[2] = {nullptr, nullptr};
    fastPath(Managed(m_Park), TypeOf("IGrindable"), &cells[1]);
    EXPECT_EQ(cells[0], m_ParkRail->GetInstance());
    // Overwrites the earlier hit with a marker, so the null below must come from the second call.
    cells[0] = reinterpret_cast<ScriptingObjectPtr>(0x10);
    fastPath(Managed(m_Lip), TypeOf("IGrindable"), &cells[1]);
    EXPECT_EQ(cells[0], nullptr);
}

TEST_F(ComponentSearchTest, ArraysCarryTheRequestedOrTheComponentElementClass)
{
    VornaEngine::GameObject* park = Managed(m_Park);
    // Finds Park's Ramp and Lip's Kicker. The array has the requested class as its element class,
    // although one entry is of a derived class.
    Managed::Ref<System::Array> typed = park->GetComponentsArrayRecursive<BindingTests::Ramp>(false);
    ASSERT_EQ(SearchLength(typed), 2);
    EXPECT_EQ(typed->GetClass().GetElementClass(), &BindingTests::Ramp::StaticClass());
    // The form that takes a type object returns an array of Component whatever type was asked for,
    // so callers cannot treat it as an array of Ramp.
    EXPECT_EQ(park->GetComponentsOfType(TypeOf("Ramp"))->GetClass().GetElementClass(), &VornaEngine::Component::StaticClass());
    // Every component of the object, transform first.
    Managed::Ref<System::Array> all = park->GetComponentsOfType(VornaEngine::Component::StaticClass().GetTypeObject());
    ASSERT_EQ(SearchLength(all), 3);
    EXPECT_EQ(all->GetRef(0), Wrap<System::Object>(m_Park->GetTransform<Transform>()));
}

TEST_F(ComponentSearchTest, ListFormReusesALongEnoughItemArray)
{
    Managed::Ref<SearchComponentList> list = Managed::New<SearchComponentList>();
    // Fills all eight slots with real references, so any slot that a later fill fails to clear is
    // noticed.
    for (int i = 0; i < 8; ++i)
        list->Add(Wrap<VornaEngine::Component>(m_Lip->GetTransform<Transform>()));
    ScriptingArrayPtr items = ScriptingListGetItems(list.Get());
    ASSERT_EQ(ScriptingArrayLength(items), 8);
    const int32_t version = SearchListVersion(list.Get());

    // Park's transform, Ramp and Rail.
    Managed::Ref<VornaEngine::Transform> park = Managed(m_Park)->GetTransform();
    park->GetComponentsIntoListByType(VornaEngine::Component::StaticClass().GetTypeObject(), list.Get());
    // Three matches fit into eight slots, so the same array must be kept; a new one would mean a
    // needless allocation.
    EXPECT_EQ(ScriptingListGetItems(list.Get()), items);
    EXPECT_EQ(list->GetCount(), 3);
    // One fill raises the change counter by exactly one, however many items it writes.
    EXPECT_EQ(SearchListVersion(list.Get()), version + 1);
    EXPECT_EQ((*list)[1].Get(), m_ParkRamp->GetInstance());
    // Slots 3 to 7 still held Lip's transform before the fill. They have to be nulled, as
    // references left behind the count would keep their objects from being collected.
    for (int32_t i = 3; i < 8; ++i)
        EXPECT_EQ(ScriptingArrayGetRef(items, i), nullptr) << i;

    // Fills after a clear and after a longer fill: every slot past the matches is null.
    list->Clear();
    park->GetComponentsIntoListByType(VornaEngine::Component::StaticClass().GetTypeObject(), list.Get());
    Managed::Ref<VornaEngine::Transform> lip = Managed(m_Lip)->GetTransform();
    // Lip has just its transform and Kicker, so the count drops from 3 to 2 and slot 2, which held
    // Park's Rail, must be cleared too.
    lip->GetComponentsIntoListByType(VornaEngine::Component::StaticClass().GetTypeObject(), list.Get());
    ASSERT_EQ(ScriptingListGetItems(list.Get()), items);
    ASSERT_LT(list->GetCount(), 3);
    EXPECT_EQ((*list)[0].Get(), Wrap<VornaEngine::Component>(m_Lip->GetTransform<Transform>()));
    for (int32_t i = list->GetCount(); i < 8; ++i)
        EXPECT_EQ(ScriptingArrayGetRef(items, i), nullptr) << i;

    // A list too short for the matches gets an item array of their number.
    Managed::Ref<SearchComponentList> empty = Managed::New<SearchComponentList>();
    Managed(m_Park)->GetComponentsInChildrenIntoList<VornaEngine::Component>(true, empty.Get());
    // Three components on Park and two each on Lip, Hidden and Deep make 9, with inactive objects
    // included.
    EXPECT_EQ(empty->GetCount(), 9);
    // The new array has exactly the number of matches as its length, with no spare room for
    // growth.
    EXPECT_EQ(ScriptingArrayLength(ScriptingListGetItems(empty.Get())), 9);
}

// One object's matches are gathered on the stack while they fit and in scratch memory beyond:
// both give every match in component order.
TEST_F(ComponentSearchTest, ListFormOfOneObjectKeepsComponentOrderForManyComponents)
{
    // With the transform this gives 4 and 101 matches, a small and a large set for the same
    // checks.
    for (int32_t count : {3, 100})
    {
        GameObject& crowd = MakeObject("Crowd");
        std::vector<ScriptingObjectPtr> expectedAll = {Wrap<VornaEngine::Component>(crowd.GetTransform<Transform>())};
        std::vector<ScriptingObjectPtr> expectedRails;
        for (int32_t i = 0; i < count; ++i)
        {
            // Every third script is a Rail, starting at index 1: one of 3 and 33 of 100. The Rails
            // are spread among the Ramps, so a filtered search that lost the order would be
            // noticed.
            GameBehaviour& added = AddScript(crowd, i % 3 == 1 ? "Rail" : "Ramp");
            expectedAll.push_back(added.GetInstance());
            if (i % 3 == 1)
                expectedRails.push_back(added.GetInstance());
        }
        Managed::Ref<VornaEngine::Transform> transform = Managed(&crowd)->GetTransform();
        Managed::Ref<SearchComponentList> list = Managed::New<SearchComponentList>();
        transform->GetComponentsIntoListByType(VornaEngine::Component::StaticClass().GetTypeObject(), list.Get());
        ASSERT_EQ(list->GetCount(), int32_t(expectedAll.size())) << count;
        for (int32_t i = 0; i < list->GetCount(); ++i)
            EXPECT_EQ((*list)[i].Get(), expectedAll[size_t(i)]) << count << " " << i;
        // Fills the list that still holds all components, so the larger case also shrinks it from
        // 101 entries to 33.
        transform->GetComponentsIntoListByType(TypeOf("Rail"), list.Get());
        ASSERT_EQ(list->GetCount(), int32_t(expectedRails.size())) << count;
        for (int32_t i = 0; i < list->GetCount(); ++i)
            EXPECT_EQ((*list)[i].Get(), expectedRails[size_t(i)]) << count << " " << i;
    }
}

TEST_F(ComponentSearchTest, AListThatCannotHoldTheComponentsIsRefused)
{
    using RailList = VornaEngine::Component::ListOf<BindingTests::Rail>;
    Managed::Ref<RailList> rails = Managed::New<RailList>();
    Managed::Ref<VornaEngine::Transform> park = Managed(m_Park)->GetTransform();
    // A list of Rail cannot take every component, so the request is refused by the list's element
    // class, although one of Park's components would fit.
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>(
                  [&] { park->GetComponentsIntoListByType(VornaEngine::Component::StaticClass().GetTypeObject(), rails.Get()); }),
              "The list cannot hold components of the type Component.");
    // An object that is no list at all gets the same kind of error; the message names the type
    // that was asked for, not the class of the object passed.
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>(
                  [&] { park->GetComponentsIntoListByType(TypeOf("Rail"), System::String::New("not a list").Get()); }),
              "The list cannot hold components of the type Rail.");
    // The refusal comes before anything is written, so the list is still empty.
    EXPECT_EQ(rails->GetCount(), 0);
    park->GetComponentsIntoListByType(TypeOf("Rail"), rails.Get());
    ASSERT_EQ(rails->GetCount(), 1);
    EXPECT_EQ((*rails)[0].Get(), m_ParkRail->GetInstance());
}

TEST_F(ComponentSearchTest, ANullTypeRaisesAndNamesFindComponents)
{
    VornaEngine::GameObject* park = Managed(m_Park);
    // The array form and the single form below both reject a null type with the same message,
    // instead of answering with an empty result.
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { park->GetComponentsOfType(nullptr); }), "Type cannot be null.");
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([&] { park->GetComponentByType(nullptr); }), "Type cannot be null.");

    Managed::Ref<VornaEngine::Transform> lip = Managed(m_Lip)->GetTransform();
    // Returns a bare pointer that is only compared at once, never kept.
    auto name = [&](const char* text) { return lip->GetComponentByName(System::String::New(text).Get()).Get(); };
    EXPECT_EQ(name("Transform"), lip.Get());
    // A name matches base classes as well: the Kicker answers to its own name, to its script base
    // Ramp and to the engine class Behaviour.
    EXPECT_EQ(name("Behaviour"), m_LipKicker->GetInstance());
    EXPECT_EQ(name("Ramp"), m_LipKicker->GetInstance());
    EXPECT_EQ(name("Kicker"), m_LipKicker->GetInstance());
    // Rail is a real script class that Lip does not have, while the next name belongs to none of
    // its components either; both give null without an exception.
    EXPECT_EQ(name("Rail"), nullptr);
    EXPECT_EQ(name("Nothing"), nullptr);
}
