// State descriptions, the pipeline and depth-stencil caches, buffers, programs and the draw
// of the Metal device.
#include <algorithm>
#include <cstring>
#include <utility>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalDepthStencilState.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalFunction.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalTexture.h"
#include "Platform/Shell/ShellStateFlags.h"
#include "Runtime/GfxDevice/metal/BufferMetal.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Indexed by the engine's blend factor code, so the order is fixed by those codes and not by
// Metal's numbering: code 5 gives SourceAlpha and code 10 OneMinusSourceAlpha, the pair for
// ordinary alpha blending.
const MetalBlendFactor kBlendFactors[] = {MetalBlendFactor::Zero, MetalBlendFactor::One, MetalBlendFactor::DestinationColor,
    MetalBlendFactor::SourceColor, MetalBlendFactor::OneMinusDestinationColor, MetalBlendFactor::SourceAlpha,
    MetalBlendFactor::OneMinusSourceColor, MetalBlendFactor::DestinationAlpha, MetalBlendFactor::OneMinusDestinationAlpha,
    MetalBlendFactor::SourceAlphaSaturated, MetalBlendFactor::OneMinusSourceAlpha};
// Engine code 0 means the test is off, which passes always.
const MetalCompareFunction kCompareFunctions[] = {MetalCompareFunction::Always, MetalCompareFunction::Never, MetalCompareFunction::Less,
    MetalCompareFunction::Equal, MetalCompareFunction::LessEqual, MetalCompareFunction::Greater, MetalCompareFunction::NotEqual,
    MetalCompareFunction::GreaterEqual, MetalCompareFunction::Always};

MetalBlendFactor BlendFactor(uint8_t code)
{
    // A code past the table's eleven entries, such as 11, falls back to One instead of reading
    // beyond the end.
    return code < sizeof(kBlendFactors) / sizeof(kBlendFactors[0]) ? kBlendFactors[code] : MetalBlendFactor::One;
}

// The logical and advanced operations (5 and up) blend as Add.
MetalBlendOperation BlendOperation(uint8_t code)
{
    // The cast works because the engine's codes and the Metal enumerators agree up to Max; a
    // larger code never reaches it.
    return code <= uint8_t(MetalBlendOperation::Max) ? MetalBlendOperation(code) : MetalBlendOperation::Add;
}

MetalCompareFunction CompareFunction(uint8_t code)
{
    return code < sizeof(kCompareFunctions) / sizeof(kCompareFunctions[0]) ? kCompareFunctions[code] : MetalCompareFunction::Always;
}

MetalStencilOperation StencilOperation(uint8_t code)
{
    return code <= uint8_t(MetalStencilOperation::DecrementWrap) ? MetalStencilOperation(code) : MetalStencilOperation::Keep;
}

// Maps a mesh channel's component format and count to a Metal format. Invalid is the signal
// GetPipelineState uses to refuse the whole pipeline, so an unsupported pair must end there and
// not at a near match.
MetalVertexFormat VertexFormat(const ChannelInfo& channel)
{
    switch (channel.format)
    {
        case 0:
            // Counts upward from the one-component format, relying on consecutive enumerators:
            // dimension 3 gives Float + 2, which is Float3.
            if (channel.dimension >= 1 && channel.dimension <= 4)
                return MetalVertexFormat(int(MetalVertexFormat::Float) + channel.dimension - 1);
            break;
        case 1:
            if (channel.dimension >= 2 && channel.dimension <= 4)
                return MetalVertexFormat(int(MetalVertexFormat::Half2) + channel.dimension - 2);
            break;
        case 2: return MetalVertexFormat::UChar4Normalized;
        case 3:
            if (channel.dimension >= 2 && channel.dimension <= 4)
                return MetalVertexFormat(int(MetalVertexFormat::UChar2) + channel.dimension - 2);
            break;
        default: break;
    }
    return MetalVertexFormat::Invalid;
}

MetalPrimitiveType PrimitiveType(int32_t topology)
{
    switch (topology)
    {
        case kPrimitiveTriangleStrip: return MetalPrimitiveType::TriangleStrip;
        case kPrimitiveLines: return MetalPrimitiveType::Line;
        case kPrimitiveLineStrip: return MetalPrimitiveType::LineStrip;
        case kPrimitivePoints: return MetalPrimitiveType::Point;
        default: break;
    }
    // Quads arrive as indexed triangles.
    return MetalPrimitiveType::Triangle;
}

