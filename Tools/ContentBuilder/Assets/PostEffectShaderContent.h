// The post-effects' shaders: full-screen passes over _MainTex with the properties the effects
// set. No scene of the game uses a post-effect, so the data folder stores none of them; fixtures
// and tests build them from here.
#pragma once

#include <vector>

#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

const std::vector<const ShaderTemplate*>& GetPostEffectShaders();

// A full-screen pass over _MainTex with its fragment uniforms, an optional blend command and
// further 2D samplers.
ShaderTemplatePass PostEffectPass(std::vector<ShaderTemplateValue> uniforms, const char* fragmentBody, const char* blend = "",
                                  std::vector<const char*> textures = {});
