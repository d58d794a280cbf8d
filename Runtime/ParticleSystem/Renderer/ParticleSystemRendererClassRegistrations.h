#pragma once

// The particle renderer's class (with the renderer base it needs).
void InvokeParticleSystemRendererClassRegistrations();
