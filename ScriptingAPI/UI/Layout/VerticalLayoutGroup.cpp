/*
 * Registers the column group with the managed runtime, giving it a component menu entry and
 * marking its four layout methods as overrides, to match the virtual methods that the header
 * overrides in C++.
 */
#include "ScriptingAPI/UI/Layout/VerticalLayoutGroup.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(VerticalLayoutGroup, "VornaEngine.UI", "VerticalLayoutGroup", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kVerticalLayoutGroupMenu, 151);
    VORNA_METHOD(ComputeHorizontalInputs).Override();
    VORNA_METHOD(ComputeVerticalInputs).Override();
    VORNA_METHOD(ApplyHorizontalLayout).Override();
    VORNA_METHOD(ApplyVerticalLayout).Override();
VORNA_CLASS_END
