/*
 * Turns shader text into a runtime shader. ParseAndCreateShader parses the text,
 * CreateRuntimeShader builds the default properties and the subshaders, CreateSubShader creates or
 * copies passes, and CreatePass converts the render state and makes a program for each stage that
 * has records. A record carries its code itself or points into the asset's blob; a blob entry is
 * first converted to a record, so both take the same path. Parts the device can't use come back as
 * null and are left out, and a shader that ends with no subshader is deleted.
 */
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"

#include <cstring>
#include <memory>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Resources/GpuProgramData.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/Lumisyn/Program.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Lumisyn/ShaderParser.h"
#include "Runtime/Shaders/Lumisyn/SubProgram.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/Word.h"

namespace shaderconvert
{
using namespace Lumisyn;

// Renderers that create GPU programs at once, and that take programs without parameters.
constexpr int32_t kRendererCreatesAtOnce = 13;
constexpr int32_t kRendererSkipsParameters = 15;
constexpr int32_t kTagValueVertex = 3;

// The asset only decides whether a name is shown; the name itself is the current shader name, so
// that must be set before messages are made.
const char* ShaderNameForMessages(const ShaderAssetInfo* shader)
{
    return shader != nullptr ? GetCurrentShaderName().c_str() : "<unknown shader>";
}

int32_t ShaderInstanceId(const ShaderAssetInfo* shader)
{
    return shader != nullptr ? shader->instanceID : 0;
}

int32_t CurrentRenderer()
{
    const GfxDevice* device = CurrentGfxDeviceUnchecked();
    return device != nullptr ? int32_t(device->GetRenderer()) : int32_t(GfxDeviceRenderer::Null);
}

// Type 0 is always accepted; the others as the device says.
bool IsProgramTypeUsable(int32_t type)
{
    return type == 0 || IsShaderProgramTypeSkipped(GpuProgramType(type)) == 0;
}

// Whether a sub-program of the type is made. Another renderer's type is left out silently (a
// shader carries sub-programs for several); an obsolete or unknown one only comes from a shader
// compiled by an older engine, which is worth telling.
bool AcceptsProgramType(int32_t type, const ShaderAssetInfo* shader)
{
    // Type 0 skips this test and is then accepted by IsProgramTypeUsable, so it never warns.
    if (type != 0 && (type == int32_t(GpuProgramType::Obsolete) || !IsKnownProgramType(GpuProgramType(type))))
    {
        WarningStringObject(FormatString("Failed to create a shader variant in '%s'. You probably have precompiled shader "
                                         "asset from an old Vorna version.",
                                         ShaderNameForMessages(shader))
                                .c_str(),
                            ShaderInstanceId(shader));
        return false;
    }
    return IsProgramTypeUsable(type);
}

int32_t PropertyId(const core::string& name)
{
    int32_t id = -1;
    ShaderPropertyName::Init(&id, name.c_str());
    return id;
}

// Stored channel bindings name a vertex channel (or none) and a binding target (or none);
// others are damaged data, which would index past the record's tables.
bool HasChannelBindingsInRange(const CompiledProgramParameters& data)
{
    for (const GpuChannelBinding& binding : data.channelBindings)
    {
        const int32_t source = int32_t(binding.source), target = int32_t(binding.target);
        if (source < -1 || source >= kVertexChannelCount || target < -1 || target >= kChannelTargetCount)
            return false;
    }
    return true;
}

// The record the stored entry describes, as a "SubProgram" block would have given it.
ParsedSubProgram* ToParsedSubProgram(const CompiledProgramParameters& data)
{
    // The caller owns the record and must free it with VORNA_DELETE under the same label. Nothing
    // here sets gpuProgramIndex, so its default has to be -1; otherwise CreateSubProgramFromRecord
    // would go back to the blob for this record.
    ParsedSubProgram* record = VORNA_NEW(ParsedSubProgram, kMemShader)();
    record->gpuProgramType = data.programType;
    record->code.assign(data.code.begin(), data.code.end());
    for (const GpuChannelBinding& binding : data.channelBindings)
        record->channels.Add(int32_t(binding.source), int32_t(binding.target));
    for (int32_t w = 0; w < 4; ++w)
        record->keywords.words[w] = data.keywordMask[w];
    for (const GpuVectorParameter& p : data.vectorParameters)
        record->values.push_back({p.name, p.index, p.arraySize, p.type, p.dimension});
    for (const GpuMatrixParameter& p : data.matrixParameters)
        record->matrices.push_back({p.name, p.index, p.arraySize, p.type, p.rowCount});
    // A stored sampler of -1 means the texture's own index: index 3 with sampler -1 becomes unit 3
    // and sampler unit 3.
    for (const GpuTextureParameter& p : data.textureParameters)
        record->textures.push_back({p.name, p.index, p.sampler == -1 ? p.index : p.sampler, p.dimension});
    for (const GpuNamedIndex& p : data.bufferParameters)
        record->buffers.push_back({p.name, p.index});
    for (const GpuConstantBuffer& buffer : data.constantBuffers)
    {
        ParsedConstantBuffer& target = record->constantBuffers.emplace_back();
        target.name = buffer.name;
        target.size = buffer.size;
        for (const GpuVectorParameter& p : buffer.vectorParameters)
            target.values.push_back({p.name, p.index, p.arraySize, p.type, p.dimension});
        for (const GpuMatrixParameter& p : buffer.matrixParameters)
            target.matrices.push_back({p.name, p.index, p.arraySize, p.type, p.rowCount});
    }
    for (const GpuNamedIndex& p : data.constantBufferBindings)
        record->constantBufferBindings.push_back({p.name, p.index});
    return record;
}

// A constantBuffer of -1 adds the parameters outside any constant buffer; other values are the
// index that AddConstantBuffer returned.
void AddValueAndMatrixParameters(ProgramParameterSet& set, const std::vector<ParsedValueParameter>& values,
                                 const std::vector<ParsedMatrixParameter>& matrices, int32_t constantBuffer,
                                 dynamic_array<int32_t>* ids)
{
    for (const ParsedValueParameter& p : values)
        set.AddValueParam(p.name.c_str(), p.index, p.arraySize, p.type, p.columns, constantBuffer, ids);
    for (const ParsedMatrixParameter& p : matrices)
        set.AddMatrixParam(p.name.c_str(), p.index, p.arraySize, p.type, p.rows, 4, constantBuffer, ids);
}

// The stereo and draw-call buffers the engine fills itself have a fixed size.
void CheckKnownConstantBufferSize(const core::string& name, int32_t size, const ShaderAssetInfo* shader)
{
    struct KnownBuffer
    {
        const char* name;
        int32_t size;
    };
    static const KnownBuffer kKnown[] = {
        {"VornaStereoGlobals", 1088}, {"VornaStereoEyeIndex", 16}, {"VornaDrawCallInfo", 16}};
    // The size arrives already rounded up to 16, so a declared 1080 is compared as 1088 and
    // passes. A mismatch only warns, and the buffer is still added.
    for (const KnownBuffer& known : kKnown)
    {
        if (name == known.name && size != known.size)
            WarningStringObject(FormatString("Expected size of %s constant buffer is %i, but found %i in shader '%s'. "
                                             "Stereo rendering may not work.",
                                             known.name, known.size, size, ShaderNameForMessages(shader)).c_str(),
                                ShaderInstanceId(shader));
    }
}

// Declared ahead because the two creators call each other: a record leads to its blob entry, and
// the entry is converted back to a record.
SubProgram* CreateSubProgramFromRecord(const ParsedSubProgram& record, dynamic_array<int32_t>* ids,
                                       const ShaderAssetInfo* shader);

// Sets handled to tell two kinds of null apart. False means the entry was not found or could not
// be read, and the caller goes on with the record's own type and code. True means the entry
// decided the outcome, even if its type was refused or its program could not be made.
SubProgram* CreateSubProgramFromBlob(const ParsedSubProgram& record, dynamic_array<int32_t>* ids, const ShaderAssetInfo* shader,
                                     bool* handled)
{
    *handled = false;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    if (shader == nullptr ||
        !FindSubProgramBlobEntry(shader->blob, shader->blobSize, record.gpuProgramIndex, &data, &size))
    {
        WarningStringObject(FormatString("Failed to find expected binary shader data in '%s'.",
                                         ShaderNameForMessages(shader)).c_str(),
                            ShaderInstanceId(shader));
        return nullptr;
    }
    // The type is read before the entry is parsed, so a sub-program for another renderer costs no
    // parsing.
    const int32_t type = int32_t(ReadGpuProgramDataType(data, data + size));
    if (!AcceptsProgramType(type, shader))
    {
        *handled = true;
        return nullptr;
    }
    std::unique_ptr<CompiledProgramParameters> compiled(ParseGpuProgramData(data, data + size));
    if (compiled == nullptr || !HasChannelBindingsInRange(*compiled))
    {
        WarningStringObject(FormatString("Failed to load GpuProgram from binary shader data in '%s'.",
                                         ShaderNameForMessages(shader)).c_str(),
                            ShaderInstanceId(shader));
        return nullptr;
    }
    ParsedSubProgram* converted = ToParsedSubProgram(*compiled);
    // The converted record is deleted right after this call, so nothing built from it may keep
    // pointers into it.
    SubProgram* result = CreateSubProgramFromRecord(*converted, ids, shader);
    VORNA_DELETE(converted, kMemShader);
    *handled = true;
    return result;
}

// Returns null when the type is refused, or when a renderer that creates programs at once finds
// this one unsupported. Otherwise the sub-program comes back with its vertex inputs and parameters
// filled, except for the renderer that skips them.
SubProgram* CreateSubProgramFromRecord(const ParsedSubProgram& record, dynamic_array<int32_t>* ids, const ShaderAssetInfo* shader)
{
    // An index of -1 means that the code lies in the record itself.
    if (record.gpuProgramIndex != -1)
    {
        bool handled;
        SubProgram* fromBlob = CreateSubProgramFromBlob(record, ids, shader, &handled);
        // A handled null is returned too, so a type refused in the blob is not tried again from
        // the record.
        if (handled)
            return fromBlob;
    }
    if (!AcceptsProgramType(record.gpuProgramType, shader))
        return nullptr;
    SubProgram* subProgram = VORNA_NEW(SubProgram, kMemShader)(record.gpuProgramType, record.code.data(),
                                                               record.code.size(), ids, record.keywords);
    const int32_t renderer = CurrentRenderer();
    if (renderer == kRendererCreatesAtOnce)
    {
        // EnsureCreated asks for a lock; this one is local and guards nothing beyond the call.
        // Creating the program now shows whether it is supported, so an unsupported variant is
        // dropped before any parameters are added.
        ReadWriteSpinLock lock;
        subProgram->EnsureCreated(lock);
        if (subProgram->GetGpuProgram() == nullptr || !subProgram->GetGpuProgram()->IsSupported())
        {
            VORNA_DELETE(subProgram, kMemShader);
            return nullptr;
        }
    }
    else if (renderer == kRendererSkipsParameters)
        return subProgram;

    // The renderer that skips parameters has already returned, so its sub-programs get no vertex
    // inputs and no MakeReady call from here.
    VertexInputBindings inputs;
    inputs.Init();
    inputs.inputMask = record.channels.targetMask;
    inputs.channelMask = record.channels.sourceMask;
    for (int32_t target = 0; target < kChannelTargetCount; ++target)
        inputs.channels[target] = int8_t(record.channels.sources[target]);
    // A record that names no target still gets one binding, between channel 0 and target 0.
    if (record.channels.targetMask == 0)
        inputs.Bind(0, 0);
    subProgram->SetVertexInputs(inputs);

    ProgramParameterSet& set = subProgram->GetParameters();
    // These belong to no constant buffer, hence the -1; the loop below adds the others under their
    // buffer's index.
    AddValueAndMatrixParameters(set, record.values, record.matrices, -1, ids);
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    for (const ParsedConstantBuffer& buffer : record.constantBuffers)
    {
        // Rounds up to a multiple of 16: 20 becomes 32, and 32 stays 32.
        const int32_t size = (buffer.size + 15) & ~15;
        // Stays -1 when no binding carries the buffer's name; if several do, the first one counts.
        int32_t bindIndex = -1;
        for (const ParsedNamedIndex& binding : record.constantBufferBindings)
        {
            if (binding.name == buffer.name)
            {
                bindIndex = binding.index;
                break;
            }
        }
        CheckKnownConstantBufferSize(buffer.name, size, shader);
        const int32_t index = set.AddConstantBuffer(buffer.name.c_str(), bindIndex, false);
        // Passes null for the contents, so only the buffer's id and rounded size are given here.
        if (device != nullptr)
            device->SetConstantBufferData(PropertyId(buffer.name), uint32_t(size), nullptr);
        AddValueAndMatrixParameters(set, buffer.values, buffer.matrices, index, ids);
    }
    for (const ParsedTextureParameter& p : record.textures)
        set.AddTextureParam(p.name.c_str(), p.unit, p.samplerUnit, p.dimension, ids);
    // The program can still be null here, as only one renderer creates it above. One with more
    // textures than the device has units is marked failed, but its sub-program is still returned.
    if (GpuProgram* program = subProgram->GetGpuProgram())
    {
        if (int32_t(set.GetTextures().size()) > GetDeviceCapabilities().maxTextureUnits)
            program->SetFailed(true);
    }
    for (const ParsedNamedIndex& p : record.buffers)
        set.AddBufferParam(p.name.c_str(), p.index, ids, -1, -1);
    // Comes last, after every value, matrix, texture and buffer has been added to the set.
    set.MakeReady();
    return subProgram;
}

// Creates a sub-program for each record and leaves out those that come back null, so the result
// may have fewer variants than records, or none.
Program* CreateProgram(const ParsedProgram& parsed, int32_t slot, int32_t gpuProgramId, dynamic_array<int32_t>* ids,
                       const ShaderAssetInfo* shader)
{
    Program* program = VORNA_NEW(Program, kMemShader)(int32_t(parsed.size()), slot);
    program->SetGpuProgramId(gpuProgramId);
    for (const ParsedSubProgram* record : parsed)
    {
        SubProgram* subProgram = CreateSubProgramFromRecord(*record, ids, shader);
        if (subProgram == nullptr)
            continue;
        // Tested before the add, so the program is set up from the first sub-program that was
        // really made, not from the first record.
        if (program->GetVariantCount() == 0)
            program->EnsureCreated(*subProgram);
        program->AddSubProgram(subProgram);
    }
    return program;
}

// Stores either a fixed value or a property id, never both. A fixed 2 becomes {2, -1}; property 57
// becomes {0, 57}, its number being unknown until the property is read.
void SetStateValue(StateValue& target, const ValueOrProperty& source)
{
    if (source.property == -1)
        target = {source.value, -1};
    else
        target = {0.0f, source.property};
}

// Relies on the four states of a group lying side by side in the order compare, pass, fail, depth
// fail, starting at first.
void SetStencilGroup(PassState& state, int32_t first, const StencilGroup& group)
{
    SetStateValue(state.values[first + 0], group.compare);
    SetStateValue(state.values[first + 1], group.pass);
    SetStateValue(state.values[first + 2], group.fail);
    SetStateValue(state.values[first + 3], group.depthFail);
}

bool IsShadowCasterPass(const Pass& pass)
{
    // GetTag gives -1 for a missing tag, which must not reach the name lookup. The name is
    // compared without regard to case.
    const int32_t value = pass.GetTag(kShaderTagLightMode);
    return value != -1 && CompareStringsIgnoreCase(ShaderTagMap::GetTagName(value), "SHADOWCASTER") == 0;
}
}

