#include "Classes/VornaAppController.h"

#include <cstdio>
#include <cstdlib>

#include "Classes/Registrations/BuildRegistrationLists.h"
#include "Classes/Registrations/ModuleConnections.h"
#include "Classes/Video/VideoRunLoop.h"
#include "Classes/Displays/DisplayManager.h"
#include "Classes/Displays/DisplaySurfaceMetal.h"
#include "Classes/Keyboard/KeyboardDelegate.h"
#include "Classes/Keyboard/KeyboardInterface.h"
#include "Classes/Input/MotionSensors.h"
#include "Classes/PendingPlatformEvents.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/Registrations/RendererAnimationWiring.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/ShellAssertion.h"
#include "Classes/ShellPreferenceStore.h"
#include "Classes/Views/ShellViewDrawingGLES.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Input/TouchInput.h"
#include "Classes/URLOpening.h"
#include "Classes/Views/ViewEventObservers.h"
#include "Classes/VornaAppControllerRendering.h"
#include "Platform/GameServices/GameCenterKit.h"
#include "Platform/GameServices/ReplayKitPlugin.h"
#include "Platform/Shell/DeviceFolders.h"
#include "Platform/Shell/PlayerPrefs.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellRunLoop.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/Camera/Cameras/Culling/LODGroupManager.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/MessageIdentifiers.h"
#include "Runtime/Files/AssetCatalogFileSystemHandler.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/GameCenter/GameCenterRequests.h"
#include "Runtime/GameCenter/GameCenterSupport.h"
#include "Runtime/GameScripts/ScriptMessageQueue.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Runtime/ScriptBindings/ScriptShellServices.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Player/EngineInitialization.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/SceneManager/SceneRecord.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
bool s_PauseMessageSuppressed = false;
// The window's own state, which its events are compared with.
bool s_WindowActive = true;
bool s_Minimized = false;
// StartVorna is scheduled once per process, by the first activation.
bool s_StartScheduled = false;
bool s_PlayerCleanedUp = false;
ShellRunLoop* s_RunLoop = nullptr;
ShellQuitHandler s_QuitHandler;
ShellPlayerSteps s_Steps = {};
// Non-zero once an unhandled managed exception asked the player to stop.
int s_ExitStatus = 0;

void SendPauseMessage(bool paused)
{
    MessageData data;
    data.type = kMessageParamBool;
    data.data.boolValue = paused;
    SendMessageToAllObjects(kOnApplicationPause, data);
}

// What the player settings ask of a resigning application: 0 and 1 pause it.
int32_t GetBackgroundBehaviour()
{
    PlayerSettings* settings = TryGetPlayerSettings();
    return settings != nullptr ? settings->m_IOSAppInBackgroundBehavior : 0;
}

void PrintDelegateLine(const char* line)
{
    std::puts(line);
    std::fflush(stdout);
}

// Each scene the player loads is named on the console, so that a run's log tells where the game
// went.
void PrintLoadedScene(int32_t handle, int32_t)
{
    const SceneRecord* scene = GetSceneManager().FindSceneByHandle(handle);
    if (scene != nullptr)
        PrintConsole("-> scene '%s' loaded\n", scene->name.c_str());
}

[[noreturn]] void StartupFailed(const char* what)
{
    PrintConsole("   %s\n", what);
    std::fflush(stdout);
    std::exit(1);
}

// The allowed orientations and the initial request come from the player settings.
void ApplyStartupOrientations()
{
    const PlayerSettings* settings = TryGetPlayerSettings();
    ScreenManager* screen = GetScreenManagerInstance();
    if (settings == nullptr || screen == nullptr)
        return;
    bool allowed[4];
    for (int32_t orientation = 0; orientation < 4; ++orientation)
        allowed[orientation] = settings->IsOrientationAllowed(orientation);
    screen->InitOrientations(allowed);
    if (settings->m_DefaultScreenOrientation == kAutoRotation)
        screen->SetRequestedOrientation(kScreenAutoRotation);
    else
        screen->SetDefaultOrientation(settings->m_DefaultScreenOrientation);
}

// The quality settings keep their level beside the scripts' preferences and push texture
// parameters to the texture module and LOD parameters to the LOD groups.
void InstallQualitySettingsHooks()
{
    static QualitySettingsHooks s_Hooks = {};
    FillTextureQualitySettingsHooks(s_Hooks);
    FillLODQualitySettingsHooks(s_Hooks);
    FillPreferenceQualitySettingsHooks(s_Hooks);
    SetQualitySettingsHooks(&s_Hooks);
}

