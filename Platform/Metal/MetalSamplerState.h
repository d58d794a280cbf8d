// An immutable sampler: filtering, addressing, anisotropy, the level-of-detail range and, for
// depth textures read by comparison (shadow maps), the comparison.
#pragma once

#include <memory>
#include <string>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalTypes.h"

class MetalDevice;

enum class MetalSamplerMinMagFilter { Nearest, Linear };
enum class MetalSamplerMipFilter { NotMipmapped, Nearest, Linear };
enum class MetalSamplerAddressMode { ClampToEdge, Repeat, MirrorRepeat };

struct MetalSamplerDescriptor
{
    MetalSamplerMinMagFilter minFilter = MetalSamplerMinMagFilter::Nearest;
    MetalSamplerMinMagFilter magFilter = MetalSamplerMinMagFilter::Nearest;
    MetalSamplerMipFilter mipFilter = MetalSamplerMipFilter::NotMipmapped;
    MetalSamplerAddressMode sAddressMode = MetalSamplerAddressMode::ClampToEdge;
    MetalSamplerAddressMode tAddressMode = MetalSamplerAddressMode::ClampToEdge;
    MetalSamplerAddressMode rAddressMode = MetalSamplerAddressMode::ClampToEdge;
    uint32_t maxAnisotropy = 1;
    float lodMinClamp = 0.0f;
    float lodMaxClamp = 1000.0f;
    // Shadow lookups return compareFunction(reference, texel) (1 or 0, filtered) instead of the texel.
    bool compare = false;
    MetalCompareFunction compareFunction = MetalCompareFunction::LessEqual;
    std::string label;
};

class MetalSamplerState
{
public:
    // Null (logged) when Vulkan refuses the sampler.
    static std::shared_ptr<MetalSamplerState> Create(const std::shared_ptr<MetalDevice>& device, const MetalSamplerDescriptor& descriptor);
    ~MetalSamplerState();
    MetalSamplerState(const MetalSamplerState&) = delete;
    MetalSamplerState& operator=(const MetalSamplerState&) = delete;

    VkSampler GetVkSampler() const { return m_Sampler; }
    const MetalSamplerDescriptor& GetDescriptor() const { return m_Descriptor; }

private:
    explicit MetalSamplerState(const std::shared_ptr<MetalDevice>& device) : m_Device(device) {}

    std::shared_ptr<MetalDevice> m_Device;
    MetalSamplerDescriptor m_Descriptor;
    VkSampler m_Sampler = VK_NULL_HANDLE;
};
