// The engine's view of the screen: size, DPI and refresh rate, the scripts' pending resolution
// request, the requested orientation and the allowed-orientation mask, cursor state (kept for
// the scripting API on a touch device) and the sleep time-out. The shell supplies the subclass
// that answers from its own screen state; the factory it installs is what CreateScreenManager
// makes.
#pragma once

#include <cstdint>
#include <vector>

// Screen orientation codes: 1 portrait, 2 portrait upside down, 3 and 4 the two landscapes,
// 5 automatic rotation.
enum ScreenOrientationCode : int32_t
{
    kScreenOrientationUnknown = 0,
    kScreenPortrait = 1,
    kScreenPortraitUpsideDown = 2,
    kScreenLandscapeLeft = 3,
    kScreenLandscapeRight = 4,
    kScreenAutoRotation = 5,
};

struct ScreenResolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

class ScreenManager
{
public:
    ScreenManager();
    virtual ~ScreenManager();

    virtual void RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate);
    // Applies a pending request, -1 values taking the current state; false when none is pending.
    virtual bool ApplyPendingResolution();
    virtual bool SetResolutionImmediate(int32_t width, int32_t height, bool fullscreen, int32_t refreshRate);
    virtual void SetActiveDisplay(int32_t displayIndex);
    virtual std::vector<ScreenResolution> GetResolutions() const;
    virtual ScreenResolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const { return true; }
    virtual void SetShowCursor(bool show);
    // 1 means locked.
    virtual int32_t GetCursorLockMode() const { return 0; }
    virtual void SetCursorLockMode(int32_t mode);
    virtual int32_t GetSleepTimeout() const { return -1; }
    virtual void SetSleepTimeout(int32_t value);
    virtual bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    virtual void SetCursorInsideWindow(bool inside);
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual void RequestCurrentResolution();
    virtual float GetDPI() const { return 0.0f; }
    virtual bool IsFullscreen() const { return m_IsFullscreen; }
    virtual bool IsStereoscopic() const { return false; }
    virtual void SetRequestedOrientation(int32_t code);
    virtual int32_t GetScreenOrientation() const { return m_RequestedOrientation; }
    virtual void SetScreenOrientation(int32_t code);
    // Sets or clears one bit of the allowed mask, then asks the host to re-evaluate rotation.
    virtual void SetAllowedOrientation(int32_t bit, bool allowed);

    // Start-up, before graphics: the player settings' autorotation answers for their
    // orientations 0..3 (portrait, upside down, landscape right, landscape left).
    void InitOrientations(const bool allowedBySettingsOrientation[4]);
    // Player-settings orientation 0..3 to a request; automatic rotation requests nothing.
    void SetDefaultOrientation(int32_t playerSettingsOrientation);
    // False also unlocks the cursor; pause and quit call it so.
    void SetAllowCursorLock(bool allow);

    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    int32_t GetAllowedOrientations() const { return m_AllowedOrientations; }
    int32_t GetRequestedOrientationField() const { return m_RequestedOrientation; }
    bool HasPendingResolution() const;

    // What the host does when the allowed mask changes (re-evaluates rotation); may be null.
    using RotationReevaluator = void (*)();
    static void SetRotationReevaluator(RotationReevaluator reevaluator);

private:
    int32_t m_PendingWidth = -1;
    int32_t m_PendingHeight = -1;
    int32_t m_PendingFullscreen = -1;
    int32_t m_PendingRefreshRate = -1;
    bool m_ShowCursor = true;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    bool m_IsFullscreen = false;
    int32_t m_AllowedOrientations = 0;
    int32_t m_RequestedOrientation = kScreenPortrait;
};

// The shell installs the factory of its subclass before the engine starts; without one no
// screen manager is made.
using ScreenManagerFactory = ScreenManager* (*)();
void SetScreenManagerFactory(ScreenManagerFactory factory);
void CreateScreenManager();
void DestroyScreenManager();
ScreenManager* GetScreenManagerInstance();
ScreenManager& GetScreenManager();
