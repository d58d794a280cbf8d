// The engine the GUI benchmarks run on: the class registries, the managed runtime with the
// engine's internal calls, a script manager over the engine and benchmark assemblies ("Bench"
// classes in IMGUIBenchmarks.dll), and the GUI module. Made once per run.
#pragma once

#include "Platform/ManagedRuntime/Assembly.h"

namespace imguibench
{
VORNA_DECLARE_ASSEMBLY(BenchAssembly)
}

void EnsureIMGUIBenchEnvironment();
