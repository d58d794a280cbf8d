// AsyncOperation handles and script objects through their managed members over the real
// bindings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/SceneManager/AsyncOperation.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/ScriptBindings/AsyncOperationHandle.h"
#include "ScriptingAPI/Core/AssetBundle.h"
#include "ScriptingAPI/Core/AssetBundleRequests.h"
#include "ScriptingAPI/Core/AsyncOperation.h"
#include "ScriptingAPI/Core/ScriptableObject.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/ScriptBindings/SceneFixture.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
// A native operation that never reports itself done and adds one to the caller's counter when it
// is destroyed. That is how the tests see the last reference go, so the counter has to outlive the
// operation.
class PriorityOperation : public AsyncOperation
{
public:
    explicit PriorityOperation(int* destroyed) : m_Destroyed(destroyed) {}
    ~PriorityOperation() override { ++*m_Destroyed; }
    bool IsDone() const override { return false; }
    float GetProgress() const override { return 0.25f; }
    int32_t GetPriority() const override { return m_Priority; }
    void SetPriority(int32_t priority) override { m_Priority = priority; }

    // Public so that a test can read the native side directly. It starts at 3, so a later 0 or 2
    // can only come from a write through the bindings.
    int32_t m_Priority = 3;

private:
    int* m_Destroyed;
};

// The factory's result is cast down without a check; the first test compares the handle's exact
// class. The returned reference is what keeps the managed handle from being collected, so a caller
// that ignores it leaves the handle to the finaliser.
Managed::Ref<VornaEngine::AsyncOperation> HandleOf(AsyncOperation* operation)
{
    return static_cast<VornaEngine::AsyncOperation*>(NewAsyncOperationHandle(operation));
}

// Compares the whole message, so a text that only contains the wanted words does not count.
size_t CountLogged(const LogRecorder& log, const std::string& text)
{
    size_t count = 0;
    for (const auto& entry : log.entries)
        count += entry.first == text ? 1 : 0;
    return count;
}
}

TEST(AsyncOperationBindings, NegativePriorityIsLoggedAndStoredAsZero)
{
    int destroyed = 0;
    auto* operation = new PriorityOperation(&destroyed);
    // The test's own reference. With the handle's it makes two, so the operation outlives
    // InternalDestroy and its count can still be read; the closing Release then deletes it.
    operation->AddRef();
    Managed::Ref<VornaEngine::AsyncOperation> handle = HandleOf(operation);
    EXPECT_EQ(&handle->GetClass(), &VornaEngine::AsyncOperation::StaticClass());
    EXPECT_FALSE(handle->GetIsDone());
    EXPECT_EQ(handle->GetProgress(), 0.25f);
    EXPECT_TRUE(handle->GetAllowSceneActivation());
    {
        // The recorder lives only for this block, so the count covers the one call that should
        // log.
        LogRecorder log;
        // -5 is reported and then stored as 0, not dropped: a dropped value would leave the
        // initial 3 for the getter below.
        handle->SetPriority(-5);
        EXPECT_EQ(CountLogged(log, "Priority can't be set to negative value"), 1u);
    }
    EXPECT_EQ(handle->GetPriority(), 0);
    handle->SetPriority(2);
    // Reads the native field instead of the getter, which shows that the value reached the
    // operation and is not merely kept in the handle.
    EXPECT_EQ(operation->m_Priority, 2);

    // The handle's reference goes once; later calls raise "GetRef".
    EXPECT_EQ(operation->GetRefCount(), 2);
    handle->InternalDestroy();
    EXPECT_EQ(operation->GetRefCount(), 1);
    // The pointer is cleared with the release. A second InternalDestroy therefore finds nothing to
    // let go of and raises, and the count stays at 1 instead of dropping the test's own reference.
    EXPECT_EQ(handle->m_Ptr, nullptr);
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { handle->InternalDestroy(); }), "GetRef");
    EXPECT_EQ(operation->GetRefCount(), 1);
    operation->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(AsyncOperationBindings, AConstructedHandleHasNoOperationAndRaisesGetRefAfterLoggingANegativePriority)
{
    // Built by the managed constructor and not by the handle factory, so no native operation is
    // ever attached.
    Managed::Ref<VornaEngine::AsyncOperation> handle = Managed::New<VornaEngine::AsyncOperation>();
    EXPECT_EQ(handle->m_Ptr, nullptr);
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { handle->GetIsDone(); }), "GetRef");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { handle->SetAllowSceneActivation(false); }), "GetRef");
    LogRecorder log;
    // Both effects are expected of one call: the negative value is logged before the missing
    // operation raises, so the log entry exists although the setter never completes.
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { handle->SetPriority(-5); }), "GetRef");
    EXPECT_EQ(CountLogged(log, "Priority can't be set to negative value"), 1u);
    // The registered function is fetched by name because a null handle cannot be passed through a
    // C++ member call. A null object and a handle with a null pointer have to give the same
    // message.
    auto* getProgress = RegisteredCall<float(ScriptingObjectPtr)>("VornaEngine.AsyncOperation::get_progress");
    EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>([&] { getProgress(nullptr); }), "GetRef");
}

