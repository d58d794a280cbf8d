/*
 * Turns shader text into a Lumisyn runtime shader and manages that form's lifetime. EnsureParsed
 * is the central path: Parse builds the form, AdoptParsedRuntimeShader takes it or falls back, and
 * PostLoad prepares it and finds the shadow caster pass. Shaders that fail share one default form,
 * borrowed from the error shader, which must not be freed through the shaders using it. Shaders
 * found unsupported while drawing are queued by id and handled at the end of the frame, so a form
 * is not freed in the middle of drawing.
 */
#include "Runtime/Shaders/Shader.h"

#include <cstring>

#include "Runtime/Archive/Compression.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Resources/BuiltinResourceManager.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/PassState.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderLastSetPass.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/Word.h"

namespace shaderasset
{
// An LZ4 block expands at most 255 times.
constexpr uint64_t kMaxLz4Expansion = 255;

IMPLEMENT_OBJECT_SERIALIZE(Shader, s_ShaderTransfer);

Shader* s_ErrorShader = nullptr;
// Set at the first request even if the load then fails, so a missing resource is not looked for on
// each call. UnloadDefaultShaders clears it again.
bool s_ErrorShaderRequested = false;
Shader* s_ClearShader = nullptr;
bool s_ClearShaderRequested = false;
// The error shader's own runtime form, shared by the shaders that fell back. Being equal to this
// pointer is what marks a shader as unsupported.
Lumisyn::RuntimeShader* s_DefaultRuntimeShader = nullptr;
Shader::DropCachedShaderHook s_DropCachedShader = nullptr;

// Instance ids; capacity doubles from 1.
dynamic_array<int32_t>& PendingSwitch()
{
    // Ids are queued instead of pointers, so a shader destroyed before the end of the frame simply
    // fails to resolve.
    static dynamic_array<int32_t> s_List(kMemShader);
    return s_List;
}
dynamic_array<int32_t>& PendingRevalidate()
{
    static dynamic_array<int32_t> s_List(kMemShader);
    return s_List;
}

void DropCachedShader(Shader* shader)
{
    if (s_DropCachedShader != nullptr)
        s_DropCachedShader(shader);
}

Shader* ResolveShader(int32_t instanceID)
{
    Object* object = Object::IDToPointer(instanceID);
    return object != nullptr && object->IsDerivedFromClassID(Shader::kClassID) ? static_cast<Shader*>(object) : nullptr;
}

Lumisyn::FoundShader FindShaderForConversion(const core::string& name, dynamic_array<int32_t>& shaders, bool baked)
{
    Lumisyn::FoundShader found;
    if (Shader* shader = FindShaderByName(name, shaders, baked))
    {
        // Being found and having a runtime form are reported apart, since the form may be null for
        // a shader that exists.
        found.found = true;
        found.runtime = shader->GetRuntimeShader();
    }
    return found;
}

const Lumisyn::RuntimeShader* ErrorShaderRuntime()
{
    const Shader* errorShader = GetErrorShader();
    return errorShader != nullptr ? errorShader->GetRuntimeShader() : nullptr;
}

const Lumisyn::ShaderFallbackHooks s_FallbackHooks = {&ErrorShaderRuntime, &Shader::QueueRevalidate,
                                                      &Shader::QueueSwitchToDefault};

// Engine graphics start loads the error shader before any scene; its end unloads it.
void LoadErrorShaderAtGraphicsStart()
{
    GetErrorShaderForResources();
}

void InitializeShaderClass()
{
    Lumisyn::SetShaderFallbackHooks(&s_FallbackHooks);
    GetEngineCallbackRegistry().didInitializeEngineGraphics.Register(&LoadErrorShaderAtGraphicsStart);
    GetEngineCallbackRegistry().willCleanupEngineGraphics.Register(&Shader::UnloadDefaultShaders);
    Lumisyn::SetShaderByNameFinder(&FindShaderForConversion);
    RegisterObjectTransferFunctions(Shader::kClassID, &s_ShaderTransfer);
    // The first slot after the present: shaders found unsupported while drawing this frame.
    GetPlayerLoopHooks().FrameEnd = &Shader::ProcessPendingUnsupportedShaders;
}

void CleanupShaderClass()
{
    RegisterObjectTransferFunctions(Shader::kClassID, nullptr);
    Lumisyn::SetShaderByNameFinder(nullptr);
    Lumisyn::SetShaderFallbackHooks(nullptr);
    GetEngineCallbackRegistry().didInitializeEngineGraphics.Unregister(&LoadErrorShaderAtGraphicsStart);
    GetEngineCallbackRegistry().willCleanupEngineGraphics.Unregister(&Shader::UnloadDefaultShaders);
    // The hook is cleared only while it is still the one set here, so a replacement installed by
    // other code survives.
    if (GetPlayerLoopHooks().FrameEnd == &Shader::ProcessPendingUnsupportedShaders)
        GetPlayerLoopHooks().FrameEnd = nullptr;
    PendingSwitch().clear();
    // The lists are static and outlive this cleanup, so their storage is given back here as well
    // as their contents.
    PendingSwitch().shrink_to_fit();
    PendingRevalidate().clear();
    PendingRevalidate().shrink_to_fit();
}
}

