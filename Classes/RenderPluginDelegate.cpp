#include "Classes/RenderPluginDelegate.h"

const char* const kShellDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const kShellDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const kShellWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const kShellDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const kShellWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
const char* const kShellWillTerminateNotification = "UIApplicationWillTerminateNotification";

namespace renderplugindelegate
{
struct LifeCycleEvent
{
    const char* selector;
    const char* const* name;
    void (LifeCycleListener::*method)(const ShellNotification&);
};

const LifeCycleEvent kLifeCycleEvents[] = {
    {"didFinishLaunching:", &kShellDidFinishLaunchingNotification, &LifeCycleListener::DidFinishLaunching},
    {"didBecomeActive:", &kShellDidBecomeActiveNotification, &LifeCycleListener::DidBecomeActive},
    {"willResignActive:", &kShellWillResignActiveNotification, &LifeCycleListener::WillResignActive},
    {"didEnterBackground:", &kShellDidEnterBackgroundNotification, &LifeCycleListener::DidEnterBackground},
    {"willEnterForeground:", &kShellWillEnterForegroundNotification, &LifeCycleListener::WillEnterForeground},
    {"willTerminate:", &kShellWillTerminateNotification, &LifeCycleListener::WillTerminate},
};

std::shared_ptr<RenderPluginDelegate> s_RenderDelegate;
}

void RegisterLifeCycleListener(LifeCycleListener* listener)
{
    if (listener == nullptr)
        return;
    ShellNotificationCenter& center = GetDefaultShellNotificationCenter();
    for (const renderplugindelegate::LifeCycleEvent& event : renderplugindelegate::kLifeCycleEvents)
        if (listener->RespondsToSelector(event.selector) && !center.IsObserving(listener, *event.name))
        {
            auto method = event.method;
            center.AddObserver(listener, event.selector, *event.name, nullptr,
                               [listener, method](const ShellNotification& n) { (listener->*method)(n); });
        }
}

void UnregisterLifeCycleListener(LifeCycleListener* listener)
{
    for (const renderplugindelegate::LifeCycleEvent& event : renderplugindelegate::kLifeCycleEvents)
        GetDefaultShellNotificationCenter().RemoveObserver(listener, *event.name);
}

RenderPluginDelegate::RenderPluginDelegate()
{
    AnswerSelectors({"mainDisplayInited:"});
}

RenderPluginDelegate::~RenderPluginDelegate()
{
    UnregisterLifeCycleListener(this);
}

void RenderPluginDelegate::MainDisplayInited(DisplaySurfaceRecord* surface)
{
    m_MainDisplaySurface = surface;
    RegisterLifeCycleListener(this);
}

RenderPluginArrayDelegate::RenderPluginArrayDelegate()
{
    AnswerSelectors({"onBeforeMainDisplaySurfaceRecreate:", "onAfterMainDisplaySurfaceRecreate", "onFrameResolved", "didBecomeActive:",
                     "willResignActive:", "didEnterBackground:", "willEnterForeground:", "willTerminate:"});
}

template<typename Call>
void RenderPluginArrayDelegate::ForEachAnswering(const char* selector, Call call)
{
    // The array as it was when the event came: members stay alive for the walk.
    const DelegateArray members = m_DelegateArray;
    for (const std::shared_ptr<RenderPluginDelegate>& member : members)
        if (member != nullptr && member->RespondsToSelector(selector))
            call(*member);
}

void RenderPluginArrayDelegate::MainDisplayInited(DisplaySurfaceRecord* surface)
{
    RenderPluginDelegate::MainDisplayInited(surface);
    ForEachAnswering("mainDisplayInited:", [surface](RenderPluginDelegate& d) { d.MainDisplayInited(surface); });
}

void RenderPluginArrayDelegate::OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    ForEachAnswering("onBeforeMainDisplaySurfaceRecreate:", [params](RenderPluginDelegate& d) { d.OnBeforeMainDisplaySurfaceRecreate(params); });
}

void RenderPluginArrayDelegate::OnAfterMainDisplaySurfaceRecreate()
{
    ForEachAnswering("onAfterMainDisplaySurfaceRecreate", [](RenderPluginDelegate& d) { d.OnAfterMainDisplaySurfaceRecreate(); });
}

void RenderPluginArrayDelegate::OnFrameResolved()
{
    ForEachAnswering("onFrameResolved", [](RenderPluginDelegate& d) { d.OnFrameResolved(); });
}

void RenderPluginArrayDelegate::DidBecomeActive(const ShellNotification& n)
{
    ForEachAnswering("didBecomeActive:", [&n](RenderPluginDelegate& d) { d.DidBecomeActive(n); });
}

void RenderPluginArrayDelegate::WillResignActive(const ShellNotification& n)
{
    ForEachAnswering("willResignActive:", [&n](RenderPluginDelegate& d) { d.WillResignActive(n); });
}

void RenderPluginArrayDelegate::DidEnterBackground(const ShellNotification& n)
{
    ForEachAnswering("didEnterBackground:", [&n](RenderPluginDelegate& d) { d.DidEnterBackground(n); });
}

void RenderPluginArrayDelegate::WillEnterForeground(const ShellNotification& n)
{
    ForEachAnswering("willEnterForeground:", [&n](RenderPluginDelegate& d) { d.WillEnterForeground(n); });
}

void RenderPluginArrayDelegate::WillTerminate(const ShellNotification& n)
{
    ForEachAnswering("willTerminate:", [&n](RenderPluginDelegate& d) { d.WillTerminate(n); });
}

void SetShellRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate)
{
    renderplugindelegate::s_RenderDelegate = std::move(delegate);
}

RenderPluginDelegate* GetShellRenderDelegate()
{
    return renderplugindelegate::s_RenderDelegate.get();
}

void NotifyMainDisplayInited(DisplaySurfaceRecord* surface)
{
    // Held for the call: a delegate may replace itself.
    if (const std::shared_ptr<RenderPluginDelegate> d = renderplugindelegate::s_RenderDelegate)
        d->MainDisplayInited(surface);
}

void NotifyBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    if (const std::shared_ptr<RenderPluginDelegate> d = renderplugindelegate::s_RenderDelegate;
        d != nullptr && d->RespondsToSelector("onBeforeMainDisplaySurfaceRecreate:"))
        d->OnBeforeMainDisplaySurfaceRecreate(params);
}

void NotifyAfterMainDisplaySurfaceRecreate()
{
    if (const std::shared_ptr<RenderPluginDelegate> d = renderplugindelegate::s_RenderDelegate;
        d != nullptr && d->RespondsToSelector("onAfterMainDisplaySurfaceRecreate"))
        d->OnAfterMainDisplaySurfaceRecreate();
}

void NotifyFrameResolved()
{
    if (const std::shared_ptr<RenderPluginDelegate> d = renderplugindelegate::s_RenderDelegate;
        d != nullptr && d->RespondsToSelector("onFrameResolved"))
        d->OnFrameResolved();
}
