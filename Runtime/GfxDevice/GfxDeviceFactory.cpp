#include "Runtime/GfxDevice/GfxDeviceFactory.h"

namespace gfxdevicefactory
{
// Filled by static initialisers: plain data with constant initialisation, so it is ready
// before any of them runs.
constexpr int kMaxBackends = 8;
GfxDeviceBackend s_Backends[kMaxBackends] = {};
int s_BackendCount = 0;
}

bool RegisterGfxDeviceBackend(const GfxDeviceBackend& backend)
{
    using namespace gfxdevicefactory;
    if (backend.supports == nullptr || backend.create == nullptr || s_BackendCount == kMaxBackends)
        return false;
    s_Backends[s_BackendCount++] = backend;
    return true;
}

const GfxDeviceBackend* FindGfxDeviceBackend(GfxDeviceRenderer renderer)
{
    using namespace gfxdevicefactory;
    for (int i = 0; i < s_BackendCount; ++i)
        if (s_Backends[i].supports(renderer))
            return &s_Backends[i];
    return nullptr;
}
