/*
 * Brings the player up in stages, starts its first scene, tracks its run state and takes
 * everything down again. The stages build on one another: main-thread set-up, the engine without
 * graphics, graphics with the managers' assets, then the first scene. Lower modules reach the
 * player's settings and steps through function pointers installed during start-up, several of
 * which clean-up removes before the objects behind them go. The main-thread flag and the run state
 * belong to the process, so start-up sets the run state afresh for a player that follows another.
 */
#include "Runtime/Player/PlayerStartup.h"

#include "Runtime/Archive/ArchiveFileSystem.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Camera/RenderLoops/HaloDrawing.h"
#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/RenderLoops/SkyboxDrawing.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerScreenSteps.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RenderTextureCameraWiring.h"
#include "Runtime/Player/ScreenshotCapture.h"
#include "Runtime/Player/SendMouseEventsStep.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Serialize/GameManagerLoading.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
const char* const s_DataArchiveName = "data.vorna3d";
const char* const s_GlobalManagersName = "globalgamemanagers";
const char* const kGlobalManagerAssetsName = "globalgamemanagers.assets";
const char* const kDefaultResourcesPath = "library/vorna default resources";
const char* const kDefaultResourcesFile = "vorna default resources";
const char* const kBuiltinExtraResources = "Resources/vorna_builtin_extra";
const int32_t kFirstSceneLoadMode = 2;

// Pairs set-up with clean-up: a repeated call to either does nothing, and set-up can run again
// after a clean-up.
bool s_MainThreadInitialized = false;
int s_RunState = kPlayerRunning;

bool DeviceSupportsSRGB()
{
    // The device test comes first, so capabilities are asked for only when a device exists.
    return HasGfxDevice() && GetDeviceCapabilities().hasSRGBReadWrite;
}

// What the player settings ask of the graphics device; there is no texture class for the
// default cursor yet.
const PlayerSettingsGraphicsHooks s_PlayerSettingsGraphicsHooks = {&HasGfxDevice, &DeviceSupportsSRGB, nullptr};

void SetGraphicsJobsSetting(bool enabled)
{
    // Without loaded settings the request is dropped, not remembered for later.
    if (PlayerSettings* settings = TryGetPlayerSettings())
        settings->m_GraphicsJobs = enabled;
}

bool GetGraphicsJobsSetting()
{
    PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr && settings->m_GraphicsJobs;
}

// The player settings the graphics device reads and "force-gfx-jobs" sets.
const GfxDevicePlayerSettingsHooks s_GfxDevicePlayerSettingsHooks = {&SetGraphicsJobsSetting, &GetGraphicsJobsSetting};

void UpdatePreloadingStep()
{
    GetPreloadManager().UpdatePreloading();
}

// Cameras asking for the player's rendering path get the mobile one (forward without settings).
int32_t GetPlayerCameraRenderingPath()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr ? settings->GetMobileRenderingPath() : 1;
}

bool GetPlayerUses16BitDepthBuffer()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr && settings->m_UIUse16BitDepthBuffer;
}

void ShutDownNetworkManager(int32_t slot)
{
    // An empty slot is skipped. The cast requires that the slots passed in hold global game
    // managers.
    if (Object* manager = GetManagerFromContext(slot))
        static_cast<GlobalGameManager*>(manager)->NetworkShutdownOnQuit();
}

core::string ToLowerASCII(const char* text)
{
    core::string lower(text);
    // Only A to Z change, so the result does not depend on the locale:
    // "Resources/vorna_builtin_extra" becomes "resources/vorna_builtin_extra".
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return lower;
}
}

void PlayerSetupRuntime(int argc, const char* const* argv)
{
    // Does nothing when the main thread is already set up, whereas the two parsing steps run on
    // each call.
    InitializeMainThreadAndArguments(argc, argv);
    ParseCommandLine(argc, argv);
    ParseGfxThreadingOptions();
}

void InitializeMainThreadAndArguments(int, const char* const*)
{
    if (s_MainThreadInitialized)
        return;
    Thread::InitMainThreadID();
    s_MainThreadInitialized = true;
    InitializeThreadTempAllocator();
    CreateFileSystem();
    // Comes last, so the registered initialisers run with the temporary allocator and the file
    // system in place.
    RunInitCleanupPairs();
}

void CleanupMainThreadAndArguments()
{
    if (!s_MainThreadInitialized)
        return;
    s_MainThreadInitialized = false;
    // Undoes the set-up in reverse: the registered clean-ups first, while the file system and
    // temporary allocator still exist, then the file system, and the allocator last.
    RunCleanupPairs();
    DestroyFileSystem();
    GetMemoryManager().FrameMaintenance(true);
    CleanupThreadTempAllocator();
}

