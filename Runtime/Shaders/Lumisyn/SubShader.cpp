/*
 * Keeps the ordered, reference-counted passes of a sub-shader, drops those the device cannot run
 * and derives from the rest what rendering asks about. Each list entry holds one reference, taken
 * over by AddPass and given back on removal or destruction, which lets clones share pass objects.
 * AnalysePasses reads the light modes that RemoveUnsupportedPasses resolves, and both look up the
 * shadow caster by index, so that index has to follow every removal.
 */
#include "Runtime/Shaders/Lumisyn/SubShader.h"

#include <cstring>
#include <set>

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/RenderQueueName.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/Word.h"

void Lumisyn::ParseQueueTag(int32_t valueId, int32_t* queue)
{
    const char* text = ShaderTagMap::GetTagName(valueId);
    if (!ParseRenderQueueName(text, queue))
        ErrorString((core::string("Undefined Queue: '") + text + "'").c_str());
}

Lumisyn::SubShader::~SubShader()
{
    for (Pass* pass : passes)
        pass->Release();
}

Lumisyn::SubShader* Lumisyn::SubShader::Clone(const SubShader& source)
{
    SubShader* copy = VORNA_NEW(SubShader, kMemShader)();
    for (Pass* pass : source.passes)
    {
        // AddPass takes over a reference instead of adding one. Without this call both sub-shaders
        // would release the same reference when destroyed.
        pass->AddRef();
        copy->AddPass(pass);
    }
    copy->tags = source.tags;
    copy->lod = source.lod;
    copy->castsShadows = source.castsShadows;
    // The index stays valid because the passes were added in the source's order.
    copy->shadowCasterPass = source.shadowCasterPass;
    return copy;
}

// Source and target must be different objects, since appending to the list being walked could
// invalidate the loop.
void Lumisyn::SubShader::CopyPassesNamed(const SubShader& source, const char* name, SubShader& target)
{
    for (Pass* pass : source.passes)
    {
        if (pass->name == name)
        {
            pass->AddRef();
            target.AddPass(pass);
        }
    }
}

// passCount mirrors the size of the list and the loops here run on it, so code that changes the
// list directly must update it too.
void Lumisyn::SubShader::AddPass(Pass* pass)
{
    passes.push_back(pass);
    passCount = int32_t(passes.size());
}

// Later passes move down one place. A loop that removes must not advance its index afterwards, and
// stored pass indexes may become stale.
void Lumisyn::SubShader::RemovePassAt(int32_t index)
{
    passes[index]->Release();
    passes.erase(passes.begin() + index);
    passCount = int32_t(passes.size());
}

int32_t Lumisyn::SubShader::GetTag(int32_t tagId) const
{
    const TagMap::const_iterator found = tags.find(tagId);
    return found != tags.end() ? found->second : -1;
}

// Works in two sweeps. The first drops unsupported passes and notes their light modes and groups;
// the second drops supported passes sharing one of those, so that no rendering path is left with
// only part of its passes.
bool Lumisyn::SubShader::RemoveUnsupportedPasses()
{
    std::set<int32_t> removedModes;
    std::set<int32_t> removedGroups;
    bool removedAny = false;
    for (int32_t i = 0; i < passCount;)
    {
        Pass* pass = passes[i];
        // Done for passes that stay as well, since the second sweep compares their resolved modes.
        pass->ResolveLightMode();
        if (pass->IsSupported())
        {
            ++i;
            continue;
        }
        // Vertex-lit passes and passes without a light mode carry the whole sub-shader.
        const int32_t lightModeValue = pass->GetTag(kShaderTagLightMode);
        // Passes dropped before this return stay dropped, so after false the list may already be
        // shorter.
        if (lightModeValue == -1 || lightModeValue == kShaderTagVertex || lightModeValue == kShaderTagVertexLM ||
            lightModeValue == kShaderTagVertexLMRGBM)
            return false;
        const int32_t mode = pass->state.lightMode;
        removedModes.insert(mode);
        const int32_t group = GetLightModeRenderingPathGroup(mode);
        if (group != -1)
            removedGroups.insert(group);
        RemovePassAt(i);
        removedAny = true;
    }
    if (removedAny)
    {
        for (int32_t i = 0; i < passCount;)
        {
            const int32_t mode = passes[i]->state.lightMode;
            const int32_t group = GetLightModeRenderingPathGroup(mode);
            // If a pass of group 2 was dropped, a supported pass of another mode in group 2 goes
            // too. A mode without a group (-1) is matched by the mode alone.
            if (removedModes.count(mode) != 0 || (group != -1 && removedGroups.count(group) != 0))
                RemovePassAt(i);
            else
                ++i;
        }
        if (shadowCasterPass != -1)
            shadowCasterPass = FindShadowCasterPass();
    }
    if (passCount > 0)
        return true;
    PrintShaderUnsupported("Unsupported: '%s' - All passes removed\n", "");
    return false;
}

// Goes by the text of the light-mode tag, ignoring case, and the first match wins.
int32_t Lumisyn::SubShader::FindShadowCasterPass() const
{
    for (int32_t i = 0; i < passCount; ++i)
    {
        const int32_t value = passes[i]->GetTag(kShaderTagLightMode);
        if (value != -1 && CompareStringsIgnoreCase(ShaderTagMap::GetTagName(value), "SHADOWCASTER") == 0)
            return i;
    }
    return -1;
}

// Sets one mask bit per light-mode group found. When no pass has a group but one is for every
// light mode, the mask becomes 5 (bits 0 and 2) and the sub-shader stays unlit.
void Lumisyn::SubShader::AnalysePasses()
{
    renderingPathMask = 0;
    forwardAddShadows = 0;
    lit = 0;
    bool hasAlwaysPass = false;
    for (Pass* pass : passes)
    {
        const int32_t mode = pass->state.lightMode;
        const int32_t group = GetLightModeRenderingPathGroup(mode);
        if (group != -1)
            renderingPathMask |= 1u << group;
        // Bits 0, 2 and 3 make 13. A pass of group 2 sets 4, and 4 & 13 is non-zero, so it counts
        // as lit; group 1 sets 2, which gives 0.
        if ((renderingPathMask & ((1u << 0) | (1u << 2) | (1u << 3))) != 0)
            lit = 1;
        if (mode == kLightModeAlways)
            hasAlwaysPass = true;
        if (mode == kLightModeForwardBase && (pass->flags & kPassFlagOnlyDirectional) != 0)
            forwardBaseOnlyDirectional = 1;
        if (mode == kLightModeForwardAdd)
        {
            hasForwardAddPass = 1;
            // The tag alone is enough. Otherwise the stages are searched until one has shadow
            // variants, passing over stages without a program.
            bool shadows = pass->GetTag(kShaderTagShadowSupport) != -1;
            for (int32_t stage = 0; stage < kProgramStageCount && !shadows; ++stage)
            {
                const Program* program = pass->state.GetProgram(stage);
                shadows = program != nullptr && program->HasShadowVariants();
            }
            if (shadows)
                forwardAddShadows = 1;
        }
    }
    // Passes for every light mode serve vertex-lit and forward rendering.
    if (renderingPathMask == 0 && hasAlwaysPass)
        renderingPathMask = (1u << 0) | (1u << 2);
    shadowCasterPass = FindShadowCasterPass();
    if (GetTag(kShaderTagForceNoShadowCasting) == kShaderTagTrue)
        castsShadows = 0;
    // Stays -1 when there is no queue tag.
    renderQueue = -1;
    const int32_t queue = GetTag(kShaderTagQueue);
    if (queue != -1)
        ParseQueueTag(queue, &renderQueue);
}
