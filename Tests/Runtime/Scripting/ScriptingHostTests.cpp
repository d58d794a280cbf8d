// Lookups by name, the common and core class records, the scripting manager's class
// tables and registries, wrappers of engine objects and the internal-call conventions.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <thread>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptCacheBase.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Animation/StateMachineBehaviour.h"
#include "ScriptingAPI/Core/AssetBundleRequests.h"
#include "ScriptingAPI/Core/UnhandledExceptionHandler.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/Runtime/Scripting/ScriptingHostTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Runtime/Scripting/ScriptingTestSupport.h"

namespace
{
constexpr const char* kEngine = "VornaEngine.dll";

// Makes a manager that is neither awake nor given any assembly names. The caller owns it and ends
// it with DeleteHostManager. Tests that make a second one put m_Manager back in the context slot
// afterwards, so that later steps run against the fixture's manager.
GameScriptManager* NewHostManager()
{
    return static_cast<GameScriptManager*>(Object::Produce(GameScriptManager::kClassID, 0, kMemScriptManager, kCreateObjectDefault));
}

void DeleteHostManager(GameScriptManager* manager)
{
    // Cleanup needs the object still whole, so it comes before the delete. The pointer is dead
    // after the next line.
    manager->CleanupBeforeDestroy();
    Object::DeleteLocked(manager);
}

// A manager with the engine and the test assemblies, awake, in the manager context.
class ScriptingHostTest : public testing::Test
{
protected:
    // The assembly names and the context slot are filled before AwakeFromLoad, so that the manager
    // already has both when it awakes.
    void SetUp() override
    {
        m_Manager = NewHostManager();
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll", "ScriptingTests"};
        SetManagerInContext(kGameScriptManagerSlot, m_Manager);
        m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
    }
    // Deletes the fixture's manager after each test, so a test may delete only the extra managers
    // it made itself.
    void TearDown() override { DeleteHostManager(m_Manager); }

    // Returns the text of the error messages alone, in the order they were logged. Plain log lines
    // and exception entries are left out, so a test that expects no errors still passes when a
    // plain line was written.
    std::vector<std::string> Errors(const LogRecorder& log) const
    {
        std::vector<std::string> errors;
        for (const LoggedMessage& message : log.Messages())
            if (message.type == kLogTypeError)
                errors.push_back(message.message);
        return errors;
    }

    // Owned by the fixture, from SetUp to TearDown.
    GameScriptManager* m_Manager = nullptr;
};

// The domain callbacks capture nothing, so they record their order in this shared list. The test
// that uses it clears it before registering them.
std::vector<int> s_CallbackOrder;
}

