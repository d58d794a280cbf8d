// Engine side of the internal calls of VornaEngine.ComputeBuffer, VornaEngine.Material,
// VornaEngine.MaterialPropertyBlock and VornaEngine.Shader, each a group of the build's
// internal-call list, and the name-to-id conversion they share.
#pragma once

#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

struct ShaderPassContext;

void RegisterComputeBufferBindings();
void RegisterMaterialBindings();
void RegisterMaterialPropertyBlockBindings();
void RegisterShaderBindings();

// The shader property id of a managed name: -1 for null, else the interned UTF-8 text.
int32_t ScriptingStringToPropertyID(ScriptingStringPtr name);
// The global pass context that global values and set passes go to; made on first use so a
// script running before graphics start still has somewhere to put its values.
ShaderPassContext& GetGlobalShaderPassContextForScripts();
