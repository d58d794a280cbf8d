/*
 * Keeps one connection for each registered screen and drives their surfaces through setup, frames,
 * resizing and cleanup. The first screen given at creation becomes the main display, and it stays
 * registered until the manager is destroyed. Changes to the connection list and walks that run
 * surface steps take the connections lock, while plain lookups do not. Size queries create missing
 * surfaces on demand. For the main view, a resize rebuilds the buffers, hands the new surfaces to
 * the engine, tells the plug-ins and then draws one frame without presenting it.
 */
#include "Classes/Displays/DisplayManager.h"

#include <algorithm>

#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/Displays/DisplaySurfaceMetal.h"
#include "Classes/PendingPlatformEvents.h"
#include "Classes/RenderPluginDelegate.h"
#include "Classes/Views/ScreenManagerShell.h"
#include "Classes/ShellAssertion.h"
#include "Classes/Views/ShellMainView.h"
#include "Classes/Displays/ScreenRecordingCaptureGLES.h"
#include "Classes/Views/ShellViewDrawingGLES.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/VornaAppControllerRendering.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Player/PlayerStartup.h"

namespace displaymanager
{
DisplayManager* s_Instance = nullptr;
// Static storage that UpdateDisplayRecord hands out by pointer; kRecordCount must match the
// array's length.
DisplaySizeRecord s_Records[8] = {};
constexpr int32_t kRecordCount = 8;
}

// Has to run before the first Instance call, which would otherwise create an empty manager and
// make this one assert and ignore its screens.
void DisplayManager::Initialize(const std::vector<ShellScreen*>& screens)
{
    if (displaymanager::s_Instance != nullptr)
    {
        VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "[DisplayManager Initialize] called after creating handler");
        return;
    }
    displaymanager::s_Instance = VORNA_NEW(DisplayManager, kMemManager)(screens);
}

// Creates a manager without screens when there is none, so the result can be used directly, but
// callers still test the main display for null.
DisplayManager* DisplayManager::Instance()
{
    if (displaymanager::s_Instance == nullptr)
        displaymanager::s_Instance = VORNA_NEW(DisplayManager, kMemManager)(std::vector<ShellScreen*>());
    return displaymanager::s_Instance;
}

// For callers that must not create a manager just by asking; null when there is none.
DisplayManager* DisplayManager::Existing()
{
    return displaymanager::s_Instance;
}

// Deleting the manager deletes its connections, whose destructors release graphics objects through
// the installed steps. Those steps must therefore still be in place here.
void DisplayManager::Destroy()
{
    if (displaymanager::s_Instance != nullptr)
        VORNA_DELETE(displaymanager::s_Instance, kMemManager);
    displaymanager::s_Instance = nullptr;
}

DisplayManager::DisplayManager(const std::vector<ShellScreen*>& screens)
{
    // The first screen is flagged as main by pointer comparison. A repeated pointer is skipped by
    // RegisterScreen, so A, A, B gives two connections.
    for (ShellScreen* screen : screens)
        RegisterScreen(screen, screen == screens.front());
    if (!m_Connections.empty())
        m_MainDisplay = m_Connections.front();
}

DisplayManager::~DisplayManager()
{
    for (DisplayConnection* connection : m_Connections)
        VORNA_DELETE(connection, kMemManager);
}

// Does nothing for a screen that already has a connection. A screen that comes back after a
// disconnect gets a new connection but no second entry in the known list.
void DisplayManager::RegisterScreen(ShellScreen* screen, bool mainScreen)
{
    if (Find(screen) != nullptr)
        return;
    if (std::find(m_KnownScreens.begin(), m_KnownScreens.end(), screen) == m_KnownScreens.end())
        m_KnownScreens.push_back(screen);
    DisplayConnection* connection = VORNA_NEW(DisplayConnection, kMemManager)(screen, mainScreen);
    // The connection is built before the lock is taken, so the lock covers only the change to the
    // list.
    Mutex::AutoLock lock(m_ConnectionsLock);
    m_Connections.push_back(connection);
}

