/*
 * Reports where a scroll view comes to rest after a drag. Awake hooks two of the view's
 * notifications: the drag start sets the dragged flag, and the stop prints only if it finds the
 * flag set, then clears it.
 */
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureScroll.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/UI/UIProgressBar.h"

namespace BmxSamples
{
namespace
{
// The notification with this behaviour's method added.
Managed::Ref<UIScrollView::DragNotification> ToolkitFixtureScrollHook(UIScrollView::DragNotification* existing, ToolkitFixtureScroll* self,
                                                                      const char* method)
{
    // The method is looked up by name and the result is dereferenced, so the name passed in must
    // match a method registered at the end of this file.
    Managed::Ref<System::MulticastDelegate> call =
        System::MulticastDelegate::Create(UIScrollView::DragNotification::StaticClass(), self, *ToolkitFixtureScroll::StaticClass().FindMethod(method));
    // Combining keeps the handlers already subscribed; with none, the result is just the new call.
    // The cast restores the notification's own delegate type.
    return Managed::As<UIScrollView::DragNotification>(System::MulticastDelegate::Combine(existing, call.Get()).Get());
}
}

void ToolkitFixtureScroll::Awake()
{
    Managed::Ref<UIScrollView> view = GetComponent<UIScrollView>();
    view->onDragStarted = ToolkitFixtureScrollHook(view->onDragStarted.Get(), this, "OnDragStarted");
    view->onStopped = ToolkitFixtureScrollHook(view->onStopped.Get(), this, "OnStopped");
}

void ToolkitFixtureScroll::OnStopped()
{
    if (!dragged)
        return;
    // Cleared here so that another stop without a new drag stays silent.
    dragged = false;
    Managed::Ref<UIScrollView> view = GetComponent<UIScrollView>();
    // A view with no vertical bar is reported as 0.00.
    const float value = VornaEngine::Object::OperatorBool(view->verticalBar.Get()) ? view->verticalBar->GetValue() : 0.0f;
    const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get());
    PrintConsole("ToolkitFixtureScroll '%s': stopped, bar value=%.2f\n", name.c_str(), value);
}
}

VORNA_CLASS_BEGIN(BmxSamples::ToolkitFixtureScroll, "BmxSamples", "ToolkitFixtureScroll", BmxSamples::GetSampleScriptsAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(dragged).Public();
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnDragStarted);
    VORNA_METHOD(OnStopped);
VORNA_CLASS_END