MetalPrimitiveTopologyClass TopologyClass(int32_t topology)
{
    switch (topology)
    {
        case kPrimitiveLines:
        case kPrimitiveLineStrip: return MetalPrimitiveTopologyClass::Line;
        case kPrimitivePoints: return MetalPrimitiveTopologyClass::Point;
        default: break;
    }
    return MetalPrimitiveTopologyClass::Triangle;
}

// Used for statistics only: turns the vertex or index count n of a range into primitives. Integer
// division drops incomplete ones, so 10 vertices of a quad list give 10 / 4 * 2 = 4 triangles; a
// triangle strip of 5 vertices gives 3.
int32_t PrimitiveCount(int32_t topology, int32_t n)
{
    switch (topology)
    {
        case kPrimitiveTriangles: return n / 3;
        case kPrimitiveTriangleStrip: return n - 2;
        case kPrimitiveQuads: return n / 4 * 2;
        case kPrimitiveLines: return n / 2;
        case kPrimitiveLineStrip: return n - 1;
        case kPrimitivePoints: return n;
        default: break;
    }
    return 0;
}

// What a program input without a channel in the mesh reads: four floats from the default stream.
const ChannelInfo kDefaultChannel = {4, 0, 0, 4};
// One above the default channel's stream 4, by the same stream + 1 rule that places the mesh
// streams.
const int32_t kDefaultAttributeBufferIndex = 5;
}

// The opaque handle is just the address of the interned description, so no Metal object is made
// here. SetBlendState casts it back, and GetPipelineState later reads the description through the
// same address, so it has to outlive its use in draws.
DeviceBlendState* GfxDeviceMetal::CreateBlendState(const BlendStateDesc& desc)
{
    return reinterpret_cast<DeviceBlendState*>(const_cast<BlendStateDesc*>(m_Descriptions.blend.Intern(desc)));
}

DeviceDepthState* GfxDeviceMetal::CreateDepthState(const DepthStateDesc& desc)
{
    return reinterpret_cast<DeviceDepthState*>(const_cast<DepthStateDesc*>(m_Descriptions.depth.Intern(desc)));
}

DeviceStencilState* GfxDeviceMetal::CreateStencilState(const StencilStateDesc& desc)
{
    return reinterpret_cast<DeviceStencilState*>(const_cast<StencilStateDesc*>(m_Descriptions.stencil.Intern(desc)));
}

DeviceRasterState* GfxDeviceMetal::CreateRasterState(const RasterStateDesc& desc)
{
    return reinterpret_cast<DeviceRasterState*>(const_cast<RasterStateDesc*>(m_Descriptions.raster.Intern(desc)));
}

// No dirty flag is raised: the blend description is part of the pipeline key that DrawFromBuffers
// builds for every draw, so a change shows up there.
void GfxDeviceMetal::SetBlendState(const DeviceBlendState* state)
{
    m_Blend = reinterpret_cast<const BlendStateDesc*>(state);
}

void GfxDeviceMetal::SetRasterState(const DeviceRasterState* state)
{
    const RasterStateDesc* raster = reinterpret_cast<const RasterStateDesc*>(state);
    // The flag is only ever raised here, not recomputed: going from A to B and back to A before a
    // draw leaves it set, because an earlier change may still be unsent. ApplyRasterState clears
    // it.
    m_RasterDirty = m_RasterDirty || raster != m_Raster;
    m_Raster = raster;
}

void GfxDeviceMetal::SetDepthState(const DeviceDepthState* state)
{
    const DepthStateDesc* depth = reinterpret_cast<const DepthStateDesc*>(state);
    m_DepthStencilDirty = m_DepthStencilDirty || depth != m_Depth;
    m_Depth = depth;
}

void GfxDeviceMetal::SetStencilState(const DeviceStencilState* state, int32_t reference)
{
    const StencilStateDesc* stencil = reinterpret_cast<const StencilStateDesc*>(state);
    // The reference is sent to the encoder apart from the state object, but under the same flag,
    // so a new reference alone must raise it too.
    m_DepthStencilDirty = m_DepthStencilDirty || stencil != m_Stencil || reference != m_StencilReference;
    m_Stencil = stencil;
    m_StencilReference = reference;
}

