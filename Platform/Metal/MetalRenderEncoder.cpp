/*
 * Opens a Vulkan dynamic-rendering pass from a Metal-style descriptor, gathers the fixed-function
 * state set during it, and closes it again. Create checks the attachments, moves them to
 * attachment layouts and begins rendering; EndEncoding ends rendering and moves them back, so
 * state and draws belong between the two. The state setters here write only to m_State, and
 * RecordDynamicState compares that with m_Recorded and emits the groups that changed when a draw
 * is prepared. The attachment formats, size and sample count that Create stores are read later by
 * the setters and by the draw checks. The setters and EndEncoding pass through CheckOpen, so a
 * closed encoder logs the call and ignores it.
 */
#include "Platform/Metal/MetalRenderEncoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDepthStencilState.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/Utilities/Logging.h"

// Any action other than Clear or Load becomes DONT_CARE, which leaves the attachment's contents
// undefined at the start of the pass.
static VkAttachmentLoadOp LoadOp(MetalLoadAction action)
{
    return action == MetalLoadAction::Clear ? VK_ATTACHMENT_LOAD_OP_CLEAR
        : action == MetalLoadAction::Load ? VK_ATTACHMENT_LOAD_OP_LOAD : VK_ATTACHMENT_LOAD_OP_DONT_CARE;
}

static bool Resolves(MetalStoreAction action)
{
    return action == MetalStoreAction::MultisampleResolve || action == MetalStoreAction::StoreAndMultisampleResolve;
}

// Storing and resolving are separate in Vulkan: MultisampleResolve alone gives DONT_CARE here, so
// the multisampled contents may be dropped while the resolve target still receives its result.
static VkAttachmentStoreOp StoreOp(MetalStoreAction action)
{
    return action == MetalStoreAction::Store || action == MetalStoreAction::StoreAndMultisampleResolve ? VK_ATTACHMENT_STORE_OP_STORE
        : VK_ATTACHMENT_STORE_OP_DONT_CARE;
}

