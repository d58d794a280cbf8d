/*
 * Describes the texture-draw record to the managed runtime as a sealed value type, field by field
 * in the struct's declaration order, including the two managed references, texture and mat.
 */
#include "ScriptingAPI/Graphics/InternalDrawTextureArguments.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"

VORNA_VALUE_TYPE_BEGIN(VornaEngine::InternalDrawTextureArguments, "VornaEngine", "InternalDrawTextureArguments",
                       VornaEngine::GetEngineAssembly, Managed::kClassSealed)
    VORNA_FIELD(screenRect);
    VORNA_FIELD(texture);
    VORNA_FIELD(sourceRect);
    VORNA_FIELD(leftBorder);
    VORNA_FIELD(rightBorder);
    VORNA_FIELD(topBorder);
    VORNA_FIELD(bottomBorder);
    VORNA_FIELD(color);
    VORNA_FIELD(mat);
VORNA_CLASS_END
