/*
 * Hands the views' quads from the collecting thread to the presenting one and draws them there
 * over the destination, in a render pass of their own. CollectShellViewsForMetal and
 * DrawShellViewsMetal meet in s_Collected, guarded by its mutex. The device objects in s_Drawing
 * have no lock, so drawing and ReleaseShellViewDrawingMetal must not overlap. Prepare makes the
 * functions, sampler and white texture once per device, and the pipeline again whenever the
 * destination's pixel format changes.
 */
#include "Classes/Views/ShellViewDrawingMetal.h"

#include <mutex>
#include <string>
#include <vector>

#include "Classes/Views/ShellViewQuads.h"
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

namespace shellviewdrawingmetal
{
// Each vertex carries its quad's tint, so a draw needs no constants.
const char kSource[] = R"(#pragma vorna_function vprog vertex
layout(location = 0) in vec4 in_pos;
layout(location = 1) in vec4 in_tint;
layout(location = 0) out vec2 texcoord;
layout(location = 1) out vec4 tint;
void main()
{
    gl_Position = vec4(in_pos.xy, 0.0, 1.0);
    texcoord = in_pos.zw;
    tint = in_tint;
}
#pragma vorna_function fshader fragment
layout(set = 1, binding = 0) uniform texture2D tex;
layout(set = 1, binding = 16) uniform sampler tex_sampler;
layout(location = 0) in vec2 texcoord;
layout(location = 1) in vec4 tint;
layout(location = 0) out vec4 colour;
void main() { colour = texture(sampler2D(tex, tex_sampler), texcoord) * tint; }
)";

// The shared pointers own the objects, so assigning a fresh Drawing lets go of this file's hold on
// them all. pipelineFormat names the format the current pipeline was built for.
struct Drawing
{
    MetalDevice* device = nullptr;
    std::shared_ptr<MetalFunction> vertex;
    std::shared_ptr<MetalFunction> fragment;
    std::shared_ptr<MetalSamplerState> sampler;
    std::shared_ptr<MetalTexture> white;
    std::shared_ptr<MetalPipelineState> pipeline;
    MetalPixelFormat pipelineFormat = MetalPixelFormat::Invalid;
    ShellViewImageTextures<std::shared_ptr<MetalTexture>> images;
    // This frame's vertices: position and texture coordinate, then the tint.
    std::vector<float> vertices;
};

Drawing s_Drawing;
// The views' quads as the main thread collected them last.
std::mutex s_CollectedMutex;
// A copy rather than a reference, because the collector clears its own list at the start of the
// next collection while a present may still want this one.
std::vector<ShellViewQuad> s_Collected;

std::shared_ptr<MetalTexture> MakeTexture(uint32_t width, uint32_t height, const uint8_t* rgba)
{
    MetalTextureDescriptor descriptor;
    descriptor.pixelFormat = MetalPixelFormat::RGBA8Unorm;
    descriptor.width = width;
    descriptor.height = height;
    std::shared_ptr<MetalTexture> texture = s_Drawing.device->NewTexture(descriptor);
    // Rows are tightly packed at four bytes a pixel: a width of 64 gives 256 bytes a row. A failed
    // upload returns null instead of a texture with undefined contents.
    if (texture && !texture->ReplaceRegion({0, 0, width, height}, 0, rgba, size_t(width) * 4))
        texture.reset();
    return texture;
}

void ForgetTexture(std::shared_ptr<MetalTexture>& texture)
{
    texture.reset();
}

bool Prepare(GfxDeviceMetal& device, MetalPixelFormat format)
{
    Drawing& d = s_Drawing;
    MetalDevice& metal = *device.GetDisplay().GetDevice();
    // The device is recorded before its objects are made, so a failed compile is not repeated
    // every frame: the functions stay null and the check below returns false until the device
    // changes or the drawing is released.
    if (d.device != &metal)
    {
        // Another device's objects are of no use to this one.
        d = Drawing();
        d.device = &metal;
        if (std::shared_ptr<MetalLibrary> library = CompileMetalLibrary(metal, kSource))
        {
            d.vertex = library->NewFunctionWithName("vprog");
            d.fragment = library->NewFunctionWithName("fshader");
        }
        MetalSamplerDescriptor sampler;
        sampler.minFilter = sampler.magFilter = MetalSamplerMinMagFilter::Linear;
        sampler.label = "Shell views";
        d.sampler = metal.NewSamplerState(sampler);
        const uint8_t white[4] = {255, 255, 255, 255};
        d.white = MakeTexture(1, 1, white);
    }
    if (!d.vertex || !d.fragment || !d.white)
        return false;
    // A Metal pipeline is tied to the pixel format of its attachment. One pipeline is kept, so a
    // destination of another format replaces it.
    if (d.pipeline && d.pipelineFormat == format)
        return true;
    MetalRenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = d.vertex;
    descriptor.fragmentFunction = d.fragment;
    // Straight alpha over the frame: colour by source alpha, alpha accumulated.
    MetalRenderPipelineColorAttachment& colour = descriptor.colorAttachments[0];
    colour.pixelFormat = format;
    colour.blendingEnabled = true;
    colour.sourceRGBBlendFactor = MetalBlendFactor::SourceAlpha;
    colour.destinationRGBBlendFactor = MetalBlendFactor::OneMinusSourceAlpha;
    // One rather than source alpha keeps an opaque frame opaque: a quad of alpha 0.25 over 1.0
    // gives 0.25 + 0.75 * 1.0 = 1.0. With source alpha it would be 0.0625 + 0.75 = 0.8125.
    colour.sourceAlphaBlendFactor = MetalBlendFactor::One;
    colour.destinationAlphaBlendFactor = MetalBlendFactor::OneMinusSourceAlpha;
    // Must match the order in which DrawShellViewsMetal appends floats: position and texture
    // coordinate at byte 0, the tint at byte 16, 32 bytes a vertex.
    descriptor.vertexDescriptor.attributes[0] = {MetalVertexFormat::Float4, 0, 0};
    descriptor.vertexDescriptor.attributes[1] = {MetalVertexFormat::Float4, 4 * sizeof(float), 0};
    descriptor.vertexDescriptor.layouts[0].stride = 8 * sizeof(float);
    descriptor.label = "Shell views";
    std::string error;
    d.pipeline = metal.NewRenderPipelineState(descriptor, error);
    // Recorded even on failure, which does no harm: the early return also asks for a pipeline, so
    // the next call tries again.
    d.pipelineFormat = format;
    if (!d.pipeline)
        ErrorStringMsg("Metal: the shell's view pipeline could not be made: %s", error.c_str());
    return d.pipeline != nullptr;
}
} // namespace shellviewdrawingmetal