IMPLEMENT_OBJECT_CLASS(Shader, &shaderasset::InitializeShaderClass, nullptr, &shaderasset::CleanupShaderClass)

Shader::Shader(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode)
{
    EnsureGlobalMaximumShaderLODSetUp();
    // A new shader starts on the shared default form, which is null until an error shader has been
    // adopted. Objects made on the loading thread skip PostLoad.
    m_RuntimeShader = shaderasset::s_DefaultRuntimeShader;
    if (mode != kCreateObjectFromLoadingThread)
        PostLoad();
}

Shader::~Shader()
{
    if (shaderasset::s_ErrorShader == this)
        shaderasset::s_ErrorShader = nullptr;
    if (shaderasset::s_ClearShader == this)
        shaderasset::s_ClearShader = nullptr;
}

// The channel binding a script's last set pass left points into a runtime shader's passes, so
// it goes with any runtime shader a reload or destruction frees.
void Shader::ReleaseOwnedRuntimeShader()
{
    // Only a form of the shader's own is deleted. The default one is merely let go, since other
    // shaders may still point to it. The member is null afterwards, so calling this twice in a row
    // frees nothing twice.
    if (m_RuntimeShader != nullptr && m_RuntimeShader != shaderasset::s_DefaultRuntimeShader)
    {
        VORNA_DELETE(m_RuntimeShader, kMemShader);
        GetShaderLastSetPass().channels = nullptr;
    }
    m_RuntimeShader = nullptr;
}