// Takes no lock, so DestroyDisplaySurfaces can call it while holding one.
DisplayConnection* DisplayManager::Find(const ShellScreen* screen) const
{
    for (DisplayConnection* connection : m_Connections)
        if (connection->GetScreen() == screen)
            return connection;
    return nullptr;
}

// The key may be any address; it is only compared with known screens and never dereferenced. An
// unknown key asserts, while a known screen that has been disconnected just gives null.
DisplayConnection* DisplayManager::operator[](const void* key) const
{
    if (std::find(m_KnownScreens.begin(), m_KnownScreens.end(), key) == m_KnownScreens.end())
    {
        VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "DisplayManager allows only UIScreen as subscript");
        return nullptr;
    }
    return Find(static_cast<const ShellScreen*>(key));
}

// Returns a copy, so the caller's loop is not affected by later changes to the connections.
std::vector<ShellScreen*> DisplayManager::GetScreens() const
{
    std::vector<ShellScreen*> screens;
    for (DisplayConnection* connection : m_Connections)
        screens.push_back(connection->GetScreen());
    return screens;
}

void DisplayManager::ScreenDidConnect(ShellScreen* screen)
{
    RegisterScreen(screen, false);
    SendDisplayListToScripts();
}

// The main display is skipped even when its own screen is named. The notice goes out whether or
// not a connection was removed.
void DisplayManager::ScreenDidDisconnect(ShellScreen* screen)
{
    for (size_t i = 0; i < m_Connections.size(); ++i)
    {
        DisplayConnection* connection = m_Connections[i];
        if (connection->GetScreen() != screen || connection == m_MainDisplay)
            continue;
        // Cameras are detached first, because deleting the connection can destroy the engine
        // surfaces they target.
        if (const DisplaySurfaceRecord* surface = connection->GetSurface())
            DetachCamerasFromSurface(surface->engineColorBuffer, surface->engineDepthBuffer);
        {
            // Held until the connection is gone: a present walking the map waits for it.
            Mutex::AutoLock lock(m_ConnectionsLock);
            m_Connections.erase(m_Connections.begin() + static_cast<std::ptrdiff_t>(i));
            VORNA_DELETE(connection, kMemManager);
        }
        // The erase shifted the later entries, and a screen has at most one connection, so the
        // loop ends here.
        break;
    }
    SendDisplayListToScripts();
}

// Walks a member vector that is refilled each time, which reuses its storage. The lock is held
// throughout, including any surface recreation a connection does after presenting.
void DisplayManager::Present()
{
    Mutex::AutoLock lock(m_ConnectionsLock);
    m_PresentSnapshot.assign(m_Connections.begin(), m_Connections.end());
    for (DisplayConnection* connection : m_PresentSnapshot)
        if (connection->GetSurface() != nullptr)
            connection->Present();
}

void DisplayManager::StartFrameRendering()
{
    RunFrameStep(&DisplaySurfaceSteps::beginFrame);
}

void DisplayManager::EndFrameRendering()
{
    RunFrameStep(&DisplaySurfaceSteps::endFrame);
}

// The member pointer picks which optional step to run, so frame start and end share one loop. A
// table that leaves the step null costs nothing more than the test, and records of another api are
// passed over.
void DisplayManager::RunFrameStep(void (*DisplaySurfaceSteps::*step)(DisplaySurfaceRecord&))
{
    const DisplaySurfaceSteps* steps = GetDisplaySurfaceSteps();
    if (steps == nullptr || steps->*step == nullptr)
        return;
    Mutex::AutoLock lock(m_ConnectionsLock);
    for (DisplayConnection* connection : m_Connections)
        if (DisplaySurfaceRecord* surface = connection->GetSurface(); surface != nullptr && surface->api == steps->api)
            (steps->*step)(*surface);
}

