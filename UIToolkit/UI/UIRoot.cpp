#include "UIToolkit/UI/UIRoot.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"

Managed::Ref<UIRoot::List> UIRoot::s_List;

UIRoot::List& UIRoot::GetList()
{
    if (!s_List)
        s_List = Managed::New<List>();
    return *s_List;
}

void UIRoot::OnEnable()
{
    GetList().Add(this);
}

void UIRoot::OnDisable()
{
    GetList().Remove(this);
}

VORNA_CLASS_BEGIN(UIRoot, "", "UIRoot", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Static("list", &s_List);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
VORNA_CLASS_END
