/*
 * Registers the rotation feedback component with the managed runtime, its behaviour coming from
 * the header and the shared feedback base. The rest rotation stays out of serialization because
 * CaptureRest reads it from the target at run time.
 */
#include "UIToolkit/Interaction/UIButtonRotation.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Tween/TweenRotation.h"

VORNA_CLASS_BEGIN(UIButtonRotation, "", "UIButtonRotation", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Button Rotation");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(hoverRotation).Public();
    VORNA_FIELD(pressedRotation).Public();
    VORNA_FIELD(duration).Public();
    VORNA_FIELD(restRotation).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isStarted).Flags(Managed::kFieldNotSerialized);
    Self::RegisterHandlers(c);
VORNA_CLASS_END
