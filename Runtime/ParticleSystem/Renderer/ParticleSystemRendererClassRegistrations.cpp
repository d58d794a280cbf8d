/*
 * Registers the particle renderer's class through a single forwarded call; creates no renderer
 * itself.
 */
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRendererClassRegistrations.h"

#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"

void InvokeParticleSystemRendererClassRegistrations()
{
    ParticleSystemRenderer::StaticRegisterClassID();
}
