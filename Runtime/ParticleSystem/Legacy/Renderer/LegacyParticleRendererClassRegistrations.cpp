/*
 * Registers the legacy particle renderer's class, the only one in this group.
 */
#include "Runtime/ParticleSystem/Legacy/Renderer/LegacyParticleRendererClassRegistrations.h"

#include "Runtime/ParticleSystem/Legacy/Renderer/ParticleRenderer.h"

void InvokeLegacyParticleRendererClassRegistrations()
{
    ParticleRenderer::StaticRegisterClassID();
}