// The blob opens with a 32-bit count, followed by an offset and a length of 32 bits each per
// entry. For index 2 the offset is read at byte 20 and the length at byte 24. On failure the
// outputs are null and 0.
bool Lumisyn::FindSubProgramBlobEntry(const uint8_t* blob, size_t blobSize, int32_t index, const uint8_t** data,
                                      uint32_t* size)
{
    *data = nullptr;
    *size = 0;
    if (blob == nullptr || blobSize < 4 || index < 0)
        return false;
    // Copied byte by byte because an offset into the blob need not be aligned for a 32-bit read.
    auto readU32 = [&](uint64_t offset) {
        uint32_t value;
        std::memcpy(&value, blob + offset, 4);
        return value;
    };
    const uint64_t count = readU32(0);
    // Computed in 64 bits, so a huge count can't wrap round and pass. The table must fit as a
    // whole before an entry of it is read.
    if (uint64_t(index) >= count || 4 + 8 * count > blobSize)
        return false;
    const uint64_t offset = readU32(4 + 8 * uint64_t(index));
    const uint64_t length = readU32(8 + 8 * uint64_t(index));
    // Both are 64-bit copies of 32-bit numbers, so the sum can't overflow.
    if (offset + length > blobSize)
        return false;
    *data = blob + offset;
    *size = uint32_t(length);
    return true;
}

