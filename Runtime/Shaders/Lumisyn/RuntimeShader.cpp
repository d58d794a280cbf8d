/*
 * Builds and owns a shader's list of sub-shaders and picks from it the ones to render with. The
 * list is filled by AddSubShader and AppendFallback, ResolveDependencies then drops the unusable
 * entries and gathers state properties from the passes left, and PostLoad chooses. PostLoad stores
 * its choices as indices into the list, so it has to run after the last append or removal.
 * Fallbacks and dependencies are looked up through one finder function shared by all RuntimeShader
 * objects.
 */
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/Logging.h"

namespace runtimeshader
{
Lumisyn::ShaderByNameFinder s_Finder = nullptr;

void DestroySubShaders(dynamic_array<Lumisyn::SubShader*>& subShaders)
{
    for (Lumisyn::SubShader* subShader : subShaders)
        VORNA_DELETE(subShader, kMemShader);
    subShaders.clear();
}
}

Lumisyn::ShaderByNameFinder Lumisyn::SetShaderByNameFinder(ShaderByNameFinder finder)
{
    const ShaderByNameFinder previous = runtimeshader::s_Finder;
    runtimeshader::s_Finder = finder;
    return previous;
}

Lumisyn::FoundShader Lumisyn::FindShaderForRuntime(const core::string& name, dynamic_array<int32_t>& shaders,
                                                   bool baked)
{
    return runtimeshader::s_Finder != nullptr ? runtimeshader::s_Finder(name, shaders, baked) : FoundShader();
}

Lumisyn::RuntimeShader::RuntimeShader()
{
    for (int32_t& index : m_PerPathSubShader)
        index = -1;
}

Lumisyn::RuntimeShader::~RuntimeShader()
{
    runtimeshader::DestroySubShaders(m_SubShaders);
    // Sub-shaders set aside by SeparateUnsupportedSubShaders are still owned here until they are
    // destroyed.
    runtimeshader::DestroySubShaders(m_RemovedSubShaders);
    if (m_Defaults != nullptr)
        m_Defaults->Release(kMemShader);
}

void Lumisyn::RuntimeShader::AddSubShader(SubShader* subShader)
{
    m_SubShaders.push_back(subShader);
}

void Lumisyn::RuntimeShader::SetDefaults(ShaderPropertySheet* defaults)
{
    // The new sheet is stored without adding a reference, so the caller's own reference passes to
    // this object, to be released here or in the destructor.
    if (m_Defaults != nullptr)
        m_Defaults->Release(kMemShader);
    m_Defaults = defaults;
}

int32_t Lumisyn::RuntimeShader::GetTagValue(int32_t tagId, uint32_t flags) const
{
    if ((flags & 1u) != 0)
        return m_SubShaders.empty() ? -1 : GetActiveSubShader().GetTag(tagId);
    // -1 stands for an absent tag, so the search goes on to later sub-shaders until one has a
    // value.
    for (const SubShader* subShader : m_SubShaders)
    {
        const int32_t value = subShader->GetTag(tagId);
        if (value != -1)
            return value;
    }
    return -1;
}

int32_t Lumisyn::RuntimeShader::GetSubShaderRenderQueue(int32_t index) const
{
    const int32_t own = m_SubShaders[index]->renderQueue;
    return own != -1 ? own : renderQueue;
}

ShaderPropertySheet* Lumisyn::RuntimeShader::CreatePropertySheet(MemoryLabel label) const
{
    // The label goes to the sheet's constructor only; the object itself is allocated under
    // kMemShader either way.
    if (m_Defaults == nullptr)
        return VORNA_NEW(ShaderPropertySheet, kMemShader)(label);
    return VORNA_NEW(ShaderPropertySheet, kMemShader)(label, *m_Defaults);
}

void Lumisyn::RuntimeShader::SeparateUnsupportedSubShaders()
{
    // Going backwards, an erase shifts only entries already visited. With unusable entries at 1
    // and 3 of four, 3 goes first and 1 is still at its place.
    for (int32_t i = int32_t(m_SubShaders.size()) - 1; i >= 0; --i)
    {
        if (m_SubShaders[i]->RemoveUnsupportedPasses())
            continue;
        m_RemovedSubShaders.push_back(m_SubShaders[i]);
        m_SubShaders.erase(m_SubShaders.begin() + i);
    }
}

void Lumisyn::RuntimeShader::DestroyUnsupportedSubShaders()
{
    SeparateUnsupportedSubShaders();
    runtimeshader::DestroySubShaders(m_RemovedSubShaders);
}

