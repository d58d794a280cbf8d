// The keys of the pipeline and depth-stencil caches: plain records compared as bytes, so every
// key is zero-filled before its fields are written.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Platform/Metal/MetalRenderPassDescriptor.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"

class GpuProgramMetal;
class VertexDeclarationMetal;

template<typename Key>
struct MetalBytewiseLess
{
    static_assert(std::is_trivially_copyable_v<Key>, "bytewise keys are plain records");
    bool operator()(const Key& a, const Key& b) const { return std::memcmp(&a, &b, sizeof(Key)) < 0; }
};

struct MetalPipelineKey
{
    const GpuProgramMetal* vertexProgram;
    const GpuProgramMetal* fragmentProgram;
    const VertexDeclarationMetal* declaration;
    const BlendStateDesc* blend;
    VertexInputBindings bindings;
    uint8_t strides[kMaxVertexStreams];
    uint64_t colorFormats[kMetalColorAttachmentCount];
    uint64_t depthFormat;
    uint64_t stencilFormat;
    uint32_t sampleCount;
    uint8_t depthWrite;
    uint8_t stencilPresent;
    // Some program input has no channel in the mesh: it reads the default attribute.
    uint8_t defaultAttribute;
    // The topology class the draw uses (Vulkan bakes it into the pipeline).
    uint8_t topologyClass;
};

struct MetalDepthStencilKey
{
    const DepthStateDesc* depth;
    const StencilStateDesc* stencil;
    uint8_t projectionFlipY;
    uint8_t depthPresent;
    uint8_t stencilPresent;
};