void Shader::UseDefaultRuntimeShader()
{
    m_RuntimeShader = shaderasset::s_DefaultRuntimeShader;
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

void Shader::CleanupBeforeDestroy()
{
    ReleaseOwnedRuntimeShader();
    m_ShadowCasterPass = nullptr;
    shaderasset::DropCachedShader(this);
    // Shaders that fell back share the error shader's runtime form: it stays until
    // UnloadDefaultShaders.
    if (shaderasset::s_ErrorShader == this)
        shaderasset::s_ErrorShader = nullptr;
}

void Shader::AwakeFromLoad(AwakeFromLoadMode mode)
{
    TextAsset::AwakeFromLoad(mode);
    EnsureParsed();
}

void Shader::AwakeFromLoadOnLoadingThread()
{
    // The default form taken in the constructor is replaced by null and marked for parsing, so the
    // EnsureParsed in AwakeFromLoad builds the real one. A shader that already has its own form is
    // left alone.
    if (m_RuntimeShader == shaderasset::s_DefaultRuntimeShader)
    {
        m_RuntimeShader = nullptr;
        m_ShadowCasterPass = nullptr;
        m_ShadowCasterPassIndex = 0;
        m_NeedsParsing = true;
    }
}

bool Shader::SetScript(const core::string& text)
{
    shaderasset::DropCachedShader(nullptr);
    SetScriptText(text);
    m_NeedsParsing = true;
    // The cached pass points into the old runtime form, so it is dropped before the parse frees
    // that form.
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    EnsureParsed();
    return IsSupported();
}

void Shader::EnsureParsed()
{
    if (m_NeedsParsing || m_RuntimeShader == nullptr)
        Parse();
    // PostLoad runs even when nothing was parsed, so the shadow caster pass is searched again on
    // every call.
    PostLoad();
}

void Shader::Parse()
{
    m_NeedsParsing = false;
    // The old form goes before the new one is built, so the two never exist side by side for this
    // shader.
    ReleaseOwnedRuntimeShader();
    Lumisyn::ShaderErrors errors;
    const GfxDevice* device = CurrentGfxDeviceUnchecked();
    // Without a graphics device the shader is still parsed, for the Null renderer.
    const int32_t renderer = device != nullptr ? int32_t(device->GetRenderer()) : int32_t(GfxDeviceRenderer::Null);
    Lumisyn::ShaderAssetInfo info;
    info.instanceID = GetInstanceID();
    info.persistent = IsPersistent();
    info.blob = m_SubProgramBlob.data();
    info.blobSize = m_SubProgramBlob.size();
    Lumisyn::ParsedShader* parsed = nullptr;
    Lumisyn::RuntimeShader* result = Lumisyn::ParseAndCreateShader(GetScript().c_str(), GetScript().size(), m_Dependencies,
                                                                   m_ShaderIsBaked, &parsed, errors, renderer, &info);
    // The parsed description is needed only while the runtime form is built and is freed whether
    // or not that worked.
    Lumisyn::DestroyParsedShader(parsed);
    AdoptParsedRuntimeShader(result);
}

void Shader::AdoptParsedRuntimeShader(Lumisyn::RuntimeShader* result)
{
    m_NeedsParsing = false;
    // After Parse there is nothing left to release here; this serves callers that hand in a ready
    // runtime form. The shader owns result from this call on, including the case where it is
    // rejected and deleted.
    ReleaseOwnedRuntimeShader();
    // The sub-program data serves only to build the runtime form, so its memory is given back once
    // a result arrives, even a null one.
    m_SubProgramBlob.clear();
    m_SubProgramBlob.shrink_to_fit();
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    // The parser leaves the name in a global that the next parse overwrites, so it is copied at
    // once. The messages below rely on it.
    m_ParsedName = GetCurrentShaderName();
    if (result == nullptr)
    {
        PrintConsole("WARNING: Shader ");
        PrintConsole("Unsupported: '%s' - Setting to default shader.\n", m_ParsedName.c_str());
        UseDefaultRuntimeShader();
        return;
    }
    // A form without sub-shaders cannot draw anything, so it is treated like a failed parse, but
    // it has to be deleted first because it was really created.
    if (result->GetSubShaderCount() == 0)
    {
        PrintConsole("ERROR: Shader ");
        PrintConsole("%s - Has No SubShaders - Setting to default shader.\n", m_ParsedName.c_str());
        ErrorStringObject(FormatString("No valid subshaders in '%s'.shader", m_ParsedName.c_str()).c_str(),
                          GetInstanceID());
        VORNA_DELETE(result, kMemShader);
        UseDefaultRuntimeShader();
        return;
    }
    m_RuntimeShader = result;
}

void Shader::PostLoad()
{
    if (m_RuntimeShader == nullptr || m_RuntimeShader->GetSubShaderCount() == 0)
    {
        m_ShadowCasterPass = nullptr;
        m_ShadowCasterPassIndex = 0;
        return;
    }
    m_RuntimeShader->PostLoad();
    FindShadowCasterPass();
}

void Shader::FindShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
    if (m_RuntimeShader == nullptr)
        return;
    // The first pass whose light mode tag reads SHADOWCASTER in any letter case wins, and -1 means
    // the pass has no such tag. The stored index counts within that pass's own sub-shader: a match
    // in pass 2 of sub-shader 1 stores 2.
    for (int32_t s = 0; s < m_RuntimeShader->GetSubShaderCount(); ++s)
    {
        const Lumisyn::SubShader& subShader = m_RuntimeShader->GetSubShader(s);
        for (int32_t p = 0; p < subShader.GetPassCount(); ++p)
        {
            const int32_t value = subShader.GetPass(p)->GetTag(kShaderTagLightMode);
            if (value != -1 && CompareStringsIgnoreCase(ShaderTagMap::GetTagName(value), "SHADOWCASTER") == 0)
            {
                m_ShadowCasterPass = subShader.GetPass(p);
                m_ShadowCasterPassIndex = p;
                return;
            }
        }
    }
}

bool Shader::IsSupported() const
{
    // A shader on the shared default form is unsupported. This holds for the error shader too, as
    // the default form is its own.
    return m_RuntimeShader != nullptr && m_RuntimeShader != shaderasset::s_DefaultRuntimeShader;
}