void GfxDeviceMetal::SetUserFrontFaceFlip(bool flip)
{
    m_RasterDirty = m_RasterDirty || flip != m_UserFrontFaceFlip;
    m_UserFrontFaceFlip = flip;
}

void GfxDeviceMetal::SetCullModeOverride(GfxCullMode cullMode)
{
    m_RasterDirty = m_RasterDirty || cullMode != m_ForcedCullMode;
    m_ForcedCullMode = cullMode;
}

void GfxDeviceMetal::SetWireframe(bool wireframe)
{
    m_RasterDirty = m_RasterDirty || wireframe != m_Wireframe;
    m_Wireframe = wireframe;
}

void GfxDeviceMetal::SetWindingFlip(bool flip)
{
    m_RasterDirty = m_RasterDirty || flip != m_WindingFlip;
    m_WindingFlip = flip;
}

// Unlike the other raster setters this one marks the state dirty without comparing. Both values
// are added to the raster state's own bias in ApplyRasterState; they do not replace it.
void GfxDeviceMetal::SetDepthBiasOverride(float bias, float slopeBias)
{
    m_DepthBias = bias;
    m_SlopeDepthBias = slopeBias;
    m_RasterDirty = true;
}

void GfxDeviceMetal::SetProjectionFlipY(bool flip)
{
    if (flip == m_ProjectionFlipY)
        return;
    GfxDevice::SetProjectionFlipY(flip);
    // The winding and the stencil faces depend on it.
    m_RasterDirty = m_DepthStencilDirty = true;
}

bool GfxDeviceMetal::HasProgramAtStage(ShaderStage stage) const
{
    return int32_t(stage) >= 0 && int32_t(stage) < kShaderStageCount && m_Programs[int32_t(stage)] != nullptr;
}

// Cached pipelines are keyed by program address, so every entry using the program has to go before
// the program does; a new program at the same address could otherwise match an old entry.
void GfxDeviceMetal::DeleteGpuProgram(GpuProgram* program)
{
    for (auto entry = m_Pipelines.begin(); entry != m_Pipelines.end();)
    {
        if (entry->first.vertexProgram == program || entry->first.fragmentProgram == program)
        {
            // The bound pipeline is a raw pointer that DrawFromBuffers compares by address, so it
            // is dropped together with the entry it came from.
            if (m_BoundPipeline == entry->second.get())
                m_BoundPipeline = nullptr;
            entry = m_Pipelines.erase(entry);
        }
        else
            ++entry;
    }
    for (int32_t stage = 0; stage < 5; ++stage)
        if (m_Programs[stage] == program)
        {
            m_Programs[stage] = nullptr;
            m_ParameterSets[stage] = nullptr;
        }
    GfxDevice::DeleteGpuProgram(program);
}

GfxBuffer* GfxDeviceMetal::NewIndexBuffer()
{
    BufferMetal* buffer = VORNA_NEW(BufferMetal, kMemGfxDevice)(GfxBufferTarget::Index);
    RegisterBuffer(buffer);
    return buffer;
}

GfxBuffer* GfxDeviceMetal::NewVertexBuffer()
{
    BufferMetal* buffer = VORNA_NEW(BufferMetal, kMemGfxDevice)(GfxBufferTarget::Vertex);
    RegisterBuffer(buffer);
    return buffer;
}

void GfxDeviceMetal::WriteBufferData(GfxBuffer* buffer, GfxBufferMode mode, uint32_t flags, uint32_t size, const void* data)
{
    if (!buffer)
        return;
    static_cast<BufferMetal*>(buffer)->Write(*m_Device, mode, size, data);
    buffer->usageFlags = flags;
}

void* GfxDeviceMetal::BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t size)
{
    if (!buffer)
        return nullptr;
    // Offset and size 0 map the whole buffer.
    if (offset == 0 && size == 0)
        size = buffer->size;
    // Only a zero offset together with a zero size is widened: on a 1024-byte buffer, 0 and 0 map
    // 1024 bytes, whereas 16 and 0 are passed on with size 0.
    return static_cast<BufferMetal*>(buffer)->Map(*m_Device, offset, size, m_FrameNumber.load(), m_LastCompletedFrame.load());
}