std::shared_ptr<MetalRenderEncoder> MetalRenderEncoder::Create(const std::shared_ptr<MetalCommandBuffer>& commandBuffer,
    const MetalRenderPassDescriptor& descriptor)
{
    // The encoder is filled in step by step, but no Vulkan command is recorded until every
    // attachment has passed, so each early null return simply drops it and leaves the command
    // buffer without a half-begun pass.
    std::shared_ptr<MetalRenderEncoder> encoder(new MetalRenderEncoder(commandBuffer));
    uint32_t attachedCount = 0;
    // Checks one attachment against the others and its resolve target against it.
    auto attach = [&](const MetalRenderPassAttachment& attachment, const char* what, VkRenderingAttachmentInfo& info, VkImageLayout layout,
                      VkResolveModeFlagBits resolveMode) -> bool {
        // The caller must have checked that the attachment has a texture, as it is dereferenced at
        // once.
        const MetalTexture& texture = *attachment.texture;
        // Each mip level halves the size, with a floor of 1: a texture 256 wide gives 32 at level
        // 3, and one 5 wide gives 5 >> 3 = 0, raised to 1.
        const uint32_t width = std::max(1u, texture.GetWidth() >> attachment.level);
        const uint32_t height = std::max(1u, texture.GetHeight() >> attachment.level);
        // A width of 0 means that no attachment has been accepted yet, which works because
        // accepted widths are at least 1. The first attachment sets the size and sample count that
        // the later ones must match.
        if (encoder->m_Width != 0 && (width != encoder->m_Width || height != encoder->m_Height || texture.GetSampleCount() != encoder->m_SampleCount))
        {
            ErrorStringMsg("Metal layer: a render pass's %s differs in size or sample count from its other attachments", what);
            return false;
        }
        info.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO;
        info.imageView = texture.GetAttachmentView(attachment.level, attachment.slice);
        if (info.imageView == VK_NULL_HANDLE)
            return false;
        encoder->m_Width = width;
        encoder->m_Height = height;
        encoder->m_SampleCount = texture.GetSampleCount();
        info.imageLayout = layout;
        info.loadOp = LoadOp(attachment.loadAction);
        info.storeOp = StoreOp(attachment.storeAction);
        // Attachments and resolve targets are packed from the front in the order they are
        // accepted. The array has room for two per colour attachment, two for depth and one for
        // stencil, which cannot resolve.
        encoder->m_Attached[attachedCount++] = attachment.texture;
        if (!Resolves(attachment.storeAction))
            return true;
        const std::shared_ptr<MetalTexture>& resolve = attachment.resolveTexture;
        // The resolve target is compared by its full size with the attachment's size at its mip
        // level, so level 1 of a 512 by 512 texture needs a 256 by 256 target. Stencil passes
        // VK_RESOLVE_MODE_NONE and is therefore refused whenever its store action asks for a
        // resolve.
        if (resolveMode == VK_RESOLVE_MODE_NONE || texture.GetSampleCount() == 1 || !resolve || resolve->GetSampleCount() != 1 ||
            resolve->GetWidth() != width || resolve->GetHeight() != height ||
            resolve->GetPixelFormat() != texture.GetPixelFormat())
        {
            ErrorStringMsg("Metal layer: the %s resolves only from a multisampled texture into a single-sampled one of its size and format", what);
            return false;
        }
        info.resolveMode = resolveMode;
        info.resolveImageView = resolve->GetAttachmentView();
        info.resolveImageLayout = layout;
        encoder->m_Attached[attachedCount++] = resolve;
        return true;
    };

    VkRenderingAttachmentInfo colours[kMetalColorAttachmentCount] = {};
    uint32_t colourCount = 0;
    for (uint32_t i = 0; i < kMetalColorAttachmentCount; ++i)
    {
        const MetalRenderPassColorAttachment& colour = descriptor.colorAttachments[i];
        // Unused slots below the last used one are still handed to Vulkan, so they need a valid
        // sType; their null image view marks them as absent.
        colours[i].sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO;
        if (!colour.texture)
            continue;
        if (MetalPixelFormatIsDepthOrStencil(colour.texture->GetPixelFormat()))
        {
            ErrorStringMsg("Metal layer: colour attachment %u has a depth or stencil texture", i);
            return nullptr;
        }
        if (!attach(colour, "colour attachment", colours[i], VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL, VK_RESOLVE_MODE_AVERAGE_BIT))
            return nullptr;
        // The count is the highest used index plus one, not the number of textures: with
        // attachments 0 and 2 it is 3, and slot 1 goes along with a null view and an undefined
        // format.
        colourCount = i + 1;
        encoder->m_ColorFormats[i] = MetalPixelFormatToVulkan(colour.texture->GetPixelFormat());
        colours[i].clearValue.color = {{float(colour.clearColor.red), float(colour.clearColor.green), float(colour.clearColor.blue),
            float(colour.clearColor.alpha)}};
    }
    VkRenderingAttachmentInfo depth = {}, stencil = {};
    const MetalRenderPassDepthAttachment& depthAttachment = descriptor.depthAttachment;
    const MetalRenderPassStencilAttachment& stencilAttachment = descriptor.stencilAttachment;
    if (depthAttachment.texture)
    {
        // A wrong format skips attach altogether, so the texture adds nothing to the encoder's
        // size or attachment list.
        if (depthAttachment.texture->GetPixelFormat() != MetalPixelFormat::Depth32Float ||
            !attach(depthAttachment, "depth attachment", depth, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, VK_RESOLVE_MODE_SAMPLE_ZERO_BIT))
        {
            ErrorString("Metal layer: a render pass's depth attachment needs a Depth32Float texture");
            return nullptr;
        }
        depth.clearValue.depthStencil.depth = float(depthAttachment.clearDepth);
        // The combined depth-stencil format is stored for depth and for stencil alike, since
        // either aspect comes from such an image. Draws compare these values with the pipeline's
        // formats.
        encoder->m_DepthFormat = VK_FORMAT_D32_SFLOAT_S8_UINT;
    }
    if (stencilAttachment.texture)
    {
        // Vulkan wants the depth and stencil of one pass to come from the same image. A stencil
        // attachment without a depth attachment has nothing to match and passes this test.
        bool sharesDepth = !depthAttachment.texture || stencilAttachment.texture->SharesImageWith(*depthAttachment.texture);
        if (stencilAttachment.texture->GetPixelFormat() != MetalPixelFormat::Stencil8 || !sharesDepth ||
            !attach(stencilAttachment, "stencil attachment", stencil, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL, VK_RESOLVE_MODE_NONE))
        {
            ErrorString("Metal layer: a render pass's stencil attachment needs the stencil view of its depth texture");
            return nullptr;
        }
        stencil.clearValue.depthStencil.stencil = stencilAttachment.clearStencil;
        encoder->m_StencilFormat = VK_FORMAT_D32_SFLOAT_S8_UINT;
    }
    if (attachedCount == 0)
    {
        ErrorString("Metal layer: a render pass needs an attachment");
        return nullptr;
    }
    encoder->m_Device = commandBuffer->GetDevice();
    encoder->m_Commands = commandBuffer->GetVkCommandBuffer();
    // These arrays of plain pointers live only for the TransitionAll call; m_Attached holds the
    // references behind them.
    MetalTexture* attached[std::size(encoder->m_Attached)];
    VkImageLayout layouts[std::size(encoder->m_Attached)];
    for (uint32_t i = 0; i < attachedCount; ++i)
    {
        const std::shared_ptr<MetalTexture>& texture = encoder->m_Attached[i];
        commandBuffer->Retain(texture);
        attached[i] = texture.get();
        layouts[i] = MetalPixelFormatIsDepthOrStencil(texture->GetPixelFormat()) ? VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL
            : VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    }
    // The transitions have to be recorded before rendering begins, because image layouts cannot be
    // changed by a barrier inside the pass.
    MetalTexture::TransitionAll(encoder->m_Commands, attached, layouts, attachedCount);
    VkRenderingInfo rendering = {};
    rendering.sType = VK_STRUCTURE_TYPE_RENDERING_INFO;
    rendering.renderArea = {{0, 0}, {encoder->m_Width, encoder->m_Height}};
    rendering.layerCount = 1;
    rendering.colorAttachmentCount = colourCount;
    rendering.pColorAttachments = colours;
    // A null pointer tells Vulkan that the aspect is absent, which agrees with the undefined
    // format left in m_DepthFormat or m_StencilFormat.
    rendering.pDepthAttachment = depthAttachment.texture ? &depth : nullptr;
    rendering.pStencilAttachment = stencilAttachment.texture ? &stencil : nullptr;
    vkCmdBeginRendering(encoder->m_Commands, &rendering);
    // This must precede ApplyDefaultState, whose setters would otherwise be refused by CheckOpen.
    // The size and the depth and stencil formats must be known by then too, as the viewport,
    // scissor and depth state derive from them.
    encoder->m_Open = true;
    commandBuffer->SetEncoderOpen(true);
    encoder->ApplyDefaultState();
    return encoder;
}

