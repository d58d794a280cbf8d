// The shader runtime's start-up and shut-down pair: the keyword map and then the tag map come into
// being after the property-name table (order 0), and go in reverse before it.
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace shadersystem
{
void InitializeShaderSystem(void*)
{
    ShaderKeywordMap::Initialize();
    ShaderTagMap::Initialize();
}

void CleanupShaderSystem(void*)
{
    ShaderTagMap::Cleanup();
    ShaderKeywordMap::Cleanup();
}

InitCleanupPairRegistrar s_Registrar(InitializeShaderSystem, CleanupShaderSystem, 1);
}
