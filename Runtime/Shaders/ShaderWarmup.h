// Shader warm-up: applying each listed pass once with its keywords and drawing one degenerate
// triangle, so that the device compiles and caches programs and states before a frame needs
// them. A shader variant collection lists, per shader, the keyword sets and pass types.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderKeywordSet.h"

class DynamicVBO;
class Shader;
struct ShaderPassContext;

namespace Lumisyn
{
class Pass;
}

struct ShaderVariant
{
    ShaderKeywordSet keywords;
    // A light mode (pass type); types above 12 are ignored.
    uint32_t passType = 0;
};

using ShaderVariantMap = std::map<PPtr<Shader>, std::vector<ShaderVariant>>;

using WarmupPassAction = void (*)(Shader& shader, int32_t subShaderIndex, Lumisyn::Pass& pass,
                                  const ShaderVariant& variant, DynamicVBO& vbo, const DynamicVBOChunkHandle& chunk,
                                  ShaderPassContext& context);

// The position, normal, colour, two texture-coordinate and tangent channels of 60 bytes.
constexpr uint32_t kWarmupVertexChannelMask = 159;
constexpr uint32_t kWarmupVertexStride = 60;

// For every variant whose pass type has a normal pass in the first sub-shader (within the global
// maximum LOD) that has one; a grab pass found there warms nothing and no later sub-shader is tried.
void WarmupShaders(const ShaderVariantMap& contents, WarmupPassAction action, DynamicVBO& vbo,
                   const DynamicVBOChunkHandle& chunk);
// Applies the pass with the variant's keywords and draws the chunk with its inputs.
void WarmupPassCallback(Shader& shader, int32_t subShaderIndex, Lumisyn::Pass& pass, const ShaderVariant& variant,
                        DynamicVBO& vbo, const DynamicVBOChunkHandle& chunk, ShaderPassContext& context);

// The in-memory collection record; no stored form exists for it yet.
class ShaderVariantCollection
{
public:
    ShaderVariantMap contents;
    bool warmedUp = false;

    // Once per collection, inside a frame, over one zeroed triangle of the dynamic VBO; nothing on
    // an unusable device or the null renderer.
    static void WarmUp(ShaderVariantCollection& collection);
};