// Goes through the public setters so that defaults get the same conversion and clamping as a
// caller's values. It only fills m_State; the commands follow with the first draw.
void MetalRenderEncoder::ApplyDefaultState()
{
    SetViewport({0.0, 0.0, double(m_Width), double(m_Height), 0.0, 1.0});
    SetScissorRect(0, 0, m_Width, m_Height);
    SetCullMode(MetalCullMode::None);
    SetFrontFacingWinding(MetalWinding::Clockwise);
    SetDepthStencilState(nullptr);
    SetStencilReferenceValue(0);
    SetDepthBias(0.0f, 0.0f, 0.0f);
    SetTriangleFillMode(MetalTriangleFillMode::Fill);
}

bool MetalRenderEncoder::CheckOpen(const char* what) const
{
    if (!m_Open)
        ErrorStringMsg("Metal layer: %s on a render encoder after EndEncoding", what);
    return m_Open;
}

// Binds the pipeline straight away, but its formats, sample count and topology class are checked
// only when a draw is prepared. Null is accepted and makes later draws refuse until another
// pipeline is set.
void MetalRenderEncoder::SetRenderPipelineState(const std::shared_ptr<MetalPipelineState>& pipeline)
{
    if (!CheckOpen("setting a pipeline"))
        return;
    m_Pipeline = pipeline;
    if (!pipeline)
        return;
    m_CommandBuffer->Retain(pipeline);
    vkCmdBindPipeline(m_Commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline->GetVkPipeline());
    // A pipeline reading further into a block than the written descriptors cover needs new ones.
    if (m_UniformSet == VK_NULL_HANDLE || (!m_Uniforms[0].buffer && !m_Uniforms[1].buffer))
        return;
    for (uint32_t block = 0; block < kMetalUniformBlockCount; ++block)
    {
        // A written descriptor with a range of 1024 serves a pipeline that reads 600 bytes, but
        // one that reads 1536 from a large enough buffer gets a window of 1536, so the set is
        // dropped and the next draw writes a new one. The check above ensures that UniformWindow
        // has a buffer to measure.
        if (UniformWindow(block) > m_Uniforms[block].range)
        {
            m_UniformSet = VK_NULL_HANDLE;
            m_UniformsDirty = true;
        }
    }
}

