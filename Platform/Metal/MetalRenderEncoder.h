// Encodes one render pass into a command buffer with dynamic rendering. The viewport is flipped,
// so clip space has y up, depth runs 0..1 and viewports and scissors count from the top left.
// Buffer index 0 of each stage is its uniform block (set 0, dynamic offset); vertex buffer
// indices name vertex-descriptor layouts; textures and samplers go to the stage's set.
#pragma once

#include <cstdint>
#include <memory>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalRenderPassDescriptor.h"

class MetalBuffer;
class MetalCommandBuffer;
class MetalDepthStencilState;
class MetalPipelineState;
class MetalSamplerState;
class MetalTexture;

struct MetalViewport
{
    double originX = 0.0, originY = 0.0, width = 0.0, height = 0.0, znear = 0.0, zfar = 1.0;
};

enum class MetalCullMode { None, Front, Back };
enum class MetalWinding { Clockwise, CounterClockwise };

class MetalRenderEncoder
{
public:
    // Starts the pass (attachments moved to their attachment layout, cleared or loaded as asked);
    // null (logged) for a pass without attachments, with attachments of different sizes or
    // sample counts, or with a resolve that does not fit its attachment.
    static std::shared_ptr<MetalRenderEncoder> Create(const std::shared_ptr<MetalCommandBuffer>& commandBuffer, const MetalRenderPassDescriptor& descriptor);
    MetalRenderEncoder(const MetalRenderEncoder&) = delete;
    MetalRenderEncoder& operator=(const MetalRenderEncoder&) = delete;

