// Start-up on a real engine: run state and focus before and after the build settings exist, the
// quit without player settings, and the graphics start that runs once.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/MessageHandlerRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/PreloadManagerOperation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/PlayerEngineClassesForTests.h"

namespace
{
// A script's answer to "OnApplicationQuit", played by the transforms of the test's objects.
bool s_CancelQuit = false;
int s_QuitMessages = 0;

void OnQuit(Object&, int32_t, MessageData&)
{
    ++s_QuitMessages;
    if (s_CancelQuit)
        GetInputManager().SetQuitRequested(false);
}

std::string s_Console;

bool CaptureConsole(int, const char* format, va_list args)
{
    char line[512];
    vsnprintf(line, sizeof(line), format, args);
    s_Console += line;
    return false;
}

// The engine comes up as in the player; the graphics start's console line is kept.
class EngineEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        SetClassRegistrationList(&RegisterPlayerEngineClassesForTests);
        ASSERT_TRUE(InitializeEngine());
        RegisterMessageHandler(Transform::kClassID, kOnApplicationQuit, &OnQuit, kMessageParamNone);
        SetPrintConsoleHook(&CaptureConsole);
        ASSERT_TRUE(InitializeEngineGraphics());
        SetPrintConsoleHook(nullptr);
    }
    void TearDown() override { CleanupEngine(); }
};

testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new EngineEnvironment);

// A global manager of the class in its slot for the life of the scope.
class ManagerInContext
{
public:
    ManagerInContext(int32_t slot, int32_t classID) : m_Slot(slot)
    {
        m_Manager = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
        m_Manager->Reset();
        m_Manager->AwakeFromLoad(kAwakeFromLoadDefault);
        SetManagerInContext(slot, m_Manager);
    }
    ~ManagerInContext()
    {
        SetManagerInContext(m_Slot, nullptr);
        Object::DeleteLocked(m_Manager);
    }

private:
    int32_t m_Slot;
    Object* m_Manager;
};

class BuildSettingsInContext : public ManagerInContext
{
public:
    BuildSettingsInContext() : ManagerInContext(kBuildSettingsSlot, BuildSettings::kClassID) {}
};

TEST(PlayerRunState, IgnoredUntilTheBuildSettingsAreLoaded)
{
    ASSERT_EQ(nullptr, TryGetBuildSettings());
    SetPlayerRunState(kPlayerPaused, true);
    EXPECT_EQ(kPlayerRunning, GetPlayerRunState());
    SendApplicationFocusMessage(false);
}

TEST(PlayerRunState, PauseResumeAndTheRequestedStateWhilePaused)
{
    BuildSettingsInContext settings;
    struct Step
    {
        int request;
        int expected;
    };
    for (const Step& step : {Step{kPlayerPaused, kPlayerPaused}, Step{kPlayerPaused, kPlayerPaused},
                             Step{kPlayerRunStateRequested, kPlayerPaused}, Step{kPlayerRunning, kPlayerRunning},
                             Step{kPlayerRunStateRequested, kPlayerRunStateRequested}, Step{kPlayerRunning, kPlayerRunning}})
    {
        SetPlayerRunState(step.request, true);
        EXPECT_EQ(step.expected, GetPlayerRunState()) << step.request;
    }
    SendApplicationFocusMessage(true);
}

TEST(PlayerQuit, WithoutPlayerSettingsThereIsNothingToNotify)
{
    ASSERT_EQ(nullptr, GetManagerFromContext(kPlayerSettingsSlot));
    EXPECT_TRUE(NotifyApplicationQuit(false));
}

// A load the loading thread has read and now waits to be integrated, as a scene load does. It
// holds back its activation, as a scene load may: a frame's preloading step, which a fast loading
// thread can let integrate the load at once, leaves it to the quit.
class ReadLoad : public PreloadManagerOperation
{
public:
    void Perform() override {}
    void IntegrateMainThread() override { integrated = true; }
    bool CanPerformWhileIntegrating() const override { return false; }
    bool GetAllowSceneActivation() const override { return false; }
    bool integrated = false;
};

// The quit stops a running loading thread, integrating what it read first; with nothing loading
// the loading thread's stop has nothing to do.
TEST(PlayerQuit, TheQuitIntegratesTheReadLoadAndStopsTheLoadingThread)
{
    ManagerInContext playerSettings(kPlayerSettingsSlot, PlayerSettings::kClassID);
    EXPECT_TRUE(NotifyApplicationQuit(true));
    PreloadManager& preload = GetPreloadManager();
    ReadLoad* load = new ReadLoad();
    preload.QueueOperation(*load);
    preload.UpdatePreloading();
    for (int i = 0; i < 2000 && load->GetStatus() != PreloadManagerOperation::kPerformed; ++i)
        Thread::Sleep(0.001);
    ASSERT_EQ(load->GetStatus(), PreloadManagerOperation::kPerformed);
    ASSERT_TRUE(preload.IsThreadRunning());
    EXPECT_TRUE(NotifyApplicationQuit(true));
    EXPECT_TRUE(load->integrated);
    EXPECT_TRUE(load->IsDone());
    EXPECT_FALSE(preload.IsThreadRunning());
    load->Release();
}

TEST(PlayerQuit, AScriptCancelsTheQuitUnlessItIsForced)
{
    ManagerInContext playerSettings(kPlayerSettingsSlot, PlayerSettings::kClassID);
    ManagerInContext input(kInputManagerSlot, InputManager::kClassID);
    GameObject* listener = CreateGameObject("Quit listener");
    ASSERT_NE(nullptr, listener);

    s_CancelQuit = true;
    s_QuitMessages = 0;
    EXPECT_FALSE(PlayerCleanup(false));
    EXPECT_EQ(1, s_QuitMessages);
    EXPECT_EQ(kPlayerRunning, GetPlayerRunState());

    EXPECT_TRUE(NotifyApplicationQuit(true));
    EXPECT_EQ(2, s_QuitMessages);

    // Without a cancellation the quit goes ahead and the flag stays set for the shell.
    s_CancelQuit = false;
    EXPECT_TRUE(NotifyApplicationQuit(false));
    EXPECT_TRUE(GetInputManager().GetQuitRequested());
    DestroyObjectHighLevel(listener);
}

TEST(EngineGraphics, StartsOnceAndASecondInitializationDoesNothing)
{
    EXPECT_EQ(0u, s_Console.find("Initialize engine version: "));
    EXPECT_EQ(s_Console.find('\n') + 1, s_Console.size());
    std::string before = s_Console;
    SetPrintConsoleHook(&CaptureConsole);
    EXPECT_TRUE(InitializeEngineGraphics());
    SetPrintConsoleHook(nullptr);
    EXPECT_EQ(before, s_Console);
    EXPECT_TRUE(IsEngineGraphicsInitialized());
}
}
