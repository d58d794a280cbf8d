/*
 * Drives the script-side object API (destroying, finding, copying, messaging, tags, enabling)
 * against real engine objects and checks both the managed wrappers and the native side. The
 * fixture builds a chain of three objects whose scripts write their callbacks to a shared journal,
 * which the tests read to see who was called and in what order. Delayed destruction has two steps:
 * the call disables at once, and RunDelayedPass then destroys. Managed::Ref handles held across
 * that pass let a test question a wrapper whose native object is gone. The exception text tells
 * the two null cases apart: empty when the engine raised it, the runtime's own sentence when
 * managed code met a null.
 */
#include <gtest/gtest.h>

#include <thread>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "Tests/Runtime/ScriptBindings/SceneFixture.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
using ObjectApiJournal = std::vector<std::string>;
// The managed runtime's own text, as opposed to the engine's empty one.
const char* const kObjectApiManagedNullText = "Object reference not set to an instance of an object.";

// Park (Ramp) at x = 5 with Lip (Kicker) under it and Deep (Ramp) under Lip.
class ObjectApiTest : public SceneFixture
{
protected:
    // A Kicker also counts as a Ramp in type searches, so this chain holds three Ramps and one
    // Kicker but no Rail. Tests rely on those counts, and on Deep being two levels below Park.
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_Park = &MakeObject("Park");
        m_Park->GetTransform<Transform>()->SetPosition(Vector3f(5.0f, 0.0f, 0.0f));
        m_Lip = &MakeObject("Lip", m_Park);
        m_Deep = &MakeObject("Deep", m_Lip);
        AddScript(*m_Park, "Ramp");
        AddScript(*m_Lip, "Kicker");
        AddScript(*m_Deep, "Ramp");
    }

    // Shares its name with the Managed namespace without clashing: a name before :: is looked up
    // only among namespaces, types and templates, so Managed::Ref still works inside the tests
    // while Managed(m_Park) calls this.
    VornaEngine::GameObject* Managed(GameObject* gameObject) { return Wrap<VornaEngine::GameObject>(gameObject); }

    GameObject* m_Park = nullptr;
    GameObject* m_Lip = nullptr;
    GameObject* m_Deep = nullptr;
};
}

TEST_F(ObjectApiTest, DestroyDisablesTheObjectAndItsChildrenAtOnceAndDestroysAtTheDelayedPass)
{
    Managed::Ref<VornaEngine::GameObject> park = Managed(m_Park);
    // Taken while the object lives, since m_Park must not be dereferenced after the delayed pass.
    const int32_t parkID = m_Park->GetInstanceID();
    VornaEngine::Object::DestroyWithoutDelay(park.Get());
    // The call itself reaches the object and its direct child only. Deep, one level further down,
    // gets its OnDisable during the pass.
    EXPECT_EQ(BindingTests::Journal(), (ObjectApiJournal{"OnDisable Park", "OnDisable Lip"}));  // Deep waits
    // Disabled is not destroyed: until the pass runs, the wrapper still tests true and the ID
    // still finds the object.
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(park.Get()));
    EXPECT_NE(Object::IDToPointer(parkID), nullptr);

    RunDelayedPass();
    EXPECT_EQ(Object::IDToPointer(parkID), nullptr);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(park.Get()));
    // Counted rather than compared as a whole journal, so the order of callbacks within the pass
    // is left open, but each of these two must come exactly once.
    EXPECT_EQ(std::count(BindingTests::Journal().begin(), BindingTests::Journal().end(), "OnDisable Deep"), 1);
    EXPECT_EQ(std::count(BindingTests::Journal().begin(), BindingTests::Journal().end(), "OnDestroy Park"), 1);
}

