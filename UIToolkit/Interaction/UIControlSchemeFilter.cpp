#include "UIToolkit/Interaction/UIControlSchemeFilter.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/GrowList.h"

Managed::Ref<System::MulticastDelegate> UIControlSchemeFilter::SchemeHandler()
{
    return System::MulticastDelegate::Create(UICamera::SchemeChangeHandler::StaticClass(), this, *StaticClass().FindMethod("OnScheme"));
}

void UIControlSchemeFilter::OnEnable()
{
    UICamera::onSchemeChange =
        Managed::As<UICamera::SchemeChangeHandler>(System::MulticastDelegate::Combine(UICamera::onSchemeChange.Get(), SchemeHandler().Get()).Get());
    OnScheme();
}

void UIControlSchemeFilter::OnDisable()
{
    UICamera::onSchemeChange =
        Managed::As<UICamera::SchemeChangeHandler>(System::MulticastDelegate::Remove(UICamera::onSchemeChange.Get(), SchemeHandler().Get()).Get());
}

void UIControlSchemeFilter::OnScheme()
{
    if (!VornaEngine::Object::OperatorBool(target.Get()))
        return;
    const int32_t scheme = UICamera::GetCurrentScheme();
    if (scheme == UICamera::Controller)
        target->SetActive(showForController);
    else if (scheme == UICamera::Touch)
        target->SetActive(showForTouch);
    else if (scheme == UICamera::Mouse)
        target->SetActive(showForMouse);
}

VORNA_CLASS_BEGIN(UIControlSchemeFilter, "", "UIControlSchemeFilter", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Control Scheme");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(showForMouse).Public();
    VORNA_FIELD(showForTouch).Public();
    VORNA_FIELD(showForController).Public();
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnScheme);
VORNA_CLASS_END
