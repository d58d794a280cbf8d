/*
 * Passes an item's pointer messages on to a scroll view, which does the scrolling itself. The view
 * is either assigned or found among the item's ancestors, and autoFound records whether later
 * lookups may replace it. currentView remembers the view last settled on, so a press can tell that
 * scrollView was changed in between, and a disabled item knows which view to release.
 */
#include "UIToolkit/Interaction/UIDragScrollView.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Interaction/UIWrapContent.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::Object;
using VornaEngine::Vector2;

void UIDragScrollView::OnEnable()
{
    cachedTransform = GetTransform();
    // The legacy reference is only used when no view is set, and is cleared once moved over.
    if (!Object::OperatorBool(scrollView.Get()) && Object::OperatorBool(legacyPanel.Get()))
    {
        scrollView = legacyPanel;
        legacyPanel = nullptr;
    }
    // Before Start has run the lookup is left to Start. A later enable repeats it if the view was
    // found automatically or OnDisable has cleared currentView.
    if (started && (autoFound || !Object::OperatorBool(currentView.Get())))
        FindScrollView();
}

void UIDragScrollView::Start()
{
    started = true;
    FindScrollView();
}

void UIDragScrollView::FindScrollView()
{
    if (!cachedTransform)
        cachedTransform = GetTransform();
    Managed::Ref<UIScrollView> nearest = XeloTools::FindComponentUpwardFromTransform<UIScrollView>(cachedTransform.Get());
    if (!Object::OperatorBool(scrollView.Get()))
    {
        scrollView = nearest;
        autoFound = true;
    }
    else if (autoFound && nearest.Get() != scrollView.Get())
    {
        // The item now sits under another view, or under none, and an automatic choice follows it
        // there.
        scrollView = nearest;
        currentView = nearest;
        return;
    }
    else if (scrollView.Get() == nearest.Get())
        autoFound = true;
    // An assigned view that is not the nearest one is kept with autoFound still false; one that is
    // the nearest counts as found automatically from here on.
    currentView = scrollView;
}

void UIDragScrollView::OnDisable()
{
    // Ends a drag that this item carried, unless a wrapped list under the view recycles items
    // by disabling them while the drag goes on. A view whose object is being destroyed with its
    // items (a scene unloading, say) has nothing left to end.
    if (Object::OperatorBool(currentView.Get()) && Object::OperatorBool(currentView->GetGameObject().Get()) &&
        !Object::OperatorBool(currentView->GetComponentInChildren<UIWrapContent>(false).Get()))
    {
        currentView->HandlePress(false);
        currentView = nullptr;
    }
}

bool UIDragScrollView::CanForward()
{
    return Object::OperatorBool(scrollView.Get()) && GetEnabled() && GetGameObject()->GetActiveInHierarchy();
}

void UIDragScrollView::OnPress(bool pressed)
{
    // A difference here means scrollView was set from outside since the last lookup. That choice
    // is adopted and no longer replaced by automatic lookups.
    if (autoFound && currentView.Get() != scrollView.Get())
    {
        currentView = scrollView;
        autoFound = false;
    }
    if (!CanForward())
        return;
    scrollView->HandlePress(pressed);
    // The old view has received its release by now, so switching views cannot leave it pressed.
    if (!pressed && autoFound)
    {
        scrollView = XeloTools::FindComponentUpwardFromTransform<UIScrollView>(cachedTransform.Get());
        currentView = scrollView;
    }
}

void UIDragScrollView::OnDrag(Vector2)
{
    if (CanForward())
        scrollView->HandleDrag();
}

void UIDragScrollView::OnScroll(float delta)
{
    if (CanForward())
        scrollView->HandleWheel(delta);
}

void UIDragScrollView::OnPan(Vector2 delta)
{
    if (CanForward())
        scrollView->HandlePan(delta);
}

VORNA_CLASS_BEGIN(UIDragScrollView, "", "UIDragScrollView", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Drag Scroll View");
    VORNA_FIELD(scrollView).Public();
    VORNA_FIELD(legacyPanel).Attribute<VornaEngine::SerializeField>().Attribute<VornaEngine::HideInInspector>();
    VORNA_FIELD(cachedTransform).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(currentView).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(autoFound).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(started).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(OnScroll);
    VORNA_METHOD(OnPan);
VORNA_CLASS_END
