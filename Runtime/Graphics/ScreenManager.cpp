/*
 * Holds the screen state common to all platforms and the single screen manager instance. A
 * resolution request is stored as four pending values, where -1 means unspecified, and takes
 * effect only when ApplyPendingResolution fills the gaps from the current state and calls
 * SetResolutionImmediate. Several virtual methods do nothing here and leave the work to the
 * subclass. The factory has to be set before CreateScreenManager, and the instance exists from
 * then until DestroyScreenManager.
 */
#include "Runtime/Graphics/ScreenManager.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace screenmanagerstate
{
ScreenManager* s_Instance = nullptr;
ScreenManagerFactory s_Factory = nullptr;
ScreenManager::RotationReevaluator s_RotationReevaluator = nullptr;
}

ScreenManager::ScreenManager() = default;
ScreenManager::~ScreenManager() = default;

// Replaces the previous request whole: a -1 here also erases a value requested earlier.
void ScreenManager::RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate)
{
    m_PendingWidth = width;
    m_PendingHeight = height;
    m_PendingFullscreen = fullscreen;
    m_PendingRefreshRate = refreshRate;
}

bool ScreenManager::HasPendingResolution() const
{
    return m_PendingWidth != -1 || m_PendingHeight != -1 || m_PendingFullscreen != -1 || m_PendingRefreshRate != -1;
}

bool ScreenManager::ApplyPendingResolution()
{
    if (!HasPendingResolution())
        return false;
    // On a 1920 x 1080 screen, a request of width 1280 with the rest at -1 applies 1280 x 1080 and
    // keeps the fullscreen state and refresh rate.
    const int32_t width = m_PendingWidth != -1 ? m_PendingWidth : GetWidth();
    const int32_t height = m_PendingHeight != -1 ? m_PendingHeight : GetHeight();
    const bool fullscreen = m_PendingFullscreen != -1 ? m_PendingFullscreen == 1 : IsFullscreen();
    const int32_t refreshRate = m_PendingRefreshRate != -1 ? m_PendingRefreshRate : GetCurrentResolution().refreshRate;
    SetResolutionImmediate(width, height, fullscreen, refreshRate);
    // Cleared whatever SetResolutionImmediate returned, so a request is tried once. The true
    // result says that a request was handled, not that the mode changed.
    m_PendingWidth = m_PendingHeight = m_PendingFullscreen = m_PendingRefreshRate = -1;
    return true;
}

bool ScreenManager::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    // The base class cannot change the mode and says so.
    return false;
}

void ScreenManager::SetActiveDisplay(int32_t) {}

std::vector<ScreenResolution> ScreenManager::GetResolutions() const
{
    return {};
}

ScreenResolution ScreenManager::GetCurrentResolution() const
{
    // A refresh rate of 0 stands in, as the base class has none to report.
    return {GetWidth(), GetHeight(), 0};
}

void ScreenManager::SetShowCursor(bool) {}
void ScreenManager::SetCursorLockMode(int32_t) {}
void ScreenManager::SetSleepTimeout(int32_t) {}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // The call below applies the momentary visibility, hidden while the cursor is locked. An
    // override may store that in m_ShowCursor, so the earlier value is put back.
    const bool keptShowCursor = m_ShowCursor;
    SetShowCursor(GetShowCursor() && GetCursorLockMode() != 1);
    m_ShowCursor = keptShowCursor;
}

// Turns a partial request into a complete one, with unset fields taken from the current state.
// Afterwards a request is pending even if there was none before.
void ScreenManager::RequestCurrentResolution()
{
    const int32_t width = m_PendingWidth != -1 ? m_PendingWidth : GetWidth();
    const int32_t height = m_PendingHeight != -1 ? m_PendingHeight : GetHeight();
    const int32_t fullscreen = m_PendingFullscreen != -1 ? m_PendingFullscreen : (IsFullscreen() ? 1 : 0);
    const int32_t refreshRate = m_PendingRefreshRate != -1 ? m_PendingRefreshRate : GetCurrentResolution().refreshRate;
    RequestResolution(width, height, fullscreen, refreshRate);
}

void ScreenManager::SetRequestedOrientation(int32_t code)
{
    m_RequestedOrientation = code;
}

void ScreenManager::SetScreenOrientation(int32_t code)
{
    m_RequestedOrientation = code;
}

void ScreenManager::SetAllowedOrientation(int32_t bit, bool allowed)
{
    if (allowed)
        m_AllowedOrientations |= bit;
    else
        m_AllowedOrientations &= ~bit;
    // Runs on every call, even when the mask did not change.
    if (screenmanagerstate::s_RotationReevaluator != nullptr)
        screenmanagerstate::s_RotationReevaluator();
}

void ScreenManager::InitOrientations(const bool allowedBySettingsOrientation[4])
{
    // Landscape right is bit 8, landscape left bit 4.
    static const int32_t kBits[4] = {1, 2, 8, 4};
    // Answers of true, false, true, true give the mask 1 + 8 + 4 = 13. Going through
    // SetAllowedOrientation also clears refused bits and calls the re-evaluator four times if one
    // is set.
    for (int32_t index = 0; index < 4; ++index)
        SetAllowedOrientation(kBits[index], allowedBySettingsOrientation[index]);
}

void ScreenManager::SetDefaultOrientation(int32_t playerSettingsOrientation)
{
    static const int32_t kCodes[4] = {kScreenPortrait, kScreenPortraitUpsideDown, kScreenLandscapeRight, kScreenLandscapeLeft};
    // Index 2 requests code 4 and index 3 code 3, as the two landscapes are in opposite order. Any
    // other index leaves the current request alone.
    if (playerSettingsOrientation >= 0 && playerSettingsOrientation < 4)
        SetRequestedOrientation(kCodes[playerSettingsOrientation]);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    // Allowing the lock again does not restore a lock dropped here.
    if (!allow)
        SetCursorLockMode(0);
}

void ScreenManager::SetRotationReevaluator(RotationReevaluator reevaluator)
{
    screenmanagerstate::s_RotationReevaluator = reevaluator;
}

void SetScreenManagerFactory(ScreenManagerFactory factory)
{
    screenmanagerstate::s_Factory = factory;
}

void CreateScreenManager()
{
    // An existing instance is kept, so a second call has no effect.
    if (screenmanagerstate::s_Instance != nullptr || screenmanagerstate::s_Factory == nullptr)
        return;
    screenmanagerstate::s_Instance = screenmanagerstate::s_Factory();
}

void DestroyScreenManager()
{
    // The object returned by the factory is owned here and freed under kMemManager.
    VORNA_DELETE(screenmanagerstate::s_Instance, kMemManager);
    screenmanagerstate::s_Instance = nullptr;
}

ScreenManager* GetScreenManagerInstance()
{
    return screenmanagerstate::s_Instance;
}

ScreenManager& GetScreenManager()
{
    // Valid only while the instance exists; callers that may run earlier or later should test
    // GetScreenManagerInstance.
    return *screenmanagerstate::s_Instance;
}
