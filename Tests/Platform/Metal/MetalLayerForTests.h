// The device every layer test shares (made once: creating a Vulkan device costs more than the
// cases), and the small shaders and passes the tests draw with.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Metal/MetalCommandBuffer.h"
#include "Platform/Metal/MetalCommandQueue.h"
#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalFunction.h"
#include "Platform/Metal/MetalLibrary.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalRenderEncoder.h"
#include "Platform/Metal/MetalRenderPassDescriptor.h"
#include "Platform/Metal/MetalTexture.h"
#include "Tests/PngFilesForTests.h"

inline const std::shared_ptr<MetalDevice>& MetalDeviceForTests()
{
    static std::shared_ptr<MetalDevice> device = MetalDevice::CreateSystemDefaultDevice();
    return device;
}

// A vertex function reading a float2 position at location 0 and a fragment function writing
// the colour of its uniform-free constant.
inline const char* kFlatColourLibrarySource = R"(
#pragma vorna_function flat_vertex vertex
layout(location = 0) in vec2 position;
void main() { gl_Position = vec4(position, 0.0, 1.0); }

#pragma vorna_function flat_fragment fragment
layout(location = 0) out vec4 colour;
void main() { colour = vec4(1.0, 0.0, 0.0, 1.0); }
)";

// A pass into texture alone with the given load action (stored).
inline MetalRenderPassDescriptor PassIntoForTests(const std::shared_ptr<MetalTexture>& texture, MetalLoadAction load)
{
    MetalRenderPassDescriptor pass;
    pass.colorAttachments[0].texture = texture;
    pass.colorAttachments[0].loadAction = load;
    return pass;
}

// The flat-colour pipeline for RGBA8 attachments, positions as float2 in the given vertex buffer.
inline std::shared_ptr<MetalPipelineState> FlatColourPipelineForTests(uint32_t buffer = 0)
{
    std::string error;
    std::shared_ptr<MetalLibrary> library = MetalDeviceForTests()->NewLibraryWithSource(kFlatColourLibrarySource, error);
    EXPECT_TRUE(library) << error;
    if (!library)
        return nullptr;
    MetalRenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = library->NewFunctionWithName("flat_vertex");
    descriptor.fragmentFunction = library->NewFunctionWithName("flat_fragment");
    descriptor.colorAttachments[0].pixelFormat = MetalPixelFormat::RGBA8Unorm;
    descriptor.vertexDescriptor.attributes[0] = {MetalVertexFormat::Float2, 0, buffer};
    descriptor.vertexDescriptor.layouts[buffer].stride = 2 * sizeof(float);
    descriptor.label = "flat colour";
    std::shared_ptr<MetalPipelineState> pipeline = MetalDeviceForTests()->NewRenderPipelineState(descriptor, error);
    EXPECT_TRUE(pipeline) << error;
    return pipeline;
}

// A texture the device may refuse (null then).
inline std::shared_ptr<MetalTexture> NewTextureForTestsQuietly(MetalPixelFormat format, uint32_t width, uint32_t height, uint32_t sampleCount = 1,
    uint32_t mipmapLevelCount = 1)
{
    MetalTextureDescriptor descriptor;
    descriptor.pixelFormat = format;
    descriptor.width = width;
    descriptor.height = height;
    descriptor.sampleCount = sampleCount;
    descriptor.mipmapLevelCount = mipmapLevelCount;
    return MetalDeviceForTests()->NewTexture(descriptor);
}

inline std::shared_ptr<MetalTexture> NewTextureForTests(MetalPixelFormat format, uint32_t width, uint32_t height, uint32_t sampleCount = 1,
    uint32_t mipmapLevelCount = 1)
{
    std::shared_ptr<MetalTexture> texture = NewTextureForTestsQuietly(format, width, height, sampleCount, mipmapLevelCount);
    EXPECT_TRUE(texture);
    return texture;
}

