// The device's description caches: each maps a state description's bytes to the device's own
// copy, whose address is the handle callers get back, so equal descriptions share one handle.
#pragma once

#include <map>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/metal/MetalPipelineKeys.h"

template<typename Desc>
class MetalDescriptionCache
{
public:
    const Desc* Intern(const Desc& desc)
    {
        auto found = m_Entries.find(desc);
        if (found == m_Entries.end())
            found = m_Entries.emplace(desc, 0).first;
        return &found->first;
    }

private:
    std::map<Desc, int, MetalBytewiseLess<Desc>> m_Entries;
};

struct MetalDescriptionCaches
{
    MetalDescriptionCache<BlendStateDesc> blend;
    MetalDescriptionCache<DepthStateDesc> depth;
    MetalDescriptionCache<StencilStateDesc> stencil;
    MetalDescriptionCache<RasterStateDesc> raster;
};
