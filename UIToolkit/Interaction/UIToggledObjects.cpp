/*
 * Activates and deactivates listed game objects as a toggle announces its value; the lists made by
 * Construct must exist before Awake, which may move the legacy target into one of them and then
 * subscribes Toggle.
 */
#include "UIToolkit/Interaction/UIToggledObjects.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Interaction/UIToggledTargets.h"
#include "UIToolkit/Internal/XeloTools.h"

void UIToggledObjects::Construct()
{
    UIToggledTargets::MakeLists(*this);
}

void UIToggledObjects::Awake()
{
    UIToggledTargets::Subscribe(*this);
}

void UIToggledObjects::Toggle()
{
    // Read before the enabled test, so a call outside an announcement raises even when this
    // component is disabled.
    const bool value = UIToggledTargets::CurrentValue();
    if (!GetEnabled())
        return;
    UIToggledTargets::Apply(*this, value, [](VornaEngine::GameObject* object, bool on) { XeloTools::SetActive(object, on); });
}

VORNA_CLASS_BEGIN(UIToggledObjects, "", "UIToggledObjects", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Toggled Objects");
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FIELD(activate).Public();
    VORNA_FIELD(deactivate).Public();
    VORNA_FIELD(legacyTarget);
    VORNA_FIELD(legacyInverse);
    VORNA_METHOD(Awake);
    VORNA_METHOD(Toggle);
VORNA_CLASS_END
