// The particle renderer's link back from the simulation: the renderer library installs it when
// its class starts, so programs that only simulate particles do not link drawing.
#pragma once

#include <cstdint>

#include "Runtime/Math/Vector3.h"

namespace Vorna
{
class Component;
}

struct ParticleRendererHooks
{
    // The system's world bounds to its renderer component (ClassID 199).
    void (*setBounds)(Vorna::Component& renderer, const Vector3f& center, const Vector3f& extents);
    // Waits until the graphics device passed the CPU fence the geometry jobs left.
    void (*waitForGpuFence)(uint32_t fence);
};

// Null uninstalls; the table must outlive its use.
void SetParticleRendererHooks(const ParticleRendererHooks* hooks);
const ParticleRendererHooks* GetParticleRendererHooks();
