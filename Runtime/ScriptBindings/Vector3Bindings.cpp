// Engine side of VornaEngine.Vector3's internal calls.
#include "Runtime/Math/Vector3.h"
#include "Runtime/ScriptBindings/InterpolationFactor.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace Vector3Bindings
{
// The factor is clamped before the slerp, and result is assigned after the slerp returns, so it
// may point to the same vector as from or to.
void INTERNAL_CALL_Slerp(const Vector3f* from, const Vector3f* to, float t, Vector3f* result)
{
    *result = Vector3Slerp(*from, *to, ClampInterpolationFactor(t));
}

void INTERNAL_CALL_Internal_OrthoNormalize2(Vector3f* normal, Vector3f* tangent)
{
    // Both vectors are rewritten in place through the caller's pointers.
    OrthoNormalize(normal, tangent);
}
}

void RegisterVector3Bindings()
{
    // The cast drops the signature, so the compiler cannot notice when a parameter list stops
    // matching the managed declaration.
    RegisterInternalCall("VornaEngine.Vector3::INTERNAL_CALL_Slerp", reinterpret_cast<const void*>(&Vector3Bindings::INTERNAL_CALL_Slerp));
    RegisterInternalCall("VornaEngine.Vector3::INTERNAL_CALL_Internal_OrthoNormalize2",
                         reinterpret_cast<const void*>(&Vector3Bindings::INTERNAL_CALL_Internal_OrthoNormalize2));
}