TEST_F(ObjectApiTest, DestroyWithADelayWaitsAndNullOrDestroyedObjectsDoNothing)
{
    Managed::Ref<VornaEngine::GameObject> lip = Managed(m_Lip);
    VornaEngine::Object::Destroy(lip.Get(), 30.0f);
    VornaEngine::Object::Destroy(nullptr, 0.0f);
    VornaEngine::Object::DestroyObjectNow(nullptr);
    VornaEngine::Object::DestroyImmediateDefault(nullptr);
    RunDelayedPass();
    // The delay of 30 has not run out, so the pass leaves Lip alone. Unlike destruction without
    // delay, there is no early OnDisable either.
    EXPECT_TRUE(BindingTests::Journal().empty());
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(lip.Get()));

    // A behaviour alone is disabled at once.
    Managed::Ref<VornaEngine::Behaviour> kicker = lip->GetComponent<VornaEngine::Behaviour>();
    VornaEngine::Object::DestroyObjectNow(kicker.Get());
    EXPECT_EQ(BindingTests::Journal(), (ObjectApiJournal{"OnDisable Lip"}));
    // Despite its name, DestroyObjectNow leaves the component alive until the delayed pass; only
    // the disabling is immediate.
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(kicker.Get()));
    RunDelayedPass();
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(kicker.Get()));
    // Destroying a component does not take its game object with it.
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(lip.Get()));
}

TEST_F(ObjectApiTest, FindObjectsOfTypeKeepsActiveSceneObjectsOfTheClassByInstanceID)
{
    m_Deep->SetActive(false);
    Managed::Ref<System::Array> ramps = VornaEngine::Object::FindObjectsOfType<BindingTests::Ramp>();
    ASSERT_EQ(ramps->GetLength(), 2);  // Park's Ramp and Lip's Kicker; Deep is inactive
    // The array is typed by the class asked for, even though one of its elements is a Kicker.
    EXPECT_EQ(ramps->GetClass().GetElementClass(), &BindingTests::Ramp::StaticClass());
    EXPECT_LT(static_cast<VornaEngine::Object*>(ramps->GetRef(0))->ReadInstanceId(),
              static_cast<VornaEngine::Object*>(ramps->GetRef(1))->ReadInstanceId());
    // This form does not filter by activity, so Deep's Ramp is counted again: 3 instead of 2.
    EXPECT_EQ(VornaEngine::Object::FindObjectsOfTypeIncludingAssets(BindingTests::Ramp::StaticClass().GetTypeObject())->GetLength(), 3);
    // The result is the script component, so its ID is compared with the behaviour's and not with
    // that of the game object Lip.
    EXPECT_EQ(VornaEngine::Object::FindFirstObjectOfType<BindingTests::Kicker>()->ReadInstanceId(),
              m_Lip->QueryComponent<GameBehaviour>()->GetInstanceID());
    EXPECT_EQ(VornaEngine::Object::FindFirstObjectOfType<BindingTests::Rail>().Get(), nullptr);

    // An interface stands for no engine class: logged, null, and the first-object form raises.
    EXPECT_EQ(VornaEngine::Object::FindObjectsOfType(BindingTests::IGrindable::StaticClass().GetTypeObject()).Get(), nullptr);
    // The runtime's own text shows that the exception comes from managed code using the null
    // array, not from an engine check.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>(
                  [] { VornaEngine::Object::FindFirstObjectByType(BindingTests::IGrindable::StaticClass().GetTypeObject()); }),
              kObjectApiManagedNullText);
    EXPECT_EQ(VornaEngine::Object::FindObjectsOfType(nullptr).Get(), nullptr);
}

