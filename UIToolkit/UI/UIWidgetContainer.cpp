/*
 * Defines the runtime class of the interactive containers' empty base and gives it an entry in the
 * component menu.
 */
#include "UIToolkit/UI/UIWidgetContainer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"

VORNA_CLASS_BEGIN(UIWidgetContainer, "", "UIWidgetContainer", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Widget Container");
VORNA_CLASS_END
