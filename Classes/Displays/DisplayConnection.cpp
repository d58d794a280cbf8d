/*
 * Turns a screen's size in points into a surface record with pixel sizes, and rebuilds only the
 * buffers that a change affects. The graphics work goes through one process-wide table of steps,
 * which is used on a record only when both name the same api. A view must size the connection
 * before RecreateSurface, which makes the record if needed, compares it with the request, stores
 * the new values and then runs the steps. A resolution asked for in between waits in the
 * connection until Present has shown the current frame.
 */
#include "Classes/Displays/DisplayConnection.h"

#include <cmath>

#include "Classes/ShellAssertion.h"
#include "Runtime/Memory/Allocation.h"

namespace displaysurface
{
const DisplaySurfaceSteps* s_Steps = nullptr;
bool s_MsaaSupported = false;
}

void SetDisplaySurfaceSteps(const DisplaySurfaceSteps* steps) { displaysurface::s_Steps = steps; }
const DisplaySurfaceSteps* GetDisplaySurfaceSteps() { return displaysurface::s_Steps; }
void SetDisplayMsaaSupported(bool supported) { displaysurface::s_MsaaSupported = supported; }
bool IsDisplayMsaaSupported() { return displaysurface::s_MsaaSupported; }

// Keeps the screen pointer without owning it. The pixel size is points times scale: 400 by 300 at
// scale 2 gives 800 by 600.
DisplayConnection::DisplayConnection(ShellScreen* screen, bool mainScreen)
    : m_Screen(screen)
    , m_MainScreen(mainScreen)
{
    m_ScreenWidth = screen->width * screen->scale;
    m_ScreenHeight = screen->height * screen->scale;
}

DisplayConnection::~DisplayConnection()
{
    if (m_Surface == nullptr)
        return;
    const DisplaySurfaceSteps* steps = GetDisplaySurfaceSteps();
    // A record of another api holds data these steps cannot interpret, so only the record itself
    // is deleted then.
    if (steps != nullptr && steps->api == m_Surface->api)
        steps->destroySurface(*m_Surface);
    VORNA_DELETE(m_Surface, kMemGfxDevice);
}

// May be called again to resize. Bounds of 100.5 by 50 at scale 2 round to 101 by 50 points and
// give 202 by 100 pixels.
void DisplayConnection::CreateWithView(double boundsWidth, double boundsHeight, double scale)
{
    m_HasView = true;
    m_ViewWidth = boundsWidth;
    m_ViewHeight = boundsHeight;
    m_ViewScale = scale;
    // Bounds rounded to whole points in single precision, halves away from zero.
    m_ScreenWidth = scale * std::round(static_cast<float>(boundsWidth));
    m_ScreenHeight = scale * std::round(static_cast<float>(boundsHeight));
}

void DisplayConnection::CreateView()
{
    if (m_MainScreen)
    {
        VORNA_SHELL_ASSERT_AT(__FILE__, __LINE__, "DisplayConnection for mainScreen should be created with createWithWindow:andView:");
        return;
    }
    if (m_HasView)
        return;
    CreateWithView(m_Screen->width, m_Screen->height, m_Screen->scale);
}

void DisplayConnection::EnsureView()
{
    if (m_HasView)
        return;
    if (m_MainScreen)
        CreateWithView(m_Screen->width, m_Screen->height, m_Screen->scale);
    else
        CreateView();
}

// The record is made once. Without installed steps it stays a plain size record, and later calls
// return early without giving it an api.
void DisplayConnection::InitRendering()
{
    if (m_Surface != nullptr)
        return;
    m_Surface = VORNA_NEW(DisplaySurfaceRecord, kMemGfxDevice)();
    const DisplaySurfaceSteps* steps = GetDisplaySurfaceSteps();
    if (steps == nullptr)
        return;
    m_Surface->api = steps->api;
    steps->initRendering(*m_Surface);
}

void DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    // Makes sure the record exists, so the reference below can be taken even on a first call.
    InitRendering();
    DisplaySurfaceRecord& s = *m_Surface;
    m_ScreenWidth = m_ViewWidth * m_Screen->scale;
    m_ScreenHeight = m_ViewHeight * m_Screen->scale;
    // The cast drops any fraction: 750.6 becomes 750.
    const uint32_t newWidth = static_cast<uint32_t>(m_ScreenWidth);
    const uint32_t newHeight = static_cast<uint32_t>(m_ScreenHeight);
    const DisplaySurfaceSteps* steps = GetDisplaySurfaceSteps();
    // Runs before the comparisons below, so they see whatever this step changes in the record.
    if (steps != nullptr && steps->api == s.api && steps->viewSized != nullptr)
        steps->viewSized(s, newWidth, newHeight);

    // Decisions against the record as it was, before any field changes.
    const bool systemSizeChanged = s.systemWidth != newWidth || s.systemHeight != newHeight;
    const bool msaaChanged = IsDisplayMsaaSupported() && s.msaaSampleCount != params.msaaSampleCount;
    // A size of zero or less means the system size, here still the old one. If the system goes
    // from 800 to 1000 with no size requested, wanted and target are both 800 and
    // renderSizeChanged stays false; systemSizeChanged triggers the rebuild instead.
    const uint32_t wantedWidth = params.renderWidth > 0 ? static_cast<uint32_t>(params.renderWidth) : s.systemWidth;
    const uint32_t wantedHeight = params.renderHeight > 0 ? static_cast<uint32_t>(params.renderHeight) : s.systemHeight;
    const bool renderSizeChanged = s.targetWidth != wantedWidth || s.targetHeight != wantedHeight;
    const bool cacheChanged = s.useVideoTextureCache != params.useVideoTextureCache;
    const bool depthChanged = s.noDepthAndStencil != params.noDepthAndStencil;

    s.noDepthAndStencil = params.noDepthAndStencil;
    s.systemWidth = newWidth;
    s.systemHeight = newHeight;
    s.targetWidth = params.renderWidth > 0 ? static_cast<uint32_t>(params.renderWidth) : s.systemWidth;
    s.targetHeight = params.renderHeight > 0 ? static_cast<uint32_t>(params.renderHeight) : s.systemHeight;
    // Without multisampling support the count is stored as 0 and msaaChanged is false, so a
    // requested count cannot cause a rebuild every time.
    s.msaaSampleCount = IsDisplayMsaaSupported() ? params.msaaSampleCount : 0;
    s.useVideoTextureCache = params.useVideoTextureCache;
    s.srgb = params.srgb;

    // The sizes are already stored, so they can be queried even when no buffers can be made.
    if (steps == nullptr || steps->api != s.api)
        return;
    // Missing buffers force this step even at an unchanged size, as on the first call after the
    // record is made.
    const bool systemStep = systemSizeChanged || !steps->systemBuffersExist(s);
    const bool targetStep = renderSizeChanged || systemSizeChanged || cacheChanged || msaaChanged;
    const bool depthStep = depthChanged || msaaChanged || systemSizeChanged || renderSizeChanged;
    if (systemStep)
        steps->createSystemBuffers(s);
    if (targetStep)
        steps->createTargetBuffers(s);
    if (depthStep)
        steps->createDepthBuffer(s);
    // A new depth buffer alone also rebuilds the engine buffers: the engine's depth surface
    // would otherwise still name the deleted one.
    if (systemStep || targetStep || depthStep)
        steps->createEngineBuffers(s);
}

// Shows the finished frame from the current buffers first and only then applies a waiting
// resolution, since recreation may replace those buffers.
void DisplayConnection::Present()
{
    if (m_Surface == nullptr)
        return;
    const DisplaySurfaceSteps* steps = GetDisplaySurfaceSteps();
    if (steps != nullptr && steps->api == m_Surface->api)
    {
        steps->preparePresent(*m_Surface);
        steps->present(*m_Surface);
    }
    if (!m_NeedRecreateSurface)
        return;
    const RenderingSurfaceParams params = {m_Surface->msaaSampleCount, static_cast<int32_t>(m_RequestedWidth),
        static_cast<int32_t>(m_RequestedHeight), m_Surface->srgb, m_Surface->noDepthAndStencil,
        m_Surface->videoTextureCache != nullptr ? 1 : 0};
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    // Replaces the request with the size really used: 1280 by 0 on a 1920 by 1080 system becomes
    // 1280 by 1080.
    m_RequestedWidth = m_Surface->targetWidth;
    m_RequestedHeight = m_Surface->targetHeight;
}

// Only stores the request, so a second call before the next Present overwrites the first.
void DisplayConnection::RequestRenderingResolution(double width, double height)
{
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_NeedRecreateSurface = true;
}