void GfxDeviceMetal::EndBufferWrite(GfxBuffer* buffer, uint32_t)
{
    if (buffer)
        static_cast<BufferMetal*>(buffer)->Unmap();
}

void GfxDeviceMetal::FreeBuffer(GfxBuffer* buffer)
{
    if (!buffer)
        return;
    // The bound slots hold raw addresses. Left in place, one could equal the address of a later
    // buffer, and DrawFromBuffers would then skip binding it. The comparison needs the buffer's
    // current Metal object, so it runs before the delete.
    for (int32_t stream = 0; stream < kMaxVertexStreams; ++stream)
        if (m_BoundVertexBuffers[stream] == static_cast<BufferMetal*>(buffer)->GetCurrent().get())
            m_BoundVertexBuffers[stream] = nullptr;
    UnregisterBuffer(buffer);
    VORNA_DELETE(static_cast<BufferMetal*>(buffer), kMemGfxDevice);
}

VertexDeclaration* GfxDeviceMetal::LookupVertexDeclaration(const VertexChannelLayout& layout)
{
    return m_Declarations.GetVertexDeclaration(layout);
}

// Returns the cached state for the key, building it on the first request. The result is null when
// building failed; the cache keeps ownership and the caller gets a plain pointer.
MetalPipelineState* GfxDeviceMetal::GetPipelineState(const MetalPipelineKey& key)
{
    auto found = m_Pipelines.find(key);
    if (found != m_Pipelines.end())
        return found->second.get();
    MetalRenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = key.vertexProgram ? key.vertexProgram->GetFunction() : nullptr;
    descriptor.fragmentFunction = key.fragmentProgram ? key.fragmentProgram->GetFunction() : nullptr;
    descriptor.depthAttachmentPixelFormat = MetalPixelFormat(key.depthFormat);
    descriptor.stencilAttachmentPixelFormat = MetalPixelFormat(key.stencilFormat);
    descriptor.sampleCount = key.sampleCount;
    descriptor.alphaToCoverageEnabled = key.sampleCount > 1 && key.blend && key.blend->alphaToMask;
    descriptor.inputPrimitiveTopology = MetalPrimitiveTopologyClass(key.topologyClass);
    for (int32_t i = 0; i < kMetalColorAttachmentCount; ++i)
    {
        MetalRenderPipelineColorAttachment& colour = descriptor.colorAttachments[i];
        colour.pixelFormat = MetalPixelFormat(key.colorFormats[i]);
        const BlendStateDesc* blend = key.blend;
        if (!blend || colour.pixelFormat == MetalPixelFormat::Invalid)
            continue;
        // Factors One and Zero with operation 0 give source * 1 + destination * 0, the plain
        // source colour. With a full write mask that equals no blending, so the attachment keeps
        // its defaults. A narrower mask takes the long way, because the mask has to be set.
        const bool passThrough = blend->srcColor == 1 && blend->srcAlpha == 1 && blend->dstColor == 0 && blend->dstAlpha == 0 &&
            blend->colorOp == 0 && blend->alphaOp == 0 && blend->writeMask == kMetalColorWriteAll;
        if (passThrough)
            continue;
        colour.blendingEnabled = true;
        colour.writeMask = blend->writeMask;
        colour.sourceRGBBlendFactor = BlendFactor(blend->srcColor);
        colour.destinationRGBBlendFactor = BlendFactor(blend->dstColor);
        colour.sourceAlphaBlendFactor = BlendFactor(blend->srcAlpha);
        colour.destinationAlphaBlendFactor = BlendFactor(blend->dstAlpha);
        colour.rgbBlendOperation = BlendOperation(blend->colorOp);
        colour.alphaBlendOperation = BlendOperation(blend->alphaOp);
    }
    if (key.fragmentProgram && !key.fragmentProgram->GetDebugName().empty())
        descriptor.label = key.fragmentProgram->GetDebugName();
    bool streamUsed[kMaxVertexStreams + 1] = {};
    std::string error;
    for (int32_t i = 0; i < kMetalVertexAttributeCount; ++i)
    {
        const int32_t slot = kVertexInputGeneric0 + i;
        if ((key.bindings.inputMask & (1u << slot)) == 0)
            continue;
        const int32_t channel = key.bindings.channels[slot];
        // An input with no channel, or with one outside the table, reads the default stream; so
        // does a channel of dimension 0, which the mesh does not supply. DrawFromBuffers repeats
        // this test to decide whether to bind the default buffer, and the two must stay in step.
        ChannelInfo word = channel >= 0 && channel < kVertexChannelCount ? key.declaration->layout.channels[channel] : kDefaultChannel;
        if (word.dimension == 0)
            word = kDefaultChannel;
        // The buffer index is stream + 1: stream 0 is read from index 1, the default stream 4 from
        // index 5. DrawFromBuffers binds with the same shift.
        descriptor.vertexDescriptor.attributes[i] = {VertexFormat(word), word.offset, uint32_t(word.stream) + 1};
        streamUsed[word.stream] = true;
        // Only the first bad attribute is reported; the loop still finishes, but the text in error
        // keeps the pipeline from being requested.
        if (descriptor.vertexDescriptor.attributes[i].format == MetalVertexFormat::Invalid && error.empty())
            error = "vertex attribute " + std::to_string(i) + " has no vertex format for component format " + std::to_string(word.format) +
                " with " + std::to_string(word.dimension) + " components";
    }
    for (int32_t stream = 0; stream < kMaxVertexStreams; ++stream)
        if (streamUsed[stream] && key.strides[stream] != 0)
            descriptor.vertexDescriptor.layouts[stream + 1].stride = key.strides[stream];
    // With a constant step every vertex fetches the same element, so one set of four floats serves
    // the whole draw.
    if (streamUsed[kMaxVertexStreams])
        descriptor.vertexDescriptor.layouts[kDefaultAttributeBufferIndex].stepFunction = MetalVertexStepFunction::Constant;
    std::shared_ptr<MetalPipelineState> pipeline = error.empty() ? m_Device->NewRenderPipelineState(descriptor, error) : nullptr;
    // A failed key stays cached with no state: the error is logged once, never retried.
    if (!pipeline)
        ErrorStringMsg("Metal: Error creating pipeline state: %s\n%s\n", error.c_str(), "");
    return m_Pipelines.emplace(key, std::move(pipeline)).first->second.get();
}

