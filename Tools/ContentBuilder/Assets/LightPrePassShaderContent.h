// The light pre-pass path in the content's shaders. "Hidden/Internal-PrePassLighting" is the
// graphics settings' light pre-pass shader: each light drawn over its volume (or a quad) reads the
// pixel's depth and its normal from "_CameraNormalsTexture" and gives N·L x its colour x its
// falloff (the forward additive pass's: 1 - d²/range², a spot's cone as the forward one draws it).
// Pass 0 multiplies exp2(-light) into the white-cleared buffer (8 bits keep more of the dark
// end that way), pass 1 adds the light itself into the HDR buffer. A lit shader's PrePassBase pass
// writes its normal, and its PrePassFinal pass gives albedo x (ambient + the light buffer), so the
// path's frame matches the forward one for the same lights.
#pragma once

#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

class Shader;

const ShaderTemplate& LightPrePassShaderTemplate();

// Both deferred paths' light pixel: `uv`, the pixel's `world` position and `normal` (from
// "_CameraNormalsTexture") and `light`, the light's N·L x colour x falloff there (a shadowed sun's
// attenuated by the screen-space shadow mask in its SHADOWS_SCREEN variant, a cookie's by the
// alpha of "_LightTexture0" in the POINT_COOKIE and DIRECTIONAL_COOKIE ones).
extern const char* const kDeferredLightFragment;
// A light pass of either path over its volume or a quad, blended as given, ending in the lines
// given (which write SV_Target0 from `light`).
ShaderTemplatePass DeferredLightPass(const char* blend, std::vector<std::vector<const char*>> variants, const core::string& fragmentBody);

// Adds the PrePassBase and PrePassFinal passes to a lit shader with `_MainTex` and `_Color`.
void AddLightPrePassPasses(ShaderTemplate& shader);

// Sets the shader as the graphics settings' light pre-pass shader; false (logged) without them.
bool UseAsLightPrePassShader(Shader& shader);
