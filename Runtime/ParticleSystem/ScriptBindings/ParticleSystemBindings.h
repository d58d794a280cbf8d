// Engine side of VornaEngine.ParticleSystem's internal calls: each completes the frame's
// particle jobs, then forwards to the component.
#pragma once

// VornaEngine.ParticleSystem and VornaEngine.ParticleSystem/EmissionModule, each a group of the
// build's internal-call list.
void RegisterParticleSystemBindings();
void RegisterEmissionModuleBindings();
