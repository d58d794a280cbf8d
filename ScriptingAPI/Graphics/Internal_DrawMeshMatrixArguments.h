// VornaEngine.Internal_DrawMeshMatrixArguments: what Graphics.DrawMesh hands the engine with the
// queued mesh draw, zeroed and then filled by the managed side.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Matrix4x4.h"

namespace VornaEngine
{
struct Internal_DrawMeshMatrixArguments
{
    int32_t layer;
    int32_t subMeshIndex;
    Matrix4x4 matrix;
    int32_t castShadows;
    // A 32-bit Boolean.
    int32_t receiveShadows;
    // 0 for none.
    int32_t reflectionProbeAnchorInstanceID;
    bool useLightProbes;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Internal_DrawMeshMatrixArguments)