MetalDepthStencilState* GfxDeviceMetal::GetDepthStencilState(const MetalDepthStencilKey& key)
{
    auto found = m_DepthStencilStates.find(key);
    if (found != m_DepthStencilStates.end())
        return found->second.get();
    MetalDepthStencilDescriptor descriptor;
    descriptor.depthCompareFunction = key.depth ? CompareFunction(key.depth->depthFunc) : MetalCompareFunction::Always;
    // Writing needs a depth attachment in the pass as well as a state that asks for it; this is
    // why depthPresent is part of the key.
    descriptor.depthWriteEnabled = key.depthPresent && key.depth && key.depth->depthWrite;
    if (const StencilStateDesc* stencil = key.stencil; stencil && stencil->enabled && key.stencilPresent)
    {
        // Fills one face from its four codes; the masks are shared by both faces. A compare code
        // of 0 means the face has no test and clears its has flag.
        auto face = [&](uint8_t compare, uint8_t pass, uint8_t fail, uint8_t zFail, bool& has, MetalStencilDescriptor& out) {
            has = compare != 0;
            out.stencilCompareFunction = CompareFunction(compare);
            out.depthStencilPassOperation = StencilOperation(pass);
            out.stencilFailureOperation = StencilOperation(fail);
            out.depthFailureOperation = StencilOperation(zFail);
            out.readMask = stencil->readMask;
            out.writeMask = stencil->writeMask;
        };
        face(stencil->frontCompare, stencil->frontPass, stencil->frontFail, stencil->frontZFail, descriptor.hasFrontFaceStencil,
            descriptor.frontFaceStencil);
        face(stencil->backCompare, stencil->backPass, stencil->backFail, stencil->backZFail, descriptor.hasBackFaceStencil,
            descriptor.backFaceStencil);
        // Under a flipped projection the faces are swapped, unless the shell says the system
        // assigns them itself (its os81 flag).
        if (!GetShellStateFlags().os81 && key.projectionFlipY)
        {
            // The has flags travel with the descriptors; swapping only one pair would enable a
            // face with the other's settings.
            std::swap(descriptor.hasFrontFaceStencil, descriptor.hasBackFaceStencil);
            std::swap(descriptor.frontFaceStencil, descriptor.backFaceStencil);
        }
    }
    descriptor.label = FormatString("DepthState_#%i", int(m_DepthStencilStates.size()));
    return m_DepthStencilStates.emplace(key, m_Device->NewDepthStencilState(descriptor)).first->second.get();
}

