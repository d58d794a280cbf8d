// Runtime shaders built in code for the tests: programs with given variant keyword sets and
// passes with light modes and stage programs.
#pragma once

#include <initializer_list>
#include <vector>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/Program.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/ShaderTagMap.h"

namespace shadertest
{
inline ShaderKeywordSet Keywords(std::initializer_list<int32_t> indices)
{
    ShaderKeywordSet set;
    for (int32_t index : indices)
        set.Enable(index);
    return set;
}

// One variant per keyword set, each with the same code; the caller holds the one reference.
inline Lumisyn::Program* MakeProgram(int32_t stage, const std::vector<ShaderKeywordSet>& variants,
                                     const char* code = "ok", dynamic_array<int32_t>* drawTimeIds = nullptr)
{
    Lumisyn::Program* program = VORNA_NEW(Lumisyn::Program, kMemShader)(int32_t(variants.size()), stage);
    for (const ShaderKeywordSet& keywords : variants)
        program->AddSubProgram(VORNA_NEW(Lumisyn::SubProgram, kMemShader)(6, code, std::strlen(code), drawTimeIds,
                                                                          keywords));
    return program;
}

inline void AddStagePrograms(Lumisyn::Pass& pass, const char* code = "ok")
{
    for (int32_t stage : {int32_t(Lumisyn::kProgramStageVertex), int32_t(Lumisyn::kProgramStageFragment)})
    {
        Lumisyn::Program* program = MakeProgram(stage, {ShaderKeywordSet()}, code, &pass.drawTimePropertyIds);
        pass.state.AddProgram(stage, program);
        program->Release(kMemShader);
    }
}

// A normal pass; lightMode null for none. Without programs the pass is unsupported.
inline Lumisyn::Pass* MakePass(const char* lightMode, bool withPrograms = true, const char* name = "")
{
    Lumisyn::Pass* pass = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassNormal);
    pass->name = name;
    if (lightMode != nullptr)
        pass->tags[kShaderTagLightMode] = ShaderTagMap::GetTagId(lightMode);
    if (withPrograms)
        AddStagePrograms(*pass);
    return pass;
}

inline Lumisyn::SubShader* MakeSubShader(std::initializer_list<Lumisyn::Pass*> passes, int32_t lod = 0)
{
    Lumisyn::SubShader* subShader = VORNA_NEW(Lumisyn::SubShader, kMemShader)();
    for (Lumisyn::Pass* pass : passes)
        subShader->AddPass(pass);
    subShader->lod = lod;
    return subShader;
}

inline void SetTag(Lumisyn::TagMap& tags, const char* name, const char* value)
{
    tags[ShaderTagMap::GetTagId(name)] = ShaderTagMap::GetTagId(value);
}
}
