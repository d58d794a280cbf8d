/*
 * Defines the pivot enum's runtime value type, whose name there is "Pivot".
 */
#include "UIToolkit/UI/UIWidgetPivot.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "UIToolkit/Internal/GrowList.h"

VORNA_VALUE_TYPE_BEGIN(UIWidgetPivot, "", "Pivot", GetUIToolkitAssembly, Managed::kClassPublic)
VORNA_CLASS_END