// Display 0 is the main one: the list scripts see before the engine first rebuilds it.
DisplayConnection* ScriptDisplayConnection(void* display)
{
    DisplayManager* manager = DisplayManager::Instance();
    if (manager == nullptr)
        return nullptr;
    return display != nullptr ? (*manager)[display] : manager->GetMainDisplay();
}

bool GetScriptDisplaySystemSize(void* display, int32_t& width, int32_t& height)
{
    DisplayConnection* connection = ScriptDisplayConnection(display);
    return connection != nullptr && GetDisplaySystemSize(connection->GetScreen(), width, height);
}

bool GetScriptDisplayRenderingSize(void* display, int32_t& width, int32_t& height)
{
    DisplayConnection* connection = ScriptDisplayConnection(display);
    return connection != nullptr && GetDisplayRenderingSize(connection->GetScreen(), width, height);
}

// In order: the frame that raised it finishes, the player cleans up (the preferences are
// written), and the process ends with status 1.
void StopAfterUnhandledException()
{
    s_ExitStatus = 1;
    if (InputManager* input = TryGetInputManager())
    {
        input->SetQuitRequested(true);
        return;
    }
    PlayerPrefsSync();
    std::fflush(stdout);
    std::_Exit(s_ExitStatus);
}

void InstallScriptShellServices()
{
    static const ScriptShellServices s_Services = {&OpenURL, &GetScriptDisplaySystemSize, &GetScriptDisplayRenderingSize,
                                                   &StopAfterUnhandledException};
    SetScriptShellServices(&s_Services);
}

void RealStartPlayerWithoutGraphics(const char* bundlePath)
{
    const core::string named = GetCommandLineArgumentValue("datafolder");
    const core::string dataFolder = named.empty() ? JoinPath(bundlePath, "Data") : named;
    const core::string managedFolder = JoinPath(dataFolder, "Managed");
    // The game-platform service's descriptions lie beside the bundle's Info.plist.
    const core::string bundleFolder = ParentPath(dataFolder);
    SetGameCenterKitBundleFolder(std::string(bundleFolder.data(), bundleFolder.size()));
    const char* const managedArguments[] = {""};
    InstallBuildRegistrationLists();
    InstallModuleConnections();
    if (!InitializeScriptingRuntime(managedFolder, managedFolder, 1, managedArguments))
        StartupFailed("Managed runtime intialization failed");
    // Game Center keeps this start's domain, so a completion never runs without it.
    RefreshGameCenterSupport();
    MountDataAssets(bundlePath);
    InstallShellScreenManagerFactory();
    InstallShellPreferenceStore();
    InstallQualitySettingsHooks();
    InstallScriptShellServices();
    if (!PlayerInitEngineNoGraphics(dataFolder.c_str()))
        StartupFailed("engine intialization failed");
    InstallRendererAnimationWiring();
    ApplyStartupOrientations();
    GetPlayerLoopServices().DeliverPendingPlatformEvents = &DeliverPendingPlatformEvents;
    GetPlayerLoopServices().DeliverScriptMessages = &DeliverQueuedScriptMessages;
    GetPlayerLoopServices().PopGameCenterCallback = &PopGameCenterCallback;
    // The recording plug-in answers through the plug-in message queue.
    SetReplayKitMessageSink(&QueueScriptMessage);
}

void RealStartPlayerGraphics()
{
    // The headless back buffer has the size the player settings give the screen, unless the
    // launch's views already sized it.
    const PlayerSettings* settings = TryGetPlayerSettings();
    if (GetShellMainView() == nullptr && settings != nullptr)
        SetShellGLESBackBufferSize(settings->m_DefaultScreenWidth, settings->m_DefaultScreenHeight);
    if (!IsRenderingAPIUsable() || StartGraphicsDevice(0) == nullptr)
        StartupFailed("gfx device intialization failed");
    CallbackGfxInited();
    // The colour space depends on the device: computed and cached once it exists.
    GetActiveColorSpace();
    if (!PlayerInitEngineGraphics())
        StartupFailed("gfx intialization failed");
    InitializeInput();
    StartMotionSensors(settings != nullptr ? settings->m_AccelerometerFrequency : 0);
}

void RealLoadPlayerApplication()
{
    PlayerLoadApplication();
}

void RealPlayerLoopStep()
{
    RunPlayerLoopAndCheckQuit(false);
}

template<class Step, class... Arguments>
void RunStep(Step step, Step real, Arguments... arguments)
{
    (step != nullptr ? step : real)(arguments...);
}
}

void StartPlayerWithoutGraphics(const char* bundlePath)
{
    RunStep(s_Steps.startPlayerWithoutGraphics, &RealStartPlayerWithoutGraphics, bundlePath);
}

