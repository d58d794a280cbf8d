// What the shell's view controllers and application delegate post for plug-ins, and how an
// object subscribes to the view events: the seven names, each heard through the listener
// method of the same selector when the object answers it.
#pragma once

#include <map>
#include <string>

#include "Classes/Views/ShellSelectorResponder.h"
#include "Platform/Shell/ShellNotificationCenter.h"

extern const char* const kVornaViewDidLayoutSubviews;
extern const char* const kVornaViewDidDisappear;
extern const char* const kVornaViewWillDisappear;
extern const char* const kVornaViewDidAppear;
extern const char* const kVornaViewWillAppear;
extern const char* const kVornaInterfaceWillChangeOrientation;
extern const char* const kVornaInterfaceDidChangeOrientation;

// Answers any of "viewDidLayoutSubviews:", "viewDidDisappear:", "viewWillDisappear:",
// "viewDidAppear:", "viewWillAppear:", "interfaceWillChangeOrientation:",
// "interfaceDidChangeOrientation:" it lists.
class VornaViewControllerListener : public virtual ShellSelectorResponder
{
public:
    virtual void ViewDidLayoutSubviews(const ShellNotification&) {}
    virtual void ViewDidDisappear(const ShellNotification&) {}
    virtual void ViewWillDisappear(const ShellNotification&) {}
    virtual void ViewDidAppear(const ShellNotification&) {}
    virtual void ViewWillAppear(const ShellNotification&) {}
    virtual void InterfaceWillChangeOrientation(const ShellNotification&) {}
    virtual void InterfaceDidChangeOrientation(const ShellNotification&) {}
};

// For each of the seven selectors the object answers, in the order above, it observes the
// matching name from any sender on the default centre.
void AddViewEventObservers(VornaViewControllerListener* listener);
// Removes the object as observer of all seven names.
void RemoveViewEventObservers(VornaViewControllerListener* listener);

// Posts the name on the default centre with the application's root view controller as object.
void PostViewControllerNotification(const char* name);
// Posts the name on the default centre with the application delegate as object.
void PostAppDelegateNotification(const char* name, std::map<std::string, std::string> userInfo = {});
// The object application-delegate notifications carry.
const void* GetAppDelegateObject();