void Shader::ReadSubProgramBlob(const dynamic_array<uint8_t>& compressed, uint32_t decompressedSize)
{
    m_SubProgramBlob.clear();
    if (compressed.empty() || decompressedSize == 0)
        return;
    // Refuses a claimed size the input could never reach, before any memory is taken for it: 100
    // compressed bytes can give at most 25500, so 25501 is turned down.
    if (uint64_t(decompressedSize) > uint64_t(compressed.size()) * shaderasset::kMaxLz4Expansion)
    {
        ErrorStringObject(FormatString("Shader sub-program data is refused: %u bytes cannot expand to %u", 
                                       uint32_t(compressed.size()), decompressedSize).c_str(),
                          GetInstanceID());
        return;
    }
    m_SubProgramBlob.resize(decompressedSize);
    IDecompressor* decompressor = CreateDecompressor(kCompressionLZ4, kMemTempAlloc);
    uint64_t inputLength = compressed.size();
    uint64_t outputLength = decompressedSize;
    // Success needs the exact size. A shorter output counts as failure too, and the blob is then
    // emptied so that the parser never sees partial data.
    const bool ok = decompressor != nullptr &&
                    decompressor->Decompress(compressed.data(), &inputLength, m_SubProgramBlob.data(), &outputLength) &&
                    outputLength == decompressedSize;
    if (decompressor != nullptr)
        VORNA_DELETE(decompressor, kMemTempAlloc);
    if (!ok)
    {
        ErrorStringObject(FormatString("Shader sub-program data could not be decompressed (%u of %u bytes)",
                                       uint32_t(outputLength), decompressedSize).c_str(),
                          GetInstanceID());
        m_SubProgramBlob.clear();
        m_SubProgramBlob.shrink_to_fit();
    }
}

bool Shader::GetSubProgramBlobEntry(int32_t index, const uint8_t** data, uint32_t* size) const
{
    return Lumisyn::FindSubProgramBlobEntry(m_SubProgramBlob.data(), m_SubProgramBlob.size(), index, data, size);
}

Lumisyn::Pass* Shader::GetShadowCasterPassForSubShader(int32_t subShader, int32_t* passIndex) const
{
    *passIndex = 0;
    if (m_RuntimeShader == nullptr || subShader < 0 || subShader >= m_RuntimeShader->GetSubShaderCount())
        return nullptr;
    const Lumisyn::SubShader& sub = m_RuntimeShader->GetSubShader(subShader);
    if (sub.castsShadows == 0)
        return nullptr;
    // A sub-shader's own shadow pass comes first. Without one, the pass found by
    // FindShadowCasterPass is used, which may belong to a different sub-shader, or be null with
    // index 0 when there is none.
    if (sub.shadowCasterPass >= 0)
    {
        *passIndex = sub.shadowCasterPass;
        return sub.GetPass(sub.shadowCasterPass);
    }
    *passIndex = m_ShadowCasterPassIndex;
    return m_ShadowCasterPass;
}

int32_t Shader::GetDisableBatchingMode() const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->disableBatching : Lumisyn::kDisableBatchingNever;
}

bool Shader::IsBatchingDisabled(float lodFade) const
{
    const int32_t mode = GetDisableBatchingMode();
    // In the LOD fading mode the answer depends on the object: a fade of 0.5 disables batching, a
    // fade of 0 does not.
    return mode == Lumisyn::kDisableBatchingAlways || (mode == Lumisyn::kDisableBatchingWhenLODFading && lodFade != 0.0f);
}

int32_t Shader::GetActiveSubShaderIndex() const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->GetActiveSubShaderIndex() : 0;
}

int32_t Shader::FindSubShaderWithTagValue(int32_t tagId, int32_t valueId) const
{
    if (m_RuntimeShader == nullptr)
        return -1;
    for (int32_t i = 0; i < m_RuntimeShader->GetSubShaderCount(); ++i)
    {
        if (m_RuntimeShader->GetSubShader(i).GetTag(tagId) == valueId)
            return i;
    }
    return -1;
}

int32_t Shader::GetGlobalMaximumLOD()
{
    return GetGlobalMaximumShaderLOD();
}

void Shader::SetGlobalMaximumLOD(int32_t lod)
{
    SetGlobalMaximumShaderLOD(lod);
}

