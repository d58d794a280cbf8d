#include "Classes/VornaAppControllerRendering.h"

#include <algorithm>
#include <memory>

#include "Classes/Displays/DisplayManager.h"
#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Classes/Displays/DisplaySurfaceMetal.h"
#include "Classes/Keyboard/KeyboardInterface.h"
#include "Classes/ShellAssertion.h"
#include "Classes/Views/ShellViewDrawingGLES.h"
#include "Classes/Views/ShellMainView.h"
#include "Classes/Views/ShellViewControllers.h"
#include "Classes/Views/ShellViews.h"
#include "Classes/Input/TouchInput.h"
#include "Classes/VornaAppController.h"
#include "Platform/GameServices/ShellScreenRecorder.h"
#include "Platform/Shell/DeviceInfo.h"
#include "Platform/Shell/ShellDisplayLink.h"
#include "Platform/Shell/ShellGLES.h"
#include "Platform/Shell/ShellGraphicsAPI.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Utilities/CommandLine.h"

namespace
{
bool RealOpenGLES(int32_t version)
{
    return SetupGLESContextFromShell(version);
}

// Metal is there when Vulkan offers a device the layer can drive; the shell keeps it.
bool RealCreateMetalDevice()
{
    return SelectMetalDevice();
}

const ShellRenderingContextFactory kRealContextFactory = {&RealOpenGLES, &RealCreateMetalDevice};
ShellRenderingContextFactory s_ContextFactory = kRealContextFactory;

struct RenderingChoice
{
    int32_t selected = 0;
    bool made = false;
    // -graphics-api named the API (null included); false also for an unknown name.
    bool explicitChoice = false;
    bool usable = false;
};
RenderingChoice s_Choice;

std::unique_ptr<ShellDisplayLink> s_DisplayLink;
bool s_PumpTouchEvents = false;
DisplayLinkTickObserver s_TickObserver = nullptr;

bool TryRenderingAPI(int32_t code)
{
    const ShellStateFlags& flags = GetShellStateFlags();
    switch (code)
    {
        case 2: return s_ContextFactory.openGLES(2);
        case 3: return flags.os70 && s_ContextFactory.openGLES(3);
        case 4: return flags.os80 && s_ContextFactory.createMetalDevice();
    }
    return false;
}

int32_t ShellCodeForEngineRenderer(int32_t renderer)
{
    switch (GfxDeviceRenderer(renderer))
    {
        case GfxDeviceRenderer::Metal: return 4;
        case GfxDeviceRenderer::OpenGLES3x: return 3;
        case GfxDeviceRenderer::OpenGLES20: return 2;
        default: break;
    }
    return 0;
}
}

void SetShellRenderingContextFactory(const ShellRenderingContextFactory* factory)
{
    s_ContextFactory = factory != nullptr ? *factory : kRealContextFactory;
}

int32_t GetRenderingAPIPreferences(int32_t maxCount, int32_t* codes)
{
    int32_t count = 0;
    if (const BuildSettings* build = TryGetBuildSettings())
    {
        const size_t walked = std::min<size_t>(build->m_GraphicsAPIs.size(), maxCount > 0 ? (size_t)maxCount : 0);
        for (size_t i = 0; i < walked; ++i)
            if (const int32_t code = ShellCodeForEngineRenderer(build->m_GraphicsAPIs[i]))
                codes[count++] = code;
    }
    if (count == 0 && maxCount > 0)
        codes[count++] = 2;
    return count;
}

void SelectRenderingAPI()
{
    if (s_Choice.made)
        VORNA_SHELL_ASSERT_AT("Classes/VornaAppController+Rendering", 129,
                              "[VornaAppController selectRenderingApi] called twice");
    s_Choice = RenderingChoice {};
    s_Choice.made = true;
    if (HasCommandLineArgument("graphics-api"))
    {
        int32_t code = 0;
        s_Choice.usable = ParseShellGraphicsAPIOption(code);
        s_Choice.explicitChoice = true;
        s_Choice.selected = s_Choice.usable ? code : 0;
    }
    else
    {
        int32_t codes[3] = {};
        const int32_t count = GetRenderingAPIPreferences(3, codes);
        for (int32_t i = 0; i < count && s_Choice.selected == 0; ++i)
            if (TryRenderingAPI(codes[i]))
                s_Choice.selected = codes[i];
        s_Choice.usable = s_Choice.selected != 0;
    }
    SetRenderingAPIFromShell(s_Choice.selected);
    // The Metal device draws for the main display's screen.
    SetMetalDisplayFactory(s_Choice.selected == kShellApiMetal ? &CreateMainMetalDisplay : nullptr);
    // Screen recordings read their frames back from GLES's frame buffer.
    ShellScreenRecorder::Shared().SetReadbackAvailable(s_Choice.selected != 0 && s_Choice.selected != kShellApiMetal);
}

