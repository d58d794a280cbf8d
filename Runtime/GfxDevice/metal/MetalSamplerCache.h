// Sampler states shared by every texture with the same sampling parameters: one state per key.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "Runtime/GfxDevice/metal/MetalPipelineKeys.h"

class MetalDevice;
class MetalSamplerState;

// Eight bytes compared bytewise: filter 0 point, 1 bilinear, 2 trilinear; wrap 0 repeat, 1 clamp;
// anisotropy 0 for the default.
struct MetalSamplerKey
{
    uint8_t reserved[4];
    uint8_t filter;
    uint8_t wrap;
    uint8_t anisotropy;
    uint8_t flags;
};
static_assert(sizeof(MetalSamplerKey) == 8, "sampler keys are 8 bytes");

// Bit 2 of the key's flags: the texture is a shadow map, compared on sampling (less or equal).
constexpr uint8_t kMetalSamplerCompared = 4;

class MetalSamplerCache
{
public:
    explicit MetalSamplerCache(const std::shared_ptr<MetalDevice>& device) : m_Device(device) {}

    // Made on first use, labelled "Sampler_flt<filter>_wrap<wrap>" ("_cmp" after it when compared);
    // null (logged by the layer) when Vulkan refuses it.
    const std::shared_ptr<MetalSamplerState>& Get(const MetalSamplerKey& key);
    void Clear() { m_States.clear(); }

private:
    std::shared_ptr<MetalDevice> m_Device;
    std::map<MetalSamplerKey, std::shared_ptr<MetalSamplerState>, MetalBytewiseLess<MetalSamplerKey>> m_States;
};