// Copies each parsed state into its slot of the pass, as a fixed value or a property id. The
// pass's tags must be in place before the call, because the shadow caster test below reads them.
void Lumisyn::ConvertPassState(const ParseState& parsed, Pass& pass)
{
    using namespace shaderconvert;
    PassState& state = pass.state;
    SetStateValue(state.values[kStateCull], parsed.cull);
    SetStateValue(state.values[kStateDepthBias], parsed.offsetUnits);
    SetStateValue(state.values[kStateSlopeDepthBias], parsed.offsetFactor);
    SetStateValue(state.values[kStateSrcBlend], parsed.srcBlend);
    SetStateValue(state.values[kStateDstBlend], parsed.dstBlend);
    SetStateValue(state.values[kStateSrcBlendAlpha], parsed.srcBlendAlpha);
    SetStateValue(state.values[kStateDstBlendAlpha], parsed.dstBlendAlpha);
    SetStateValue(state.values[kStateColorMask], parsed.colorMask);
    SetStateValue(state.values[kStateAlphaToMask], parsed.alphaToMask);
    SetStateValue(state.values[kStateBlendOp], parsed.blendOp);
    SetStateValue(state.values[kStateBlendOpAlpha], parsed.blendOpAlpha);
    SetStateValue(state.values[kStateDepthWrite], parsed.depthWrite);
    SetStateValue(state.values[kStateDepthTest], parsed.depthTest);
    // The stencil reference has a field of its own and is not one of the indexed values.
    SetStateValue(state.stencilReference, parsed.stencilRef);
    SetStateValue(state.values[kStateStencilReadMask], parsed.stencilReadMask);
    SetStateValue(state.values[kStateStencilWriteMask], parsed.stencilWriteMask);
    SetStencilGroup(state, kStateStencilGeneral, parsed.stencil);
    SetStencilGroup(state, kStateStencilFront, parsed.stencilFront);
    SetStencilGroup(state, kStateStencilBack, parsed.stencilBack);
    state.gpuProgramId = parsed.gpuProgramId;
    // A shadow caster's default offset 1, 1 is dropped.
    const ValueOrProperty& factor = parsed.offsetFactor;
    const ValueOrProperty& units = parsed.offsetUnits;
    // Only a fixed 1, 1 is dropped: a shadow caster with 1, 2, or with either number taken from a
    // property, keeps its offset.
    if (factor.property == -1 && units.property == -1 && factor.value == 1.0f && units.value == 1.0f &&
        IsShadowCasterPass(pass))
    {
        state.values[kStateDepthBias] = {0.0f, -1};
        state.values[kStateSlopeDepthBias] = {0.0f, -1};
    }
    const int32_t reference = parsed.stencilRef.property;
    // Only a reference driven by a property gets here. The unsigned comparison also turns negative
    // ids away.
    if (reference != -1 && uint32_t(reference) < (1u << 30))
        SortedIntVector::LowerBound(pass.drawTimePropertyIds, reference, nullptr);
}

