#pragma once

// The legacy particle renderer's class.
void InvokeLegacyParticleRendererClassRegistrations();
