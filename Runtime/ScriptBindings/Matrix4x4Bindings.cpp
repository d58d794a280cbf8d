// Engine side of VornaEngine.Matrix4x4's internal calls: each works on a copy of its input.
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"
#include "Runtime/Scripting/ScriptingFacade.h"

namespace Matrix4x4Bindings
{
// A singular matrix inverts to the all-zero matrix (the success flag is not reported).
void INTERNAL_CALL_Inverse(const Matrix4x4f* m, Matrix4x4f* result)
{
    Matrix4x4f copy = *m;
    copy.Invert(copy);
    *result = copy;
}

void INTERNAL_CALL_Transpose(const Matrix4x4f* m, Matrix4x4f* result)
{
    Matrix4x4f copy = *m;
    copy.Transpose();
    *result = copy;
}

// The rotation is not normalised first.
void INTERNAL_CALL_TRS(const Vector3f* position, const Quaternionf* rotation, const Vector3f* scale, Matrix4x4f* result)
{
    Matrix4x4f composed;
    composed.SetTRS(*position, *rotation, *scale);
    *result = composed;
}
}

void RegisterMatrix4x4Bindings()
{
    using namespace Matrix4x4Bindings;
    RegisterInternalCall("VornaEngine.Matrix4x4::INTERNAL_CALL_Inverse", reinterpret_cast<const void*>(&INTERNAL_CALL_Inverse));
    RegisterInternalCall("VornaEngine.Matrix4x4::INTERNAL_CALL_Transpose", reinterpret_cast<const void*>(&INTERNAL_CALL_Transpose));
    RegisterInternalCall("VornaEngine.Matrix4x4::INTERNAL_CALL_TRS", reinterpret_cast<const void*>(&INTERNAL_CALL_TRS));
}
