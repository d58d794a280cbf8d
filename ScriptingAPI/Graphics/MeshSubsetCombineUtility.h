// VornaEngine.MeshSubsetCombineUtility: the records static batching hands to the engine, one
// per batched mesh and one per drawn sub-mesh. The engine reads arrays of them in exactly these
// layouts.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
class MeshSubsetCombineUtility : public System::Object
{
    VORNA_CLASS(MeshSubsetCombineUtility, System::Object)
public:
    struct MeshInstance
    {
        int32_t meshInstanceID;
        int32_t rendererInstanceID;
        int32_t additionalVertexStreamsMeshInstanceID;
        Matrix4x4 transform;
        Vector4 lightmapScaleOffset;
        Vector4 realtimeLightmapScaleOffset;
    };
    struct SubMeshInstance
    {
        int32_t meshInstanceID;
        int32_t vertexOffset;
        int32_t gameObjectInstanceID;
        int32_t subMeshIndex;
        Matrix4x4 transform;
    };
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::MeshSubsetCombineUtility::MeshInstance)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::MeshSubsetCombineUtility::SubMeshInstance)
