/*
 * Turns a sampler descriptor into a Vulkan sampler. Create stores a copy of the descriptor, maps
 * its fields through the small helpers into one create info and makes the VkSampler from it; the
 * destructor destroys that sampler. The shared device reference keeps the device object alive
 * until then.
 */
#include "Platform/Metal/MetalSamplerState.h"

#include <algorithm>

#include "Platform/Metal/MetalDevice.h"
#include "Runtime/Utilities/Logging.h"

// MirrorRepeat leaves the switch for the shared return, so a value outside the enum mirrors as
// well.
static VkSamplerAddressMode AddressMode(MetalSamplerAddressMode mode)
{
    switch (mode)
    {
        case MetalSamplerAddressMode::ClampToEdge: return VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
        case MetalSamplerAddressMode::Repeat: return VK_SAMPLER_ADDRESS_MODE_REPEAT;
        case MetalSamplerAddressMode::MirrorRepeat: break;
    }
    return VK_SAMPLER_ADDRESS_MODE_MIRRORED_REPEAT;
}

static VkFilter Filter(MetalSamplerMinMagFilter filter)
{
    return filter == MetalSamplerMinMagFilter::Linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
}

std::shared_ptr<MetalSamplerState> MetalSamplerState::Create(const std::shared_ptr<MetalDevice>& device, const MetalSamplerDescriptor& descriptor)
{
    std::shared_ptr<MetalSamplerState> state(new MetalSamplerState(device));
    state->m_Descriptor = descriptor;
    VkSamplerCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
    info.magFilter = Filter(descriptor.magFilter);
    info.minFilter = Filter(descriptor.minFilter);
    // Vulkan has no mode for "no mipmapping", so NotMipmapped takes NEAREST here too.
    info.mipmapMode = descriptor.mipFilter == MetalSamplerMipFilter::Linear ? VK_SAMPLER_MIPMAP_MODE_LINEAR : VK_SAMPLER_MIPMAP_MODE_NEAREST;
    info.addressModeU = AddressMode(descriptor.sAddressMode);
    info.addressModeV = AddressMode(descriptor.tAddressMode);
    info.addressModeW = AddressMode(descriptor.rAddressMode);
    // Vulkan allows anisotropy just where the device feature is enabled. The clamp on the next
    // line turns 0 into 1 and 64 into 16.
    info.anisotropyEnable = descriptor.maxAnisotropy > 1 && device->SupportsAnisotropy();
    info.maxAnisotropy = float(std::clamp(descriptor.maxAnisotropy, 1u, 16u));
    info.compareEnable = descriptor.compare ? VK_TRUE : VK_FALSE;
    info.compareOp = MetalCompareFunctionToVulkan(descriptor.compareFunction);
    info.minLod = descriptor.lodMinClamp;
    // Without mipmapping only level 0 is read, as Vulkan's usual stand-in for "not mipmapped".
    info.maxLod = descriptor.mipFilter == MetalSamplerMipFilter::NotMipmapped ? std::min(descriptor.lodMinClamp, 0.25f) : descriptor.lodMaxClamp;
    if (vkCreateSampler(device->GetVkDevice(), &info, nullptr, &state->m_Sampler) != VK_SUCCESS)
    {
        // The handle is not to be relied on after a failure; nulled, it makes the destructor skip
        // the destroy.
        state->m_Sampler = VK_NULL_HANDLE;
        ErrorString("Metal layer: creating a sampler failed");
        return nullptr;
    }
    return state;
}

MetalSamplerState::~MetalSamplerState()
{
    if (m_Sampler != VK_NULL_HANDLE)
        vkDestroySampler(m_Device->GetVkDevice(), m_Sampler, nullptr);
}
