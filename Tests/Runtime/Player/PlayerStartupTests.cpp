// The player's start-up and clean-up steps on the engine the environment brought up: the run
// state's notifications, the reset after a scene load, the order of the clean-up's callbacks
// and the player data archive mounted over the data folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Runtime/Archive/ArchiveStorageWriter.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/null/GfxDeviceNull.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"
#include "Tests/Runtime/Player/PlayerTestSupport.h"

namespace
{
TEST(EngineModules, TheListRunsOnceAndItsModulesComeUpWithTheEngine)
{
    EXPECT_EQ((std::vector<std::string>{"list", "before initialise", "create interface"}), ModuleEvents());
    EnsureModulesRegistered();
    EXPECT_EQ(3u, ModuleEvents().size());
}

std::vector<int> s_RunStates;

void RecordRunState(bool paused)
{
    s_RunStates.push_back(paused ? kPlayerPaused : kPlayerRunning);
}

TEST(PlayerRunState, ChangesToRunningOrPausedNotifyWhenAsked)
{
    ManagerInContext build(kBuildSettingsSlot, BuildSettings::kClassID);
    s_RunStates.clear();
    GetEngineCallbackRegistry().runStateChanged.Register(&RecordRunState);
    struct Step
    {
        int state;
        bool notify;
    };
    for (const Step& step : {Step{kPlayerPaused, true}, Step{kPlayerPaused, true}, Step{kPlayerRunning, false},
                             Step{kPlayerRunStateRequested, true}, Step{kPlayerPaused, true}, Step{kPlayerRunning, true}})
        SetPlayerRunState(step.state, step.notify);
    GetEngineCallbackRegistry().runStateChanged.Unregister(&RecordRunState);
    EXPECT_EQ((std::vector<int>{kPlayerPaused, kPlayerPaused, kPlayerRunning}), s_RunStates);
    EXPECT_EQ(kPlayerRunning, GetPlayerRunState());
}

int s_Steps = 0;
int s_AfterSceneLoadStep = 0;
int s_DelayedCallStep = 0;

int32_t RecordDelayedCall(Object*, void*)
{
    s_DelayedCallStep = ++s_Steps;
    return 0;
}

void RecordAfterSceneLoad()
{
    s_AfterSceneLoadStep = ++s_Steps;
}

TEST(ResetAfterSceneLoad, RunsFromTheSceneLoadHookThenTheCallsWaitingForTheLoad)
{
    ManagerInContext delayed(kDelayedCallManagerSlot, DelayedCallManager::kClassID);
    DelayedCallManager& calls = static_cast<DelayedCallManager&>(delayed.Get());
    calls.CallDelayed(&RecordDelayedCall, delayed.Get().GetInstanceID(), nullptr, nullptr, kAfterLoadingCompleted,
                      -1.0f, 0.0f);
    GetEngineCallbackRegistry().afterSceneLoad.Register(&RecordAfterSceneLoad);
    s_Steps = s_AfterSceneLoadStep = s_DelayedCallStep = 0;

    // What the scene load invokes once a single-mode or first-scene load is active.
    PostSceneLoadTasks();
    GetEngineCallbackRegistry().afterSceneLoad.Unregister(&RecordAfterSceneLoad);
    EXPECT_EQ(1, s_AfterSceneLoadStep);
    EXPECT_EQ(2, s_DelayedCallStep);
    calls.ClearAll();
}

// What each clean-up callback finds still alive.
struct CleanupProbe
{
    int32_t gameObject = 0;
    int32_t manager = 0;
    int willCleanup = -1;
    int didDelete = -1;
};
CleanupProbe s_Probe;

int Alive(const CleanupProbe& probe)
{
    return (Object::IDToPointer(probe.gameObject) != nullptr ? 1 : 0) +
           (Object::IDToPointer(probe.manager) != nullptr ? 2 : 0);
}

TEST(CleanupEngineObjects, GameObjectsGoFirstAndManagersLast)
{
    GameObject* gameObject = CreateGameObject("Doomed");
    TimeManager* time = InstallTimeManagerForTests(false);
    s_Probe = CleanupProbe{gameObject->GetInstanceID(), time->GetInstanceID()};

    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    auto will = [] { s_Probe.willCleanup = Alive(s_Probe); };
    auto did = [] { s_Probe.didDelete = Alive(s_Probe); };
    registry.willCleanupObjects.Register(will);
    registry.didDeleteObjects.Register(did);
    CleanupEngineObjects();
    registry.willCleanupObjects.Unregister(will);
    registry.didDeleteObjects.Unregister(did);

    EXPECT_EQ(3, s_Probe.willCleanup);
    EXPECT_EQ(2, s_Probe.didDelete);
    EXPECT_EQ(0, Alive(s_Probe));
    EXPECT_EQ(nullptr, GetManagerFromContext(kTimeManagerSlot));
}

// A device on a driver below the renderer's API level.
class OldDriverDevice : public GfxDeviceNull
{
public:
    OldDriverDevice() : GfxDeviceNull(GfxDeviceRenderer::OpenGLES3x)
    {
        m_Caps.rendererString = "Old GPU";
        m_Caps.glContextLevel = 2;
        m_Caps.apiMajorVersion = 2;
        m_Caps.apiMinorVersion = 0;
    }
};

std::string s_Console;
int s_GraphicsInits = 0;

bool CaptureConsole(int, const char* format, va_list args)
{
    char line[512];
    vsnprintf(line, sizeof(line), format, args);
    s_Console += line;
    return true;
}

TEST(PlayerGraphics, AGPUBelowTheRenderersLevelStopsTheGraphicsStart)
{
    GfxDevice* player = CurrentGfxDevice();
    OldDriverDevice old;
    InstallGfxDevice(&old);
    auto count = [] { ++s_GraphicsInits; };
    GetEngineCallbackRegistry().afterGraphicsInit.Register(count);
    s_Console.clear();
    SetPrintConsoleHook(&CaptureConsole);
    const bool started = PlayerInitEngineGraphics();
    SetPrintConsoleHook(nullptr);
    GetEngineCallbackRegistry().afterGraphicsInit.Unregister(count);
    InstallGfxDevice(player);

    EXPECT_FALSE(started);
    EXPECT_EQ("PlayerInitEngineGraphics: GPU not supported; OpenGL ES 3.0 is required. Your GPU (Old GPU) or OpenGL ES "
              "drivers only supports OpenGL 2.0\n",
              s_Console);
    EXPECT_EQ(0, s_GraphicsInits);
}

std::string ReadWhole(const std::string& path)
{
    core::string text;
    return ReadTextFile(text, path.c_str()) ? std::string(text) : std::string("<unreadable>");
}

void WriteText(const std::string& path, const char* text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fputs(text, file);
    std::fclose(file);
}

// Served from the archive where it has the name, from the disk otherwise; the file system is
// the test's own and goes with it.
TEST(PlayerDataArchive, NamesInTheArchiveComeFromItOthersFromTheDisk)
{
    CreateFileSystem();
    char root[] = "/tmp/vorna-player-archive-XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(root));
    const std::string content = std::string(root) + "/content";
    const std::string data = std::string(root) + "/Data";
    ASSERT_EQ(0, mkdir(content.c_str(), 0755));
    ASSERT_EQ(0, mkdir(data.c_str(), 0755));
    WriteText(content + "/globalgamemanagers", "managers from the archive");
    WriteText(content + "/level0", "scene from the archive");

    // Without the archive nothing is mounted: the disk answers alone.
    MountPlayerDataArchive(data.c_str());
    EXPECT_FALSE(IsExistingFile((data + "/globalgamemanagers").c_str()));

    ASSERT_TRUE(PackFolderIntoArchive(content.c_str(), (data + "/data.vorna3d").c_str(), 2, 131072));
    WriteText(data + "/level0", "scene from the disk");
    WriteText(data + "/sharedassets0.assets", "assets from the disk");
    MountPlayerDataArchive(data.c_str());

    EXPECT_TRUE(IsExistingFile((data + "/globalgamemanagers").c_str()));
    EXPECT_EQ("managers from the archive", ReadWhole(data + "/globalgamemanagers"));
    EXPECT_EQ("scene from the archive", ReadWhole(data + "/level0"));
    EXPECT_EQ("assets from the disk", ReadWhole(data + "/sharedassets0.assets"));
    EXPECT_FALSE(IsExistingFile((data + "/sharedassets1.assets").c_str()));

    DestroyFileSystem();
    const std::string remove = std::string("rm -rf '") + root + "'";
    EXPECT_EQ(0, std::system(remove.c_str()));
}
}
