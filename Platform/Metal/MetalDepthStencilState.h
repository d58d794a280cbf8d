// Depth and stencil behaviour as an immutable object. Vulkan keeps all of it as dynamic state,
// so the object is the description the encoder sets when it is bound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Metal/MetalTypes.h"

struct MetalStencilDescriptor
{
    MetalCompareFunction stencilCompareFunction = MetalCompareFunction::Always;
    MetalStencilOperation stencilFailureOperation = MetalStencilOperation::Keep;
    MetalStencilOperation depthFailureOperation = MetalStencilOperation::Keep;
    MetalStencilOperation depthStencilPassOperation = MetalStencilOperation::Keep;
    uint32_t readMask = 0xFF;
    uint32_t writeMask = 0xFF;
};

struct MetalDepthStencilDescriptor
{
    MetalCompareFunction depthCompareFunction = MetalCompareFunction::Always;
    bool depthWriteEnabled = false;
    // A face without a descriptor passes the stencil test and leaves the stencil as it is.
    bool hasFrontFaceStencil = false;
    MetalStencilDescriptor frontFaceStencil;
    bool hasBackFaceStencil = false;
    MetalStencilDescriptor backFaceStencil;
    // Names the state in captures and reports.
    std::string label;
};

class MetalDepthStencilState
{
public:
    explicit MetalDepthStencilState(const MetalDepthStencilDescriptor& descriptor) : m_Descriptor(descriptor) {}
    const MetalDepthStencilDescriptor& GetDescriptor() const { return m_Descriptor; }
    const std::string& GetLabel() const { return m_Descriptor.label; }

private:
    MetalDepthStencilDescriptor m_Descriptor;
};
