#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"

#include "Game/GameNames.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
namespace PostEffectShaderNames = GameNames::PostEffects;

ShaderTemplatePass PostEffectPass(std::vector<ShaderTemplateValue> uniforms, const char* fragmentBody)
{
    ShaderTemplatePass pass = shadercontent::ImagePass(fragmentBody);
    pass.fragmentUniforms = std::move(uniforms);
    return pass;
}
} // namespace

const std::vector<const ShaderTemplate*>& GetPostEffectShaders()
{
    // The colour of the frame drawn along a target's edges.
    static const ShaderTemplate s_BorderFill{PostEffectShaderNames::kBorderFillShader, "_Color (\"Color\", Color) = (0,0,0,1)",
                                             {PostEffectPass({{"vec4", PostEffectShaderNames::kBorderColor}}, "    SV_Target0 = _Color;")}};
    static const std::vector<const ShaderTemplate*> s_Shaders = {&s_BorderFill};
    return s_Shaders;
}
