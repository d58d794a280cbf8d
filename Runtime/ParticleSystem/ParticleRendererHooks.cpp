/*
 * Keeps one process-wide pointer to the caller's table, null until installed; the table itself is
 * not copied.
 */
#include "Runtime/ParticleSystem/ParticleRendererHooks.h"

namespace
{
const ParticleRendererHooks* s_ParticleRendererHooks = nullptr;
}

void SetParticleRendererHooks(const ParticleRendererHooks* hooks)
{
    s_ParticleRendererHooks = hooks;
}

const ParticleRendererHooks* GetParticleRendererHooks()
{
    return s_ParticleRendererHooks;
}
