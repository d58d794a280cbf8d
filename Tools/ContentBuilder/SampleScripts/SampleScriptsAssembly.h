// The assembly of the sample scripts, "SampleScripts.dll". The player and the content builder
// both link it: the builder writes the scripts' assets and fields, the player runs them.
#pragma once

#include "Platform/ManagedRuntime/Assembly.h"

namespace BmxSamples
{
VORNA_DECLARE_ASSEMBLY(GetSampleScriptsAssembly)
}

// Keeps every sample class (and the engine classes they use) in the program: their
// registrations run before main only from object files that the program references.
void EnsureSampleScriptClasses();
