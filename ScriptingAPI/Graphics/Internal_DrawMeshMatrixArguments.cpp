#include "ScriptingAPI/Graphics/Internal_DrawMeshMatrixArguments.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Internal_DrawMeshMatrixArguments, "VornaEngine", "Internal_DrawMeshMatrixArguments",
                       VornaEngine::GetEngineAssembly, Managed::kClassSealed)
    VORNA_FIELD(layer);
    VORNA_FIELD(subMeshIndex);
    VORNA_FIELD(matrix);
    VORNA_FIELD(castShadows);
    VORNA_FIELD(receiveShadows);
    VORNA_FIELD(reflectionProbeAnchorInstanceID);
    VORNA_FIELD(useLightProbes);
VORNA_CLASS_END
