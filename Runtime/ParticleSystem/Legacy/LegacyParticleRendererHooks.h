// The legacy renderer's link from the emitter's step: the renderer library installs it when its
// class starts, so programs that only simulate legacy particles do not link drawing.
#pragma once

class GameObject;

// Puts the object's legacy particle renderer, if it has one, into the renderer update list.
using LegacyParticleRendererUpdateHook = void (*)(GameObject& gameObject);

// Null uninstalls.
void SetLegacyParticleRendererUpdateHook(LegacyParticleRendererUpdateHook hook);
LegacyParticleRendererUpdateHook GetLegacyParticleRendererUpdateHook();
