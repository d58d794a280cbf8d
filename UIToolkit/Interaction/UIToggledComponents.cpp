/*
 * Enables and disables listed components as a toggle announces its value: Awake subscribes to the
 * toggle, whose announcement then calls Toggle, and Toggle applies the value to one list and its
 * opposite to the other.
 */
#include "UIToolkit/Interaction/UIToggledComponents.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Interaction/UIToggledTargets.h"

void UIToggledComponents::Construct()
{
    UIToggledTargets::MakeLists(*this);
}

void UIToggledComponents::Awake()
{
    UIToggledTargets::Subscribe(*this);
}

void UIToggledComponents::Toggle()
{
    // Tested before CurrentValue, so a disabled follower leaves its targets alone and does not
    // need an announcement in progress.
    if (!GetEnabled())
        return;
    UIToggledTargets::Apply(*this, UIToggledTargets::CurrentValue(),
                            [](VornaEngine::GameBehaviour* component, bool on) { component->SetEnabled(on); });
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
