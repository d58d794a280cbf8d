// The optional engine modules of the build, in their fixed order: Animation, Audio,
// CloudWebServices, ParticleSystem, LegacyParticles, Physics, Physics2D, TextRendering, UI,
// VornaConnect, IMGUI, WebRequest. Each entry puts the module's before-initialise,
// create-interface and clean-up callbacks into the engine's module arrays; a module the build
// does not have yet has no entry until it takes its place here. The shell, the content builder
// and their tests install RegisterEngineModules with SetModuleRegistrationList.
#pragma once

#include <cstddef>

struct EngineModuleEntry
{
    const char* name;
    void (*registerModule)();
};

// The entries in calling order.
const EngineModuleEntry* GetEngineModuleEntries(size_t& count);
void RegisterEngineModules();