TEST_F(ObjectApiTest, CopiesCheckTheParentBeforeTheSource)
{
    auto position = VornaEngine::Vector3{1.0f, 2.0f, 3.0f};
    auto rotation = VornaEngine::Quaternion::GetIdentity();
    Managed::Ref<VornaEngine::Transform> lip = Managed(m_Lip)->GetTransform();
    // Without a parent the engine meets the null source: its null-reference exception.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>(
                  [&] { VornaEngine::Object::InstantiateAtUnderParent(nullptr, position, rotation, nullptr); }),
              "");
    // The same null source with a parent given: the managed check answers first, with a different
    // exception type and a message.
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>(
                  [&] { VornaEngine::Object::InstantiateAtUnderParent(nullptr, position, rotation, lip.Get()); }),
              "The object to instantiate is null.");
    EXPECT_EQ(MessageRaisedBy<System::ArgumentException>([] { VornaEngine::Object::CloneChecked(nullptr); }),
              "The object to instantiate is null.");
    // Both arguments are null, and again the missing parent sends the null source through to the
    // engine.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([] { VornaEngine::Object::CloneUnderParent(nullptr, nullptr); }), "");

    Managed::Ref<VornaEngine::GameObject> placed =
        Managed::Cast<VornaEngine::GameObject>(VornaEngine::Object::InstantiateAt(Managed(m_Deep), position, rotation).Get());
    EXPECT_EQ(placed->GetTransform()->GetPosition().y, 2.0f);
    // Deep itself sits under Lip, but its copy is placed without a parent.
    EXPECT_EQ(placed->GetTransform()->GetParent().Get(), nullptr);
    VornaEngine::Object::DestroyImmediateDefault(placed.Get());
}

TEST_F(ObjectApiTest, ACopyUnderAParentKeepsTheSourcesWorldPose)
{
    Managed::Ref<VornaEngine::Transform> lip = Managed(m_Lip)->GetTransform();
    Managed::Ref<VornaEngine::GameObject> park = Managed(m_Park);
    // The source is an ancestor of the new parent: Park is copied under its own child Lip.
    Managed::Ref<VornaEngine::GameObject> copy =
        Managed::Cast<VornaEngine::GameObject>(VornaEngine::Object::CloneUnderParent(park.Get(), lip.Get()).Get());
    ASSERT_NE(copy.Get(), nullptr);
    EXPECT_EQ(copy->GetTransform()->GetParent().Get(), lip.Get());
    // World x stays at Park's 5; Lip's own placement must not be added on top.
    EXPECT_EQ(copy->GetTransform()->GetPosition().x, 5.0f);
    EXPECT_EQ(copy->GetName()->ToUTF8(), "Park(Clone)");
    // The copy carries its own scripts.
    EXPECT_NE(copy->GetComponent<BindingTests::Ramp>().Get(), park->GetComponent<BindingTests::Ramp>().Get());
    VornaEngine::Object::DestroyImmediateDefault(copy.Get());
}

TEST_F(ObjectApiTest, TheMainThreadCheckRaisesOnlyOnOtherThreads)
{
    VornaEngine::Object::EnsureRunningOnMainThread();
    std::string raised;
    // The exception has to be caught inside the thread, as one that leaves a thread's function
    // ends the process. MessageRaisedBy turns it into a string for the main thread.
    std::thread other([&] {
        raised = MessageRaisedBy<VornaEngine::VornaException>([] { VornaEngine::Object::EnsureRunningOnMainThread(); });
    });
    // Joining before the read makes the write to raised visible here and rules out a race on it.
    other.join();
    EXPECT_EQ(raised, "EnsureRunningOnMainThread can only be called from the main thread");
}

