/*
 * Lets scripts ask a GUI element for its screen rectangle, measured against a camera's pixel
 * rectangle.
 */
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Text/GUIElement.h"
#include "Runtime/Text/ScriptBindings/TextBindings.h"

namespace GUIElementBindings
{
// A null or destroyed camera measures against the whole screen.
void INTERNAL_CALL_GetScreenRect(ScriptingObjectPtr self, ScriptingObjectPtr camera, Rectf* rect)
{
    // The element must exist or this throws, whereas the camera is fetched with the plain cached
    // pointer, because a null one is a valid argument.
    GUIElement& element = *GetNativeObjectOrThrow<GUIElement>(self);
    const Camera* native = static_cast<const Camera*>(static_cast<Object*>(GetCachedPtrFromScriptingObject(camera)));
    *rect = element.GetScreenRect(GetCameraOrScreenPixelRect(native));
}
}

void RegisterGUIElementBindings()
{
    RegisterInternalCall("VornaEngine.GUIElement::INTERNAL_CALL_GetScreenRect",
                         reinterpret_cast<const void*>(&GUIElementBindings::INTERNAL_CALL_GetScreenRect));
}