TEST(AsyncOperationBindings, TheFinaliserReleasesTheOperation)
{
    int destroyed = 0;
    auto* operation = new PriorityOperation(&destroyed);
    HandleOf(operation);  // dropped at once: only the finaliser holds the operation now
    // Both calls are needed, in this order: the collection finds the handle unreachable, and the
    // second call runs the finaliser that this leaves pending. The operation is destroyed only
    // then.
    Managed::CollectGarbage();
    Managed::RunPendingFinalizers();
    EXPECT_EQ(destroyed, 1);
}

namespace
{
// Remembers what a test made by instance ID and not by pointer, so an object that is already gone
// at clean-up is looked up as null and skipped.
class ScriptableObjectApiTest : public SceneFixture
{
protected:
    // Script objects go first, then the script they were made from, and the scene fixture's own
    // teardown comes last.
    void TearDown() override
    {
        for (int32_t id : m_Made)
            if (Object* object = Object::IDToPointer(id))
                DestroyObjectHighLevel(object);
        if (m_Script != 0)
            if (Object* script = Object::IDToPointer(m_Script))
                DestroyObjectHighLevel(script);
        SceneFixture::TearDown();
    }
    // The native script object behind a managed one; remembered for clean-up.
    GameBehaviour& NativeOf(VornaEngine::ScriptableObject& object)
    {
        // The cached pointer is used unchecked, so the caller must know that the object has its
        // native side.
        auto* native = static_cast<GameBehaviour*>(object.GetCachedPtr());
        m_Made.push_back(native->GetInstanceID());
        return *native;
    }
    void MakeTuningScript() { m_Script = CreateGameScript(ScriptClass("Tuning"))->GetInstanceID(); }

    std::vector<int32_t> m_Made;
    // Zero means that no script was made, and TearDown then skips it.
    int32_t m_Script = 0;
};
}

TEST_F(ScriptableObjectApiTest, CreationFromATypeGivesAnAwakeObjectWithItsNativeSide)
{
    Managed::Ref<BindingTests::Tuning> tuning = VornaEngine::ScriptableObject::CreateInstanceOf<BindingTests::Tuning>();
    ASSERT_NE(tuning.Get(), nullptr);
    GameBehaviour& native = NativeOf(*tuning);
    EXPECT_TRUE(native.IsScriptableObject());
    EXPECT_EQ(native.GetInstance(), tuning.Get());
    EXPECT_LT(native.GetInstanceID(), 0) << "a runtime instance ID";
    // The whole journal is compared, so each callback must have run exactly once, Awake before
    // OnEnable, by the time creation returns.
    EXPECT_EQ(BindingTests::Journal(), (std::vector<std::string>{"Awake Tuning", "OnEnable Tuning"}));
    EXPECT_EQ(VornaEngine::ScriptableObject::CreateInstanceFromType(nullptr).Get(), nullptr);
}

TEST_F(ScriptableObjectApiTest, CreationByNameNeedsAScriptObjectScript)
{
    // The lookup by name goes through scripts, so one for Tuning has to exist first; creation from
    // a type in the test above does without it.
    MakeTuningScript();
    Managed::Ref<VornaEngine::ScriptableObject> byName = VornaEngine::ScriptableObject::CreateInstance(System::String::New("Tuning").Get());
    ASSERT_NE(byName.Get(), nullptr);
    EXPECT_EQ(&byName->GetClass(), ScriptClass("Tuning"));
    // Called only to remember the object for clean-up; the returned reference is not needed.
    NativeOf(*byName);

    GameObject& holder = MakeObject("Holder");
    // Puts a Ramp script into the scene, so the second case below fails on the class of the script
    // and not on a missing name.
    AddScript(holder, "Ramp");
    struct Case
    {
        const char* name;
        std::string error;
    };
    const Case cases[] = {
        {"Nothing", "Instance of Nothing couldn't be created because there is no script with that name."},
        {"Ramp", "Instance of Ramp couldn't be created. The the script class needs to derive from ScriptableObject."},
    };
    for (const Case& c : cases)
    {
        // A new recorder for each case, so the single entry expected below belongs to this name
        // alone.
        LogRecorder log;
        EXPECT_EQ(VornaEngine::ScriptableObject::CreateInstance(System::String::New(c.name).Get()).Get(), nullptr);
        ASSERT_EQ(log.entries.size(), 1u) << c.name;
        EXPECT_EQ(log.entries[0].first, c.error);
        EXPECT_EQ(log.entries[0].second, kLogTypeError);
    }
}

