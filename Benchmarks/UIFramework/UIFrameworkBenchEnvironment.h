// The UI framework benchmarks' one environment, started on first use: the engine's classes, a
// managed runtime over the framework's and the benchmarks' assemblies, a recording device, an
// 800 x 600 screen, the vertex formats, the shader globals, a script mapper and fonts' class.
#pragma once

void EnsureUIFrameworkBenchEnvironment();