void Lumisyn::RuntimeShader::AppendFallback(dynamic_array<int32_t>& shaders, bool baked)
{
    if (fallbackName.empty())
        return;
    const FoundShader fallback = FindShaderForRuntime(fallbackName, shaders, baked);
    const char* current = GetCurrentShaderName().c_str();
    if (!fallback.found)
    {
        PrintConsole("Shader '%s': fallback shader '%s' not found\n", current, fallbackName.c_str());
        return;
    }
    if (fallback.runtime == nullptr)
    {
        PrintConsole("Shader '%s': failed to set fallback shader '%s'\n", current, fallbackName.c_str());
        return;
    }
    // A shader naming itself (directly or through others) must not copy while it grows.
    const int32_t count = fallback.runtime->GetSubShaderCount();
    // Copies are appended because each RuntimeShader deletes its own sub-shaders. With the count
    // fixed beforehand, a shader with two sub-shaders that names itself ends with four instead of
    // looping on.
    for (int32_t i = 0; i < count; ++i)
        m_SubShaders.push_back(SubShader::Clone(fallback.runtime->GetSubShader(i)));
}

void Lumisyn::RuntimeShader::ResolveDependencies(dynamic_array<int32_t>& shaders, bool baked)
{
    for (const ShaderDependency& dependency : dependencies)
    {
        if (!FindShaderForRuntime(dependency.shaderName, shaders, baked).found)
            PrintConsole("Shader '%s': dependency '%s' shader '%s' not found\n", GetCurrentShaderName().c_str(),
                         dependency.dependencyName.c_str(), dependency.shaderName.c_str());
    }
    // Pruning comes first so that removed sub-shaders add no ids to m_StatePropertyIds. A missing
    // dependency is only logged and stops nothing.
    DestroyUnsupportedSubShaders();
    for (SubShader* subShader : m_SubShaders)
    {
        for (Pass* pass : subShader->passes)
            pass->state.CollectStateProperties(m_Defaults, m_StatePropertyIds);
    }
}

void Lumisyn::RuntimeShader::PostLoad()
{
    if (m_SubShaders.empty())
        return;
    lit = 0;
    for (SubShader* subShader : m_SubShaders)
    {
        subShader->AnalysePasses();
        lit |= subShader->lit;
    }
    const int32_t limit = maximumLOD != -1 ? maximumLOD : GetGlobalMaximumShaderLOD();
    const int32_t count = int32_t(m_SubShaders.size());
    m_ActiveSubShader = -1;
    for (int32_t group = 0; group < kRenderingPathGroupCount; ++group)
    {
        int32_t& chosen = m_PerPathSubShader[group];
        chosen = -1;
        for (int32_t i = 0; i < count; ++i)
        {
            const SubShader& subShader = *m_SubShaders[i];
            if (subShader.passCount == 0 || subShader.lod > limit)
                continue;
            // The active sub-shader is the first with passes and an LOD within the limit, whatever
            // its path mask. With a limit of 200 and LODs 300, 200, 100, index 1 becomes active.
            if (m_ActiveSubShader == -1)
                m_ActiveSubShader = i;
            if ((subShader.renderingPathMask & (1u << group)) != 0)
            {
                chosen = i;
                break;
            }
        }
        // A later group never takes a sub-shader after one an earlier group uses (group 1 exempt).
        if (group < 2 || chosen == -1)
            continue;
        // If group 0 uses index 0 and group 2 first matches index 1, group 2 is left at -1; had it
        // matched index 0 as well, it would keep it.
        for (int32_t earlier = 0; earlier < group; ++earlier)
        {
            const int32_t used = m_PerPathSubShader[earlier];
            if (used != -1 && used < chosen)
            {
                chosen = -1;
                break;
            }
        }
    }
    // When no sub-shader has passes and fits the limit, index 0 is taken so that
    // GetActiveSubShader below has a valid entry.
    if (m_ActiveSubShader == -1)
        m_ActiveSubShader = 0;

    const SubShader& active = GetActiveSubShader();
    renderQueue = 2000;
    const int32_t queue = active.GetTag(kShaderTagQueue);
    if (queue != -1)
        ParseQueueTag(queue, &renderQueue);
    ignoreProjector = active.GetTag(kShaderTagIgnoreProjector) == kShaderTagTrue;
    // Interned here rather than cached: the tag map is rebuilt when the shader system restarts.
    const int32_t batching = active.GetTag(ShaderTagMap::GetTagId("DisableBatching"));
    if (batching == kShaderTagTrue)
        disableBatching = kDisableBatchingAlways;
    else if (batching == ShaderTagMap::GetTagId("LodFading"))
        disableBatching = kDisableBatchingWhenLODFading;
    else
        disableBatching = kDisableBatchingNever;
}