TEST_F(ObjectApiTest, GameObjectsMadeFromScriptsAndTheirComponents)
{
    Managed::Ref<VornaEngine::GameObject> named = Managed::New<VornaEngine::GameObject>();
    EXPECT_EQ(named->GetName()->ToUTF8(), "New Game Object");
    EXPECT_NE(named->GetTransform().Get(), nullptr);
    Managed::Ref<BindingTests::Rail> rail = named->AddComponentOfType<BindingTests::Rail>();
    ASSERT_NE(rail.Get(), nullptr);
    // Asking again yields the very same wrapper, not a second one for the same component.
    EXPECT_EQ(named->GetComponent<BindingTests::Rail>().Get(), rail.Get());
    // The plain script-component base is refused: null, not an exception.
    EXPECT_EQ(named->AddComponentOfType<VornaEngine::GameBehaviour>().Get(), nullptr);
    VornaEngine::Object::DestroyImmediateDefault(named.Get());

    // A null array of component types: the game object exists, then the exception.
    Managed::Ref<VornaEngine::GameObject> withTypes =
        static_cast<VornaEngine::GameObject*>(ScriptingObjectNew(&VornaEngine::GameObject::StaticClass()));
    // The constructor is run by hand on an object allocated beforehand, so withTypes can still be
    // used after the throw.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>(
                  [&] { withTypes->ConstructWithComponents(System::String::New("Rails").Get(), nullptr); }),
              kObjectApiManagedNullText);
    // The name was set before the null array was touched. The throw does not undo the creation,
    // hence the explicit destruction.
    EXPECT_EQ(withTypes->GetName()->ToUTF8(), "Rails");
    VornaEngine::Object::DestroyImmediateDefault(withTypes.Get());
}

TEST_F(ObjectApiTest, MessagesReachScriptsWhateverTheOptions)
{
    Managed::Ref<VornaEngine::Transform> lip = Managed(m_Lip)->GetTransform();
    Managed::Ref<System::String> name = System::String::New("OnHit");
    Managed::Ref<System::String> value = System::String::New("7");
    for (int32_t options : {VornaEngine::kSendMessageRequireReceiver, VornaEngine::kSendMessageDontRequireReceiver})
    {
        // Emptied on each pass, so the six entries below belong to one option value.
        BindingTests::Journal().clear();
        lip->SendMessage(name.Get(), value.Get(), options);
        lip->SendMessageUpwards(name.Get(), value.Get(), options);
        Managed(m_Park)->BroadcastMessage(name.Get(), value.Get(), options);
        // SendMessage gives the first entry, Lip. SendMessageUpwards gives Lip then Park, and
        // BroadcastMessage gives Park, Lip, Deep from the top down.
        EXPECT_EQ(BindingTests::Journal(),
                  (ObjectApiJournal{"OnHit Lip 7", "OnHit Lip 7", "OnHit Park 7", "OnHit Park 7", "OnHit Lip 7", "OnHit Deep 7"}))
            << options;
    }
}

TEST_F(ObjectApiTest, FindGameObjectsWithTagSkipsInactiveObjectsAndFindsNothingForUntagged)
{
    auto* tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    tags->Reset();
    tags->RegisterTag(20, "Ramp");
    // From here to the reset of the slot there are no asserts: results go into locals, so no early
    // return can leave this tag manager installed for later tests.
    SetManagerInContext(kTagManagerSlot, tags);
    m_Park->SetTag(20);
    m_Deep->SetTag(20);
    m_Deep->SetActive(false);
    Managed::Ref<System::Array> found = VornaEngine::GameObject::FindGameObjectsWithTag(System::String::New("Ramp").Get());
    const int32_t foundCount = found->GetLength();
    // Guarded because element 0 exists only when something was found; an empty result then fails
    // the count check instead of reading past the end.
    System::Object* first = foundCount > 0 ? found->GetRef(0) : nullptr;
    // Lip was given no tag here, yet the answer is an empty array, and not null since its length
    // is read directly.
    const int32_t untagged = VornaEngine::GameObject::FindGameObjectsWithTag(System::String::New("Untagged").Get())->GetLength();
    const std::string undefined =
        MessageRaisedBy<VornaEngine::VornaException>([] { VornaEngine::GameObject::FindGameObjectsWithTag(System::String::New("Bowl").Get()); });
    const std::string null = MessageRaisedBy<System::NullReferenceException>([] { VornaEngine::GameObject::FindGameObjectsWithTag(nullptr); });
    // The slot is cleared before the manager is deleted, so the context does not point at freed
    // memory.
    SetManagerInContext(kTagManagerSlot, nullptr);
    Object::DeleteLocked(tags);

    EXPECT_EQ(foundCount, 1);
    EXPECT_EQ(first, Managed(m_Park));
    EXPECT_EQ(found->GetClass().GetElementClass(), &VornaEngine::GameObject::StaticClass());
    EXPECT_EQ(untagged, 0);
    EXPECT_EQ(undefined, "Tag: Bowl is not defined.");
    EXPECT_EQ(null, "Tag: tag name is null.");
}

