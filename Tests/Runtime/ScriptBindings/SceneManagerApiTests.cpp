// The scripting API's scenes over the real bindings: the active scene, names by handle, loads
// of unknown names and the three scene events raised through the engine's callback arrays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "ScriptingAPI/SceneManagement/SceneManager.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestClasses.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
using VornaEngine::SceneManagement::Scene;
using VornaEngine::SceneManagement::SceneManager;

// The target is null because the handlers are called without an instance. The method lookup is
// dereferenced at once, so the name must exist on SceneListener.
Managed::Ref<System::MulticastDelegate> SceneHandler(const Managed::Class& delegateClass, const char* method)
{
    return System::MulticastDelegate::Create(delegateClass, nullptr,
                                             *BindingTests::SceneListener::StaticClass().FindMethod(method));
}

// Restores the scene manager's event statics and the journal after each test.
class SceneManagerApiTest : public testing::Test
{
protected:
    void SetUp() override { BindingTests::Journal().clear(); }
    // The events are statics that outlive the fixture. A handler left in one would write to the
    // journal during a later test.
    void TearDown() override
    {
        SceneManager::s_SceneLoaded = nullptr;
        SceneManager::s_SceneUnloaded = nullptr;
        SceneManager::s_ActiveSceneChanged = nullptr;
        BindingTests::Journal().clear();
    }
};
}

TEST_F(SceneManagerApiTest, WithoutScenesTheActiveSceneIsHandleZeroWithoutName)
{
    // The expectations below hold only with no scene loaded, so a scene left by another test stops
    // this one here.
    ASSERT_TRUE(GetSceneManagerPtr() == nullptr || GetSceneManagerPtr()->GetSceneCount() == 0);
    const Scene active = SceneManager::GetActiveScene();
    EXPECT_EQ(active.m_Handle, 0);
    EXPECT_EQ(active.GetName().Get(), nullptr);
    // An unknown handle gives a null name and raises nothing.
    EXPECT_EQ(Scene::GetNameInternal(12345).Get(), nullptr);
}

TEST_F(SceneManagerApiTest, ScenesCompareByHandleAndOnlyWithBoxedScenes)
{
    const Scene a{7};
    EXPECT_TRUE(Scene::OperatorEquals(a, Scene{7}));
    EXPECT_FALSE(Scene::OperatorEquals(a, Scene{8}));
    EXPECT_TRUE(a.EqualsObject(Managed::Box(Scene{7}).Get()));
    // The boxed integer holds the same number, 7, but its type is not Scene, so it is not equal.
    EXPECT_FALSE(a.EqualsObject(Managed::Box(int32_t{7}).Get()));
    EXPECT_FALSE(a.EqualsObject(nullptr));
    EXPECT_EQ(a.HashValue(), 7);
}

TEST_F(SceneManagerApiTest, LoadingAnUnknownNameLogsTheResolverTextAndNothingElse)
{
    // Mode 0 takes the overload without a mode and the other values take the one with it; all must
    // log the same text.
    for (int32_t mode : {0, 1, 5})
    {
        // A new recorder for each round makes the expected count of one entry apply to a single
        // load.
        LogRecorder log;
        if (mode == 0)
            SceneManager::LoadSceneByName(System::String::New("Nowhere").Get());
        else
            SceneManager::LoadSceneByNameWithMode(System::String::New("Nowhere").Get(), mode);
        ASSERT_EQ(log.entries.size(), 1u);
        EXPECT_EQ(log.entries[0].first, "Scene 'Nowhere' (-1) couldn't be loaded because it has not been added to the build settings or "
                                        "the AssetBundle has not been loaded.\nTo add a scene to the build settings use the menu File->Build "
                                        "Settings...");
    }
    // The asynchronous route reports the failure as a null operation, and the next line checks
    // that no scene was left behind.
    EXPECT_EQ(SceneManager::LoadSceneAsyncNameIndexInternal(System::String::New("Nowhere").Get(), -1, false, true).Get(), nullptr);
    EXPECT_TRUE(GetSceneManagerPtr() == nullptr || GetSceneManagerPtr()->GetSceneCount() == 0);
}

TEST_F(SceneManagerApiTest, TheEngineSceneEventsReachTheHandlers)
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // Nothing registered: nothing happens.
    registry.sceneLoaded.Invoke(5, 1);
    EXPECT_TRUE(BindingTests::Journal().empty());

    // The reference is kept because the same delegate is needed later to remove the handler.
    Managed::Ref<System::MulticastDelegate> loaded = SceneHandler(VornaEngine::SceneManagement::SceneLoadedCallback::StaticClass(), "OnLoaded");
    SceneManager::AddSceneLoadedHandler(loaded.Get());
    // These two handlers are put straight into the statics, while the loaded event goes through
    // its add method, whose type check is tested at the end.
    SceneManager::s_SceneUnloaded = SceneHandler(VornaEngine::SceneManagement::SceneUnloadedCallback::StaticClass(), "OnUnloaded");
    SceneManager::s_ActiveSceneChanged =
        SceneHandler(VornaEngine::SceneManagement::ActiveSceneChangedCallback::StaticClass(), "OnActiveChanged");

    SceneRecord next;
    next.handle = 9;
    registry.sceneLoaded.Invoke(9, 1);
    registry.sceneUnloaded.Invoke(4);
    // A missing previous scene is reported as handle 0, which gives "active 0 9"; the 9 comes from
    // the record above.
    registry.activeSceneChanged.Invoke(nullptr, &next);
    EXPECT_EQ(BindingTests::Journal(), (std::vector<std::string>{"loaded 9 1", "unloaded 4", "active 0 9"}));

    SceneManager::RemoveSceneLoadedHandler(loaded.Get());
    // Removing the last handler leaves null, not an empty delegate, so the event is back in its
    // unregistered state.
    EXPECT_EQ(SceneManager::s_SceneLoaded.Get(), nullptr);
    // A handler of another delegate type cannot join the loaded event.
    EXPECT_THROW(SceneManager::AddSceneLoadedHandler(SceneManager::s_SceneUnloaded.Get()), Managed::Thrown<System::InvalidCastException>);
}
