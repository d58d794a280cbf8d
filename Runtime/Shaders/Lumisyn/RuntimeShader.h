// The runtime form of a shader: sub-shaders of passes, the one chosen as active and one per
// rendering-path group, and what the choice gives the shader (queue, batching, projector).
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class ShaderPropertySheet;

namespace Lumisyn
{
class RuntimeShader;

// Another shader found by name for a fallback or a dependency: whether it exists, and its
// runtime form (null when it has none).
struct FoundShader
{
    bool found = false;
    RuntimeShader* runtime = nullptr;
};
// The shader asset module installs the lookup (list of shader instance ids, baked flag);
// without one nothing is found.
using ShaderByNameFinder = FoundShader (*)(const core::string& name, dynamic_array<int32_t>& shaders, bool baked);
// Answers the lookup installed before.
ShaderByNameFinder SetShaderByNameFinder(ShaderByNameFinder finder);
FoundShader FindShaderForRuntime(const core::string& name, dynamic_array<int32_t>& shaders, bool baked);

enum DisableBatchingMode : int32_t
{
    kDisableBatchingNever = 0,
    kDisableBatchingAlways = 1,
    kDisableBatchingWhenLODFading = 2,
};

struct ShaderDependency
{
    core::string dependencyName;
    core::string shaderName;
};

class RuntimeShader
{
public:
    RuntimeShader();
    ~RuntimeShader();
    RuntimeShader(const RuntimeShader&) = delete;
    RuntimeShader& operator=(const RuntimeShader&) = delete;

    // Takes ownership (made with label Shader).
    void AddSubShader(SubShader* subShader);
    // Analysis, the LOD limit, the active and per-path sub-shaders, the active one's queue,
    // projector and batching facts. Needs at least one sub-shader.
    void PostLoad();
    // Bit 0 of flags: the active sub-shader only; else the first sub-shader with the tag.
    int32_t GetTagValue(int32_t tagId, uint32_t flags) const;
    int32_t GetSubShaderRenderQueue(int32_t index) const;
    // A copy of the defaults (empty without them), made with label Shader.
    ShaderPropertySheet* CreatePropertySheet(MemoryLabel label) const;
    // Moves the unusable sub-shaders aside (visiting from the last), keeping the others' order.
    void SeparateUnsupportedSubShaders();
    void DestroyUnsupportedSubShaders();
    // Appends copies of the fallback shader's sub-shaders; console lines when it cannot.
    void AppendFallback(dynamic_array<int32_t>& shaders, bool baked);
    // Reports missing dependencies, drops unusable sub-shaders and gathers the state properties.
    void ResolveDependencies(dynamic_array<int32_t>& shaders, bool baked);
    // Every pass's device states for the key (a material calls it when its values change).
    void EnsureDeviceStates(int32_t key, const ShaderPropertySheet* material, const ShaderPropertySheet* global);
    // Takes ownership of the sheet (a thread-shared sheet made with label Shader).
    void SetDefaults(ShaderPropertySheet* defaults);
    const ShaderPropertySheet* GetDefaults() const { return m_Defaults; }

    int32_t GetSubShaderCount() const { return int32_t(m_SubShaders.size()); }
    SubShader& GetSubShader(int32_t index) const { return *m_SubShaders[index]; }
    SubShader& GetActiveSubShader() const { return *m_SubShaders[m_ActiveSubShader]; }
    int32_t GetActiveSubShaderIndex() const { return m_ActiveSubShader; }
    int32_t GetPerPathSubShader(int32_t group) const { return m_PerPathSubShader[group]; }
    int32_t GetRemovedSubShaderCount() const { return int32_t(m_RemovedSubShaders.size()); }
    const dynamic_array<int32_t>& GetStatePropertyIds() const { return m_StatePropertyIds; }

    int32_t renderQueue = 2000;
    // -1: the global maximum LOD applies.
    int32_t maximumLOD = -1;
    bool ignoreProjector = false;
    int32_t disableBatching = kDisableBatchingNever;
    uint8_t lit = 0;
    core::string customEditorName;
    core::string fallbackName;
    dynamic_array<ShaderDependency> dependencies{kMemShader};

private:
    dynamic_array<SubShader*> m_SubShaders{kMemShader};
    dynamic_array<SubShader*> m_RemovedSubShaders{kMemShader};
    int32_t m_PerPathSubShader[kRenderingPathGroupCount];
    int32_t m_ActiveSubShader = 0;
    dynamic_array<int32_t> m_StatePropertyIds{kMemDynamicArray};
    ShaderPropertySheet* m_Defaults = nullptr;
};
}
