#include "ScriptingAPI/Graphics/MeshSubsetCombineUtility.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

static_assert(sizeof(VornaEngine::MeshSubsetCombineUtility::MeshInstance) == 108, "the engine reads 108-byte mesh records");
static_assert(sizeof(VornaEngine::MeshSubsetCombineUtility::SubMeshInstance) == 80, "the engine reads 80-byte sub-mesh records");

VORNA_CLASS_BEGIN(VornaEngine::MeshSubsetCombineUtility, "VornaEngine", "MeshSubsetCombineUtility", VornaEngine::GetEngineAssembly,
                  Managed::kClassSealed)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(VornaEngine::MeshSubsetCombineUtility::MeshInstance, "VornaEngine", "MeshInstance", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_NESTED_IN(VornaEngine::MeshSubsetCombineUtility);
    VORNA_FIELD(meshInstanceID).Public();
    VORNA_FIELD(rendererInstanceID).Public();
    VORNA_FIELD(additionalVertexStreamsMeshInstanceID).Public();
    VORNA_FIELD(transform).Public();
    VORNA_FIELD(lightmapScaleOffset).Public();
    VORNA_FIELD(realtimeLightmapScaleOffset).Public();
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(VornaEngine::MeshSubsetCombineUtility::SubMeshInstance, "VornaEngine", "SubMeshInstance",
                       VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(VornaEngine::MeshSubsetCombineUtility);
    VORNA_FIELD(meshInstanceID).Public();
    VORNA_FIELD(vertexOffset).Public();
    VORNA_FIELD(gameObjectInstanceID).Public();
    VORNA_FIELD(subMeshIndex).Public();
    VORNA_FIELD(transform).Public();
VORNA_CLASS_END
