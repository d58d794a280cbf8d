/*
 * Lets scripts find the GUI element under a screen position through the native GUILayer.
 */
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/GUIElement.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Text/ScriptBindings/TextBindings.h"

namespace GUILayerBindings
{
// z of the position is ignored.
ScriptingObjectPtr INTERNAL_CALL_HitTest(ScriptingObjectPtr self, const Vector3f* screenPosition)
{
    // Throws when the layer has no native object; the element found is then returned as its script
    // wrapper, made on demand.
    GUILayer& layer = *GetNativeObjectOrThrow<GUILayer>(self);
    return GetOrCreateScriptingWrapper(layer.HitTest(Vector2f(screenPosition->x, screenPosition->y)));
}
}

void RegisterGUILayerBindings()
{
    RegisterInternalCall("VornaEngine.GUILayer::INTERNAL_CALL_HitTest",
                         reinterpret_cast<const void*>(&GUILayerBindings::INTERNAL_CALL_HitTest));
}