// Goes through Instance, so asking before Initialize creates an empty manager.
int32_t GetDisplayCount() { return DisplayManager::Instance()->GetDisplayCount(); }
bool IsDisplayAvailable(const ShellScreen* screen) { return DisplayManager::Instance()->IsAvailable(screen); }

void EnsureDisplaySurface(DisplayConnection& connection)
{
    // The view comes first because RecreateSurface takes its size from the view's bounds.
    connection.EnsureView();
    const DisplaySurfaceSteps* steps = GetDisplaySurfaceSteps();
    DisplaySurfaceRecord* surface = connection.GetSurface();
    // A missing record always counts as missing buffers. For a record of the current api the steps
    // decide, using hasRenderingObjects if given and systemBuffersExist otherwise; a record of
    // another api is left as it is.
    const bool buffersMissing = surface == nullptr ||
        (steps != nullptr && surface->api == steps->api &&
            !(steps->hasRenderingObjects != nullptr ? steps->hasRenderingObjects : steps->systemBuffersExist)(*surface));
    if (!buffersMissing)
        return;
    Mutex::AutoLock lock(DisplayManager::Instance()->GetConnectionsLock());
    // The two -1 values ask for the system size, so target and system size come out equal.
    connection.RecreateSurface({0, -1, -1, 0, 0, 0});
}

namespace displaymanager
{
// When this returns a connection, its record exists: either it was there or RecreateSurface has
// just made it. The size queries below rely on that and read GetSurface without a null test.
DisplayConnection* EnsuredConnection(const ShellScreen* screen)
{
    DisplayConnection* connection = DisplayManager::Instance()->Find(screen);
    if (connection != nullptr)
        EnsureDisplaySurface(*connection);
    return connection;
}
}

// Gives the screen's own pixel size, which a requested resolution does not change. On false the
// two outputs are not written.
bool GetDisplaySystemSize(const ShellScreen* screen, int32_t& width, int32_t& height)
{
    DisplayConnection* connection = displaymanager::EnsuredConnection(screen);
    if (connection == nullptr)
        return false;
    width = static_cast<int32_t>(connection->GetSurface()->systemWidth);
    height = static_cast<int32_t>(connection->GetSurface()->systemHeight);
    return true;
}

// Gives the size drawn at: with 1280 by 720 requested on a 1920 by 1080 screen this returns 1280
// by 720, where GetDisplaySystemSize returns 1920 by 1080.
bool GetDisplayRenderingSize(const ShellScreen* screen, int32_t& width, int32_t& height)
{
    DisplayConnection* connection = displaymanager::EnsuredConnection(screen);
    if (connection == nullptr)
        return false;
    width = static_cast<int32_t>(connection->GetSurface()->targetWidth);
    height = static_cast<int32_t>(connection->GetSurface()->targetHeight);
    return true;
}

// Releases only the engine surfaces; the records and connections stay.
void DestroyDisplaySurfaces()
{
    const DisplaySurfaceSteps* steps = GetDisplaySurfaceSteps();
    if (steps == nullptr)
        return;
    Mutex::AutoLock lock(DisplayManager::Instance()->GetConnectionsLock());
    for (ShellScreen* screen : DisplayManager::Instance()->GetScreens())
    {
        // Find cannot fail here, because the screens come from the same connection list and the
        // lock is held.
        DisplaySurfaceRecord* surface = DisplayManager::Instance()->Find(screen)->GetSurface();
        if (surface != nullptr && surface->api == steps->api)
            steps->destroyEngineBuffers(*surface);
    }
}

// The index must fit both the fixed table and the current screen list, so with two screens only 0
// and 1 are valid. The result points at shared storage that the next call for that index
// overwrites, and the call may create the display's surface.
const DisplaySizeRecord* UpdateDisplayRecord(int32_t index)
{
    const std::vector<ShellScreen*> screens = DisplayManager::Instance()->GetScreens();
    if (index < 0 || index >= displaymanager::kRecordCount || index >= static_cast<int32_t>(screens.size()))
        return nullptr;
    DisplaySizeRecord& record = displaymanager::s_Records[index];
    GetDisplayRenderingSize(screens[static_cast<size_t>(index)], record.renderingWidth, record.renderingHeight);
    return &record;
}