void Shader::QueueSwitchToDefault(const Shader* shader)
{
    // A null shader is queued as id 0, the id used for no object.
    shaderasset::PendingSwitch().push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::QueueRevalidate(const Shader* shader)
{
    shaderasset::PendingRevalidate().push_back(shader != nullptr ? shader->GetInstanceID() : 0);
}

void Shader::ProcessPendingUnsupportedShaders()
{
    using namespace shaderasset;
    if (PendingSwitch().empty() && PendingRevalidate().empty())
        return;
    dynamic_array<int32_t> revalidate(kMemShader);
    // The list is swapped out before the loop, so ids queued during the work land in the emptied
    // list and wait for the next call.
    revalidate.swap(PendingRevalidate());
    for (int32_t id : revalidate)
    {
        Shader* shader = ResolveShader(id);
        if (shader == nullptr || shader->m_RuntimeShader == nullptr || shader->m_RuntimeShader == s_DefaultRuntimeShader)
            continue;
        shader->m_RuntimeShader->SeparateUnsupportedSubShaders();
        // The cached pass may have belonged to a sub-shader that was just separated, so it is
        // looked up again.
        if (shader->m_ShadowCasterPass != nullptr)
            shader->FindShadowCasterPass();
        // Revalidation comes before switching for this reason: a shader left with no sub-shaders
        // joins the second list and falls back in the same call.
        if (shader->m_RuntimeShader->GetSubShaderCount() == 0)
            PendingSwitch().push_back(id);
    }
    dynamic_array<int32_t> switching(kMemShader);
    switching.swap(PendingSwitch());
    for (int32_t id : switching)
    {
        Shader* shader = ResolveShader(id);
        // This also absorbs duplicates: the first entry of an id moves its shader to the default
        // form, and the next one is skipped.
        if (shader == nullptr || shader->m_RuntimeShader == s_DefaultRuntimeShader)
            continue;
        shader->ReleaseOwnedRuntimeShader();
        shader->UseDefaultRuntimeShader();
    }
    DropCachedShader(nullptr);
}

Lumisyn::RuntimeShader* Shader::GetDefaultRuntimeShader()
{
    return shaderasset::s_DefaultRuntimeShader;
}

// Sets the three globals together, so the default form always comes from the adopted shader.
// Passing null clears them all.
void Shader::AdoptErrorShader(Shader* shader)
{
    shaderasset::s_ErrorShader = shader;
    shaderasset::s_ErrorShaderRequested = shader != nullptr;
    shaderasset::s_DefaultRuntimeShader = shader != nullptr ? shader->m_RuntimeShader : nullptr;
}

void Shader::UnloadDefaultShaders()
{
    using namespace shaderasset;
    if (s_DefaultRuntimeShader != nullptr)
    {
        Lumisyn::RuntimeShader* runtime = s_DefaultRuntimeShader;
        // The global is cleared before the delete, and so is the error shader's own pointer to the
        // same form, so neither is left pointing at freed memory.
        s_DefaultRuntimeShader = nullptr;
        if (s_ErrorShader != nullptr && s_ErrorShader->m_RuntimeShader == runtime)
        {
            s_ErrorShader->m_RuntimeShader = nullptr;
            s_ErrorShader->m_ShadowCasterPass = nullptr;
        }
        VORNA_DELETE(runtime, kMemShader);
    }
    s_ErrorShaderRequested = false;
    s_ClearShaderRequested = false;
    ResetShaderSystemOneTimeSetup();
}

void Shader::SetDropCachedShaderHook(DropCachedShaderHook hook)
{
    shaderasset::s_DropCachedShader = hook;
}

Shader* GetErrorShader()
{
    using namespace shaderasset;
    if (s_ErrorShader == nullptr && !s_ErrorShaderRequested)
    {
        // Set before the load, so a nested request made while the resource is loading gets null
        // instead of starting the load again.
        s_ErrorShaderRequested = true;
        Object* found = GetBuiltinResourceManager().GetResource(Shader::kClassID, "Internal-ErrorShader.shader");
        if (found != nullptr)
            Shader::AdoptErrorShader(static_cast<Shader*>(found));
    }
    return s_ErrorShader;
}

Shader* GetErrorShaderForResources()
{
    return GetErrorShader();
}

Shader* GetErrorShaderIfLoaded()
{
    // Unlike GetErrorShader, this never starts a load.
    return shaderasset::s_ErrorShader;
}

Shader* GetClearShader()
{
    using namespace shaderasset;
    // Follows the same request-once rule as GetErrorShader, but leaves the default runtime form
    // alone.
    if (s_ClearShader == nullptr && !s_ClearShaderRequested)
    {
        s_ClearShaderRequested = true;
        Object* found = GetBuiltinResourceManager().GetResource(Shader::kClassID, "Internal-Clear.shader");
        if (found != nullptr)
            s_ClearShader = static_cast<Shader*>(found);
    }
    return s_ClearShader;
}
