/*
 * Turns a click on an item into a spring of the scroll view towards it. A centring component above
 * the item takes precedence and receives the item through CenterOn; otherwise the nearest clipping
 * panel with a view on the same object is sprung directly.
 */
#include "UIToolkit/Interaction/UICenterScrollViewOnClick.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/Interaction/UICenterScrollViewOnChild.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"

using Managed::Ref;
using VornaEngine::Object;
using VornaEngine::Vector3;

void UICenterScrollViewOnClick::OnClick()
{
    Ref<UICenterScrollViewOnChild> centering = XeloTools::FindComponentUpward<UICenterScrollViewOnChild>(GetGameObject().Get());
    if (Object::OperatorBool(centering.Get()))
    {
        // A disabled centring component still ends the click here, so the direct path below does
        // not move a view it governs.
        if (centering->GetEnabled())
            centering->CenterOn(GetTransform().Get());
        return;
    }
    Ref<UIPanel> panel = XeloTools::FindComponentUpward<UIPanel>(GetGameObject().Get());
    if (!Object::OperatorBool(panel.Get()) || panel->GetClipping() == UIPanel::Off)
        return;
    // The view's axes decide what moves: a panel without a view is left alone.
    Ref<UIScrollView> view = panel->GetComponent<UIScrollView>();
    if (!Object::OperatorBool(view.Get()))
        return;
    Ref<VornaEngine::Transform> panelTransform = panel->GetCachedTransform();
    // This is a goal position, not a distance: an item at panel-local (150, -40) asks for the
    // panel at (-150, 40).
    Vector3 offset = -panelTransform->InverseTransformPoint(GetTransform()->GetPosition());
    const Vector3 local = panelTransform->GetLocalPosition();
    // Because the goal is absolute, a locked axis must take the panel's current coordinate; zero
    // would move it.
    if (!view->GetAllowsHorizontal())
        offset.x = local.x;
    if (!view->GetAllowsVertical())
        offset.y = local.y;
    SpringPanel::Begin(panel->GetGameObject().Get(), offset, 6.0f);
}

VORNA_CLASS_BEGIN(UICenterScrollViewOnClick, "", "UICenterScrollViewOnClick", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Center Scroll View on Click");
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