void StartPlayerGraphics()
{
    RunStep(s_Steps.startPlayerGraphics, &RealStartPlayerGraphics);
}

void LoadPlayerApplication()
{
    RunStep(s_Steps.loadPlayerApplication, &RealLoadPlayerApplication);
}

void RunPlayerLoopStep()
{
    RunStep(s_Steps.playerLoopStep, &RealPlayerLoopStep);
}

void RunPlayerLoopAndCheckQuit(bool noRendering)
{
    PlayerLoop(!noRendering);
    InputManager* input = TryGetInputManager();
    if (input != nullptr && input->GetQuitRequested())
    {
        CleanupPlayer();
        QuitApplication();
    }
}

void CleanupPlayer()
{
    if (s_PlayerCleanedUp)
        return;
    s_PlayerCleanedUp = true;
    UnmountDataAssets();
    RemoveRendererAnimationWiring();
    // Game Center lets go of the managed image and of answers no script will take.
    SetGameCenterUserImage(nullptr);
    ClearGameCenterQueues();
    GameCenterRequests::ResetGameCenterRequestState();
    PlayerCleanup(true);
    ResetInputState();
    // A quit that did not come through termination stops the sensor thread as well.
    StopMotionSensors();
    PlayerPrefsSync();
    GetPlayerLoopServices().DeliverPendingPlatformEvents = nullptr;
    GetPlayerLoopServices().DeliverScriptMessages = nullptr;
    GetPlayerLoopServices().PopGameCenterCallback = nullptr;
    // The game-platform service's thread ends with its last request.
    GameCenterKitWaitUntilIdle(5.0);
    ShutdownGameCenterKit();
    CleanupDisplaySurfaces();
    ReleaseGfxDevice();
    ShutdownShellGLES();
    CleanupMainThreadAndArguments();
}

void SetPlayerFocus(bool focused)
{
    SendApplicationFocusMessage(focused);
}

void SetPlayerPaused(bool paused)
{
    if (!s_PauseMessageSuppressed)
        SendPauseMessage(paused);
    s_PauseMessageSuppressed = false;
    SetPlayerRunState(paused ? kPlayerPaused : kPlayerRunning, true);
    PlayerPrefsSync();
}

bool IsPlayerPaused()
{
    return GetPlayerRunState() == kPlayerPaused;
}

void QueuePauseNotice()
{
    s_PauseMessageSuppressed = true;
    SetPendingPauseNotice();
}

void QueueResumeNotice()
{
    s_PauseMessageSuppressed = true;
    SetPendingResumeNotice();
}

void QuitApplication()
{
    GetShellStateFlags().inactiveOrQuitting = true;
    if (!s_QuitHandler)
    {
        std::fflush(stdout);
        std::exit(s_ExitStatus);
    }
    s_QuitHandler();
}

void SetQuitHandler(ShellQuitHandler handler)
{
    s_QuitHandler = std::move(handler);
}

void TriggerNativeCrash()
{
    std::fflush(stdout);
    std::abort();
}

void SetShellPlayerSteps(const ShellPlayerSteps* steps)
{
    s_Steps = steps != nullptr ? *steps : ShellPlayerSteps {};
}

void SetShellRunLoop(ShellRunLoop* loop)
{
    s_RunLoop = loop;
    InstallVideoRunLoop(loop);
}

ShellRunLoop* GetShellRunLoop()
{
    return s_RunLoop;
}

bool IsShellStarted()
{
    return GetShellStateFlags().started;
}

bool IsShellInactiveOrQuitting()
{
    return GetShellStateFlags().inactiveOrQuitting;
}

void ResetShellForTests()
{
    DestroyDisplayLink();
    CleanupDisplaySurfaces();
    DestroyShellViews();
    ClearKeyboardRequest();
    KeyboardDelegate::Destroy();
    SetDisplaySurfaceSteps(nullptr);
    ShellStateFlags& flags = GetShellStateFlags();
    flags.started = false;
    flags.graphicsInited = false;
    flags.inactiveOrQuitting = false;
    flags.presentSuppressed = false;
    flags.wasPausedBeforeResign = false;
    s_StartScheduled = false;
    s_PlayerCleanedUp = false;
    s_PauseMessageSuppressed = false;
    s_WindowActive = true;
    s_Minimized = false;
    DeliverPendingPlatformEvents();
    ResetRenderingAPIChoice();
}

