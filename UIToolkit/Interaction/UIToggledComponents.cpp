#include "UIToolkit/Interaction/UIToggledComponents.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Interaction/UIToggledTargets.h"

void UIToggledComponents::Construct()
{
    activate = Managed::New<List>();
    deactivate = Managed::New<List>();
}

void UIToggledComponents::Awake()
{
    UIToggledTargets::Subscribe(*this);
}

void UIToggledComponents::Toggle()
{
    if (!GetEnabled())
        return;
    const bool value = UIToggledTargets::CurrentValue();
    for (int32_t i = 0; i < activate->GetCount(); ++i)
        if (VornaEngine::GameBehaviour* component = activate->GetItem(i).Get(); VornaEngine::Object::OperatorBool(component))
            component->SetEnabled(value);
    for (int32_t i = 0; i < deactivate->GetCount(); ++i)
        if (VornaEngine::GameBehaviour* component = deactivate->GetItem(i).Get(); VornaEngine::Object::OperatorBool(component))
            component->SetEnabled(!value);
}

VORNA_CLASS_BEGIN(UIToggledComponents, "", "UIToggledComponents", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Toggled Components");
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FIELD(activate).Public();
    VORNA_FIELD(deactivate).Public();
    VORNA_FIELD(legacyTarget);
    VORNA_FIELD(legacyInverse);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Toggle);
VORNA_CLASS_END
