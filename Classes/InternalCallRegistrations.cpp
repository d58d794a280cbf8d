#include "Classes/InternalCallRegistrations.h"

#include "Runtime/ScriptBindings/ScriptBindingRegistrations.h"

namespace InternalCallGroups
{
const InternalCallGroup kGroups[] = {
    {"VornaEngine.Behaviour", &RegisterBehaviourBindings},
    {"VornaEngine.Component", &RegisterComponentBindings},
    {"VornaEngine.GameObject", &RegisterGameObjectBindings},
    {"VornaEngine.Gradient", &RegisterGradientBindings},
    {"VornaEngine.LayerMask", &RegisterLayerMaskBindings},
    {"VornaEngine.Mathf", &RegisterMathfBindings},
    {"VornaEngine.Matrix4x4", &RegisterMatrix4x4Bindings},
    {"VornaEngine.Object", &RegisterObjectBindings},
    {"VornaEngine.Quaternion", &RegisterQuaternionBindings},
    {"VornaEngine.RectOffset", &RegisterRectOffsetBindings},
    {"VornaEngine.Transform", &RegisterTransformBindings},
    {"VornaEngine.Vector3", &RegisterVector3Bindings},
};
}

const InternalCallGroup* GetInternalCallGroups(size_t& count)
{
    count = sizeof(InternalCallGroups::kGroups) / sizeof(InternalCallGroups::kGroups[0]);
    return InternalCallGroups::kGroups;
}

void RegisterAllInternalCalls()
{
    for (const InternalCallGroup& group : InternalCallGroups::kGroups)
        group.registerCalls();
}