std::vector<ShellScreen*> SendDisplayListToScripts()
{
    QueueDisplaysUpdatedNotice();
    return DisplayManager::Instance()->GetScreens();
}

void DetachCamerasFromSurface(const RenderSurfaceBase* color, const RenderSurfaceBase* depth)
{
    // With neither surface there is nothing a camera could target. The tests below also skip a
    // single null, so that a camera without a target does not match it.
    if (color == nullptr && depth == nullptr)
        return;
    dynamic_array<Object*> cameras(kMemTempAlloc);
    Object::FindObjectsOfType(Camera::kClassID, cameras, false);
    for (Object* object : cameras)
    {
        Camera& camera = *static_cast<Camera*>(object);
        bool targets = depth != nullptr && camera.GetTargetDepthBuffer() == depth;
        for (int32_t i = 0; i < camera.GetTargetColorBufferCount() && !targets; ++i)
            targets = color != nullptr && camera.GetTargetColorBuffer(i) == color;
        // One matching buffer is enough to drop the camera's whole custom target.
        if (targets)
            camera.SetTargetTexture(0);
    }
}

void RecreateMainDisplaySurface()
{
    DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay();
    if (main == nullptr)
        return;
    const ShellScreenSize requested = GetRequestedRenderingSize();
    const DisplaySurfaceRecord* surface = main->GetSurface();
    // Settings not part of the request are carried over from the record, or are 0 when there is
    // none.
    RenderingSurfaceParams params = {surface != nullptr ? surface->msaaSampleCount : 0, requested.width, requested.height,
        surface != nullptr ? surface->srgb : 0, surface != nullptr ? surface->noDepthAndStencil : 0, 0};
    // A render plug-in may change the request.
    NotifyBeforeMainDisplaySurfaceRecreate(&params);
    // Locked only after the plug-ins were notified, so their code runs without the connections
    // lock.
    Mutex::AutoLock lock(DisplayManager::Instance()->GetConnectionsLock());
    main->RecreateSurface(params);
}

// True also when there is no manager, main display or record, since nothing could be rebuilt then.
// A side of zero or less matches any size: a request of 1280 by 0 matches a 1280 by 1080 target.
bool MainDisplaySurfaceMatchesRequest()
{
    DisplayManager* manager = DisplayManager::Existing();
    const DisplayConnection* main = manager != nullptr ? manager->GetMainDisplay() : nullptr;
    if (main == nullptr || main->GetSurface() == nullptr)
        return true;
    const ShellScreenSize requested = GetRequestedRenderingSize();
    const DisplaySurfaceRecord& surface = *main->GetSurface();
    return (requested.width <= 0 || surface.targetWidth == static_cast<uint32_t>(requested.width)) &&
           (requested.height <= 0 || surface.targetHeight == static_cast<uint32_t>(requested.height));
}

void SetMainSurfacesInEngine(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The engine takes the pair together, so with either one missing it keeps its present surfaces
    // and rendering size.
    if (color == nullptr || depth == nullptr)
        return;
    if (const GfxDevice* device = BackendGfxDevice(); device != nullptr && device->GetRenderer() == GfxDeviceRenderer::Metal)
        SetMainSurfacesInEngineMTL(color, depth);
    else
    {
        // The render thread hands the device's context over while the surfaces change.
        GfxDeviceContextScope ownership;
        GLES::SetShellMainSurfaces(color, depth);
    }
    SetRenderingSize(color->width, color->height);
}

