#include "UIToolkit/Interaction/UIPopupList.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Time.h"
#include "UIToolkit/Internal/GrowList.h"

Managed::Ref<UIPopupList> UIPopupList::current;
Managed::Ref<VornaEngine::GameObject> UIPopupList::listObject;

bool UIPopupList::GetIsOpen()
{
    if (!VornaEngine::Object::OperatorBool(current.Get()))
        return false;
    return VornaEngine::Object::OperatorBool(listObject.Get()) || fadeOutComplete > VornaEngine::Time::GetUnscaledTime();
}

VORNA_CLASS_BEGIN(UIPopupList, "", "UIPopupList", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Popup List");
    c.Static("current", &current);
    c.Static("listObject", &listObject);
    c.Static("fadeOutComplete", &fadeOutComplete);
    VORNA_NAMED_METHOD("get_isOpen", GetIsOpen);
VORNA_CLASS_END