void MapBuiltinResourceFiles(const char* dataFolder)
{
    PersistentManager& persistent = GetPersistentManager();
    persistent.SetPathRedirect(kDefaultResourcesPath, JoinPath(dataFolder, kDefaultResourcesFile).c_str());
    // The lower-case spelling is redirected to the one with the capital R. Unlike the entry above,
    // the target is not joined to the data folder.
    persistent.SetPathRedirect(ToLowerASCII(kBuiltinExtraResources).c_str(), kBuiltinExtraResources);
}

void MountPlayerDataArchive(const char* dataFolder)
{
    // The archive module serves the player data archive.
    RegisterDataArchiveFactory();
    GetFileSystem().MountDataArchive(dataFolder, JoinPath(dataFolder, s_DataArchiveName).c_str());
}

bool PlayerInitEngineNoGraphics(const char* dataFolder)
{
    // The clean-up of a player that ran before in this process leaves it paused; this one runs
    // its start-up frames as the first did.
    s_RunState = kPlayerRunning;
    SetApplicationDataFolder(dataFolder);
    // Both hook tables go in before the global managers are loaded further down, so they are there
    // when the settings awake.
    SetPlayerSettingsGraphicsHooks(&s_PlayerSettingsGraphicsHooks);
    SetGfxDevicePlayerSettingsHooks(&s_GfxDevicePlayerSettingsHooks);
    // Must precede MapBuiltinResourceFiles, which stores its redirects in this manager.
    CreatePersistentManager();
    MapBuiltinResourceFiles(dataFolder);
    if (!InitializeEngine())
    {
        PrintConsole("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    GetPlayerLoopServices().UpdatePreloading = &UpdatePreloadingStep;
    GetCameraServices().getPlayerRenderingPath = &GetPlayerCameraRenderingPath;
    GetCameraServices().getPlayerUses16BitDepthBuffer = &GetPlayerUses16BitDepthBuffer;
    InstallRenderTextureCameraWiring();
    InstallForwardRenderLoop();
    InstallSkyboxDrawing();
    InstallHaloDrawing();
    MountPlayerDataArchive(dataFolder);

    const core::string managersPath = JoinPath(dataFolder, s_GlobalManagersName);
    // Tested after the archive is mounted, so that a managers file served from the archive can be
    // found.
    if (!IsExistingFile(managersPath.c_str()))
    {
        PrintConsole("No GlobalGameManagers file was found, quitting player!\n");
        return false;
    }
    // The loader gets the bare file name; the joined path serves only the test above. An empty
    // string means success, any other text is the reason for the failure.
    const core::string error = LoadGlobalManagers(s_GlobalManagersName);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    InstallSendMouseEventsStep();
    // Reached only when the global managers have loaded, so these callbacks can read the settings.
    GetEngineCallbackRegistry().afterEngineInit.Invoke();
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        PrintConsole("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    // Needs the device made just above. A non-empty answer is the reason for refusing the GPU and
    // ends the start-up before any manager assets are loaded.
    const core::string unsupported = CheckGPURequirements(GetDeviceCapabilities());
    if (!unsupported.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: GPU not supported; %s\n", unsupported.c_str());
        return false;
    }
    const core::string error = LoadGameManagerAssets(s_GlobalManagersName, kGlobalManagerAssetsName, 0xFFFFFFFFu);
    if (!error.empty())
    {
        PrintConsole("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    GetEngineCallbackRegistry().afterGraphicsInit.Invoke();
    return true;
}

PreloadManagerOperation* PlayerLoadApplication()
{
    // Made before the callbacks run, so they already find a scene.
    GetSceneManager().CreateInitialScene();
    GetEngineCallbackRegistry().beforeFirstSceneLoad.Invoke();
    // A synchronous load returns null whether it worked or not, so the caller cannot tell success
    // from this result.
    return PlayerLoadFirstScene(false);
}

PreloadManagerOperation* PlayerLoadFirstScene(bool async)
{
    RuntimeSceneManager& scenes = GetSceneManager();
    // This and the time reset happen before the build settings are examined, so they take effect
    // even when no scene can be started.
    scenes.ClearDontDestroyOnLoadObjects();
    GetTimeManager().ResetTime(true);
    BuildSettings* build = TryGetBuildSettings();
    if (build == nullptr || build->GetSceneCount() == 0)
    {
        ErrorString("The build settings list no scene to start with");
        return nullptr;
    }
    // "-scene NAME" starts at that scene of the list (a developer's shortcut past the menus).
    int32_t index = 0;
    const core::string named = GetCommandLineArgumentValue("scene");
    if (!named.empty())
    {
        index = build->GetLevelIndexByName(named);
        // An unknown name stops the load; it does not fall back to scene 0.
        if (index < 0)
        {
            ErrorString(FormatString("The build settings list no scene named '%s'", named.c_str()).c_str());
            return nullptr;
        }
    }
    const core::string path = build->GetScenePath(index);
    // The files follow the position in the list: index 3 loads "level3" with
    // "sharedassets3.assets".
    const core::string levelFile = FormatString("level%d", index);
    const core::string assetsFile = FormatString("sharedassets%d.assets", index);
    const uint8_t identifier[16] = {};
    // Only this branch gives the caller an operation to follow.
    if (async)
        return scenes.LoadSceneAsync(path, levelFile, assetsFile, identifier, index, kFirstSceneLoadMode, false, nullptr);
    scenes.LoadScene(path, levelFile, assetsFile, identifier, index, kFirstSceneLoadMode);
    return nullptr;
}

int GetPlayerRunState()
{
    return s_RunState;
}

void SetPlayerRunState(int state, bool notify)
{
    // A requested state cannot replace a pause; the player has to be set running first. Setting
    // the current state again does nothing, so no callback is repeated.
    if (state == s_RunState || (state == kPlayerRunStateRequested && s_RunState == kPlayerPaused))
        return;
    // Without build settings the change is dropped entirely, and s_RunState keeps its old value.
    if (TryGetBuildSettings() == nullptr)
        return;
    // Every state except running pauses the audio, the requested one included.
    if (IAudio* audio = GetAudioModule())
        audio->SetPause(state != kPlayerRunning);
    // Called before s_RunState changes, so GetPlayerRunState still answers the old state during
    // this call.
    if (Object* time = GetManagerFromContext(kTimeManagerSlot))
        static_cast<TimeManager*>(time)->OnPauseChanged();
    if (state == kPlayerPaused)
        ResetScreenManagerForPauseOrQuit();
    s_RunState = state;
    // Callbacks already see the new state. They receive true for paused and false for running; the
    // requested state is not announced.
    if (notify && (state == kPlayerRunning || state == kPlayerPaused))
        GetEngineCallbackRegistry().runStateChanged.Invoke(state == kPlayerPaused);
}

void SendApplicationFocusMessage(bool focused)
{
    if (TryGetBuildSettings() == nullptr)
        return;
    MessageData data;
    data.type = kMessageParamBool;
    data.data.boolValue = focused;
    SendMessageToAllObjects(kOnApplicationFocus, data);
}

// Lets the game object to quitting. The request flag is raised before the quit message goes out,
// and a handler that lowers it cancels the quit unless force is set. A refusal comes before the
// audio, network, screen and preload steps, so the player can carry on.
bool NotifyApplicationQuit(bool force)
{
    // Without player settings nothing is asked or shut down here, and the quit counts as accepted.
    if (GetManagerFromContext(kPlayerSettingsSlot) == nullptr)
        return true;
    InputManager* input = TryGetInputManager();
    if (input != nullptr)
        input->SetQuitRequested(true);
    MessageData none;
    SendMessageToAllObjects(kOnApplicationQuit, none);
    // Without an input manager there is no flag to lower, so the quit goes ahead.
    if (!force && input != nullptr && !input->GetQuitRequested())
        return false;
    if (IAudio* audio = GetAudioModule())
        audio->StopMediaPlayers();
    ShutDownNetworkManager(kNetworkManagerSlot);
    ShutDownNetworkManager(kMasterServerInterfaceSlot);
    ResetScreenManagerForPauseOrQuit();
    StopPreloadThread();
    return true;
}

bool PlayerCleanup(bool force)
{
    // Assigned directly, since SetPlayerRunState would also pause audio and notify callbacks. Quit
    // handlers see the player as paused; a refusal sets it to running.
    s_RunState = kPlayerPaused;
    if (!NotifyApplicationQuit(force))
    {
        s_RunState = kPlayerRunning;
        return false;
    }
    // Runs before any teardown below, so the callbacks still find the engine's objects and hooks
    // in place.
    GetEngineCallbackRegistry().playerShutdown.Invoke();
    // No frame may bring the preload manager back once it is gone.
    GetPlayerLoopServices().UpdatePreloading = nullptr;
    RemoveSendMouseEventsStep();
    // These two hooks read the player settings, so they are cleared before CleanupEngine removes
    // the managers.
    GetCameraServices().getPlayerRenderingPath = nullptr;
    GetCameraServices().getPlayerUses16BitDepthBuffer = nullptr;
    RemoveRenderTextureCameraWiring();
    UninstallForwardRenderLoop();
    DestroyPreloadManager();
    // A screenshot still being written finishes before the engine goes.
    WaitForScreenshotWriter();
    CleanupEngine();
    CleanupScriptingRuntime();
    // Created before InitializeEngine and destroyed after CleanupEngine, so it outlives every
    // engine object.
    DestroyPersistentManager();
    DestroyGlobalShaderProperties();
    return true;
}