void RecreateMainViewSurface()
{
    ShellStateFlags& flags = GetShellStateFlags();
    // Before graphics are up there are no engine surfaces to replace, so the call is ignored.
    if (!flags.graphicsInited)
        return;
    DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay();
    // The view's bounds as laid out last (a turn of the virtual screen swaps its sides).
    if (const ShellMainView* view = GetShellMainView(); view != nullptr && main != nullptr)
        main->CreateWithView(view->GetWidth(), view->GetHeight(), view->GetScale());
    RecreateMainDisplaySurface();
    if (main == nullptr || main->GetSurface() == nullptr)
        return;
    // The engine pointers are read again after the rebuild, which may have replaced them, and the
    // plug-ins are told once the engine has the new ones.
    SetMainSurfacesInEngine(main->GetSurface()->engineColorBuffer, main->GetSurface()->engineDepthBuffer);
    NotifyAfterMainDisplaySurfaceRecreate();
    // The new size is drawn at once, without showing the frame drawn while it changed.
    if (flags.started)
    {
        // Set only around this one frame; left on, it would keep later frames from being shown. A
        // paused player draws nothing here.
        flags.presentSuppressed = true;
        if (GetPlayerRunState() != kPlayerPaused)
            RunOneFrame();
        flags.presentSuppressed = false;
    }
}

namespace displaymanager
{
// A free function, because the present handler is a plain function pointer and cannot carry the
// manager.
void PresentDisplays()
{
    DisplayManager::Instance()->Present();
}
}

// The requested api and the renderer of the backend device must agree, otherwise nothing is set
// up. Metal branches off early and does not go through StartDisplaySurfaces, so no present handler
// is installed on that path.
void InitDisplaySurfaces(int32_t api)
{
    GfxDevice* device = BackendGfxDevice();
    if (api == kShellApiMetal && device != nullptr && device->GetRenderer() == GfxDeviceRenderer::Metal)
    {
        InitDisplaySurfacesMetal();
        return;
    }
    if ((api != kShellApiGLES2 && api != kShellApiGLES3) || device == nullptr ||
        (device->GetRenderer() != GfxDeviceRenderer::OpenGLES20 && device->GetRenderer() != GfxDeviceRenderer::OpenGLES3x))
        return;
    // The device is set before the GLES rendering setup and before the first surfaces are made.
    GLES::SetShellSurfaceDevice(static_cast<GfxDeviceGLES*>(device));
    InitRenderingGLES(api);
    StartDisplaySurfaces(GetDisplaySurfaceStepsGLES(), &displaymanager::PresentDisplays);
}

void StartDisplaySurfaces(const DisplaySurfaceSteps& steps, void (*present)())
{
    // Installed before InitRendering, which copies the api from these steps into a new record. The
    // handlers are set even without a main display, so later screens can still be presented.
    SetDisplaySurfaceSteps(&steps);
    SetShellPresentHandler(present);
    ShellMainView::SetSurfaceRecreator(&RecreateMainViewSurface);
    DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay();
    if (main == nullptr)
        return;
    main->InitRendering();
    // Plug-ins see the surface record before its first buffers are made.
    NotifyMainDisplayInited(main->GetSurface());
    // With a view, the rebuild goes through the view, which was given RecreateMainViewSurface
    // above; without one it is called directly.
    if (ShellMainView* view = GetShellMainView())
        view->RecreateSurface();
    else
        RecreateMainViewSurface();
    // Capture is allowed only after the first buffers have been attempted.
    if (main->GetSurface() != nullptr)
        main->GetSurface()->captureAllowed = 1;
}

// Engine surfaces are released first, then the handlers are removed so that no present or resize
// reaches them. The GLES device pointer is cleared last, after the drawing and capture objects are
// released.
void CleanupDisplaySurfaces()
{
    DestroyDisplaySurfaces();
    CleanupDisplaySurfacesMetal();
    SetShellPresentHandler(nullptr);
    ShellMainView::SetSurfaceRecreator(nullptr);
    ReleaseShellViewDrawingGLES();
    ReleaseRecordedFrameCaptureGLES();
    GLES::SetShellSurfaceDevice(nullptr);
}