    void SetRenderPipelineState(const std::shared_ptr<MetalPipelineState>& pipeline);
    // Null: no depth test, no depth writes, no stencil test.
    void SetDepthStencilState(const std::shared_ptr<MetalDepthStencilState>& state);
    const std::shared_ptr<MetalDepthStencilState>& GetDepthStencilState() const { return m_DepthStencil; }
    void SetStencilReferenceValue(uint32_t reference);
    void SetDepthBias(float depthBias, float slopeScale, float clamp);
    void SetTriangleFillMode(MetalTriangleFillMode mode);
    // Binds buffer at offset as vertex buffer index; index 0 is also the vertex uniform block.
    void SetVertexBuffer(const std::shared_ptr<MetalBuffer>& buffer, size_t offset, uint32_t index);
    // Index 0 only: the fragment uniform block.
    void SetFragmentBuffer(const std::shared_ptr<MetalBuffer>& buffer, size_t offset, uint32_t index);
    void SetVertexTexture(const std::shared_ptr<MetalTexture>& texture, uint32_t index) { SetTexture(kMetalVertexTextureSet, texture, index); }
    void SetFragmentTexture(const std::shared_ptr<MetalTexture>& texture, uint32_t index) { SetTexture(kMetalFragmentTextureSet, texture, index); }
    void SetVertexSamplerState(const std::shared_ptr<MetalSamplerState>& sampler, uint32_t index) { SetSampler(kMetalVertexTextureSet, sampler, index); }
    void SetFragmentSamplerState(const std::shared_ptr<MetalSamplerState>& sampler, uint32_t index) { SetSampler(kMetalFragmentTextureSet, sampler, index); }
    void SetViewport(const MetalViewport& viewport);
    void SetScissorRect(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
    void SetCullMode(MetalCullMode mode);
    void SetFrontFacingWinding(MetalWinding winding);
    // Refused (logged) without a pipeline, after EndEncoding, for a pipeline made for other
    // attachment formats or sample counts, for a primitive type outside the pipeline's topology
    // class, or while a bound texture is an attachment of the pass.
    bool DrawPrimitives(MetalPrimitiveType type, uint32_t vertexStart, uint32_t vertexCount, uint32_t instanceCount = 1);
    // As DrawPrimitives; also refused for an index range outside indexBuffer.
    bool DrawIndexedPrimitives(MetalPrimitiveType type, uint32_t indexCount, MetalIndexType indexType, const std::shared_ptr<MetalBuffer>& indexBuffer,
        size_t indexBufferOffset, uint32_t instanceCount = 1);
    // Ends the pass (resolving what its store actions ask) and returns its textures to rest.
    void EndEncoding();

private:
    explicit MetalRenderEncoder(const std::shared_ptr<MetalCommandBuffer>& commandBuffer) : m_CommandBuffer(commandBuffer) {}
    bool CheckOpen(const char* what) const;
    void SetTexture(uint32_t set, const std::shared_ptr<MetalTexture>& texture, uint32_t index);
    void SetSampler(uint32_t set, const std::shared_ptr<MetalSamplerState>& sampler, uint32_t index);
    void SetUniformBlock(uint32_t block, const std::shared_ptr<MetalBuffer>& buffer, size_t offset);
    // The bytes the descriptor of block (with a buffer bound to either block) covers for the
    // pipeline: what it reads of the block, at least kMinUniformWindow, as far as the buffer and
    // Vulkan allow.
    uint32_t UniformWindow(uint32_t block) const;
    void ApplyDefaultState();
    // Records the dynamic state set since the last draw that differs from what is recorded.
    void RecordDynamicState();
    bool PrepareDraw(MetalPrimitiveType type);
    bool BindUniforms();
    bool BindTextures(uint32_t set);
    void BindVertexBuffers();

    struct UniformBlock
    {
        std::shared_ptr<MetalBuffer> buffer;
        uint32_t offset = 0;
        // The window the written descriptor covers from offset 0 of the buffer.
        uint32_t range = 0;
    };
    // Descriptors cover no less, so that pipelines reading a little further than the one a
    // descriptor was written for keep it; drivers may copy the whole window for each draw.
    static constexpr uint32_t kMinUniformWindow = 1024;
    struct TextureSet
    {
        std::shared_ptr<MetalTexture> textures[kMetalTextureSlotCount];
        std::shared_ptr<MetalSamplerState> samplers[kMetalTextureSlotCount];
        bool dirty = false;
    };

    // Dynamic state as set, recorded for the draws only where it changed. Every member is a 4-byte
    // field.
    struct RasterState
    {
        VkCullModeFlags cullMode = VK_CULL_MODE_NONE;
        VkFrontFace frontFace = VK_FRONT_FACE_CLOCKWISE;
        VkPolygonMode polygonMode = VK_POLYGON_MODE_FILL;
    };
    struct DepthState
    {
        VkBool32 testEnable = VK_FALSE, writeEnable = VK_FALSE;
        VkCompareOp compareOp = VK_COMPARE_OP_ALWAYS;
        VkBool32 stencilTestEnable = VK_FALSE;
    };
    struct StencilFace
    {
        VkStencilOp failOp = VK_STENCIL_OP_KEEP, passOp = VK_STENCIL_OP_KEEP, depthFailOp = VK_STENCIL_OP_KEEP;
        VkCompareOp compareOp = VK_COMPARE_OP_ALWAYS;
        uint32_t compareMask = 0, writeMask = 0;
    };
    struct DepthBias
    {
        VkBool32 enable = VK_FALSE;
        float constant = 0.0f, clamp = 0.0f, slope = 0.0f;
    };
    struct DynamicState
    {
        VkViewport viewport = {};
        VkRect2D scissor = {};
        RasterState raster;
        DepthState depth;
        StencilFace stencil[2];
        uint32_t stencilReference = 0;
        DepthBias bias;
    };

    std::shared_ptr<MetalCommandBuffer> m_CommandBuffer;
    std::shared_ptr<MetalDevice> m_Device;
    VkCommandBuffer m_Commands = VK_NULL_HANDLE;
    std::shared_ptr<MetalPipelineState> m_Pipeline;
    std::shared_ptr<MetalDepthStencilState> m_DepthStencil;
    VkFormat m_ColorFormats[kMetalColorAttachmentCount] = {};
    VkFormat m_DepthFormat = VK_FORMAT_UNDEFINED;
    VkFormat m_StencilFormat = VK_FORMAT_UNDEFINED;
    uint32_t m_SampleCount = 0;
    // Every texture the pass attaches (colour, depth, stencil, resolve targets).
    std::shared_ptr<MetalTexture> m_Attached[2 * kMetalColorAttachmentCount + 3];
    UniformBlock m_Uniforms[kMetalUniformBlockCount];
    VkDescriptorSet m_UniformSet = VK_NULL_HANDLE;
    bool m_UniformsDirty = false;
    // Vertex buffers set since they were last bound: each goes to Vulkan with the first draw
    // whose pipeline reads it (the constants' block at index 0 changes offset every draw and is
    // read as vertices only by pipelines that lay buffer 0 out).
    VkBuffer m_VertexBuffers[kMetalVertexBufferCount] = {};
    VkDeviceSize m_VertexOffsets[kMetalVertexBufferCount] = {};
    uint32_t m_VertexBuffersPending = 0;
    TextureSet m_TextureSets[kMetalSetCount];
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    bool m_Open = false;
    DynamicState m_State;
    // What the pass's draws so far recorded (nothing before the first draw).
    DynamicState m_Recorded;
    bool m_StateRecorded = false;
};
