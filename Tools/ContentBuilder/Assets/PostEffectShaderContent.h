// The post-effects' shaders: full-screen passes over _MainTex with the properties the effects
// set. No scene of the game uses a post-effect, so the data folder stores none of them; fixtures
// and tests build them from here.
#pragma once

#include <vector>

#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

const std::vector<const ShaderTemplate*>& GetPostEffectShaders();
// The shaders of the edge, lens and light effects (part of the list above).
const std::vector<const ShaderTemplate*>& GetLensPostEffectShaders();

// A full-screen pass over _MainTex with its fragment uniforms, an optional blend command and
// further 2D samplers; a pass reading the camera's depth texture reads its samplers at full
// precision.
ShaderTemplatePass PostEffectPass(std::vector<ShaderTemplateValue> uniforms, const char* fragmentBody, const char* blend = "",
                                  std::vector<const char*> textures = {});
// The blur in _Parameter.x texels along the axis (a GLSL vec2): three taps, or five when wide.
ShaderTemplatePass AxisBlurPass(const char* axis, bool wide);
