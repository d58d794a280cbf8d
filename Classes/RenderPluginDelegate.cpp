/*
 * Connects rendering plug-ins to the shell by two routes. The Notify functions call the single
 * delegate held in s_RenderDelegate directly for display and frame events, while life-cycle events
 * come through the default notification centre, which a delegate joins when MainDisplayInited
 * reaches it. An array delegate sits in that one slot and repeats what it hears to its members,
 * leaving out those that already observe the notification themselves. The selector strings decide
 * who is called, so they must match letter for letter between the event table, the AnswerSelectors
 * lists and the call sites.
 */
#include "Classes/RenderPluginDelegate.h"

const char* const kShellDidFinishLaunchingNotification = "UIApplicationDidFinishLaunchingNotification";
const char* const kShellDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";
const char* const kShellWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
const char* const kShellDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
const char* const kShellWillEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
const char* const kShellWillTerminateNotification = "UIApplicationWillTerminateNotification";

namespace renderplugindelegate
{
// One row ties the selector a listener may answer to the notification that triggers it and the
// handler to run. The handler is a pointer to a virtual method, so calling it through the base
// class still reaches the override of the derived listener.
struct LifeCycleEvent
{
    const char* selector;
    const char* const* name;
    void (LifeCycleListener::*method)(const ShellNotification&);
};

// Registering and unregistering both walk this table, so a new event added here is observed and
// removed together.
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
    // The IsObserving test makes a repeated registration harmless: a second MainDisplayInited on
    // the same object finds its names observed and adds nothing, so no event is delivered twice.
    for (const renderplugindelegate::LifeCycleEvent& event : renderplugindelegate::kLifeCycleEvents)
        if (listener->RespondsToSelector(event.selector) && !center.IsObserving(listener, *event.name))
        {
            // The handler pointer is copied into the lambda along with the raw listener pointer.
            // The centre's block does not keep the listener alive, which is why a listener must be
            // unregistered before it is destroyed.
            auto method = event.method;
            center.AddObserver(listener, event.selector, *event.name, nullptr,
                               [listener, method](const ShellNotification& n) { (listener->*method)(n); });
        }
}

// Goes through every name without asking which selectors the listener answers. That makes it
// usable from a destructor, where the derived part of the object is already gone.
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
    // The blocks registered for this object hold its bare address, so without this a later
    // notification would call into a destroyed delegate.
    UnregisterLifeCycleListener(this);
}

void RenderPluginDelegate::MainDisplayInited(DisplaySurfaceRecord* surface)
{
    // The surface is stored before the object starts listening, so a life-cycle handler that asks
    // for it finds it set.
    m_MainDisplaySurface = surface;
    RegisterLifeCycleListener(this);
}

RenderPluginArrayDelegate::RenderPluginArrayDelegate()
{
    // The array answers for its members whether or not it has any; the question of who really
    // implements an event is put to each member in ForEachAnswering. Selectors ending in a colon
    // carry an argument, and the two without one carry none.
    AnswerSelectors({"onBeforeMainDisplaySurfaceRecreate:", "onAfterMainDisplaySurfaceRecreate", "onFrameResolved", "didBecomeActive:",
                     "willResignActive:", "didEnterBackground:", "willEnterForeground:", "willTerminate:"});
}

// Calls each non-null member that answers the selector, in array order. With a notification name
// it also leaves out members registered for that name. For example, a member that went through
// mainDisplayInited: observes didBecomeActive: and is skipped here, while one put into the array
// later was not registered that way and receives the event through this walk.
template<typename Call>
void RenderPluginArrayDelegate::ForEachAnswering(const char* selector, Call call, const char* notification)
{
    // The array as it was when the event came: members stay alive for the walk.
    const DelegateArray members = m_DelegateArray;
    ShellNotificationCenter& center = GetDefaultShellNotificationCenter();
    for (const std::shared_ptr<RenderPluginDelegate>& member : members)
        // A member that observes the notification itself (its own mainDisplayInited: registered
        // it) already has it: a second delivery would repeat every life-cycle event.
        if (member != nullptr && member->RespondsToSelector(selector) &&
            (notification == nullptr || !center.IsObserving(member.get(), notification)))
            call(*member);
}

// The array registers itself first, then passes the surface on, and members using the base
// implementation register themselves in turn. A member that overrides this without calling the
// base stays unregistered and gets its life-cycle events from the array instead.
void RenderPluginArrayDelegate::MainDisplayInited(DisplaySurfaceRecord* surface)
{
    RenderPluginDelegate::MainDisplayInited(surface);
    ForEachAnswering("mainDisplayInited:", [surface](RenderPluginDelegate& d) { d.MainDisplayInited(surface); });
}

void RenderPluginArrayDelegate::OnBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    // Surface and frame events come from the Notify functions and not from the centre, so no
    // notification name is passed and no member can have received them already.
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
    // From here on the events also exist as notifications, so each forwarder names its own. The
    // selector and the name must belong to the same table row, or the wrong members would be
    // skipped.
    ForEachAnswering("didBecomeActive:", [&n](RenderPluginDelegate& d) { d.DidBecomeActive(n); }, kShellDidBecomeActiveNotification);
}

void RenderPluginArrayDelegate::WillResignActive(const ShellNotification& n)
{
    ForEachAnswering("willResignActive:", [&n](RenderPluginDelegate& d) { d.WillResignActive(n); }, kShellWillResignActiveNotification);
}

void RenderPluginArrayDelegate::DidEnterBackground(const ShellNotification& n)
{
    ForEachAnswering("didEnterBackground:", [&n](RenderPluginDelegate& d) { d.DidEnterBackground(n); }, kShellDidEnterBackgroundNotification);
}

void RenderPluginArrayDelegate::WillEnterForeground(const ShellNotification& n)
{
    ForEachAnswering("willEnterForeground:", [&n](RenderPluginDelegate& d) { d.WillEnterForeground(n); }, kShellWillEnterForegroundNotification);
}

void RenderPluginArrayDelegate::WillTerminate(const ShellNotification& n)
{
    ForEachAnswering("willTerminate:", [&n](RenderPluginDelegate& d) { d.WillTerminate(n); }, kShellWillTerminateNotification);
}

// Replaces the delegate and releases this file's share of the old one; if that was the last share,
// its destructor ends its observations. Nothing is replayed, so a delegate set after the main
// display came up is not told about the surface from here.
void SetShellRenderDelegate(std::shared_ptr<RenderPluginDelegate> delegate)
{
    renderplugindelegate::s_RenderDelegate = std::move(delegate);
}

RenderPluginDelegate* GetShellRenderDelegate()
{
    // A borrowed pointer: it stays valid only while the delegate remains set or someone else
    // shares it.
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
    // The local shared pointer keeps the delegate alive through the call even if the handler sets
    // another one. This event is optional, so the selector is asked first, unlike
    // mainDisplayInited:, which the base constructor lists for every delegate.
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
