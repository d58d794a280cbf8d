// The engine with scripting, the toolkit's assembly and the font classes for the toolkit's benchmarks, brought up
// once per program, with a frame counter the benchmarks advance themselves and the toolkit's
// shaders listed by name in the script mapper, as the game's content lists them.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"

void StartUIToolkitBenchEngine();
// The engine's frame count as the scripts read it.
int32_t& UIToolkitBenchFrame();
// The unscaled frame time the scripts read (0 unless a benchmark sets it).
float& UIToolkitBenchUnscaledDelta();
// A new game object, under the parent when one is given.
Managed::Ref<VornaEngine::GameObject> UIToolkitBenchObject(VornaEngine::GameObject* parent);
// A material on the listed shader of that name (or one made for it, with one pass), and a 16 x 16
// main texture.
Managed::Ref<VornaEngine::Material> UIToolkitBenchMaterial(const char* shaderName);
