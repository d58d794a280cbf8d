// The Metal device against plain baselines doing the same work: 1,000 draws of one small mesh
// through GfxDeviceMetal::DrawFromBuffers with unchanged state against the same draws recorded
// with raw Vulkan calls on an equal pipeline into the same attachments (both submit and wait);
// per-draw constants against a memcpy of the block; a texture upload against the layer's raw
// staging copy. The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalFunction.h"
#include "Platform/Metal/MetalLibrary.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/BuiltinInstanceMatrices.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// Every benchmark builds a MetalDrawFixture, which creates a headless device, installs it as the
// current one and prepares a second pipeline and vertex buffer for the raw path. If no device
// comes up, the benchmark skips with an error. Otherwise the measured form runs in the timed loop,
// and ReportSpeedup then receives it together with its baseline. Both sides are fed the same
// inputs (one triangle, one world matrix, one block of texel data), so a change to one side's work
// has to be mirrored on the other.
constexpr int kDraws = 1000;
// Side of the square render targets. The raw path takes its render area, viewport and scissor from
// it too, so both paths cover the same pixels.
constexpr uint32_t kSize = 64;

const char* kVertexSource = R"(
#pragma vorna_function xlatMtlMain vertex
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position, 1.0); }
)";
const char* kFragmentSource = R"(
#pragma vorna_function xlatMtlMain fragment
layout(location = 0) out vec4 colour;
void main() { colour = vec4(0.0, 1.0, 0.0, 1.0); }
)";
// Three vertices of three floats, 12 bytes each and 36 in all. The vertex shader passes them
// through with w = 1, so they are already clip-space positions.
const float kTriangle[] = {-0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f};

// Holds what both draw paths need. A null device means that setup stopped early: the other
// pointers are then null as well, and neither draw method may be called.
struct MetalDrawFixture
{
    GfxDeviceMetal* device = nullptr;
    GpuProgram* vertex = nullptr;
    GpuProgram* fragment = nullptr;
    GfxBuffer* buffer = nullptr;
    VertexInputBindings bindings;
    VertexChannelLayout layout;
    std::shared_ptr<MetalPipelineState> rawPipeline;
    std::shared_ptr<MetalBuffer> rawBuffer;

    MetalDrawFixture()
    {
        device = GfxDeviceMetal::Create(MetalHeadlessDisplay::Create(kSize, kSize));
        if (!device)
            return;
        InstallGfxDevice(device);
        GpuProgramCreationOutputs vertexOutputs, fragmentOutputs;
        vertex = device->NewGpuProgram(GpuProgramType::MetalVertex, kVertexSource, vertexOutputs);
        fragment = device->NewGpuProgram(GpuProgramType::MetalFragment, kFragmentSource, fragmentOutputs);
        bindings.Init();
        // Ties the position channel to generic input 0, the location that the vertex shader
        // declares for its position.
        bindings.Bind(kVertexChannelPosition, kVertexInputGeneric0);
        // Clears all channels first, so that position is the only one that describes any data.
        std::memset(&layout, 0, sizeof(layout));
        layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, 0, 3};
        buffer = device->NewVertexBuffer();
        device->WriteBufferData(buffer, GfxBufferMode::Static, 0, sizeof(kTriangle), kTriangle);
        RasterStateDesc raster;
        // Gives every field of the description a defined value before a state is created from it.
        std::memset(&raster, 0, sizeof(raster));
        device->SetRasterState(device->CreateRasterState(raster));

