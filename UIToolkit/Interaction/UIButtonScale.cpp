/*
 * Registers the scale feedback component with the managed runtime, the handlers coming from the
 * shared base. Both poses multiply the captured rest scale, so a rest of 2 with the default hover
 * factor 1.1 gives 2.2.
 */
#include "UIToolkit/Interaction/UIButtonScale.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Tween/TweenScale.h"

VORNA_CLASS_BEGIN(UIButtonScale, "", "UIButtonScale", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Button Scale");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(hoverScale).Public();
    VORNA_FIELD(pressedScale).Public();
    VORNA_FIELD(duration).Public();
    VORNA_FIELD(restScale).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isStarted).Flags(Managed::kFieldNotSerialized);
    Self::RegisterHandlers(c);
VORNA_CLASS_END
