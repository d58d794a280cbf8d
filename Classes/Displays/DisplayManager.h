// The displays of the process: one connection per host screen, in the host's screen order,
// following screens that connect and disconnect, and the boundary functions the engine calls.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Classes/Displays/DisplayConnection.h"
#include "Runtime/Threads/Mutex.h"

class DisplayManager
{
public:
    // Makes the process's manager over the host's screens; the first screen is the main one.
    // A second call reports the misuse and keeps the first manager.
    static void Initialize(const std::vector<ShellScreen*>& screens);
    static DisplayManager* Instance();
    // Drops the manager and every connection (player clean-up and tests).
    static void Destroy();

    int32_t GetDisplayCount() const { return static_cast<int32_t>(m_Connections.size()); }
    bool IsAvailable(const ShellScreen* screen) const { return Find(screen) != nullptr; }
    DisplayConnection* Find(const ShellScreen* screen) const;
    // The subscript form, for keys that come untyped (the scripts' display handles): a key that
    // was never one of the host's screens is a programming error, answered with null; a screen
    // that has gone answers null as Find does.
    DisplayConnection* operator[](const void* key) const;
    DisplayConnection* GetMainDisplay() const { return m_MainDisplay; }
    // The connected screens in the host's order.
    std::vector<ShellScreen*> GetScreens() const;

    void ScreenDidConnect(ShellScreen* screen);
    void ScreenDidDisconnect(ShellScreen* screen);
    // Prepares and presents every display with a surface. The map changes on the main thread
    // only; a device presenting from its own thread walks a snapshot of it taken under the lock
    // the changes hold, so a screen that disconnects meanwhile is not presented half destroyed.
    void Present();
    // Every display with a surface: its API's frame start (Metal: the drawable taken) or end.
    void StartFrameRendering();
    void EndFrameRendering();
    // Held by every change of the map or of a connection's surface on the main thread.
    Mutex& GetConnectionsLock() { return m_ConnectionsLock; }

    // Made and dropped only through Initialize, Instance and Destroy.
    explicit DisplayManager(const std::vector<ShellScreen*>& screens);
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    // The manager when one was made, else null (unlike Instance, makes none).
    static DisplayManager* Existing();

private:
    void RegisterScreen(ShellScreen* screen, bool mainScreen);
    void RunFrameStep(void (*DisplaySurfaceSteps::*step)(DisplaySurfaceRecord&));

    std::vector<DisplayConnection*> m_Connections;
    // Every screen ever registered, connected or gone; only compared, never read through.
    std::vector<const void*> m_KnownScreens;
    DisplayConnection* m_MainDisplay = nullptr;
    Mutex m_ConnectionsLock;
    std::vector<DisplayConnection*> m_PresentSnapshot;
};

// The boundary functions, all on the process's manager.
int32_t GetDisplayCount();
bool IsDisplayAvailable(const ShellScreen* screen);
// Gives the connection a view and a surface with buffers when it has none yet.
void EnsureDisplaySurface(DisplayConnection& connection);
bool GetDisplaySystemSize(const ShellScreen* screen, int32_t& width, int32_t& height);
bool GetDisplayRenderingSize(const ShellScreen* screen, int32_t& width, int32_t& height);
void DestroyDisplaySurfaces();

struct DisplaySizeRecord
{
    int32_t renderingWidth;
    int32_t renderingHeight;
};
// The rendering size of the display at that index, refreshed; null beyond index 7 or the
// connected screens.
const DisplaySizeRecord* UpdateDisplayRecord(int32_t index);
// Queues the displays-updated notice and answers the connected screens, the list the scripts get.
std::vector<ShellScreen*> SendDisplayListToScripts();
// Cameras drawing into either surface draw to the default target again (a display's buffers
// went away).
void DetachCamerasFromSurface(const RenderSurfaceBase* color, const RenderSurfaceBase* depth);
// The main view's rebuild: the main display's surface at the requested rendering size.
void RecreateMainDisplaySurface();
// Whether the main display's surface already has the requested rendering size (true without one).
bool MainDisplaySurfaceMatchesRequest();
// The engine's main target becomes the pair (the main display's engine buffers), the screen
// manager's size the colour surface's; the device's context is taken off its own thread.
void SetMainSurfacesInEngine(RenderSurfaceBase* color, RenderSurfaceBase* depth);
// The main view's rebuild with the engine's main surfaces installed after it (graphics started).
void RecreateMainViewSurface();
// Graphics are up on an API with display surfaces: the steps, the present notification, the
// main surface and its capture permission. CleanupDisplaySurfaces undoes it before the device goes.
void InitDisplaySurfaces(int32_t api);
void CleanupDisplaySurfaces();
// The part of InitDisplaySurfaces every API shares once its own preparation is done: the steps,
// the present handler, the main view's recreator, the main surface and its capture permission.
void StartDisplaySurfaces(const DisplaySurfaceSteps& steps, void (*present)());
