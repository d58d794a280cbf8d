/*
 * Keeps one function pointer, null until set; a later set replaces the earlier one, and callers
 * test for null.
 */
#include "Runtime/ParticleSystem/Legacy/LegacyParticleRendererHooks.h"

namespace legacyrendererhooks
{
LegacyParticleRendererUpdateHook s_UpdateHook = nullptr;
}

void SetLegacyParticleRendererUpdateHook(LegacyParticleRendererUpdateHook hook)
{
    legacyrendererhooks::s_UpdateHook = hook;
}

LegacyParticleRendererUpdateHook GetLegacyParticleRendererUpdateHook()
{
    return legacyrendererhooks::s_UpdateHook;
}