        MetalDevice& metal = *device->GetDisplay().GetDevice();
        std::string error;
        MetalRenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = metal.NewLibraryWithSource(kVertexSource, error)->NewFunctionWithName("xlatMtlMain");
        descriptor.fragmentFunction = metal.NewLibraryWithSource(kFragmentSource, error)->NewFunctionWithName("xlatMtlMain");
        // With dynamic rendering, Vulkan wants the pipeline's attachment formats to match those of
        // the pass, so these three have to agree with the display's main colour and depth
        // textures.
        descriptor.colorAttachments[0].pixelFormat = MetalPixelFormat::RGBA8Unorm;
        descriptor.depthAttachmentPixelFormat = MetalPixelFormat::Depth32Float;
        descriptor.stencilAttachmentPixelFormat = MetalPixelFormat::Stencil8;
        // Attribute 0 reads three floats at offset 0 from buffer slot 1. The same 1 appears as the
        // index of the layout below and as the first binding in vkCmdBindVertexBuffers; change all
        // three together.
        descriptor.vertexDescriptor.attributes[0] = {MetalVertexFormat::Float3, 0, 1};
        descriptor.vertexDescriptor.layouts[1].stride = 12;
        rawPipeline = metal.NewRenderPipelineState(descriptor, error);
        rawBuffer = metal.NewBuffer(sizeof(kTriangle), kTriangle);
    }
    // The buffer and programs are given back through the device, so this happens while it still
    // exists. The installed pointer is cleared before the delete so that it never refers to a
    // destroyed device.
    ~MetalDrawFixture()
    {
        if (!device)
            return;
        device->FreeBuffer(buffer);
        device->DeleteGpuProgram(vertex);
        device->DeleteGpuProgram(fragment);
        InstallGfxDevice(nullptr);
        VORNA_DELETE(device, kMemGfxDevice);
    }

    void DrawThroughTheDevice()
    {
        device->BeginFrame();
        const float black[4] = {0, 0, 0, 1};
        device->Clear(GfxClearFlags::All, black, 1.0f, 0);
        // Slot 0 takes the vertex program and slot 1 the fragment program. The empty initialiser
        // leaves the parameter sets null, which suits shaders that read no constants.
        GpuProgramStageBindings programs = {};
        programs.programs[0] = vertex;
        programs.programs[1] = fragment;
        device->BindProgramsOnDeviceThread(programs);
        VertexStreamSource stream{buffer, 12, 0};
        DrawBuffersRange range = {};
        range.topology = kPrimitiveTriangles;
        range.vertexCount = 3;
        // Looked up once, outside the loop, so that the repeated part is the DrawFromBuffers call
        // alone.
        VertexDeclaration* declaration = device->LookupVertexDeclaration(layout);
        for (int i = 0; i < kDraws; ++i)
            device->DrawFromBuffers(nullptr, &stream, 1, &range, 1, declaration, bindings);
        device->FinishCommands();
    }

    // Records one command buffer from the display's own queue, drawing into the display's main
    // textures. It needs a valid rawPipeline, and it returns both textures to their resting layout
    // for whichever path runs next.
    void DrawWithRawVulkan()
    {
        MetalDisplay& display = device->GetDisplay();
        MetalDevice& metal = *display.GetDevice();
        std::shared_ptr<MetalCommandBuffer> commands = display.GetCommandQueue()->CommandBuffer();
        VkCommandBuffer vk = commands->GetVkCommandBuffer();
        std::shared_ptr<MetalTexture> colour = display.GetMainColorTexture(), depth = display.GetMainDepthTexture();
        // Layout changes come before vkCmdBeginRendering because the attachments must already be
        // in the layouts named in the attachment infos when the pass begins.
        colour->TransitionTo(vk, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
        depth->TransitionTo(vk, VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL);
        VkRenderingAttachmentInfo colourInfo = {};
        colourInfo.sType = VK_STRUCTURE_TYPE_RENDERING_ATTACHMENT_INFO;
        colourInfo.imageView = colour->GetAttachmentView();
        colourInfo.imageLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
        colourInfo.loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR;
        colourInfo.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
        // Copying the colour info carries over the structure type and the clear and store
        // operations; the view, layout and clear value are then replaced. Depth clears to 1 and
        // stencil to 0, as in the device path.
        VkRenderingAttachmentInfo depthInfo = colourInfo;
        depthInfo.imageView = depth->GetAttachmentView();
        depthInfo.imageLayout = VK_IMAGE_LAYOUT_DEPTH_STENCIL_ATTACHMENT_OPTIMAL;
        depthInfo.clearValue.depthStencil = {1.0f, 0};
        VkRenderingInfo rendering = {};
        rendering.sType = VK_STRUCTURE_TYPE_RENDERING_INFO;
        rendering.renderArea = {{0, 0}, {kSize, kSize}};
        rendering.layerCount = 1;
        rendering.colorAttachmentCount = 1;
        rendering.pColorAttachments = &colourInfo;
        rendering.pDepthAttachment = &depthInfo;
        // Vulkan requires the same image view for depth and stencil when a pass has both, so one
        // info serves the two.
        rendering.pStencilAttachment = &depthInfo;
        vkCmdBeginRendering(vk, &rendering);
        vkCmdBindPipeline(vk, VK_PIPELINE_BIND_POINT_GRAPHICS, rawPipeline->GetVkPipeline());
        // The negative height turns the y axis upwards. A vertex at y = 0.5 lands on row 32 - 32 *
        // 0.5 = 16, and one at y = -0.5 on row 48.
        VkViewport viewport = {0.0f, float(kSize), float(kSize), -float(kSize), 0.0f, 1.0f};
        VkRect2D scissor = {{0, 0}, {kSize, kSize}};
        vkCmdSetViewport(vk, 0, 1, &viewport);
        vkCmdSetScissor(vk, 0, 1, &scissor);
        // State that a pipeline leaves dynamic has to be set in the command buffer before the
        // first draw. It is all set once here, so the loop below holds nothing but draws.
        vkCmdSetCullMode(vk, VK_CULL_MODE_NONE);
        vkCmdSetFrontFace(vk, VK_FRONT_FACE_CLOCKWISE);
        vkCmdSetPrimitiveTopology(vk, VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST);
        vkCmdSetDepthTestEnable(vk, VK_FALSE);
        vkCmdSetDepthWriteEnable(vk, VK_FALSE);
        vkCmdSetDepthCompareOp(vk, VK_COMPARE_OP_ALWAYS);
        vkCmdSetStencilTestEnable(vk, VK_FALSE);
        vkCmdSetStencilOp(vk, VK_STENCIL_FACE_FRONT_AND_BACK, VK_STENCIL_OP_KEEP, VK_STENCIL_OP_KEEP, VK_STENCIL_OP_KEEP, VK_COMPARE_OP_ALWAYS);
        vkCmdSetStencilCompareMask(vk, VK_STENCIL_FACE_FRONT_AND_BACK, 0xFF);
        vkCmdSetStencilWriteMask(vk, VK_STENCIL_FACE_FRONT_AND_BACK, 0xFF);
        vkCmdSetStencilReference(vk, VK_STENCIL_FACE_FRONT_AND_BACK, 0);
        vkCmdSetDepthBiasEnable(vk, VK_FALSE);
        vkCmdSetDepthBias(vk, 0.0f, 0.0f, 0.0f);
        // Dynamic polygon mode belongs to a Vulkan extension, not to the core calls used around
        // it, so it goes through the device wrapper.
        metal.CmdSetPolygonMode(vk, VK_POLYGON_MODE_FILL);
        VkBuffer vertices = rawBuffer->GetVkBuffer();
        VkDeviceSize offset = 0;
        vkCmdBindVertexBuffers(vk, 1, 1, &vertices, &offset);
        for (int i = 0; i < kDraws; ++i)
            vkCmdDraw(vk, 3, 1, 0, 0);
        vkCmdEndRendering(vk);
        colour->TransitionToRest(vk);
        depth->TransitionToRest(vk);
        // Waits only if the commit succeeded. The wait brings the GPU's work into the measured
        // time and leaves the attachments idle for the next run.
        if (commands->Commit())
            commands->WaitUntilCompleted();
    }
};