void CollectShellViewsForMetal(int32_t pixelWidth, int32_t pixelHeight, double pointWidth, double pointHeight)
{
    using namespace shellviewdrawingmetal;
    // The walk over the views runs outside the lock; a present waits for the copy below at most.
    const std::vector<ShellViewQuad>& quads = CollectShellViewQuads(pixelWidth, pixelHeight, pointWidth, pointHeight);
    std::lock_guard<std::mutex> lock(s_CollectedMutex);
    s_Collected = quads;
}

void DrawShellViewsMetal(GfxDeviceMetal& device, const std::shared_ptr<MetalTexture>& destination)
{
    using namespace shellviewdrawingmetal;
    if (!destination)
        return;
    // Copied under the lock so that the encoding can run without it, while the collecting thread
    // is free to replace the list.
    std::vector<ShellViewQuad> quads;
    {
        std::lock_guard<std::mutex> lock(s_CollectedMutex);
        quads = s_Collected;
    }
    const uint32_t width = destination->GetWidth(), height = destination->GetHeight();
    if (quads.empty() || !Prepare(device, destination->GetPixelFormat()))
        return;
    Drawing& d = s_Drawing;
    // Eight floats for each of six vertices make 48 a quad, or 192 bytes.
    d.vertices.clear();
    for (const ShellViewQuad& quad : quads)
        for (const float* vertex : quad.vertices)
        {
            d.vertices.insert(d.vertices.end(), vertex, vertex + 4);
            d.vertices.insert(d.vertices.end(), quad.tint, quad.tint + 4);
        }
    // A buffer of this frame's: the frames before it may still be drawing from theirs.
    std::shared_ptr<MetalBuffer> buffer = d.device->NewBuffer(d.vertices.size() * sizeof(float), d.vertices.data());
    // A Metal command buffer takes one open encoder at a time, so the device's has to end before
    // this pass begins.
    device.EndCurrentEncoder();
    MetalRenderPassDescriptor pass;
    pass.colorAttachments[0].texture = destination;
    // Load keeps the frame already in the destination; clearing would leave the views on an empty
    // picture.
    pass.colorAttachments[0].loadAction = MetalLoadAction::Load;
    pass.colorAttachments[0].storeAction = MetalStoreAction::Store;
    const std::shared_ptr<MetalCommandBuffer>& commands = device.GetMetalCommandBuffer();
    // Without a buffer or a command buffer there is no encoder, and the views are left out of this
    // present.
    std::shared_ptr<MetalRenderEncoder> encoder = buffer && commands ? commands->RenderCommandEncoder(pass) : nullptr;
    if (!encoder)
        return;
    encoder->SetRenderPipelineState(d.pipeline);
    encoder->SetCullMode(MetalCullMode::None);
    encoder->SetViewport({0.0, 0.0, double(width), double(height), 0.0, 1.0});
    encoder->SetScissorRect(0, 0, width, height);
    encoder->SetVertexBuffer(buffer, 0, 0);
    encoder->SetFragmentSamplerState(d.sampler, 0);
    for (size_t i = 0; i < quads.size(); ++i)
    {
        const ShellImagePtr& image = quads[i].image;
        std::shared_ptr<MetalTexture> texture =
            image ? d.images.Get(image, [](const ShellImage& made) { return MakeTexture(uint32_t(made.width), uint32_t(made.height), made.rgba.data()); },
                                 ForgetTexture)
                  : d.white;
        // An image whose texture could not be made falls back on white, so the draw still has a
        // texture bound and shows the quad's tint.
        encoder->SetFragmentTexture(texture ? texture : d.white, 0);
        // Quad i owns the six vertices from i * 6, in the order they were appended; later quads
        // blend over earlier ones.
        encoder->DrawPrimitives(MetalPrimitiveType::Triangle, uint32_t(i * 6), 6);
    }
    encoder->EndEncoding();
    // Follows the loop so that the images used by this frame have been asked for before unused
    // ones are dropped.
    d.images.ForgetUnused(ForgetTexture);
}

void ReleaseShellViewDrawingMetal()
{
    using namespace shellviewdrawingmetal;
    // The quads are cleared as well, so a later draw finds nothing until the views are collected
    // again.
    s_Drawing = Drawing();
    std::lock_guard<std::mutex> lock(s_CollectedMutex);
    s_Collected.clear();
}