// The start is moved to the bottom edge and the height negated: origin 0 with height 720 becomes y
// 720 and height -720, so clip y of +1 lands on row 0 and -1 on row 720.
void MetalRenderEncoder::SetViewport(const MetalViewport& viewport)
{
    if (!CheckOpen("setting the viewport"))
        return;
    // A negative height turns Vulkan's y-down clip space into y-up with the origin still top left.
    m_State.viewport = {float(viewport.originX), float(viewport.originY + viewport.height), float(viewport.width), float(-viewport.height),
        float(viewport.znear), float(viewport.zfar)};
}

void MetalRenderEncoder::SetScissorRect(uint32_t x, uint32_t y, uint32_t width, uint32_t height)
{
    if (!CheckOpen("setting the scissor"))
        return;
    // Clamped to the attachments, which Vulkan requires and a clipped rectangle means anyway.
    x = std::min(x, m_Width);
    // The origin is clamped before the size, so the subtractions below cannot wrap. In a pass 1280
    // wide, x 1200 with width 200 keeps 80 columns, and x 1300 becomes 1280 with width 0, which
    // lets nothing through.
    y = std::min(y, m_Height);
    m_State.scissor = {{int32_t(x), int32_t(y)}, {std::min(width, m_Width - x), std::min(height, m_Height - y)}};
}

void MetalRenderEncoder::SetCullMode(MetalCullMode mode)
{
    if (!CheckOpen("setting the cull mode"))
        return;
    m_State.raster.cullMode = mode == MetalCullMode::Front ? VK_CULL_MODE_FRONT_BIT : mode == MetalCullMode::Back ? VK_CULL_MODE_BACK_BIT
        : VK_CULL_MODE_NONE;
}

void MetalRenderEncoder::SetFrontFacingWinding(MetalWinding winding)
{
    if (!CheckOpen("setting the winding"))
        return;
    // Both count winding in framebuffer space with y down, so the flip leaves it unchanged.
    m_State.raster.frontFace = winding == MetalWinding::Clockwise ? VK_FRONT_FACE_CLOCKWISE : VK_FRONT_FACE_COUNTER_CLOCKWISE;
}

