// Engine side of VornaEngine.Gizmos's internal calls: gizmos are drawn only by editing tools, so
// in the player each call returns at once and leaves the device untouched.
#include "Runtime/Camera/ScriptBindings/ImmediateDrawingBindings.h"

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace GizmosBindings
{
void INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*) {}
void INTERNAL_CALL_DrawWireSphere(const Vector3f*, float) {}
void INTERNAL_CALL_DrawSphere(const Vector3f*, float) {}
void INTERNAL_set_color(const ColorRGBAf*) {}
}

void RegisterGizmosBindings()
{
    using namespace GizmosBindings;
#define GIZMOS_BINDING(name) RegisterInternalCall("VornaEngine.Gizmos::" #name, reinterpret_cast<const void*>(&name))
    GIZMOS_BINDING(INTERNAL_CALL_DrawLine);
    GIZMOS_BINDING(INTERNAL_CALL_DrawWireSphere);
    GIZMOS_BINDING(INTERNAL_CALL_DrawSphere);
    GIZMOS_BINDING(INTERNAL_set_color);
#undef GIZMOS_BINDING
}
