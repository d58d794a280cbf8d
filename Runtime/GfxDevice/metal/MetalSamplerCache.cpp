/*
 * Turns a small sampling key into a sampler state and keeps it in a map, so equal keys share one
 * state. Get fills in a descriptor on the first request and answers from the map afterwards.
 */
#include "Runtime/GfxDevice/metal/MetalSamplerCache.h"

#include <algorithm>
#include <string>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalSamplerState.h"

const std::shared_ptr<MetalSamplerState>& MetalSamplerCache::Get(const MetalSamplerKey& key)
{
    // A new key gets an empty entry at once. If creation fails the entry stays null and the next
    // call tries again. The returned reference lasts until Clear, as later inserts do not move map
    // entries.
    std::shared_ptr<MetalSamplerState>& state = m_States[key];
    if (state)
        return state;
    MetalSamplerDescriptor descriptor;
    const MetalSamplerMinMagFilter minMag = key.filter == 0 ? MetalSamplerMinMagFilter::Nearest : MetalSamplerMinMagFilter::Linear;
    descriptor.minFilter = descriptor.magFilter = minMag;
    // Filter 1 smooths within a mip level but picks the nearest level; 2 also blends between
    // levels.
    descriptor.mipFilter = key.filter == 2 ? MetalSamplerMipFilter::Linear : MetalSamplerMipFilter::Nearest;
    if (key.anisotropy != 0)
        descriptor.maxAnisotropy = std::min<uint32_t>(key.anisotropy, 16);
    // Wrap codes past clamp clamp as well.
    const MetalSamplerAddressMode address = key.wrap == 0 ? MetalSamplerAddressMode::Repeat : MetalSamplerAddressMode::ClampToEdge;
    descriptor.sAddressMode = descriptor.tAddressMode = descriptor.rAddressMode = address;
    descriptor.compare = (key.flags & kMetalSamplerCompared) != 0;
    descriptor.label = "Sampler_flt" + std::to_string(key.filter) + "_wrap" + std::to_string(key.wrap) + (descriptor.compare ? "_cmp" : "");
    state = m_Device->NewSamplerState(descriptor);
    return state;
}
