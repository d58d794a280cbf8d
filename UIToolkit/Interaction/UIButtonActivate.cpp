/*
 * On a click, passes the configured state to XeloTools::SetActive for the target.
 */
#include "UIToolkit/Interaction/UIButtonActivate.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"

void UIButtonActivate::OnClick()
{
    // Without a target the click does nothing. The state is fixed, not flipped, so repeated clicks
    // ask for the same result.
    if (VornaEngine::Object::OperatorBool(target.Get()))
        XeloTools::SetActive(target.Get(), state);
}

VORNA_CLASS_BEGIN(UIButtonActivate, "", "UIButtonActivate", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Button Activate");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(state).Public();
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
