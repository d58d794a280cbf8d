/*
 * Hands out the cached material of a slot, but only after counting the passes of the shader's
 * active sub-shader, so a null result covers both a missing shader and one with too few passes.
 */
#include "Runtime/Camera/RenderLoops/RenderPathMaterial.h"

#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"

Material* ValidateMaterialPass(Shader* shader, Material*& slot, int32_t requiredPasses, uint32_t hideFlags)
{
    if (shader == nullptr)
        return nullptr;
    const Lumisyn::RuntimeShader* runtime = shader->GetRuntimeShader();
    const int32_t passes = runtime != nullptr && runtime->GetSubShaderCount() > 0 ? runtime->GetActiveSubShader().GetPassCount() : 0;
    if (passes < requiredPasses)
    {
        ErrorStringObject(FormatString("This custom render path shader needs to have at least %i passes.", int(requiredPasses)).c_str(),
                          shader->GetInstanceID());
        return nullptr;
    }
    if (slot != nullptr)
    {
        // A slot filled for another shader keeps its material object and only has the shader
        // swapped.
        if (slot->GetShader() != shader)
            slot->SetShader(shader);
        return slot;
    }
    slot = Material::NewForShader(shader, hideFlags);
    return slot;
}