// The pixels of a mip level, top row first, in the format's own bytes.
inline std::vector<uint8_t> ReadPixelsForTests(const std::shared_ptr<MetalTexture>& texture, uint32_t level = 0)
{
    uint32_t width = std::max(1u, texture->GetWidth() >> level), height = std::max(1u, texture->GetHeight() >> level);
    uint32_t pixelBytes = MetalPixelFormatBytes(texture->GetPixelFormat());
    std::vector<uint8_t> pixels(size_t(width) * height * pixelBytes);
    EXPECT_TRUE(texture->GetBytes(pixels.data(), width * pixelBytes, {0, 0, width, height}, level));
    return pixels;
}

// Encodes one pass with encode, commits and waits; false when the pass could not start.
inline bool RunPassForTests(const MetalRenderPassDescriptor& pass, const std::function<void(MetalRenderEncoder&)>& encode)
{
    std::shared_ptr<MetalCommandQueue> queue = MetalDeviceForTests()->NewCommandQueue();
    std::shared_ptr<MetalCommandBuffer> commands = queue->CommandBuffer();
    std::shared_ptr<MetalRenderEncoder> encoder = commands ? commands->RenderCommandEncoder(pass) : nullptr;
    if (!encoder)
        return false;
    encode(*encoder);
    encoder->EndEncoding();
    EXPECT_TRUE(commands->Commit());
    commands->WaitUntilCompleted();
    return commands->GetStatus() == MetalCommandBufferStatus::Completed;
}

// A pipeline of two functions of source, configured by configure (formats, blending, vertex layout).
inline std::shared_ptr<MetalPipelineState> PipelineForTests(const char* source, const char* vertexName, const char* fragmentName,
    const std::function<void(MetalRenderPipelineDescriptor&)>& configure)
{
    std::string error;
    std::shared_ptr<MetalLibrary> library = MetalDeviceForTests()->NewLibraryWithSource(source, error);
    EXPECT_TRUE(library) << error;
    if (!library)
        return nullptr;
    MetalRenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = library->NewFunctionWithName(vertexName);
    descriptor.fragmentFunction = library->NewFunctionWithName(fragmentName);
    configure(descriptor);
    std::shared_ptr<MetalPipelineState> pipeline = MetalDeviceForTests()->NewRenderPipelineState(descriptor, error);
    EXPECT_TRUE(pipeline) << error;
    return pipeline;
}

// Positions (x, y, z) at location 0 from vertex buffer 1; the colour from the fragment stage's
// uniform block.
inline const char* kUniformColourLibrarySource = R"(
#pragma vorna_function position_vertex vertex
layout(location = 0) in vec3 position;
void main() { gl_Position = vec4(position, 1.0); }

#pragma vorna_function uniform_fragment fragment
layout(set = 0, binding = 1, std140) uniform FragmentValues { layout(offset = 0) vec4 colour; };
layout(location = 0) out vec4 outColour;
void main() { outColour = colour; }
)";

// A quad as a triangle strip from x0 to x1 over the whole height at depth z.
inline std::vector<float> QuadForTests(float x0, float x1, float z)
{
    return {x0, -1.0f, z, x1, -1.0f, z, x0, 1.0f, z, x1, 1.0f, z};
}

inline void ExpectPixelForTests(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t x, uint32_t y, std::vector<int> expected, int tolerance = 0)
{
    const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(int(p[c]), expected[c], tolerance) << "channel " << c << " of pixel (" << x << ", " << y << ")";
}

// Writes RGBA8 pixels read back top row first as the frame PNG name.
inline void WriteTopFirstPNGForTests(const std::string& name, uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels)
{
    std::vector<uint8_t> bottomFirst(pixels.size());
    for (uint32_t row = 0; row < height; ++row)
        std::copy_n(&pixels[size_t(row) * width * 4], width * 4, &bottomFirst[size_t(height - 1 - row) * width * 4]);
    EXPECT_TRUE(WriteFramePNG(name, int32_t(width), int32_t(height), bottomFirst));
}