bool IsRenderingAPIUsable()
{
    return s_Choice.usable;
}

int32_t GetShellRenderingAPI()
{
    if (s_Choice.selected == 0 && !s_Choice.explicitChoice)
        VORNA_SHELL_ASSERT_AT("Classes/VornaAppController+Rendering", 135,
                              "[VornaAppController renderingAPI] called before [VornaAppController selectRenderingApi]");
    return s_Choice.selected;
}

void ResetRenderingAPIChoice()
{
    s_Choice = RenderingChoice {};
    SetRenderingAPIFromShell(0);
    SetMetalDisplayFactory(nullptr);
    ShellScreenRecorder::Shared().SetReadbackAvailable(true);
}

int32_t DisplayLinkIntervalForRate(int32_t rate)
{
    if (rate < 1)
        return 1;
    return (int32_t)(60.0f / (float)rate);
}

int32_t GetDisplayLinkFrameRate()
{
    const int32_t target = GetTargetFrameRate();
    if (target <= 0)
        return 30;
    return target > 60 ? 60 : target;
}

void CreateDisplayLink()
{
    s_DisplayLink = std::make_unique<ShellDisplayLink>(&RepaintDisplayLink);
    // Later target frame rates reach the link unclamped.
    SetFramerateChangeCallback(&CallbackFramerateChange);
    CallbackFramerateChange(GetDisplayLinkFrameRate());
    if (ShellRunLoop* loop = GetShellRunLoop())
        s_DisplayLink->AddToRunLoop(*loop);
}

ShellDisplayLink* GetShellDisplayLink()
{
    return s_DisplayLink.get();
}

void DestroyDisplayLink()
{
    if (s_DisplayLink != nullptr)
        SetFramerateChangeCallback(nullptr);
    s_DisplayLink.reset();
}

void CallbackFramerateChange(int32_t rate)
{
    const int32_t interval = DisplayLinkIntervalForRate(rate);
    s_PumpTouchEvents = interval <= 1 && GetCPUCount() > 1;
    if (s_DisplayLink != nullptr)
        s_DisplayLink->SetFrameInterval(interval);
}

bool IsTouchPumpingOn()
{
    return s_PumpTouchEvents;
}

void SetDisplayLinkTickObserver(DisplayLinkTickObserver observer)
{
    s_TickObserver = observer;
}

void RepaintDisplayLink()
{
    ShellDisplayLink* link = s_DisplayLink.get();
    if (link == nullptr)
        return;
    // The tick count includes this tick: observers see ticks from 0.
    if (s_TickObserver != nullptr)
        s_TickObserver(link->GetTickCount() - 1);
    // An observer's event may have ended the link (a terminate).
    link = s_DisplayLink.get();
    if (link == nullptr)
        return;
    link->SetPaused(true);
    if (!GetShellStateFlags().inactiveOrQuitting)
    {
        Repaint();
        // Touch pumping: the headless host has no pending input sources to deliver.
    }
    if (ShellDisplayLink* still = s_DisplayLink.get())
        still->SetPaused(false);
}

void Repaint()
{
    // The scripts' orientation request first, then a keyboard they asked for, then the surface.
    if (ShellViewHandling* views = GetShellViewHandling())
        views->CheckOrientationRequest();
    UpdateKeyboardRequest();
    if (ShellMainView* view = GetShellMainView())
        view->RecreateSurfaceIfNeeded();
    if (!IsPlayerPaused())
        RunOneFrame();
    else if (ShellViewsNeedPresent())
        RepresentMainDisplayGLES();
}

void RunOneFrame()
{
    // The frame's touches, sensors and controllers reach the engine before its player loop.
    SampleSensorsAndControllers();
    // The main display surface's context is current for the frame when OpenGL ES runs on this
    // thread, and the previous one again after it; before the surface exists, the shell's context.
    // A render thread that owns the device keeps its context.
    const DisplayConnection* main = DisplayManager::Instance()->GetMainDisplay();
    if (!IsBackendGfxDeviceThread())
    {
        RunPlayerLoopStep();
        return;
    }
    const DisplaySurfaceRecord* surface = main != nullptr ? main->GetSurface() : nullptr;
    if (surface == nullptr && GetShellGLESContextAPI() != 0)
        MakeMainGLESContextCurrent();
    if (surface == nullptr)
    {
        RunPlayerLoopStep();
        return;
    }
    SurfaceContextScope scope(*surface);
    RunPlayerLoopStep();
}

void CallbackGfxInited()
{
    GetShellStateFlags().graphicsInited = true;
    // The main display's buffers for the current size become the engine's main surfaces.
    InitDisplaySurfaces(s_Choice.selected);
}