void GfxDeviceMetal::ApplyRasterState()
{
    // Without a raster state the flag stays set, so the pending change is sent once a state
    // arrives.
    if (!m_RasterDirty || !m_Raster)
        return;
    m_RasterDirty = false;
    const GfxCullMode cull = m_ForcedCullMode != GfxCullMode::NotForced ? m_ForcedCullMode : m_Raster->cullMode;
    m_Encoder->SetCullMode(cull == GfxCullMode::Front ? MetalCullMode::Front : cull == GfxCullMode::Back ? MetalCullMode::Back : MetalCullMode::None);
    // Each of the three flips reverses the winding and two cancel out. With none set, (false ==
    // false) == false is false, so clockwise; with only the projection flipped, true == true gives
    // counter-clockwise. With culling off the winding stays clockwise.
    const bool counterClockwise = cull != GfxCullMode::Off && ((m_WindingFlip == m_UserFrontFaceFlip) == m_ProjectionFlipY);
    m_Encoder->SetFrontFacingWinding(counterClockwise ? MetalWinding::CounterClockwise : MetalWinding::Clockwise);
    m_Encoder->SetDepthBias(float(m_Raster->depthBias) + m_DepthBias, m_Raster->slopeScaledDepthBias + m_SlopeDepthBias, 0.0f);
    m_Encoder->SetTriangleFillMode(m_Wireframe ? MetalTriangleFillMode::Lines : MetalTriangleFillMode::Fill);
}