// Returns null for a deferred pass on a device without deferred shading. That is settled before
// anything is allocated, so there is nothing to free, and CreateSubShader goes on with its next
// pass.
Lumisyn::Pass* Lumisyn::CreatePass(const ParserPass& parsed, const ShaderAssetInfo* shader)
{
    using namespace shaderconvert;
    const auto lightMode = parsed.tags.find(kShaderTagLightMode);
    if (!GetDeviceCapabilities().supportsDeferredShading && lightMode != parsed.tags.end() &&
        CompareStringsIgnoreCase(ShaderTagMap::GetTagName(lightMode->second), "Deferred") == 0)
        return nullptr;
    Pass* pass = VORNA_NEW(Pass, kMemShader)(kPassNormal);
    // The tags first: the state conversion reads the light mode.
    for (const auto& tag : parsed.tags)
        pass->tags.insert(tag);
    // Applies only when the shader gave no light mode itself; a tag that is present is kept.
    if (parsed.state.lighting && pass->tags.find(kShaderTagLightMode) == pass->tags.end())
        pass->tags[kShaderTagLightMode] = kTagValueVertex;
    ConvertPassState(parsed.state, *pass);
    pass->name = parsed.name;
    for (int32_t slot = 0; slot < kProgramStageCount; ++slot)
    {
        if (parsed.programs[slot].empty())
            continue;
        // Takes gpuProgramId from the pass state, so ConvertPassState must have run. The parameter
        // ids are collected in the pass's own list.
        Program* program =
            CreateProgram(parsed.programs[slot], slot, pass->state.gpuProgramId, &pass->drawTimePropertyIds, shader);
        pass->state.AddProgram(slot, program);
        // Released only after AddProgram, so the state has the program before this function lets
        // go of it.
        program->Release(kMemShader);
    }
    // Runs after the loop, when the programs of all stages are in the state.
    pass->state.PruneUnsupportedVariants();
    const ShaderPassContext* context = GetGlobalShaderPassContext();
    // Null when there is no global context; the device states are then set up without global
    // properties.
    const ShaderPropertySheet* global = context != nullptr ? &context->properties : nullptr;
    pass->state.EnsureDeviceStates(0, global, global);
    return pass;
}

