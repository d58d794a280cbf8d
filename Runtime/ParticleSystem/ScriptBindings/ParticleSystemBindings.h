// Engine side of VornaEngine.ParticleSystem's internal calls: each completes the frame's
// particle jobs, then forwards to the component.
#pragma once

void RegisterParticleSystemBindings();
// Keeps the registrar in the program (a static library's object file is linked only when
// referenced); module lists and test programs call it.
void EnsureParticleSystemBindings();
