// The depths of field's shaders: circles of confusion from the depth texture, down-sampling, the
// separable and hexagonal blurs, the composites and the bokeh sprites of both effects.
#pragma once

#include <vector>

struct ShaderTemplate;

const std::vector<const ShaderTemplate*>& GetDepthOfFieldShaders();
