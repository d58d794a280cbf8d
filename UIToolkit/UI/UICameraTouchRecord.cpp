/*
 * Describes the touch record to the managed runtime as a public class nested in UICamera and named
 * TouchRecord there; the event camera publishes one as currentTouch, and the buttons read its
 * pressed and current objects to tell a press or drag of their own from another's.
 */
#include "UIToolkit/UI/UICameraTouchRecord.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UICamera.h"

VORNA_CLASS_BEGIN(UICameraTouchRecord, "", "TouchRecord", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(UICamera);
    VORNA_FIELD(position).Public();
    VORNA_FIELD(lastPosition).Public();
    VORNA_FIELD(delta).Public();
    VORNA_FIELD(totalDelta).Public();
    VORNA_FIELD(pressCamera).Public();
    VORNA_FIELD(lastObject).Public();
    VORNA_FIELD(currentObject).Public();
    VORNA_FIELD(pressedObject).Public();
    VORNA_FIELD(draggedObject).Public();
    VORNA_FIELD(pressTime).Public();
    VORNA_FIELD(clickTime).Public();
    VORNA_FIELD(clickMode).Public();
    VORNA_FIELD(justBegan).Public();
    VORNA_FIELD(pressStarted).Public();
    VORNA_FIELD(dragStarted).Public();
    VORNA_FIELD(framesToIgnoreDelta).Public();
VORNA_CLASS_END
