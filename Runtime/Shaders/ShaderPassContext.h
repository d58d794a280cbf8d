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
};

// The global context; null before graphics start and after player shut-down.
ShaderPassContext* GetGlobalShaderPassContext();
void DestroyGlobalShaderProperties();

// Keyword words, the sheet and both flags.
void CopyShaderPassContext(ShaderPassContext& destination, const ShaderPassContext& source);
