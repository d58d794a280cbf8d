/*
 * Measures how long a pointer has been pressed, decides whether an object belongs to the UI, and
 * registers the record with the managed runtime as a class nested in UICamera.
 */
#include "UIToolkit/EventCamera/UICameraTouchRecord.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Time.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIRoot.h"

float UICameraTouchRecord::GetHeldTime() const
{
    // pressTime has to come from the same unscaled clock, or the difference means nothing. While
    // it still has its initial 0, the result is the whole clock value.
    return VornaEngine::Time::GetUnscaledTime() - pressTime;
}

bool UICameraTouchRecord::IsUIObject(VornaEngine::GameObject* gameObject)
{
    // The cheap tests come first, so a null or destroyed object never reaches the upward search
    // for a UIRoot.
    return VornaEngine::Object::OperatorBool(gameObject) && gameObject != UICamera::fallbackReceiver.Get() &&
           VornaEngine::Object::OperatorBool(XeloTools::FindComponentUpward<UIRoot>(gameObject).Get());
}

// Scripts see the class as UICamera.TouchRecord, and the two getters as the properties heldTime
// and overUI.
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
    VORNA_NAMED_METHOD("get_heldTime", GetHeldTime);
    VORNA_NAMED_METHOD("get_overUI", GetOverUI);
VORNA_CLASS_END