void MetalRenderEncoder::SetDepthStencilState(const std::shared_ptr<MetalDepthStencilState>& state)
{
    if (!CheckOpen("setting the depth-stencil state"))
        return;
    m_DepthStencil = state;
    // A default descriptor stands in for a null state, so the rest of the method has one path.
    MetalDepthStencilDescriptor defaults;
    const MetalDepthStencilDescriptor& descriptor = state ? state->GetDescriptor() : defaults;
    // Without a depth attachment Metal tests nothing; Vulkan ignores the test only for a missing
    // attachment, so say it outright.
    bool hasDepth = m_DepthFormat != VK_FORMAT_UNDEFINED;
    DepthState& depth = m_State.depth;
    // Vulkan writes no depth while the depth test is off, so any state object turns the test on,
    // even one whose comparison passes for everything and which is there only to write.
    depth.testEnable = hasDepth && state;
    depth.writeEnable = hasDepth && descriptor.depthWriteEnabled;
    depth.compareOp = MetalCompareFunctionToVulkan(descriptor.depthCompareFunction);
    // Vulkan has one switch for both faces, so one described face is enough to turn the test on;
    // the other face then takes the default stencil descriptor.
    depth.stencilTestEnable = m_StencilFormat != VK_FORMAT_UNDEFINED && (descriptor.hasFrontFaceStencil || descriptor.hasBackFaceStencil);
    const MetalStencilDescriptor passThrough;
    const MetalStencilDescriptor* faces[] = {descriptor.hasFrontFaceStencil ? &descriptor.frontFaceStencil : &passThrough,
        descriptor.hasBackFaceStencil ? &descriptor.backFaceStencil : &passThrough};
    for (int face = 0; face < 2; ++face)
    {
        const MetalStencilDescriptor& stencil = *faces[face];
        // The values follow the field order of StencilFace, where the pass operation comes before
        // the depth-fail one. Index 0 is the front face and 1 the back, as RecordDynamicState
        // expects.
        m_State.stencil[face] = {MetalStencilOperationToVulkan(stencil.stencilFailureOperation),
            MetalStencilOperationToVulkan(stencil.depthStencilPassOperation), MetalStencilOperationToVulkan(stencil.depthFailureOperation),
            MetalCompareFunctionToVulkan(stencil.stencilCompareFunction), stencil.readMask, stencil.writeMask};
    }
}

void MetalRenderEncoder::SetStencilReferenceValue(uint32_t reference)
{
    if (CheckOpen("setting the stencil reference"))
        m_State.stencilReference = reference;
}

// A clamp alone does not enable the bias, since it only limits an offset that would be zero. The
// stored order is constant, clamp, slope, unlike the parameters.
void MetalRenderEncoder::SetDepthBias(float depthBias, float slopeScale, float clamp)
{
    if (CheckOpen("setting the depth bias"))
        m_State.bias = {depthBias != 0.0f || slopeScale != 0.0f, depthBias, clamp, slopeScale};
}

void MetalRenderEncoder::SetTriangleFillMode(MetalTriangleFillMode mode)
{
    if (CheckOpen("setting the fill mode"))
        m_State.raster.polygonMode = mode == MetalTriangleFillMode::Lines ? VK_POLYGON_MODE_LINE : VK_POLYGON_MODE_FILL;
}

// Whether a group of state differs from what was recorded (its members are 4-byte fields, so
// equal bytes are equal state).
template<class T>
static bool Differs(bool recorded, const T& wanted, const T& current)
{
    // Bytes are compared, not values: 0.0f and -0.0f count as different, which costs a repeated
    // command but cannot hide a change.
    return !recorded || std::memcmp(&wanted, &current, sizeof(T)) != 0;
}

