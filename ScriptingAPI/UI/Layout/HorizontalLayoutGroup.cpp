/*
 * Registers HorizontalLayoutGroup as a public class of the UI assembly, with a component menu
 * entry and its layout methods marked as overrides.
 */
#include "ScriptingAPI/UI/Layout/HorizontalLayoutGroup.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(HorizontalLayoutGroup, "VornaEngine.UI", "HorizontalLayoutGroup", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kHorizontalLayoutGroupMenu, 150);
    // Both axes are overridden for computing inputs and for applying the layout.
    VORNA_METHOD(ComputeHorizontalInputs).Override();
    VORNA_METHOD(ComputeVerticalInputs).Override();
    VORNA_METHOD(ApplyHorizontalLayout).Override();
    VORNA_METHOD(ApplyVerticalLayout).Override();
VORNA_CLASS_END
