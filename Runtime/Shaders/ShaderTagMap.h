// Tag names and values of sub-shaders and passes as small ids (case-insensitive texts; names
// and values share one map); the 13 built-ins come first.
#pragma once

#include <cstdint>

enum : int32_t
{
    kShaderTagLightMode = 0,
    kShaderTagShadowCaster = 1,
    kShaderTagShadowCollector = 2,
    kShaderTagVertex = 3,
    kShaderTagVertexLM = 4,
    kShaderTagVertexLMRGBM = 5,
    kShaderTagTrue = 6,
    kShaderTagQueue = 7,
    kShaderTagRequireOptions = 8,
    kShaderTagForceNoShadowCasting = 9,
    kShaderTagIgnoreProjector = 10,
    kShaderTagShadowSupport = 11,
    kShaderTagPassFlags = 12,
    kShaderTagBuiltinCount = 13,
};

namespace ShaderTagMap
{
void Initialize();
void Cleanup();
// The text's id, interning it when new (the map is created on first use).
int32_t GetTagId(const char* text);
// The text of an id, or "<unknown tag>".
const char* GetTagName(int32_t id);
}
