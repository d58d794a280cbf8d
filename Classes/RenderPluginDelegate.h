// Native rendering plug-ins attach to the shell through one render delegate of the application
// delegate: it hears when the main display's surface exists, around every recreation of the main
// surface, after every display's frame is resolved, and (through the default centre) the
// application's life-cycle notifications. RenderPluginArrayDelegate fans all of it out to any
// number of plug-ins. No delegate is attached unless a plug-in sets one; every call site
// tolerates none.
#pragma once

#include <memory>
#include <vector>

#include "Classes/Views/ShellSelectorResponder.h"
#include "Platform/Shell/ShellNotificationCenter.h"

struct DisplaySurfaceRecord;
struct RenderingSurfaceParams;

extern const char* const kShellDidFinishLaunchingNotification;
extern const char* const kShellDidBecomeActiveNotification;
extern const char* const kShellWillResignActiveNotification;
extern const char* const kShellDidEnterBackgroundNotification;
extern const char* const kShellWillEnterForegroundNotification;
extern const char* const kShellWillTerminateNotification;

// Answers any of "didFinishLaunching:", "didBecomeActive:", "willResignActive:",
// "didEnterBackground:", "willEnterForeground:", "willTerminate:" it lists.
class LifeCycleListener : public virtual ShellSelectorResponder
{
public:
    virtual void DidFinishLaunching(const ShellNotification&) {}
    virtual void DidBecomeActive(const ShellNotification&) {}
    virtual void WillResignActive(const ShellNotification&) {}
    virtual void DidEnterBackground(const ShellNotification&) {}
    virtual void WillEnterForeground(const ShellNotification&) {}
    virtual void WillTerminate(const ShellNotification&) {}
};

// For each life-cycle selector the object answers, it observes the matching application
// notification on the default centre.
void RegisterLifeCycleListener(LifeCycleListener* listener);
void UnregisterLifeCycleListener(LifeCycleListener* listener);

// "mainDisplayInited:" is always answered; "onBeforeMainDisplaySurfaceRecreate:",
// "onAfterMainDisplaySurfaceRecreate" and "onFrameResolved" when listed.
class RenderPluginDelegate : public LifeCycleListener
{
public:
    RenderPluginDelegate();
    ~RenderPluginDelegate() override;

    // Keeps the surface (not owned) and registers the object as life-cycle listener.
    virtual void MainDisplayInited(DisplaySurfaceRecord* surface);
    virtual void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams*) {}
    virtual void OnAfterMainDisplaySurfaceRecreate() {}
    virtual void OnFrameResolved() {}

    DisplaySurfaceRecord* GetMainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    DisplaySurfaceRecord* m_MainDisplaySurface = nullptr;
};

// Forwards every event, synchronously and in order, to each member that answers it
// (didFinishLaunching: is not forwarded). Members are shared with whoever else holds them.
class RenderPluginArrayDelegate : public RenderPluginDelegate
{
public:
    using DelegateArray = std::vector<std::shared_ptr<RenderPluginDelegate>>;

    RenderPluginArrayDelegate();

    void MainDisplayInited(DisplaySurfaceRecord* surface) override;
    void OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void OnAfterMainDisplaySurfaceRecreate() override;
    void OnFrameResolved() override;
    void DidBecomeActive(const ShellNotification& notification) override;
    void WillResignActive(const ShellNotification& notification) override;
    void DidEnterBackground(const ShellNotification& notification) override;
    void WillEnterForeground(const ShellNotification& notification) override;
    void WillTerminate(const ShellNotification& notification) override;

    const DelegateArray& GetDelegateArray() const { return m_DelegateArray; }
    void SetDelegateArray(DelegateArray array) { m_DelegateArray = std::move(array); }

private:
    // notification: the member is skipped when it observes that name itself.
    template<typename Call>
    void ForEachAnswering(const char* selector, Call call, const char* notification = nullptr);

    DelegateArray m_DelegateArray;
};

// The application delegate's renderDelegate (null: none).
void SetShellRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate);
RenderPluginDelegate* GetShellRenderDelegate();

// The call sites: each does nothing without a delegate or when it does not answer.
void NotifyMainDisplayInited(DisplaySurfaceRecord* surface);
void NotifyBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params);
void NotifyAfterMainDisplaySurfaceRecreate();
void NotifyFrameResolved();