Lumisyn::Pass* Lumisyn::CreateGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = VORNA_NEW(Pass, kMemShader)(kPassGrab);
    pass->name = parsed.name;
    for (const auto& tag : parsed.tags)
        pass->tags.insert(tag);
    // Without a texture name, grabTextureName keeps its default.
    if (!parsed.textureName.empty())
        pass->grabTextureName = shaderconvert::PropertyId(parsed.textureName);
    return pass;
}

// Builds the passes in their written order. A normal pass that the device can't use is merely left
// out, but a UsePass that brings in nothing makes the whole subshader null.
Lumisyn::SubShader* Lumisyn::CreateSubShader(const ParsedSubShader& parsed, dynamic_array<int32_t>& dependencies,
                                             bool baked, ShaderErrors& errors, const ShaderAssetInfo* shader)
{
    SubShader* subShader = VORNA_NEW(SubShader, kMemShader)();
    subShader->passes.reserve(parsed.passes.size());
    for (const ParserBasePass* base : parsed.passes)
    {
        if (base->kind == kParsedPassNormal)
        {
            if (Pass* pass = CreatePass(*static_cast<const ParserPass*>(base), shader))
                subShader->AddPass(pass);
            continue;
        }
        if (base->kind == kParsedPassGrab)
        {
            subShader->AddPass(CreateGrabPass(*static_cast<const ParserGrabPass*>(base)));
            continue;
        }
        const core::string& name = static_cast<const ParserUsePass*>(base)->name;
        // The last slash separates the parts, since shader names contain slashes too: "Legacy
        // Shaders/VertexLit/SHADOWCASTER" gives the shader "Legacy Shaders/VertexLit" and the pass
        // "SHADOWCASTER".
        const size_t slash = name.rfind('/');
        const int32_t before = subShader->GetPassCount();
        if (slash == core::string::npos || slash == 0)
            errors.Add(("UsePass: unable to separate shader/passname part in '" + name + "'").c_str(), -1, false, false);
        else
        {
            const FoundShader found = FindShaderForRuntime(name.substr(0, slash), dependencies, baked);
            // Passes are copied from the first subshader of the found shader only.
            if (found.runtime != nullptr && found.runtime->GetSubShaderCount() > 0)
                SubShader::CopyPassesNamed(found.runtime->GetSubShader(0), name.substr(slash + 1).c_str(), *subShader);
        }
        // An unchanged count covers each way a UsePass can fail: a name that can't be split, a
        // shader not found, one without subshaders, or no pass of that name. Only the first of
        // these adds an error here.
        if (subShader->GetPassCount() == before)
        {
            VORNA_DELETE(subShader, kMemShader);
            return nullptr;
        }
    }
    for (const auto& tag : parsed.tags)
        subShader->tags.insert(tag);
    subShader->lod = parsed.lod;
    return subShader;
}

