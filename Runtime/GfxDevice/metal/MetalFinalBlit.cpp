/*
 * Draws a source texture over a whole destination surface with an indexed quad in a render pass of
 * its own. Prepare compiles the shaders and makes the buffers and sampler once, then remembers the
 * destination texture and a pipeline that fits its pixel format. Draw uses what the last Prepare
 * left, so Prepare has to run first and again whenever the destination's texture changes. Draw
 * needs a command buffer from the device and otherwise leaves the destination as it was.
 */
#include "Runtime/GfxDevice/metal/MetalFinalBlit.h"

#include <cstdint>
#include <string>

#include "Platform/Metal/MetalBuffer.h"
#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalFunction.h"
#include "Platform/Metal/MetalLibrary.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalSamplerState.h"
#include "Platform/Metal/MetalTexture.h"
#include "Runtime/GfxDevice/metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/metal/GpuProgramMetal.h"
#include "Runtime/GfxDevice/metal/MetalDisplay.h"
#include "Runtime/Utilities/Logging.h"

const char kMetalFinalBlitSource[] = R"(#pragma vorna_function vprog vertex
layout(location = 0) in vec4 in_pos;
layout(location = 0) out vec2 texcoord;
void main()
{
    gl_Position = vec4(in_pos.xy, 0.0, 1.0);
    texcoord = in_pos.zw;
}
#pragma vorna_function fshader fragment
layout(set = 1, binding = 0) uniform texture2D tex;
layout(set = 1, binding = 16) uniform sampler blit_tex_sampler;
layout(location = 0) in vec2 texcoord;
layout(location = 0) out mediump vec4 colour;
void main() { colour = texture(sampler2D(tex, blit_tex_sampler), texcoord); }
)";

namespace
{
// Position in xy, texture coordinate in zw; the texture's first row at the top.
const float kQuad[16] = {-1.0f, 1.0f, 0.0f, 0.0f, -1.0f, -1.0f, 0.0f, 1.0f, 1.0f, -1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
// The corners run top left, bottom left, bottom right, top right, so triangles 0-1-2 and 2-3-0
// share the diagonal from 0 to 2 and fill the screen.
const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 3, 0};
} // namespace

bool MetalFinalBlit::Compile(GfxDeviceMetal& device)
{
    // Set before the outcome is known, so a failed compile is not tried again and later Prepare
    // calls keep answering false.
    m_Compiled = true;
    MetalDevice& metal = *device.GetDisplay().GetDevice();
    if (std::shared_ptr<MetalLibrary> library = CompileMetalLibrary(metal, kMetalFinalBlitSource))
    {
        m_Vertex = library->NewFunctionWithName("vprog");
        m_Fragment = library->NewFunctionWithName("fshader");
    }
    m_Quad = metal.NewBuffer(sizeof(kQuad), kQuad);
    m_Indices = metal.NewBuffer(sizeof(kQuadIndices), kQuadIndices);
    MetalSamplerDescriptor sampler;
    sampler.minFilter = sampler.magFilter = MetalSamplerMinMagFilter::Linear;
    m_Sampler = metal.NewSamplerState(sampler);
    return m_Vertex != nullptr;
}

bool MetalFinalBlit::Prepare(GfxDeviceMetal& device, const RenderSurfaceBase* destination)
{
    if (!m_Compiled)
        Compile(device);
    std::shared_ptr<MetalTexture> texture = GfxDeviceMetal::GetSurfaceTexture(destination);
    // Compared before m_Destination is replaced. Going from one RGBA8Unorm texture to another
    // keeps the pipeline, while a BGRA8Unorm one rebuilds it. A missing pipeline counts as a
    // change, so a failed creation is tried again on the next call.
    const bool sameFormat = m_Pipeline && m_Destination && texture && m_Destination->GetPixelFormat() == texture->GetPixelFormat();
    m_Destination = texture;
    if (!sameFormat)
    {
        m_Pipeline.reset();
        MetalRenderPipelineDescriptor descriptor;
        descriptor.vertexFunction = m_Vertex;
        descriptor.fragmentFunction = m_Fragment;
        descriptor.colorAttachments[0].pixelFormat = texture ? texture->GetPixelFormat() : MetalPixelFormat::Invalid;
        descriptor.vertexDescriptor.attributes[0] = {MetalVertexFormat::Float4, 0, 0};
        // Four floats make 16 bytes a vertex, so the 64 bytes of kQuad hold four vertices.
        descriptor.vertexDescriptor.layouts[0].stride = 4 * sizeof(float);
        descriptor.label = "Final Blit";
        std::string error;
        // Without a destination texture the pipeline stays null with nothing logged, and Draw then
        // does nothing.
        if (m_Vertex && texture)
            m_Pipeline = device.GetDisplay().GetDevice()->NewRenderPipelineState(descriptor, error);
        if (!error.empty())
            ErrorStringMsg("Metal: Error creating pipeline state: %s\n%s\n", error.c_str(), "");
    }
    return m_Vertex != nullptr;
}

void MetalFinalBlit::Draw(GfxDeviceMetal& device, TextureID source)
{
    // Comes before the tests below, so the device's pass is ended even when nothing gets drawn. A
    // Metal command buffer takes one open encoder at a time.
    device.EndCurrentEncoder();
    std::shared_ptr<MetalTexture> texture = device.FindTexture(source);
    if (!m_Pipeline || !m_Destination || !texture)
        return;
    MetalRenderPassDescriptor pass;
    pass.colorAttachments[0].texture = m_Destination;
    // The quad covers every pixel, so the old contents need not be loaded.
    pass.colorAttachments[0].loadAction = MetalLoadAction::DontCare;
    pass.colorAttachments[0].storeAction = MetalStoreAction::Store;
    const std::shared_ptr<MetalCommandBuffer>& commands = device.GetMetalCommandBuffer();
    std::shared_ptr<MetalRenderEncoder> encoder = commands ? commands->RenderCommandEncoder(pass) : nullptr;
    if (!encoder)
        return;
    encoder->SetRenderPipelineState(m_Pipeline);
    encoder->SetCullMode(MetalCullMode::None);
    encoder->SetVertexBuffer(m_Quad, 0, 0);
    encoder->SetFragmentTexture(texture, 0);
    encoder->SetFragmentSamplerState(m_Sampler, 0);
    encoder->DrawIndexedPrimitives(MetalPrimitiveType::Triangle, 6, MetalIndexType::UInt16, m_Indices, 0);
    encoder->EndEncoding();
}
