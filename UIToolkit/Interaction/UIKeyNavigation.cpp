#include "UIToolkit/Interaction/UIKeyNavigation.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"

Managed::Ref<UIKeyNavigation::List> UIKeyNavigation::s_EnabledList;

UIKeyNavigation::List& UIKeyNavigation::GetEnabledList()
{
    if (!s_EnabledList)
        s_EnabledList = Managed::New<List>();
    return *s_EnabledList;
}

void UIKeyNavigation::OnEnable()
{
    GetEnabledList().Add(this);
}

void UIKeyNavigation::OnDisable()
{
    GetEnabledList().Remove(this);
}

VORNA_CLASS_BEGIN(UIKeyNavigation, "", "UIKeyNavigation", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Key Navigation");
    VORNA_FIELD(searchLimit).Public();
    VORNA_FIELD(selectAtStart).Public();
    c.Static("enabledList", &s_EnabledList);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
VORNA_CLASS_END