TEST_F(ObjectApiTest, BehavioursAreActiveAndEnabledOnlyOnActiveObjects)
{
    Managed::Ref<VornaEngine::Behaviour> kicker = Managed(m_Lip)->GetComponent<VornaEngine::Behaviour>();
    EXPECT_TRUE(kicker->GetEnabled());
    EXPECT_TRUE(kicker->GetIsActiveAndEnabled());
    m_Park->SetActive(false);
    // Deactivating the grandparent or parent leaves the component's own flag alone; only the
    // combined state turns false.
    EXPECT_TRUE(kicker->GetEnabled());
    EXPECT_FALSE(kicker->GetIsActiveAndEnabled());
    // Park is made active again so that the component's own flag is the only reason left for the
    // next false.
    m_Park->SetActive(true);
    kicker->SetEnabled(false);
    EXPECT_FALSE(kicker->GetIsActiveAndEnabled());
    VornaEngine::Object::DestroyImmediateDefault(kicker.Get());
    // The Ref keeps the wrapper alive after its native component is gone, so the call gets as far
    // as the engine's null check.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { kicker->GetEnabled(); }), "");
}

TEST(ObjectApiSceneTest, DontDestroyOnLoadKeepsRootObjectsAndAcceptsNull)
{
    CreateSceneManager();
    GameObject* root = CreateGameObject("Rider");
    GameObject* child = CreateGameObject("Helmet");
    child->GetTransform<Transform>()->SetParent(root->GetTransform<Transform>(), true);
    VornaEngine::Object::DontDestroyOnLoad(nullptr);
    VornaEngine::Object::DontDestroyOnLoad(static_cast<VornaEngine::Object*>(GetOrCreateScriptingWrapper(child)));  // not a root: warned
    // Passing a component registers its game object: the surviving ID is the root's, not the
    // transform's.
    VornaEngine::Object::DontDestroyOnLoad(static_cast<VornaEngine::Object*>(GetOrCreateScriptingWrapper(root->GetTransform<Transform>())));
    const dynamic_array<int32_t> survivors = GetSceneManager().GetDontDestroyOnLoadObjects();
    // The ID and the list are copied out first, because the clean-up below destroys their sources
    // and an ASSERT ahead of it could skip the clean-up.
    const int32_t rootID = root->GetInstanceID();
    GetSceneManager().ClearDontDestroyOnLoadObjects();
    DestroyObjectHighLevel(root);
    DestroySceneManager();
    ASSERT_EQ(survivors.size(), 1u);
    EXPECT_EQ(survivors[0], rootID);
}

TEST_F(ObjectApiTest, FindObjectsOfTypeGathersMoreObjectsThanFitOnTheStack)
{
    for (int i = 0; i < 300; ++i)
        AddScript(MakeObject("Quarter"), "Rail");
    Managed::Ref<System::Array> rails = VornaEngine::Object::FindObjectsOfType<BindingTests::Rail>();
    ASSERT_EQ(rails->GetLength(), 300);
    // Starts at 1 to compare each element with the one before. Strictly rising IDs also prove that
    // none of the 300 appears twice.
    for (int32_t i = 1; i < rails->GetLength(); ++i)
        ASSERT_LT(static_cast<VornaEngine::Object*>(rails->GetRef(i - 1))->ReadInstanceId(),
                  static_cast<VornaEngine::Object*>(rails->GetRef(i))->ReadInstanceId());
}
