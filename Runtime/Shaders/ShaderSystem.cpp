// The shader runtime's start-up and shut-down pair: the keyword map and then the tag map come into
// being after the property-name table (order 0), and go in reverse before it. Graphics start-up
// reaches this file through InitializeShaderGraphics, so a program that starts graphics always
// links the pair.
#include "Runtime/Shaders/ShaderSystem.h"

#include <climits>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Shaders/ShaderTimeParameters.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace shadersystem
{
core::string* s_CurrentShaderName = nullptr;
int32_t s_GlobalMaximumLOD = INT_MAX;
bool s_GlobalMaximumLODSetUp = false;

void InitializeShaderSystem(void*)
{
    s_CurrentShaderName = VORNA_NEW(core::string, kMemShader)();
    ShaderKeywordMap::Initialize();
    ShaderTagMap::Initialize();
}

void CleanupShaderSystem(void*)
{
    ShaderKeywordMap::Cleanup();
    ShaderTagMap::Cleanup();
    VORNA_DELETE(s_CurrentShaderName, kMemShader);
    s_CurrentShaderName = nullptr;
}

InitCleanupPairRegistrar s_Registrar(InitializeShaderSystem, CleanupShaderSystem, 1);
}

void InitializeShaderGraphics(ShaderColorSpaceQuery colorSpaceQuery)
{
    // Sheets store gamma-flagged colours by the project's colour space; the global pass
    // context holds what scripts and render loops set globally.
    SetShaderColorSpaceQuery(colorSpaceQuery);
    ShaderPropertySheet::CreateShared();
    EnsureGlobalMaximumShaderLODSetUp();
    SetShaderTimeParameters(-1.0f);
}

core::string& GetCurrentShaderName()
{
    // Code running outside the start-up pairs (tools, early static code) still gets a text.
    if (shadersystem::s_CurrentShaderName == nullptr)
        shadersystem::s_CurrentShaderName = VORNA_NEW(core::string, kMemShader)();
    return *shadersystem::s_CurrentShaderName;
}

int32_t GetGlobalMaximumShaderLOD()
{
    return shadersystem::s_GlobalMaximumLOD;
}

void SetGlobalMaximumShaderLOD(int32_t lod)
{
    shadersystem::s_GlobalMaximumLOD = lod;
}

void EnsureGlobalMaximumShaderLODSetUp()
{
    if (shadersystem::s_GlobalMaximumLODSetUp)
        return;
    shadersystem::s_GlobalMaximumLODSetUp = true;
    shadersystem::s_GlobalMaximumLOD = INT_MAX;
}

void ResetShaderSystemOneTimeSetup()
{
    shadersystem::s_GlobalMaximumLODSetUp = false;
    GetCurrentShaderName().clear();
}
