// The process-wide set of engine callback arrays: one array per engine event. Modules register
// when they start and unregister when they stop; the code that owns the event invokes the array.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/CallbackArray.h"
#include "Runtime/Utilities/Logging.h"

class AwakeFromLoadQueue;
class BaseRenderer;
class Camera;
class Matrix4x4f;
struct CullingOutput;
struct GarbageCollectorState;
struct SceneCullingParameters;
struct SceneRecord;

enum : int32_t
{
    // Renderer type codes 0..9 each have a visible-renderer array.
    kRendererTypeVisibleArrayCount = 10,
};

struct EngineCallbackRegistry
{
    // --- Engine modules: each linked module adds one entry to each of the three ---
    // Invoked once, right after the module registration list ran.
    CallbackArray<> moduleBeforeInitialize;
    // Invoked by engine initialisation: the modules install their interfaces.
    CallbackArray<> moduleCreateInterface;
    // Invoked by engine clean-up.
    CallbackArray<> moduleCleanup;

    // --- Player life cycle ---
    // End of a successful start without graphics.
    CallbackArray<> afterEngineInit;
    // End of the engine's graphics initialisation.
    CallbackArray<> didInitializeEngineGraphics;
    // Start of the engine's graphics clean-up, while the built-in resources still exist.
    CallbackArray<> willCleanupEngineGraphics;
    // End of a successful player graphics start (after the global managers' assets).
    CallbackArray<> afterGraphicsInit;
    // Once the initial scene exists, before the first scene is loaded.
    CallbackArray<> beforeFirstSceneLoad;
    // The run state became running or paused; the argument is "paused".
    CallbackArray<bool> runStateChanged;
    // The quit was accepted; the player is about to be cleaned up.
    CallbackArray<> playerShutdown;
    // The connect services' play session changed state: (0 stopped, 1 started, 2 paused,
    // 3 resumed; session id; the session's running time in milliseconds).
    CallbackArray<int32_t, uint64_t, uint64_t> sessionStateChanged;
    // Engine clean-up, before the first object goes and after the ordinary objects went.
    CallbackArray<> willCleanupObjects;
    CallbackArray<> didDeleteObjects;

    // --- Scenes and loading ---
    // Each time the loading thread wakes up (invoked on that thread).
    CallbackArray<> loadingThreadIteration;
    // A scene load is about to be queued (main thread).
    CallbackArray<> sceneLoadBegins;
    // (scene handle, awake queue, load mode) before and after a loaded scene's objects wake.
    CallbackArray<int32_t, AwakeFromLoadQueue*, int32_t> beforeSceneAwake;
    CallbackArray<int32_t, AwakeFromLoadQueue*, int32_t> afterSceneAwake;
    // (scene handle, load mode)
    CallbackArray<int32_t, int32_t> sceneLoaded;
    // (scene handle)
    CallbackArray<int32_t> sceneUnloaded;
    // (previous record or null, new record)
    CallbackArray<SceneRecord*, SceneRecord*> activeSceneChanged;
    // The light probes' realtime coefficients were replaced.
    CallbackArray<> lightProbesUpdated;
    CallbackArray<> allScenesUnloaded;
    // First step of the reset after a single-mode or first-scene load.
    CallbackArray<> afterSceneLoad;
    // Unloading unused assets: each entry marks further roots in the collector's state.
    CallbackArray<GarbageCollectorState*> markUnusedAssetRoots;

    // --- Graphics device ---
    // At graphics start, before the device is created.
    CallbackArray<> beforeGraphicsDeviceCreated;
    // (event type: 0 device initialised, 1 device shut down)
    CallbackArray<int32_t> gfxDeviceEvent;
    // The device filled its capability record and the derived values are set.
    CallbackArray<> initializedDeviceCapabilities;

    // --- Cameras and renderers ---
    // A camera's render starts (after its re-entrancy guard).
    CallbackArray<Camera*> beforeCameraRender;
    // A camera rendered on its own, from a script.
    CallbackArray<Camera*> beforeStandaloneCameraRender;
    // A camera's (or a light's shadow) culling finished: the visible lists and the parameters.
    CallbackArray<CullingOutput*, const SceneCullingParameters*> afterCameraCulling;
    // After a camera's halos and flares, through the render manager: the script behaviours'
    // "OnRenderObject" (the script module walks its behaviours).
    CallbackArray<> renderObject;
    // Per renderer type: (visible renderers, count, camera, the camera's world-to-camera matrix).
    CallbackArray<BaseRenderer**, int32_t, Camera*, const Matrix4x4f&> rendererTypeVisible[kRendererTypeVisibleArrayCount];

    // --- Audio ---
    // The audio system restarted with a new configuration; the argument is "the device changed".
    CallbackArray<bool> audioConfigurationChanged;
    // Play mode ends (the audio system drops what only play mode keeps).
    CallbackArray<> exitPlayMode;

    // --- Logging ---
    // Every log message, before the console: (message, stripped stack trace, type,
    // whether the calling thread is the main thread).
    CallbackArray<const char*, const char*, LogType, bool> logMessage;
};

EngineCallbackRegistry& GetEngineCallbackRegistry();
