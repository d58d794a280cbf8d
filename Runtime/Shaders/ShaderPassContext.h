// The context a pass is applied in: the enabled keywords and the global properties, with the
// one process-wide instance that scripts, command buffers and render loops set.
#pragma once

#include <cstdint>

#include "Runtime/Shaders/ShaderKeywordSet.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

struct ShaderPassContext
{
    explicit ShaderPassContext(MemoryLabel label) : properties(label) {}

    ShaderKeywordSet keywords;
    ShaderPropertySheet properties;
    // Read by pass application: how stencil state is set.
    bool stencilFromContext = true;
    // Read by the render loops and pass application.
    bool renderLoopFlag = false;
    // Set while command buffers attached to cameras or lights run.
    bool commandBufferFlag = false;
};

// The global context; null before graphics start and after player shut-down.
ShaderPassContext* GetGlobalShaderPassContext();
void DestroyGlobalShaderProperties();

// Keyword words, the sheet and the flags.
void CopyShaderPassContext(ShaderPassContext& destination, const ShaderPassContext& source);
