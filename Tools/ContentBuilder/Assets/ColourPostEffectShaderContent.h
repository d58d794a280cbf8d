// The colour-correction post-effects' shaders: tone curves read from small tables, a selective
// colour swap, grading through a 3D lookup and the unsharp-mask composite.
#pragma once

#include <vector>

struct ShaderTemplate;

const std::vector<const ShaderTemplate*>& GetColourPostEffectShaders();
