// A sub-shader: passes in order, tags, LOD and what its passes tell the render loops (rendering
// paths served, forward-add and shadow facts, the shadow-caster pass, its own queue).
#pragma once

#include <cstdint>

#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Lumisyn
{
class SubShader
{
public:
    SubShader() = default;
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    // Shares the source's passes (one more reference each); tags, LOD, casts-shadows and the
    // shadow-caster index copied, the analysis cleared, queue -1. Label Shader.
    static SubShader* Clone(const SubShader& source);
    // Appends to the target every pass of the source whose name equals the name exactly.
    static void CopyPassesNamed(const SubShader& source, const char* name, SubShader& target);

    // Takes the caller's reference.
    void AddPass(Pass* pass);
    // Drops unsupported passes and those of the same light modes and groups; false when the
    // sub-shader is unusable.
    bool RemoveUnsupportedPasses();
    void AnalysePasses();
    int32_t FindShadowCasterPass() const;
    int32_t GetTag(int32_t tagId) const;
    int32_t GetPassCount() const { return passCount; }
    Pass* GetPass(int32_t index) const { return passes[index]; }

    dynamic_array<Pass*> passes{kMemDynamicArray};
    int32_t passCount = 0;
    TagMap tags;
    int32_t lod = 0;
    uint32_t renderingPathMask = 0;
    uint8_t hasForwardAddPass = 0;
    uint8_t forwardBaseOnlyDirectional = 0;
    uint8_t forwardAddShadows = 0;
    uint8_t lit = 0;
    uint8_t castsShadows = 1;
    int32_t shadowCasterPass = -1;
    int32_t renderQueue = -1;

private:
    void RemovePassAt(int32_t index);
};

// Parses a QUEUE tag's value into the queue; logs "Undefined Queue: '<text>'" when it fails.
void ParseQueueTag(int32_t valueId, int32_t* queue);
}