void BM_MetalDrawFromBuffersAgainstRawVulkan(benchmark::State& state)
{
    MetalDrawFixture fixture;
    // The pipeline is tested too, because the baseline binds it without a check of its own.
    if (!fixture.device || !fixture.rawPipeline)
    {
        state.SkipWithError("no Metal device on this machine");
        return;
    }
    for (auto _ : state)
        fixture.DrawThroughTheDevice();
    ReportSpeedup(state, [&] { fixture.DrawThroughTheDevice(); }, [&] { fixture.DrawWithRawVulkan(); }, 20);
    // Items are draws, 1,000 per iteration, so the reported rate is draws per second.
    state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_MetalDrawFromBuffersAgainstRawVulkan)->Unit(benchmark::kMillisecond);
}

// One draw's constant work on the Metal device (the six per-object matrices written into the
// block, the block copied forward), 200 draws at a time on a 512-byte block, against the same six
// matrices computed into a plain block and the block copied forward through a buffer, 200 times.
namespace
{
// Position in this list matters: matrix i lies at byte 64 * i of the block, and the plain side
// passes the same index to ComputeBuiltinInstanceMatrix.
const char* const kInstanceMatrixNames[] = {"glstate_matrix_mvp", "glstate_matrix_modelview0", "vorna_ObjectToWorld", "vorna_WorldToObject",
    "glstate_matrix_transpose_modelview0", "glstate_matrix_invtrans_modelview0"};
constexpr int kConstantDraws = 200;
constexpr size_t kConstantBlock = 512;

void BM_MetalPerDrawConstantsAgainstMemcpy(benchmark::State& state)
{
    MetalDrawFixture fixture;
    if (!fixture.device)
    {
        state.SkipWithError("no Metal device on this machine");
        return;
    }
    GfxDeviceMetal& device = *fixture.device;
    ProgramParameterSet vertexSet;
    const int32_t buffer = vertexSet.AddConstantBuffer("VGlobals", 0, false);
    // Each 4 x 4 float matrix takes 64 bytes, so the six start at 0, 64, 128, 192, 256 and 320 and
    // end at byte 384.
    for (int32_t i = 0; i < 6; ++i)
        vertexSet.AddMatrixParam(kInstanceMatrixNames[i], 64 * i, 0, kShaderParamFloat, 4, 4, buffer, nullptr);
    // One float at bytes 500 to 503 stretches the block well past the matrices, within the 512
    // bytes that the plain side copies.
    vertexSet.AddValueParam("_Tint", 500, 0, kShaderParamFloat, 1, buffer, nullptr);
    vertexSet.MakeReady();
    GpuProgramStageBindings programs = {};
    programs.programs[0] = fixture.vertex;
    programs.programs[1] = fixture.fragment;
    programs.parameterSets[0] = &vertexSet;
    Matrix4x4f world;
    world.SetTranslate(Vector3f(1, 2, 3));
    device.SetWorldMatrix(world);
    auto draws = [&] {
        // Every slot counts as completed: the ring reuses its buffers instead of growing.
        device.GetConstantRing().StartFrame(int32_t(device.GetFrameNumber()), INT32_MAX);
        // Bound once per batch, after the ring has been restarted. The loop then calls PrepareDraw
        // without issuing a draw, which keeps the figure to the preparation work.
        device.BindProgramsOnDeviceThread(programs);
        for (int i = 0; i < kConstantDraws; ++i)
            device.PrepareDraw();
    };
    // The plain side computes the same six matrices of every draw into its block before the copy
    // (it only copied before, leaving out the matrix work each draw must do).
    std::vector<uint8_t> plain(kConstantBlock * (kConstantDraws + 1), 1);
    const Matrix4x4f projection = device.GetProjectionMatrix();
    // Begins as the device's view matrix and is combined with the same world matrix the device was
    // given, so both sides start from equal inputs.
    Matrix4x4f worldView = device.GetViewMatrix();
    worldView.Multiply(world);
    auto copies = [&] {
        for (int i = 0; i < kConstantDraws; ++i)
        {
            uint8_t* block = &plain[kConstantBlock * i];
            for (int32_t index = 0; index < 6; ++index)
            {
                const Matrix4x4f value = ComputeBuiltinInstanceMatrix(index, projection, world, worldView);
                std::memcpy(block + 64 * index, value.GetPtr(), 64);
            }
            // Copies into the following block, which the next draw then partly overwrites. The
            // vector has one block more than there are draws for this reason: draw 199 writes
            // bytes 102,400 to 102,911, the last 512 of 201 * 512 = 102,912.
            std::memcpy(block + kConstantBlock, block, kConstantBlock);
        }
        // Nothing reads the blocks afterwards, so without this the compiler could drop the writes
        // being timed.
        benchmark::DoNotOptimize(plain.data());
    };
    for (auto _ : state)
        draws();
    ReportSpeedup(state, draws, copies, 200);
    state.SetItemsProcessed(state.iterations() * kConstantDraws);
    device.FinishCommands();
}
BENCHMARK(BM_MetalPerDrawConstantsAgainstMemcpy)->Unit(benchmark::kMicrosecond);

// A 256 x 256 RGBA32 texture with its 9 mip levels uploaded through CreateTexture2DWithData
// (format table, re-use of the existing texture, level by level), against the layer's raw
// staging copy of the same levels into the same kind of texture.
void BM_MetalTextureUploadAgainstRawStaging(benchmark::State& state)
{
    MetalDrawFixture fixture;
    if (!fixture.device)
    {
        state.SkipWithError("no Metal device on this machine");
        return;
    }
    InstallDeviceTextureCodec();
    // Halving 256 down to 1 gives 256, 128, 64, 32, 16, 8, 4, 2 and 1, which is nine levels.
    constexpr int32_t kTextureSize = 256, kLevels = 9;
    std::vector<uint8_t> data;
    // Appends one tightly packed level at 4 bytes per texel. resize fills only the new bytes, so
    // each level keeps its own value, from 0 up to 160. The total is 87,381 texels, or 349,524
    // bytes.
    for (int32_t level = 0; level < kLevels; ++level)
        data.resize(data.size() + size_t(std::max(1, kTextureSize >> level)) * std::max(1, kTextureSize >> level) * 4, uint8_t(level * 20));
    GfxDeviceMetal& device = *fixture.device;
    MetalTextureDescriptor descriptor;
    descriptor.width = descriptor.height = kTextureSize;
    descriptor.mipmapLevelCount = kLevels;
    // Created once, outside the lambda, so the baseline times the copies and not the creation of a
    // texture.
    std::shared_ptr<MetalTexture> raw = device.GetDisplay().GetDevice()->NewTexture(descriptor);
    auto upload = [&] {
        device.CreateTexture2DWithData(TextureID(1), data.data(), uint32_t(data.size()), kTextureSize, kTextureSize, GfxTextureFormat::RGBA32,
            kLevels, GfxTextureUploadFlags::Always);
    };
    auto staging = [&] {
        size_t offset = 0;
        for (uint32_t level = 0; level < uint32_t(kLevels); ++level)
        {
            const uint32_t size = std::max(1u, uint32_t(kTextureSize) >> level);
            raw->ReplaceRegion({0, 0, size, size}, level, &data[offset], size_t(size) * 4);
            // Has to advance exactly as the data was packed: level 1 starts at 262,144 and level 2
            // at 327,680.
            offset += size_t(size) * size * 4;
        }
    };
    for (auto _ : state)
        upload();
    ReportSpeedup(state, upload, staging, 20);
    // Runs while the device still exists, since the fixture deletes it only when this function
    // returns.
    device.DestroyTexture(TextureID(1));
    UninstallDeviceTextureCodec();
}
BENCHMARK(BM_MetalTextureUploadAgainstRawStaging)->Unit(benchmark::kMillisecond);
}