void ApplicationDidFinishLaunching()
{
    PrintDelegateLine("-> applicationDidFinishLaunching()");
    CallbackArray<int32_t, int32_t>& sceneLoaded = GetEngineCallbackRegistry().sceneLoaded;
    if (!sceneLoaded.IsRegistered(&PrintLoadedScene))
        sceneLoaded.Register(&PrintLoadedScene);
    const std::string bundle = GetBundlePath();
    StartPlayerWithoutGraphics(bundle.c_str());
    SizeShellBackBufferForLaunch();
    SelectRenderingAPI();
    CreateShellViews();
    // The window, its displays and the launch screen come with the window host.
    PreStartVorna();
    KeyboardDelegate::Initialize();
    InstallKeyboardScriptServices();
    PostAppDelegateNotification(kShellDidFinishLaunchingNotification);
}

void ApplicationWillResignActive()
{
    PrintDelegateLine("-> applicationWillResignActive()");
    ShellStateFlags& flags = GetShellStateFlags();
    if (flags.started)
    {
        SetPlayerFocus(false);
        flags.wasPausedBeforeResign = IsPlayerPaused();
        const int32_t behaviour = GetBackgroundBehaviour();
        if (!flags.wasPausedBeforeResign && (behaviour == 0 || behaviour == 1))
        {
            // Scripts see the pause inside one last frame, exactly once.
            QueuePauseNotice();
            Repaint();
            SetPlayerPaused(true);
        }
    }
    flags.inactiveOrQuitting = true;
    PostAppDelegateNotification(kShellWillResignActiveNotification);
}

void ApplicationDidBecomeActive()
{
    PrintDelegateLine("-> applicationDidBecomeActive()");
    ShellStateFlags& flags = GetShellStateFlags();
    if (flags.started)
    {
        // A pause the game asked for itself survives the round trip.
        if (IsPlayerPaused() && !flags.wasPausedBeforeResign)
        {
            QueueResumeNotice();
            SetPlayerPaused(false);
        }
        SetPlayerFocus(true);
    }
    else if (!s_StartScheduled && s_RunLoop != nullptr)
    {
        // The graphics start runs on the next run-loop turn, outside this callback.
        s_StartScheduled = true;
        s_RunLoop->PostNextTurn(&StartVorna);
    }
    flags.inactiveOrQuitting = false;
    PostAppDelegateNotification(kShellDidBecomeActiveNotification);
}

void ApplicationDidEnterBackground()
{
    PrintDelegateLine("-> applicationDidEnterBackground()");
    PostAppDelegateNotification(kShellDidEnterBackgroundNotification);
}

void ApplicationWillEnterForeground()
{
    PrintDelegateLine("-> applicationWillEnterForeground()");
    PostAppDelegateNotification(kShellWillEnterForegroundNotification);
}

void ApplicationDidReceiveMemoryWarning()
{
    PrintDelegateLine("WARNING -> applicationDidReceiveMemoryWarning()");
}

void ApplicationWillTerminate()
{
    PrintDelegateLine("-> applicationWillTerminate()");
    PostAppDelegateNotification(kShellWillTerminateNotification);
    StopMotionSensors();
    CleanupPlayer();
}

void StartVorna()
{
    if (GetShellStateFlags().started)
        VORNA_SHELL_ASSERT_AT("Classes/VornaAppController", 116,
                              "[VornaAppController startVorna:] called after Vorna has been initialized");
    StartPlayerGraphics();
    // The launch view shows while the first scene loads, on the device graphics started with.
    if (GetRenderingAPIFromShell() == kShellApiMetal)
        PresentShellViewsOnlyMetal();
    else
        PresentShellViewsOnlyGLES();
    LoadPlayerApplication();
    ShowGameUI();
    CreateDisplayLink();
    SetPlayerFocus(true);
}

void ShowGameUI()
{
    PutGameViewInWindow();
    ShellStateFlags& flags = GetShellStateFlags();
    flags.started = true;
    // The first frame is computed but not presented, the second is a full repaint.
    flags.presentSuppressed = true;
    if (!IsPlayerPaused())
        RunOneFrame();
    flags.presentSuppressed = false;
    Repaint();
}

void PreStartVorna()
{
}

void OnWindowFocusChanged(bool focused)
{
    // Only changes count, and a minimised window becomes active again through its restore.
    if (s_Minimized || focused == s_WindowActive)
        return;
    s_WindowActive = focused;
    if (focused)
        ApplicationDidBecomeActive();
    else
        ApplicationWillResignActive();
}

void OnWindowMinimized()
{
    if (s_Minimized)
        return;
    if (s_WindowActive)
        ApplicationWillResignActive();
    s_WindowActive = false;
    s_Minimized = true;
    ApplicationDidEnterBackground();
}

void OnWindowRestored()
{
    if (!s_Minimized)
        return;
    s_Minimized = false;
    ApplicationWillEnterForeground();
    s_WindowActive = true;
    ApplicationDidBecomeActive();
}