// Collects the current state into a pipeline key, then sends mostly what differs from what the
// encoder already has, and draws the ranges one by one. One pipeline serves the whole call.
void GfxDeviceMetal::DrawFromBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount,
                                     const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration,
                                     const VertexInputBindings& bindings)
{
    // The first range is read below for its topology, so an empty list must leave here.
    if (!declaration || rangeCount <= 0)
        return;
    const VertexDeclarationMetal* metalDeclaration = static_cast<const VertexDeclarationMetal*>(declaration);
    const MetalPixelFormat depthFormat = GetMetalSurfaceFormat(m_Setup.depth);
    const bool depthPresent = depthFormat != MetalPixelFormat::Invalid;
    const bool stencilPresent = depthPresent && static_cast<const RenderSurfaceMetal*>(m_Setup.depth)->textures->stencilTexture;

    MetalPipelineKey key;
    // Clears the parts not assigned below, such as strides past streamCount and formats past
    // colorCount; leftover stack bytes there would make equal draws look like different keys.
    std::memset(&key, 0, sizeof(key));
    key.vertexProgram = m_Programs[int32_t(ShaderStage::Vertex)];
    key.fragmentProgram = m_Programs[int32_t(ShaderStage::Fragment)];
    key.declaration = metalDeclaration;
    key.blend = m_Blend;
    key.bindings = bindings;
    for (int32_t stream = 0; stream < streamCount && stream < kMaxVertexStreams; ++stream)
        key.strides[stream] = streams[stream].stride;
    for (int32_t i = 0; i < m_Setup.colorCount && i < kMetalColorAttachmentCount; ++i)
        key.colorFormats[i] = uint64_t(GetMetalSurfaceFormat(m_Setup.color[i]));
    key.depthFormat = uint64_t(depthFormat);
    key.stencilFormat = uint64_t(stencilPresent ? MetalPixelFormat::Stencil8 : MetalPixelFormat::Invalid);
    const RenderSurfaceMetal* colour = static_cast<const RenderSurfaceMetal*>(m_Setup.color[0]);
    // Has to match the attachment BeginRenderPass chooses: a resolved surface is drawn through its
    // single-sampled resolve texture, so its key says 1 even if the surface has 4 samples.
    key.sampleCount = colour && !(colour->backendFlags & kMetalSurfaceResolved) ? uint32_t(std::max(1, colour->sampleCount)) : 1;
    key.depthWrite = depthPresent && m_Depth ? m_Depth->depthWrite : 0;
    key.stencilPresent = stencilPresent;
    for (int32_t slot = kVertexInputGeneric0; slot < kVertexInputCount; ++slot)
    {
        if ((bindings.inputMask & (1u << slot)) == 0)
            continue;
        const int32_t channel = bindings.channels[slot];
        if (channel < 0 || channel >= kVertexChannelCount || metalDeclaration->layout.channels[channel].dimension == 0)
            key.defaultAttribute = 1;
    }
    // Only the first range is looked at, so the ranges of one call need to share a topology class.
    key.topologyClass = uint8_t(TopologyClass(ranges[0].topology));
    MetalPipelineState* pipeline = GetPipelineState(key);
    // May open the pass and so create the encoder, which is why m_Encoder is tested only
    // afterwards.
    PrepareDraw();
    // Decided: without a pipeline state (or a pass that could not start) the draw is skipped.
    if (!pipeline || !m_Encoder)
        return;
    if (pipeline != m_BoundPipeline)
    {
        m_BoundPipeline = pipeline;
        m_Encoder->SetRenderPipelineState(m_Pipelines.find(key)->second);
    }
    if (m_DepthStencilDirty)
    {
        m_DepthStencilDirty = false;
        MetalDepthStencilKey depthKey;
        std::memset(&depthKey, 0, sizeof(depthKey));
        depthKey.depth = m_Depth;
        depthKey.stencil = m_Stencil;
        depthKey.projectionFlipY = m_ProjectionFlipY;
        depthKey.depthPresent = depthPresent;
        depthKey.stencilPresent = stencilPresent;
        // Called for its effect of filling the cache, so that the find below is sure to hit.
        GetDepthStencilState(depthKey);
        if (depthPresent)
            m_Encoder->SetDepthStencilState(m_DepthStencilStates.find(depthKey)->second);
        m_Encoder->SetStencilReferenceValue(uint32_t(m_StencilReference));
    }
    ApplyRasterState();
    if (m_TexturesDirty)
        BindTexturesToEncoder();
    for (int32_t r = 0; r < rangeCount; ++r)
    {
        const DrawBuffersRange& range = ranges[r];
        // A range's base vertex is applied by moving the buffer offsets, so the streams are looked
        // at again only when it changes.
        if (r == 0 || range.baseVertex != ranges[r - 1].baseVertex)
        {
            for (int32_t stream = 0; stream < streamCount && stream < kMaxVertexStreams; ++stream)
            {
                if (!streams[stream].buffer)
                    continue;
                const std::shared_ptr<MetalBuffer>& buffer = static_cast<BufferMetal*>(streams[stream].buffer)->GetCurrent();
                // With a stride of 32 and base vertex 100 the stream starts at byte 3200. Widening
                // to 64 bits before the multiplication keeps a large product from overflowing.
                const int64_t offset = int64_t(streams[stream].stride) * range.baseVertex;
                if (!buffer || (buffer.get() == m_BoundVertexBuffers[stream] && offset == m_BoundVertexOffsets[stream]))
                    continue;
                m_BoundVertexBuffers[stream] = buffer.get();
                m_BoundVertexOffsets[stream] = offset;
                m_Encoder->SetVertexBuffer(buffer, size_t(offset), uint32_t(stream) + 1);
            }
        }
        if (key.defaultAttribute)
            m_Encoder->SetVertexBuffer(m_DefaultAttributeBuffer, 0, kDefaultAttributeBufferIndex);
        const MetalPrimitiveType type = PrimitiveType(range.topology);
        int32_t n;
        if (indexBuffer)
        {
            n = int32_t(range.indexCount);
            // Indices are 16 bits wide and the start is a byte offset, not an index number: index
            // 6 starts at byte 12.
            m_Encoder->DrawIndexedPrimitives(type, range.indexCount, MetalIndexType::UInt16, static_cast<BufferMetal*>(indexBuffer)->GetCurrent(),
                range.firstIndexByte);
        }
        else
        {
            n = int32_t(range.vertexCount);
            m_Encoder->DrawPrimitives(type, range.firstVertex, range.vertexCount);
        }
        GfxDeviceStatsCounters& counters = m_Stats.Counters();
        ++counters.drawCalls;
        counters.drawPrimitives += PrimitiveCount(range.topology, n);
        counters.drawVertices += int32_t(range.vertexCount);
        // One call counts as one batch however many ranges it draws, while drawCalls grows with
        // each range.
        if (r == 0)
            ++counters.batches;
    }
}
