// The camera image effects' shaders: one full-screen pass each over _MainTex, with the
// properties the effects set. No scene of the game uses an effect, so the data folder stores
// none of them; fixtures and tests build them from here.
#pragma once

#include <vector>

struct ShaderTemplate;

const std::vector<const ShaderTemplate*>& GetImageEffectShaders();
