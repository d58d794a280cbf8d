/*
 * Owns the process-wide pass context. CreateShared makes it once and DestroyGlobalShaderProperties
 * ends it; outside that span the getter returns null, and a later CreateShared builds a fresh one.
 */
#include "Runtime/Shaders/ShaderPassContext.h"

#include "Runtime/Memory/Allocation.h"

namespace shaderpasscontext
{
ShaderPassContext* s_Global = nullptr;
}

ShaderPassContext* GetGlobalShaderPassContext()
{
    return shaderpasscontext::s_Global;
}

void ShaderPropertySheet::CreateShared()
{
    if (shaderpasscontext::s_Global == nullptr)
        shaderpasscontext::s_Global = VORNA_NEW(ShaderPassContext, kMemShader)(kMemShader);
}

void DestroyGlobalShaderProperties()
{
    if (shaderpasscontext::s_Global == nullptr)
        return;
    VORNA_DELETE(shaderpasscontext::s_Global, kMemShader);
    shaderpasscontext::s_Global = nullptr;
}

// Copies member by member, so a field added to ShaderPassContext needs a line here too.
void CopyShaderPassContext(ShaderPassContext& destination, const ShaderPassContext& source)
{
    destination.keywords = source.keywords;
    destination.properties.CopyFrom(source.properties);
    destination.stencilFromContext = source.stencilFromContext;
    destination.renderLoopFlag = source.renderLoopFlag;
    destination.commandBufferFlag = source.commandBufferFlag;
}
