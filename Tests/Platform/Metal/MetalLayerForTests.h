// The device every layer test shares (made once: creating a Vulkan device costs more than the
// cases), and the small shaders and passes the tests draw with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalFunction.h"
#include "Platform/Metal/MetalLibrary.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Metal/MetalRenderPassDescriptor.h"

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

// The flat-colour pipeline for RGBA8 attachments, positions as float2 in vertex buffer 0.
inline std::shared_ptr<MetalPipelineState> FlatColourPipelineForTests()
{
    std::string error;
    std::shared_ptr<MetalLibrary> library = MetalDeviceForTests()->NewLibraryWithSource(kFlatColourLibrarySource, error);
    EXPECT_TRUE(library) << error;
    if (!library)
        return nullptr;
    MetalRenderPipelineDescriptor descriptor;
    descriptor.vertexFunction = library->NewFunctionWithName("flat_vertex");
    descriptor.fragmentFunction = library->NewFunctionWithName("flat_fragment");
    descriptor.colorAttachmentFormats[0] = MetalPixelFormat::RGBA8Unorm;
    descriptor.vertexDescriptor.attributes[0] = {MetalVertexFormat::Float2, 0, 0};
    descriptor.vertexDescriptor.layouts[0].stride = 2 * sizeof(float);
    descriptor.label = "flat colour";
    std::shared_ptr<MetalPipelineState> pipeline = MetalDeviceForTests()->NewRenderPipelineState(descriptor, error);
    EXPECT_TRUE(pipeline) << error;
    return pipeline;
}