TEST_F(ScriptableObjectApiTest, TheManagedConstructorWarnsAndStillGivesAWorkingObject)
{
    LogRecorder log;
    Managed::Ref<BindingTests::Tuning> made = Managed::New<BindingTests::Tuning>();
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first,
              "BindingTests.Tuning must be instantiated using the ScriptableObject.CreateInstance method instead of new Tuning.");
    EXPECT_EQ(log.entries[0].second, kLogTypeWarning);
    // Has to be asserted before NativeOf, which dereferences this pointer. The journal below shows
    // the same callbacks as creation through CreateInstance.
    ASSERT_NE(made->GetCachedPtr(), nullptr);
    GameBehaviour& native = NativeOf(*made);
    EXPECT_EQ(native.GetInstance(), made.Get());
    EXPECT_TRUE(native.IsScriptableObject());
    EXPECT_EQ(BindingTests::Journal(), (std::vector<std::string>{"Awake Tuning", "OnEnable Tuning"}));
}

// Bundle operations: every member of a handle without its native operation raises "GetRef"; a
// bundle load from bytes that are no archive ends done, without a bundle, keeping its checks.
TEST(AsyncOperationBindings, BundleRequestsAnswerThroughTheirNativeOperation)
{
    Managed::Ref<VornaEngine::AssetBundleCreateRequest> create = Managed::New<VornaEngine::AssetBundleCreateRequest>();
    Managed::Ref<VornaEngine::AssetBundleRequest> request = Managed::New<VornaEngine::AssetBundleRequest>();
    using Call = std::function<void()>;
    // Mixes members that the requests share with plain operations, such as GetIsDone and
    // GetProgress, with their own, since each has to resolve the native operation for itself.
    const Call calls[] = {
        [&] { create->GetIsDone(); },
        [&] { create->GetAssetBundle(); },
        [&] { create->SetCompatibilityChecks(VornaEngine::AssetBundleCreateRequest::kCompatibilityCheckTypeHashes); },
        [&] { request->GetProgress(); },
        [&] { request->GetAsset(); },
        [&] { request->GetAllAssets(); },
    };
    for (const Call& call : calls)
        EXPECT_EQ(MessageRaisedBy<System::NullReferenceException>(call), "GetRef");

    // Only the exception type matters for null bytes, so the message is compared with the text
    // taken to mean that nothing was raised.
    EXPECT_NE(MessageRaisedBy<System::NullReferenceException>([] { VornaEngine::AssetBundle::LoadFromMemoryAsync(nullptr); }),
              "nothing raised");
    Managed::Ref<System::Array> garbage = System::Array::NewOf<uint8_t>(64);
    Managed::Ref<VornaEngine::AssetBundleCreateRequest> load = VornaEngine::AssetBundle::LoadFromMemoryAsync(garbage.Get());
    ASSERT_TRUE(load);
    // Already done straight after the call, before any step of the preload manager has been run
    // here.
    EXPECT_TRUE(load->GetIsDone());
    EXPECT_EQ(load->GetCompatibilityChecks(), 3);
    // The checks go from 3 to 0, so they can still be read and changed after the load has failed.
    load->SetCompatibilityChecks(VornaEngine::AssetBundleCreateRequest::kCompatibilityCheckNone);
    EXPECT_EQ(load->GetCompatibilityChecks(), 0);
    EXPECT_FALSE(load->GetAssetBundle());
    // The integration logs why (quietly here) and lets go of the queue's reference.
    LogRecorderForTests quiet;
    // Each pass does one step, so the loop runs until the queue is empty. The preload manager is
    // shared, and an operation left in it would still be pending for later tests.
    while (GetPreloadManager().HasPendingOperations())
        GetPreloadManager().UpdatePreloadingSingleStep(PreloadManager::kStepWaitingForAll, PreloadManager::kNoTimeLimit);
    // Gives up the handle's own reference explicitly, after the queue has been drained, instead of
    // leaving it to a later collection.
    load->InternalDestroy();
}