TEST_F(ScriptingHostTest, NestedClassesResolveThroughSlashes)
{
    struct Case
    {
        const char* name;
        ScriptingClassPtr expected;
    };
    // Each slash goes one nesting level down. A trailing slash adds no level, so "Outer/Inner/" is
    // still Inner. A missing name at any level gives null, and no level may be skipped: Deeper is
    // nested in Inner, so "Outer/Deeper" finds nothing.
    const Case cases[] = {
        {"Outer", &ScriptingTests::Outer::StaticClass()},
        {"Outer/Inner", &ScriptingTests::Inner::StaticClass()},
        {"Outer/Inner/Deeper", &ScriptingTests::Deeper::StaticClass()},
        {"Outer/Inner/", &ScriptingTests::Inner::StaticClass()},
        {"Outer/Missing", nullptr},
        {"Missing/Inner", nullptr},
        {"Outer/Deeper", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindScriptingClass("ScriptingTests.dll", "ScriptingTests", c.name), c.expected) << c.name;
}

TEST_F(ScriptingHostTest, LoggingLookupsNameWhatIsMissing)
{
    // Recording starts before the first lookup, so the list compared below also proves that the
    // successful lookups log no error.
    LogRecorder log;
    EXPECT_EQ(FindScriptingClassOrLog(kEngine, "VornaEngine", "GameBehaviour"), &VornaEngine::GameBehaviour::StaticClass());
    EXPECT_EQ(FindScriptingClassOrLog(kEngine, "VornaEngine", "Nowhere"), nullptr);
    EXPECT_EQ(FindScriptingMethodOrLog("ScriptingTests.dll", "ScriptingTests", "Rider", "Update"),
              ScriptingTests::Rider::StaticClass().FindMethod("Update"));
    EXPECT_EQ(FindScriptingMethodOrLog("ScriptingTests.dll", "ScriptingTests", "Rider", "Fly"), nullptr);
    // With the class itself missing, the method lookup still makes one error, about the method,
    // and none about the type.
    EXPECT_EQ(FindScriptingMethodOrLog(kEngine, "VornaEngine", "Nowhere", "Fly"), nullptr);
    // The next two lookups are the silent kind: they return null for the same missing names and
    // add nothing to the errors.
    EXPECT_EQ(FindScriptingMethodByName(kEngine, "VornaEngine", "Nowhere", "Fly"), nullptr);
    EXPECT_EQ(FindScriptingClass(kEngine, "VornaEngine", "Nowhere"), nullptr);
    // Three errors for the three failed logging lookups above, in call order: the type, the method
    // of an existing class, the method of a missing class.
    EXPECT_EQ(Errors(log), (std::vector<std::string>{"Unable to find type [VornaEngine.dll]VornaEngine.Nowhere",
                                                      "Unable to find method Fly in [ScriptingTests.dll]ScriptingTests.Rider",
                                                      "Unable to find method Fly in [VornaEngine.dll]VornaEngine.Nowhere"}));
    // A null class is accepted and has no methods.
    EXPECT_EQ(GetScriptingMethod(nullptr, "Update"), nullptr);
}

TEST_F(ScriptingHostTest, HierarchySearchesFollowTheirFlagsAndStopClass)
{
    ScriptingClassPtr base = &ScriptingTests::Base::StaticClass();
    ScriptingClassPtr derived = &ScriptingTests::Derived::StaticClass();
    const Managed::Method* onlyInBase = base->FindMethod("OnlyInBase");
    EXPECT_EQ(ScriptingFindMethodInHierarchy(derived, "OnlyInBase", 0), onlyInBase);
    // OnlyInBase is declared in Base alone, so a search kept to Derived must not find it, although
    // the same search without the flag does.
    EXPECT_EQ(ScriptingFindMethodInHierarchy(derived, "OnlyInBase", kScriptingSearchThisClassOnly), nullptr);
    EXPECT_EQ(ScriptingFindMethodInHierarchy(derived, "Takes", 0), base->FindMethod("Takes"));
    // Takes has one int parameter. The flag leaves out methods with parameters, so the name alone
    // is not enough here.
    EXPECT_EQ(ScriptingFindMethodInHierarchy(derived, "Takes", kScriptingSearchNoParameters), nullptr);
    EXPECT_EQ(ScriptingFindMethodInHierarchy(nullptr, "Takes", 0), nullptr);

    // The stop class itself is not searched. Derived has its own Shared, which is found before the
    // stop. The expected value is looked up in Derived alone, with -1 accepting any parameter
    // count, so that Base's Shared cannot pass for it.
    EXPECT_EQ(ScriptingFindMethodInHierarchyUpTo("Shared", derived, base), derived->FindMethod("Shared", -1, kScriptingSearchThisClassOnly));
    // OnlyInBase lives in the stop class, so the search ends before reaching it. With a null stop
    // class, as in the next line, the search goes on through Base and finds it.
    EXPECT_EQ(ScriptingFindMethodInHierarchyUpTo("OnlyInBase", derived, base), nullptr);
    EXPECT_EQ(ScriptingFindMethodInHierarchyUpTo("OnlyInBase", derived, nullptr), onlyInBase);

    ScriptingClassPtr generic = &ScriptingTests::GenericDerived::StaticClass();
    // GenericDerived carries the generic instance flag, so the walk steps up to Derived. Derived
    // is not generic and is returned at once in the next check.
    EXPECT_EQ(FindFirstNonGenericBase(generic, base), derived);
    EXPECT_EQ(FindFirstNonGenericBase(derived, base), derived);
    // The walk ends at the stop class even when that class is generic, so starting at the stop
    // class gives the same class back.
    EXPECT_EQ(FindFirstNonGenericBase(generic, generic), generic);
}

TEST_F(ScriptingHostTest, TheCommonRecordFillsOnceAndAgainAfterADomainIsCreated)
{
    // Held by reference on purpose: the checks below watch this same record being filled again in
    // place.
    CommonScriptingClasses& first = GetCommonScriptingClasses();
    EXPECT_EQ(first.gameBehaviour, &VornaEngine::GameBehaviour::StaticClass());
    EXPECT_EQ(first.vornaEngineObject, &VornaEngine::Object::StaticClass());
    EXPECT_EQ(first.unhandledExceptionHandlerRegisterUECatcher,
              VornaEngine::UnhandledExceptionHandler::StaticClass().FindMethod("RegisterUECatcher"));
    EXPECT_EQ(first.stateMachineBehaviour, &VornaEngine::StateMachineBehaviour::StaticClass());
    {
        LogRecorder log;
        // Asking again gives the same record and logs nothing, which shows that it was not filled
        // a second time.
        EXPECT_EQ(&GetCommonScriptingClasses(), &first);
        EXPECT_TRUE(log.Messages().empty());
    }
    LogRecorder log;
    // Emptying one entry makes the refill visible: if the domain callbacks did not fill the record
    // again, this entry would stay null.
    first.gameBehaviour = nullptr;
    RunScriptingDomainCreatedCallbacks();
    EXPECT_EQ(first.gameBehaviour, &VornaEngine::GameBehaviour::StaticClass());
    // Entries the assembly lacks make one plain line, no error.
    EXPECT_TRUE(Errors(log).empty());
    std::vector<std::string> lines;
    for (const LoggedMessage& message : log.Messages())
        lines.push_back(message.message);
    // An assertion that ends the test, because the checks below read the first element.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(log.Messages()[0].type, kLogTypeLog);
    // A search from the right that may start only at position 0 is a test for a prefix.
    EXPECT_EQ(lines[0].rfind("VornaEngine.dll lacks ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" engine types and "), std::string::npos) << lines[0];
    // These entries are checked after the refill, so they prove that the second fill finds classes
    // and methods as well as the first.
    EXPECT_EQ(first.stateMachineBehaviour, &VornaEngine::StateMachineBehaviour::StaticClass());
    EXPECT_EQ(first.rectTransformSendReapplyDrivenProperties,
              VornaEngine::RectTransform::StaticClass().FindMethod("SendReapplyDrivenProperties"));
    EXPECT_EQ(first.canvasSendWillRenderCanvases, VornaEngine::Canvas::StaticClass().FindMethod("SendWillRenderCanvases"));
    EXPECT_EQ(first.cameraFireOnPreCull, VornaEngine::Camera::StaticClass().FindMethod("FireOnPreCull"));
    EXPECT_EQ(first.assetBundleRequest, &VornaEngine::AssetBundleRequest::StaticClass());
}

TEST_F(ScriptingHostTest, TwoThreadsAskingFirstShareOneFilledRecord)
{
    // The loading thread may be the first to ask: neither caller may see a second record or a
    // record still being filled.
    for (int round = 0; round < 20; ++round)
    {
        // Each round starts from a torn-down record, so the two threads really are the first to
        // ask. Without this only the first round would test the race.
        RunScriptingDomainTeardownCallbacks();
        // Both threads spin on this flag until it is set, so that they ask as close together as
        // possible instead of one after the other as they start.
        std::atomic<bool> go {false};
        const CommonScriptingClasses* seen[2] = {};
        ScriptingClassPtr gameBehaviour[2] = {};
        // Each thread writes only the array elements of its own index, so the results need no
        // lock. The main thread reads them after both joins.
        auto ask = [&](int index) {
            while (!go.load())
                std::this_thread::yield();
            const CommonScriptingClasses& classes = GetCommonScriptingClasses();
            seen[index] = &classes;
            // Read at once in the asking thread: a record handed out before it was filled would
            // show up here as a null or wrong class.
            gameBehaviour[index] = classes.gameBehaviour;
        };
        std::thread first(ask, 0);
        std::thread second(ask, 1);
        go = true;
        first.join();
        second.join();
        // The assertions come after both joins, because leaving the scope with a thread still
        // joinable would end the process.
        ASSERT_EQ(seen[0], seen[1]) << "round " << round;
        ASSERT_EQ(seen[0], &GetCommonScriptingClasses());
        EXPECT_EQ(gameBehaviour[0], &VornaEngine::GameBehaviour::StaticClass());
        EXPECT_EQ(gameBehaviour[1], &VornaEngine::GameBehaviour::StaticClass());
    }
}

TEST_F(ScriptingHostTest, BuiltinClassesRunTheDomainCallbacksFirstAndFindTheCoreLibrary)
{
    // Static, so that the callbacks can reach them without a capture.
    static const CoreScriptingClasses* s_Core = nullptr;
    static bool s_CoreUntouchedWhenCalled = false;
    s_Core = &m_Manager->GetCoreClasses();
    s_CallbackOrder.clear();
    const ScriptingDomainCallback first = [] {
        s_CallbackOrder.push_back(1);
        // The core record was filled when the fixture's manager awoke. If int32 is still set when
        // the first callback runs, the callbacks came before any clearing of the record. The null
        // check covers calls made after the test has let go of the pointer.
        if (s_Core != nullptr)
            s_CoreUntouchedWhenCalled = s_Core->int32 != nullptr;
    };
    const ScriptingDomainCallback second = [] { s_CallbackOrder.push_back(2); };
    RegisterScriptingDomainCallbacks(first, nullptr);
    RegisterScriptingDomainCallbacks(second, nullptr);
    // The callbacks leave with the test, however it ends: later managers and runs see none of them.
    struct Unregister
    {
        ScriptingDomainCallback first, second;
        ~Unregister()
        {
            UnregisterScriptingDomainCallbacks(first, nullptr);
            UnregisterScriptingDomainCallbacks(second, nullptr);
        }
    } unregister{first, second};
    // Recording starts after the callbacks are registered, so only messages from the calls below
    // are looked at.
    LogRecorder log;
    CoreScriptingClasses& core = m_Manager->GetCoreClasses();
    // Fills a record that is already full, so this is also the case of running the registration a
    // second time.
    RegisterScriptingBuiltinClasses(core);
    // The record belongs to the fixture's manager, which TearDown deletes, so the static pointer
    // must not outlive this use.
    s_Core = nullptr;
    EXPECT_EQ(s_CallbackOrder, (std::vector<int>{1, 2}));
    EXPECT_TRUE(s_CoreUntouchedWhenCalled);
    // Only errors that mention corlib fail the test. Errors about other things are let through.
    for (const std::string& error : Errors(log))
        EXPECT_EQ(error.find("corlib"), std::string::npos) << error;
    EXPECT_EQ(core.engineImage, &VornaEngine::GetEngineAssembly());
    EXPECT_EQ(core.int32, &Managed::ClassOf<int32_t>::Get());
    EXPECT_EQ(core.string, &System::String::StaticClass());
    EXPECT_NE(core.hashtable, nullptr);
    EXPECT_NE(core.iList, nullptr);
    // The class of one-dimensional float arrays, taken from the element class, must be the same
    // object the record holds.
    EXPECT_EQ(core.singleArray, &Managed::ClassOf<float>::Get().GetArrayClass(1));
    EXPECT_NE(core.iEnumeratorMoveNext, nullptr);
    EXPECT_NE(core.iEnumeratorGetCurrent, nullptr);
    EXPECT_NE(core.iDisposableDispose, nullptr);
}

TEST_F(ScriptingHostTest, EngineClassesMapToTheNearestRegisteredManagedClass)
{
    ScriptingClassPtr managedObject = &VornaEngine::Object::StaticClass();
    ScriptingClassPtr transform = &VornaEngine::Transform::StaticClass();
    EXPECT_EQ(m_Manager->GetClassForTypeIndex(4), transform);
    EXPECT_EQ(m_Manager->GetClassForTypeIndex(114), &VornaEngine::GameBehaviour::StaticClass());
    // The script manager has no managed class of its own: its nearest base with one is Object.
    EXPECT_EQ(m_Manager->GetClassForTypeIndex(GameScriptManager::kClassID), managedObject);
    EXPECT_EQ(m_Manager->GetScriptingClassForType(GameScriptManager::kClassID), managedObject);
    // Indexes outside the table, below and above, give null instead of reading past it.
    EXPECT_EQ(m_Manager->GetClassForTypeIndex(-1), nullptr);
    EXPECT_EQ(m_Manager->GetClassForTypeIndex(100000), nullptr);

    struct Case
    {
        ScriptingClassPtr klass;
        int32_t code;
    };
    // An engine class gives its type index. The test assembly's Rider gives -1, since only the
    // engine's own GameBehaviour is in the table and no base is searched in this direction. Some
    // classes that are not engine objects have codes from 100000 up, which GetClassForTypeIndex
    // does not turn back into a class. A class with no code, or null, gives -1.
    const Case cases[] = {
        {transform, 4},
        {managedObject, 0},
        {&VornaEngine::Component::StaticClass(), 2},
        {&VornaEngine::GameBehaviour::StaticClass(), 114},
        {&ScriptingTests::Rider::StaticClass(), -1},
        {&VornaEngine::Collision::StaticClass(), 100004},
        {&Managed::ClassOf<int32_t>::Get(), 100000},
        {&Managed::ClassOf<bool>::Get(), 100001},
        {&Managed::ClassOf<float>::Get(), 100002},
        {&System::String::StaticClass(), -1},
        {nullptr, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Manager->TypeIndexForClass(c.klass), c.code) << (c.klass != nullptr ? c.klass->GetName() : "null");
    // Every class the table hands out is found again, at a type that hands it out.
    for (int32_t type = 0; type < 100000; ++type)
        if (ScriptingClassPtr klass = m_Manager->GetClassForTypeIndex(type))
        {
            // The class is compared and not the number, because several types can share one class.
            // The script manager's type gives Object, Object gives 0, and 0 gives Object again, so
            // the class survives the round trip while the number does not.
            EXPECT_EQ(m_Manager->GetClassForTypeIndex(m_Manager->TypeIndexForClass(klass)), klass) << type;
        }
}

TEST_F(ScriptingHostTest, ClassificationAcceptsAnEngineTypeOnlyWhenScriptnessAgrees)
{
    struct Case
    {
        ScriptingClassPtr klass;
        int32_t type;
    };
    // Classification follows the base classes and not the name. The test assembly's Transform is a
    // GameBehaviour, so it gets 114 like the other scripts, while the engine's Transform gets 4.
    // Settings, a ScriptableObject, also gets 114. String and null have no engine type and give
    // -1.
    const Case cases[] = {
        {&VornaEngine::ScriptableObject::StaticClass(), 114},
        {&ScriptingTests::Settings::StaticClass(), 114},
        {&ScriptingTests::Rider::StaticClass(), 114},
        {&ScriptingTests::Transform::StaticClass(), 114},
        {&VornaEngine::Transform::StaticClass(), 4},
        {&ScriptingTests::Walker::StaticClass(), 0},
        {&System::String::StaticClass(), -1},
        {nullptr, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m_Manager->ClassifyScriptingType(c.klass), c.type) << (c.klass != nullptr ? c.klass->GetName() : "null");
    // The Ref keeps the new object alive while its class is checked and lets it go at the end of
    // the test.
    Managed::Ref<System::Object> settings(m_Manager->NewScriptingObjectOfClass(&ScriptingTests::Settings::StaticClass()));
    EXPECT_EQ(&settings->GetClass(), &ScriptingTests::Settings::StaticClass());
    EXPECT_EQ(m_Manager->NewScriptingObjectOfClass(nullptr), nullptr);
}

namespace
{
// A cache whose reference count the test can set by hand and whose destruction it can count. The
// counter lives in the test and must outlive each cache that points to it.
class CountedCache final : public ScriptCacheBase
{
public:
    CountedCache(ScriptingClassPtr klass, int* destroyed) : m_Class(klass), m_Destroyed(destroyed) {}
    ScriptingClassPtr GetRegistryKey() const override { return m_Class; }
    int32_t GetReferenceCount() const override { return m_Count; }
    void Release() override
    {
        // The last release deletes the object, so the counter is raised first and nothing may
        // touch the members afterwards.
        if (--m_Count == 0)
        {
            ++*m_Destroyed;
            delete this;
        }
    }
    // Public, so that a test can pretend there are more users. The first reference is the
    // creator's, and it passes to the manager when the cache is registered.
    int32_t m_Count = 1;

private:
    ScriptingClassPtr m_Class;
    int* m_Destroyed;
};
}

TEST_F(ScriptingHostTest, TheRegistryDropsACacheWithItsLastUser)
{
    int destroyed = 0;
    ScriptingClassPtr rider = &ScriptingTests::Rider::StaticClass();
    CountedCache* cache = new CountedCache(rider, &destroyed);
    CountedCache* rival = new CountedCache(rider, &destroyed);
    m_Manager->RegisterScriptCache(*cache);
    // The key is already taken, so the first cache stays and the rival is not kept. Its single
    // reference is therefore still the test's, and the Release below destroys it and brings the
    // counter to 1.
    m_Manager->RegisterScriptCache(*rival);
    EXPECT_EQ(m_Manager->FindScriptCache(rider), cache);
    EXPECT_EQ(m_Manager->FindScriptCache(&ScriptingTests::Settings::StaticClass()), nullptr);
    rival->Release();
    EXPECT_EQ(destroyed, 1);

    // A count of 2 stands for the registry and one other user, so the call must leave the cache
    // registered.
    cache->m_Count = 2;
    m_Manager->UnregisterScriptCacheIfLast(rider);
    EXPECT_EQ(m_Manager->FindScriptCache(rider), cache);
    // Back at 1, the registry is the last user: the entry goes and the cache is destroyed with it,
    // which makes the counter 2.
    cache->m_Count = 1;
    m_Manager->UnregisterScriptCacheIfLast(rider);
    EXPECT_EQ(m_Manager->FindScriptCache(rider), nullptr);
    EXPECT_EQ(destroyed, 2);
    // With no entry left for the class the call does nothing. A second release here would act on a
    // deleted cache.
    m_Manager->UnregisterScriptCacheIfLast(rider);

    // The manager gives its references back when it goes.
    GameScriptManager* other = NewHostManager();
    // This cache is never released by the test, so the third destruction can come only from the
    // manager's own cleanup.
    other->RegisterScriptCache(*new CountedCache(rider, &destroyed));
    DeleteHostManager(other);
    SetManagerInContext(kGameScriptManagerSlot, m_Manager);
    EXPECT_EQ(destroyed, 3);
}

namespace
{
// Script assets stood in for by managers, with their class names on the side.
std::map<int32_t, std::string> s_ScriptNames;
const char* StandInClassName(Object& script)
{
    // An unknown ID gets an empty name through the map's operator[], not a null pointer. The
    // returned text belongs to the map entry and stays valid until that entry is changed or
    // removed.
    return s_ScriptNames[script.GetInstanceID()].c_str();
}
ScriptingClassPtr StandInScriptClass(Object& script)
{
    // Goes through the name, so the queries by name and by class cannot disagree about a script.
    return FindScriptingClass("ScriptingTests.dll", "ScriptingTests", StandInClassName(script));
}
// The class ID is the managers' own, because managers play the script assets here.
const ScriptAssetQueries s_StandInQueries = {GameScriptManager::kClassID, &StandInClassName, &StandInScriptClass};
}

TEST_F(ScriptingHostTest, RuntimeScriptSearchesDropScriptsThatAreGone)
{
    // Set before the first search, since the searches get their names and classes from these
    // functions.
    SetScriptAssetQueries(&s_StandInQueries);
    GameScriptManager* rider = NewHostManager();
    GameScriptManager* settings = NewHostManager();
    SetManagerInContext(kGameScriptManagerSlot, m_Manager);
    s_ScriptNames[rider->GetInstanceID()] = "Rider";
    s_ScriptNames[settings->GetInstanceID()] = "Settings";
    m_Manager->AddRuntimeScript(*rider);
    m_Manager->AddRuntimeScript(*settings);
    // Adding the same script again, or the ID 0, changes nothing: the size stays 2.
    m_Manager->AddRuntimeScript(*rider);
    m_Manager->AddRuntimeScript(0);
    EXPECT_EQ(m_Manager->GetRuntimeScripts().size(), 2u);
    EXPECT_EQ(m_Manager->FindRuntimeScriptByClassName("Settings"), settings);
    EXPECT_EQ(m_Manager->FindRuntimeScriptByClass(&ScriptingTests::Rider::StaticClass()), rider);
    EXPECT_EQ(m_Manager->FindRuntimeScriptByClassName("Nobody"), nullptr);

    // Read before the delete, because the object cannot be asked for its ID afterwards.
    const int32_t riderID = rider->GetInstanceID();
    DeleteHostManager(rider);
    SetManagerInContext(kGameScriptManagerSlot, m_Manager);
    // The search for the gone script finds nothing and also removes its ID from the set. That is
    // why the size checked below is 1 while Settings stays.
    EXPECT_EQ(m_Manager->FindRuntimeScriptByClassName("Rider"), nullptr);
    EXPECT_EQ(m_Manager->GetRuntimeScripts().count(riderID), 0u);
    EXPECT_EQ(m_Manager->GetRuntimeScripts().size(), 1u);
    DeleteHostManager(settings);
    SetManagerInContext(kGameScriptManagerSlot, m_Manager);
    // The queries are global, so they are taken back for the tests that follow.
    SetScriptAssetQueries(nullptr);
}

TEST_F(ScriptingHostTest, WrappersAndInstanceIDsConvertBothWays)
{
    GameScriptManager* native = NewHostManager();
    SetManagerInContext(kGameScriptManagerSlot, m_Manager);
    // The first call creates the wrapper. The script manager has no managed class of its own, so
    // the wrapper is a plain engine Object. Later calls must return this same wrapper.
    ScriptingObjectPtr wrapper = GetOrCreateScriptingWrapper(native);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(&wrapper->GetClass(), &VornaEngine::Object::StaticClass());
    EXPECT_EQ(GetOrCreateScriptingWrapper(native), wrapper);
    EXPECT_EQ(GetOrCreateScriptingWrapper(nullptr), nullptr);
    // A wrapper the object has let go of is not answered again: the object is bound to a new one.
    {
        // Keeps the old wrapper alive during the comparison. If it were freed, the new one could
        // be placed at the same address and the two pointers would look equal.
        const Managed::Ref<System::Object> old(wrapper);
        native->SetCachedScriptingObject(nullptr);
        wrapper = GetOrCreateScriptingWrapper(native);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_NE(wrapper, old.Get());
        EXPECT_EQ(GetCachedPtrFromScriptingObject(wrapper), native);
        EXPECT_EQ(GetOrCreateScriptingWrapper(native), wrapper);
    }
    EXPECT_EQ(GetInstanceIDFromScriptingObject(wrapper), native->GetInstanceID());
    EXPECT_EQ(InstanceIDToScriptingObject(native->GetInstanceID()), wrapper);
    EXPECT_EQ(InstanceIDToScriptingObjectChecked(native->GetInstanceID(), kTransferOnLoadingThread), wrapper);
    // The ID 0 and a null wrapper stand for "no object" in both directions.
    EXPECT_EQ(InstanceIDToScriptingObject(0), nullptr);
    EXPECT_EQ(GetInstanceIDFromScriptingObject(nullptr), 0);
    // The managed side reads the same instance ID from native memory.
    EXPECT_EQ(static_cast<VornaEngine::Object*>(wrapper)->ReadInstanceId(), native->GetInstanceID());

    // A static managed call with the engine object as its argument.
    Managed::Ref<System::Object> id(InvokeStaticWithObject(ScriptingTests::Rider::StaticClass().FindMethod("ReadID"), native));
    // Stops the test before the unboxing below would read through null.
    ASSERT_TRUE(id);
    EXPECT_EQ(*static_cast<int32_t*>(ScriptingUnbox(id.Get())), native->GetInstanceID());

    // Keeps the managed wrapper alive beyond its native object, so that the checks after the
    // delete can still read it.
    Managed::Ref<System::Object> held(wrapper);
    // Saved now, because the ID is needed after the native object is gone.
    const int32_t id0 = native->GetInstanceID();
    DeleteHostManager(native);
    SetManagerInContext(kGameScriptManagerSlot, m_Manager);
    // Deleting the native object cuts the wrapper loose: it reports ID 0 from both sides, and the
    // old ID leads to no wrapper.
    EXPECT_EQ(GetInstanceIDFromScriptingObject(wrapper), 0);
    EXPECT_EQ(static_cast<VornaEngine::Object*>(wrapper)->ReadInstanceId(), 0);
    EXPECT_EQ(InstanceIDToScriptingObject(id0), nullptr);
}

TEST_F(ScriptingHostTest, HandleWrappersAndObjectArrays)
{
    int record = 0;
    // The function takes the handle by reference and writes the new one into it. 0 means that
    // there is none yet.
    ScriptingGCHandle handle = 0;
    ScriptingClassPtr klass = &ScriptingTests::Walker::StaticClass();
    ScriptingObjectPtr first = GetOrCreateHandleWrapper(handle, klass, &record);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(handle, 0u);
    EXPECT_EQ(GetCachedPtrFromScriptingObject(first), &record);
    EXPECT_EQ(GetOrCreateHandleWrapper(handle, klass, &record), first);
    // A stale handle is replaced.
    const ScriptingGCHandle stale = handle;
    // The variable keeps the freed value, so the next call is given a handle that no longer leads
    // to its object and has to store a new one.
    ScriptingGCHandleFree(stale);
    ScriptingObjectPtr second = GetOrCreateHandleWrapper(handle, klass, &record);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(ScriptingGCHandleGetTarget(handle), second);

    // A null in the middle must stay a null element and not shorten the array. The same object may
    // appear twice.
    ScriptingObjectPtr elements[] = {second, nullptr, second};
    Managed::Ref<System::Array> array(NewManagedObjectArray(elements, 3, klass));
    ASSERT_EQ(ScriptingArrayLength(array.Get()), 3);
    EXPECT_EQ(ScriptingArrayGetRef(array.Get(), 0), second);
    EXPECT_EQ(ScriptingArrayGetRef(array.Get(), 1), nullptr);
    EXPECT_EQ(ScriptingArrayGetRef(array.Get(), 2), second);
    // The array's references go first, then the handle, so the collection at the end runs without
    // either holding the wrapper.
    array = nullptr;
    ScriptingGCHandleFree(handle);
    ScriptingCollectGarbage();
}

namespace
{
int32_t s_RepeatingCalls = 0;
// Only counts its calls, so the test can tell that the call arrived here and not at some other
// function.
void NativeInvokeRepeating(ScriptingObjectPtr, ScriptingStringPtr, float, float)
{
    ++s_RepeatingCalls;
}

// Runs the call and returns the class name and the message of the managed exception it raised.
// Without one it returns a marker that equals no expected pair, so a missing exception fails the
// comparison. Other C++ exceptions are not caught here.
template<class F>
std::pair<std::string, std::string> Raised(F&& call)
{
    try
    {
        call();
    }
    catch (const Managed::ManagedException& thrown)
    {
        return {thrown.GetObject()->GetClass().GetFullName(), System::String::ToUTF8(thrown.GetObject()->GetMessage().Get())};
    }
    return {"<nothing raised>", ""};
}
}

TEST_F(ScriptingHostTest, InternalCallsResolveWithTheirParameterListAndUnwrapByConvention)
{
    // Registered without a parameter list, yet the call below asks for the name with its list and
    // must still reach this function. The instance is the first native argument and does not
    // appear in the list.
    RegisterInternalCall("VornaEngine.GameBehaviour::InvokeRepeating", reinterpret_cast<const void*>(&NativeInvokeRepeating));
    static Managed::InternalCall<void(ScriptingObjectPtr, ScriptingStringPtr, float, float)> s_InvokeRepeating(
        "VornaEngine.GameBehaviour::InvokeRepeating(System.String,System.Single,System.Single)");
    s_RepeatingCalls = 0;
    s_InvokeRepeating(nullptr, nullptr, 1.0f, 2.0f);
    EXPECT_EQ(s_RepeatingCalls, 1);
    // A name with no registered function resolves to null without raising. Raising is left to the
    // call through InternalCall, tested next.
    EXPECT_EQ(Managed::ResolveInternalCall("VornaEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(VornaEngine.Object,VornaEngine.Vector3&,VornaEngine.Quaternion&)"),
              nullptr);

    const char* lookup = "VornaEngine.AssetBundleCreateRequest::set_compatibilityChecks(VornaEngine.AssetBundleCreateRequest/CompatibilityCheck)";
    static Managed::InternalCall<void(int32_t)> s_Missing(lookup);
    // Twice, because a failed lookup must raise again on the second call and not leave a null
    // function to be called. The message is the whole lookup text.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const auto raised = Raised([] { s_Missing(1); });
        EXPECT_EQ(raised.first, "System.MissingMethodException");
        EXPECT_EQ(raised.second, lookup);
    }

    GameScriptManager* native = NewHostManager();
    SetManagerInContext(kGameScriptManagerSlot, m_Manager);
    Managed::Ref<System::Object> wrapper(GetOrCreateScriptingWrapper(native));
    EXPECT_EQ(GetNativeObjectOrThrow<GameScriptManager>(wrapper.Get()), native);
    // A managed object with no native one behind it, to which a pointer is bound and then taken
    // away by hand.
    Managed::Ref<System::Object> unbound(ScriptingObjectNew(&VornaEngine::Object::StaticClass()));
    int record = 0;
    SetCachedPtrInScriptingObject(unbound.Get(), &record);
    EXPECT_EQ(GetNativeHandleOrThrow<int>(unbound.Get()), &record);
    SetCachedPtrInScriptingObject(unbound.Get(), nullptr);
    // The two conventions differ only in the text: the object form raises with an empty message,
    // the handle form with "GetRef". Each is tried with a null object and with one whose pointer
    // is null.
    const std::pair<std::string, std::string> expected[] = {
        {"System.NullReferenceException", ""},
        {"System.NullReferenceException", ""},
        {"System.NullReferenceException", "GetRef"},
        {"System.NullReferenceException", "GetRef"},
    };
    EXPECT_EQ(Raised([] { GetNativeObjectOrThrow<GameScriptManager>(nullptr); }), expected[0]);
    EXPECT_EQ(Raised([&] { GetNativeObjectOrThrow<GameScriptManager>(unbound.Get()); }), expected[1]);
    EXPECT_EQ(Raised([] { GetNativeHandleOrThrow<int>(nullptr); }), expected[2]);
    EXPECT_EQ(Raised([&] { GetNativeHandleOrThrow<int>(unbound.Get()); }), expected[3]);
    DeleteHostManager(native);
    SetManagerInContext(kGameScriptManagerSlot, m_Manager);
    // The destroyed object's wrapper now raises the empty-text exception.
    EXPECT_EQ(Raised([&] { GetNativeObjectOrThrow<GameScriptManager>(wrapper.Get()); }), expected[1]);
}
