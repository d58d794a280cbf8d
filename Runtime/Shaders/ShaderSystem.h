// The shader runtime's process-wide state: its start-up pair (keyword map, tag map), its part
// of graphics start-up, the name of the shader being parsed or validated and the global
// maximum shader LOD.
#pragma once

#include <cstdint>

#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Utilities/EngineString.h"

// Graphics start: installs the colour-space query, creates the global pass context, arms the
// global maximum LOD and writes the built-in time values.
void InitializeShaderGraphics(ShaderColorSpaceQuery colorSpaceQuery);

// The shader being parsed or validated: messages "Shader '%s'" and "Unsupported: '%s'" name it.
core::string& GetCurrentShaderName();

// -1 in a runtime shader defers to this; the largest i32 once set up.
int32_t GetGlobalMaximumShaderLOD();
void SetGlobalMaximumShaderLOD(int32_t lod);
// Sets the largest i32 the first time after start or after ResetShaderSystemOneTimeSetup.
void EnsureGlobalMaximumShaderLODSetUp();
// Unloading the default shaders: re-arms the LOD set-up and empties the current name.
void ResetShaderSystemOneTimeSetup();