Lumisyn::RuntimeShader* Lumisyn::CreateRuntimeShader(const ParsedShader& parsed, dynamic_array<int32_t>& dependencies,
                                                     bool baked, ShaderErrors& errors, const ShaderAssetInfo* shader)
{
    // A baked shader comes with its dependency list, which is kept; otherwise the list starts
    // empty for this build.
    if (!baked)
        dependencies.clear();
    RuntimeShader* runtime = VORNA_NEW(RuntimeShader, kMemShader)();
    // Falling back to itself is reported and the name is not stored, so the shader is still built,
    // but without that fallback.
    if (!parsed.fallback.empty() && parsed.fallback == parsed.name)
        errors.Add(FormatString("can't fallback to the same shader name '%s'", parsed.name.c_str()).c_str(), 0, true,
                   false);
    else
        runtime->fallbackName = parsed.fallback;
    runtime->customEditorName = parsed.customEditor;
    for (const auto& dependency : parsed.dependencies)
        runtime->dependencies.push_back({dependency.first, dependency.second});

    ShaderPropertySheet* defaults = VORNA_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
    for (const ParsedProperty& property : parsed.properties)
    {
        const int32_t id = shaderconvert::PropertyId(property.name);
        const Vector4f value(property.defaultValue[0], property.defaultValue[1], property.defaultValue[2],
                             property.defaultValue[3]);
        // Colours get the sRGB flag whatever the property says; vectors, floats and ranges get it
        // only if the property has the gamma flag.
        const uint32_t gamma = (property.flags & kParsedPropFlagGamma) != 0 ? uint32_t(kShaderSetSRGB) : 0u;
        switch (property.type)
        {
            case kParsedPropColor: defaults->SetVector(id, value, kShaderSetSRGB); break;
            case kParsedPropVector: defaults->SetVector(id, value, gamma); break;
            case kParsedPropFloat:
            case kParsedPropRange: defaults->SetFloat(id, property.defaultValue[0], gamma); break;
            default:
            {
                TexturePropertyDescription description;
                description.dimension = property.textureDimension;
                // Points into the parsed shader, which must therefore stay alive during the
                // AddTexture call.
                description.defaultTextureName = property.defaultTextureName.c_str();
                defaults->AddTexture(id, &description);
                break;
            }
        }
    }
    runtime->SetDefaults(defaults);

    for (const ParsedSubShader* parsedSubShader : parsed.subShaders)
    {
        // A null subshader is skipped, so the runtime shader may end up with none;
        // ParseAndCreateShader checks for that.
        if (SubShader* subShader = CreateSubShader(*parsedSubShader, dependencies, baked, errors, shader))
            runtime->AddSubShader(subShader);
    }
    // Comes after the loop, so the shader's own subshaders are in place before the fallback is
    // handled.
    runtime->AppendFallback(dependencies, baked);
    runtime->ResolveDependencies(dependencies, baked);
    return runtime;
}

