#include "UIToolkit/Interaction/UIPopupList.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Time.h"
#include "UIToolkit/Internal/GrowList.h"

Managed::Ref<UIPopupList> UIPopupList::current;
Managed::Ref<VornaEngine::GameObject> UIPopupList::openListObject;
Managed::Ref<UIPopupList> UIPopupList::shownList;

bool UIPopupList::GetIsOpen()
{
    if (!VornaEngine::Object::OperatorBool(openListObject.Get()))
        return false;
    return shownList || fadeOutEndTime > VornaEngine::Time::GetUnscaledTime();
}

VORNA_CLASS_BEGIN(UIPopupList, "", "UIPopupList", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(source).Public();
    c.Static("current", &current).Public();
    c.Static("openListObject", &openListObject);
    c.Static("shownList", &shownList);
    c.Static("fadeOutEndTime", &fadeOutEndTime);
    VORNA_NAMED_METHOD("get_isOpen", GetIsOpen);
VORNA_CLASS_END