// The first draw of an encoder records every group, because m_StateRecorded starts false and
// nothing is assumed from an earlier pass. Later draws emit only the groups that changed, so
// setting a value and putting it back between two draws records nothing.
void MetalRenderEncoder::RecordDynamicState()
{
    const DynamicState& wanted = m_State;
    const DynamicState& current = m_Recorded;
    const bool recorded = m_StateRecorded;
    if (Differs(recorded, wanted.viewport, current.viewport))
        vkCmdSetViewport(m_Commands, 0, 1, &wanted.viewport);
    if (Differs(recorded, wanted.scissor, current.scissor))
        vkCmdSetScissor(m_Commands, 0, 1, &wanted.scissor);
    if (Differs(recorded, wanted.raster, current.raster))
    {
        vkCmdSetCullMode(m_Commands, wanted.raster.cullMode);
        vkCmdSetFrontFace(m_Commands, wanted.raster.frontFace);
        // Dynamic polygon mode comes from a Vulkan extension, so this command is called through
        // the device and not directly like its neighbours.
        m_Device->CmdSetPolygonMode(m_Commands, wanted.raster.polygonMode);
    }
    if (Differs(recorded, wanted.depth, current.depth))
    {
        vkCmdSetDepthTestEnable(m_Commands, wanted.depth.testEnable);
        vkCmdSetDepthWriteEnable(m_Commands, wanted.depth.writeEnable);
        vkCmdSetDepthCompareOp(m_Commands, wanted.depth.compareOp);
        vkCmdSetStencilTestEnable(m_Commands, wanted.depth.stencilTestEnable);
    }
    // Faces alike are set with one command each.
    const bool alike = !Differs(true, wanted.stencil[0], wanted.stencil[1]);
    for (int face = 0; face < (alike ? 1 : 2); ++face)
    {
        // When the wanted faces are alike, the single round must look at both recorded ones. With
        // front A and back B recorded and A wanted for both, the front is unchanged but the back
        // is not, so A is recorded for both; testing the front alone would leave B in force.
        if (!Differs(recorded, wanted.stencil[face], current.stencil[face]) && (!alike || !Differs(recorded, wanted.stencil[1], current.stencil[1])))
            continue;
        const VkStencilFaceFlags flags = alike ? VK_STENCIL_FACE_FRONT_AND_BACK : face == 0 ? VK_STENCIL_FACE_FRONT_BIT : VK_STENCIL_FACE_BACK_BIT;
        const StencilFace& stencil = wanted.stencil[face];
        vkCmdSetStencilOp(m_Commands, flags, stencil.failOp, stencil.passOp, stencil.depthFailOp, stencil.compareOp);
        vkCmdSetStencilCompareMask(m_Commands, flags, stencil.compareMask);
        vkCmdSetStencilWriteMask(m_Commands, flags, stencil.writeMask);
    }
    if (!recorded || wanted.stencilReference != current.stencilReference)
        vkCmdSetStencilReference(m_Commands, VK_STENCIL_FACE_FRONT_AND_BACK, wanted.stencilReference);
    if (Differs(recorded, wanted.bias, current.bias))
    {
        vkCmdSetDepthBiasEnable(m_Commands, wanted.bias.enable);
        vkCmdSetDepthBias(m_Commands, wanted.bias.constant, wanted.bias.clamp, wanted.bias.slope);
    }
    m_Recorded = wanted;
    m_StateRecorded = true;
}

// Rendering ends first, since the layout changes that follow are not allowed inside the pass. A
// second call is stopped by CheckOpen, so the pass is ended only once.
void MetalRenderEncoder::EndEncoding()
{
    if (!CheckOpen("ending the encoding"))
        return;
    vkCmdEndRendering(m_Commands);
    MetalTexture* attached[std::size(m_Attached)];
    VkImageLayout layouts[std::size(m_Attached)];
    uint32_t attachedCount = 0;
    for (const std::shared_ptr<MetalTexture>& texture : m_Attached)
    {
        if (texture)
        {
            // The resting layout is the one BindTextures names in its descriptors, so later passes
            // can sample what this one drew.
            layouts[attachedCount] = MetalTexture::kRestingLayout;
            attached[attachedCount++] = texture.get();
        }
    }
    MetalTexture::TransitionAll(m_Commands, attached, layouts, attachedCount);
    m_Open = false;
    m_CommandBuffer->SetEncoderOpen(false);
}
