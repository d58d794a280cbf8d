/*
 * Connects listener objects to the view events through one table, which subscribing and
 * unsubscribing both walk. Posting goes through the same default centre, with the root view
 * controller or a fixed application-delegate address as the sender.
 */
#include "Classes/Views/ViewEventObservers.h"

#include "Classes/Views/ShellViews.h"

const char* const kVornaViewDidLayoutSubviews = "kVornaViewDidLayoutSubviews";
const char* const kVornaViewDidDisappear = "kVornaViewDidDisappear";
const char* const kVornaViewWillDisappear = "kVornaViewWillDisappear";
const char* const kVornaViewDidAppear = "kVornaViewDidAppear";
const char* const kVornaViewWillAppear = "kVornaViewWillAppear";
const char* const kVornaInterfaceWillChangeOrientation = "kVornaInterfaceWillChangeOrientation";
const char* const kVornaInterfaceDidChangeOrientation = "kVornaInterfaceDidChangeOrientation";

namespace vieweventobservers
{
struct ViewEvent
{
    const char* selector;
    const char* const* name;
    // Calling through this pointer still dispatches virtually, so a listener's override runs.
    void (VornaViewControllerListener::*method)(const ShellNotification&);
};

// Each row ties a selector to its notification name and handler. A new event needs a row here to
// be both observed and removed, and the row order is the order of subscription.
const ViewEvent kViewEvents[] = {
    {"viewDidLayoutSubviews:", &kVornaViewDidLayoutSubviews, &VornaViewControllerListener::ViewDidLayoutSubviews},
    {"viewDidDisappear:", &kVornaViewDidDisappear, &VornaViewControllerListener::ViewDidDisappear},
    {"viewWillDisappear:", &kVornaViewWillDisappear, &VornaViewControllerListener::ViewWillDisappear},
    {"viewDidAppear:", &kVornaViewDidAppear, &VornaViewControllerListener::ViewDidAppear},
    {"viewWillAppear:", &kVornaViewWillAppear, &VornaViewControllerListener::ViewWillAppear},
    {"interfaceWillChangeOrientation:", &kVornaInterfaceWillChangeOrientation, &VornaViewControllerListener::InterfaceWillChangeOrientation},
    {"interfaceDidChangeOrientation:", &kVornaInterfaceDidChangeOrientation, &VornaViewControllerListener::InterfaceDidChangeOrientation},
};

// The delegate's identity on the centre: the shell has one application delegate.
const char s_AppDelegate = 0;
}

void AddViewEventObservers(VornaViewControllerListener* listener)
{
    if (listener == nullptr)
        return;
    ShellNotificationCenter& center = GetDefaultShellNotificationCenter();
    for (const vieweventobservers::ViewEvent& event : vieweventobservers::kViewEvents)
        if (listener->RespondsToSelector(event.selector))
        {
            auto method = event.method;
            // The handler captures the bare listener pointer and does not keep the object alive,
            // so the listener must be removed before it is destroyed. The same pointer identifies
            // the observer at removal.
            center.AddObserver(listener, event.selector, *event.name, nullptr,
                               [listener, method](const ShellNotification& n) { (listener->*method)(n); });
        }
}

// Selectors are not asked again here, so removal does not depend on what the object answers by
// now.
void RemoveViewEventObservers(VornaViewControllerListener* listener)
{
    ShellNotificationCenter& center = GetDefaultShellNotificationCenter();
    for (const vieweventobservers::ViewEvent& event : vieweventobservers::kViewEvents)
        center.RemoveObserver(listener, *event.name);
}

// The controller is looked up at each post, so the sender is null while the shell's views do not
// exist.
void PostViewControllerNotification(const char* name)
{
    GetDefaultShellNotificationCenter().Post(name, GetShellRootViewController());
}

void PostAppDelegateNotification(const char* name, std::map<std::string, std::string> userInfo)
{
    GetDefaultShellNotificationCenter().Post(name, GetAppDelegateObject(), std::move(userInfo));
}

// Only the address matters, and it stays the same for the whole process. The byte behind it
// carries no state, so receivers should compare the pointer and not read through it.
const void* GetAppDelegateObject()
{
    return &vieweventobservers::s_AppDelegate;
}
