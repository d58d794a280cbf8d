// What the last pass a script set left behind: the instance ID of its shader and the vertex
// channel binding the pass application returned. Immediate drawing reads it; main thread only.
#pragma once

#include <cstdint>

struct VertexInputBindings;

struct ShaderLastSetPass
{
    int32_t shaderInstanceID = 0;
    const VertexInputBindings* channels = nullptr;
};

ShaderLastSetPass& GetShaderLastSetPass();