// Returns the runtime shader, or null if parsing failed or no subshader remained. The parsed
// shader is handed out through outParsed in either case and is not freed here, so the caller has
// to deal with it even after a null result.
Lumisyn::RuntimeShader* Lumisyn::ParseAndCreateShader(const char* text, size_t length,
                                                      dynamic_array<int32_t>& dependencies, bool baked,
                                                      ParsedShader** outParsed, ShaderErrors& errors, int32_t renderer,
                                                      const ShaderAssetInfo* shader)
{
    errors.ClearNonSticky();
    ParsedShader* parsed = ParseShader(text, length, renderer, errors);
    *outParsed = parsed;
    // Errors already in the list after parsing stop the build, even if a parsed shader was
    // produced.
    if (parsed == nullptr || errors.HasErrors())
        return nullptr;
    RuntimeShader* runtime = CreateRuntimeShader(*parsed, dependencies, baked, errors, shader);
    if (runtime->GetSubShaderCount() > 0)
        return runtime;
    // A shader with its fallback turned off may end up without subshaders quietly; the result is
    // null all the same, but no error is added.
    if (!parsed->fallbackOff)
    {
        // Picks the wording only. Without an asset the shader counts as persistent and gets the
        // general message.
        const bool persistent = shader == nullptr || shader->persistent;
        errors.Add(persistent ? "Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)"
                              : "Shader is not supported. Are you creating a fixed function shader using "
                                "Material(string) constructor?",
                   -1, true, false);
    }
    VORNA_DELETE(runtime, kMemShader);
    return nullptr;
}
