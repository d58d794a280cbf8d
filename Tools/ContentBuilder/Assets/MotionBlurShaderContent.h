// The camera motion blur's shaders: velocity from depth and matrices, tile and neighbourhood
// maxima, the five blur filters and the velocity display; the compute-level material's tiles and
// wider reconstruction; and the replacement that writes no motion for excluded objects.
#pragma once

#include <vector>

struct ShaderTemplate;

const std::vector<const ShaderTemplate*>& GetMotionBlurShaders();
