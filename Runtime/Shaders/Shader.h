// The shader asset: its text, the table of precompiled sub-programs, the runtime form parsed
// from them (or the error shader's, shared, when it cannot run here), and the built-in error
// and clear shaders with the deferred switching of shaders found unsupported while drawing.
#pragma once

#include <cstdint>

#include "Runtime/Core/PPtr.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace Lumisyn
{
class Pass;
class RuntimeShader;
}

class Shader : public TextAsset
{
    DECLARE_OBJECT_CLASS(Shader, TextAsset, 48)
public:
    Shader(MemoryLabel label, ObjectCreationMode mode);
    ~Shader() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void AwakeFromLoadOnLoadingThread() override;
    const char* GetName() const override { return m_ParsedName.c_str(); }
    bool SetScript(const core::string& text) override;
    const core::string& GetScriptClassName() const override { return m_ParsedName; }

    // Parses when asked to or without a runtime form, then PostLoad.
    void EnsureParsed();
    void Parse();
    // What parsing ends with, for the result of ParseAndCreateShader (tests hand runtime shaders
    // built in code here): the blob goes, the declared name is taken, a null result or one
    // without sub-shaders falls back to the error shader's runtime form. Takes ownership.
    void AdoptParsedRuntimeShader(Lumisyn::RuntimeShader* result);
    // The runtime form's post-load step and the shadow-caster pass.
    void PostLoad();

    // False on the error shader's form, and without any runtime form.
    bool IsSupported() const;
    // False for an index past the table, a table that does not fit the blob, or an entry
    // reaching past it.
    bool GetSubProgramBlobEntry(int32_t index, const uint8_t** data, uint32_t* size) const;
    Lumisyn::Pass* GetShadowCasterPassForSubShader(int32_t subShader, int32_t* passIndex) const;
    Lumisyn::Pass* GetShadowCasterPass() const { return m_ShadowCasterPass; }
    int32_t GetShadowCasterPassIndex() const { return m_ShadowCasterPassIndex; }
    bool IsBatchingDisabled(float lodFade) const;
    // 0 never, 1 always, 2 while LOD cross-fading (0 without a runtime form).
    int32_t GetDisableBatchingMode() const;
    int32_t GetActiveSubShaderIndex() const;
    // Index of the first sub-shader with the tag at that value; -1 when none.
    int32_t FindSubShaderWithTagValue(int32_t tagId, int32_t valueId) const;
    Lumisyn::RuntimeShader* GetRuntimeShader() const { return m_RuntimeShader; }
    bool NeedsParsing() const { return m_NeedsParsing; }
    const dynamic_array<uint8_t>& GetSubProgramBlob() const { return m_SubProgramBlob; }
    dynamic_array<int32_t>& GetDependencyIds() { return m_Dependencies; }
    bool IsBaked() const { return m_ShaderIsBaked; }

    static int32_t GetGlobalMaximumLOD();
    static void SetGlobalMaximumLOD(int32_t lod);
    // Append the shader's instance id (0 for null) to the pending lists.
    static void QueueSwitchToDefault(const Shader* shader);
    static void QueueRevalidate(const Shader* shader);
    // Once per frame: re-validates queued shaders, then switches queued ones to the default.
    static void ProcessPendingUnsupportedShaders();
    // Engine graphics shutdown: the default runtime form goes, the error shader keeps none.
    static void UnloadDefaultShaders();
    // The error shader's runtime form, shared by shaders that fell back; null until loaded.
    static Lumisyn::RuntimeShader* GetDefaultRuntimeShader();
    // Makes the shader the error shader (its runtime form becomes the default); null forgets it.
    static void AdoptErrorShader(Shader* shader);

    // Materials drop their cached shader data through this (installed by the material module).
    using DropCachedShaderHook = void (*)(Shader* shader);
    static void SetDropCachedShaderHook(DropCachedShaderHook hook);

private:
    void ReleaseOwnedRuntimeShader();
    void UseDefaultRuntimeShader();
    void FindShadowCasterPass();
    // Decompresses the stored blob; a refused or failed one leaves it empty with an error.
    void ReadSubProgramBlob(const dynamic_array<uint8_t>& compressed, uint32_t decompressedSize);

    Lumisyn::RuntimeShader* m_RuntimeShader = nullptr;
    Lumisyn::Pass* m_ShadowCasterPass = nullptr;
    int32_t m_ShadowCasterPassIndex = 0;
    core::string m_ParsedName;
    dynamic_array<uint8_t> m_SubProgramBlob{kMemDynamicArray};
    dynamic_array<int32_t> m_Dependencies{kMemShader};
    bool m_ShaderIsBaked = false;
    bool m_NeedsParsing = false;
};

// Loaded from the built-in resources on first call; null (logged by the resource manager) when
// missing.
Shader* GetErrorShader();
Shader* GetErrorShaderForResources();
Shader* GetErrorShaderIfLoaded();
Shader* GetClearShader();

template<class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The stored form keeps the blob compressed; written shaders carry none and are baked.
    uint32_t decompressedSize = 0;
    dynamic_array<uint8_t> compressed(kMemTempAlloc);
    transfer.Transfer(decompressedSize, "decompressedSize");
    transfer.Transfer(compressed, "m_SubProgramBlob");
    transfer.Align();
    dynamic_array<PPtr<Shader>> dependencies(kMemTempAlloc);
    if (!transfer.IsReading())
    {
        for (int32_t id : m_Dependencies)
            dependencies.push_back(PPtr<Shader>(id));
    }
    transfer.Transfer(dependencies, "m_Dependencies");
    bool baked = transfer.IsWriting() ? true : m_ShaderIsBaked;
    transfer.Transfer(baked, "m_ShaderIsBaked");
    transfer.Align();
    if (transfer.IsReading() || transfer.IsReadingPPtr())
    {
        m_Dependencies.clear();
        for (const PPtr<Shader>& dependency : dependencies)
            m_Dependencies.push_back(dependency.GetInstanceID());
    }
    if (transfer.IsReading())
    {
        m_ShaderIsBaked = baked;
        ReadSubProgramBlob(compressed, decompressedSize);
    }
}
