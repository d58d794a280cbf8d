// The engine the binding benchmarks run on, brought up once: the engine classes with the
// behaviour-script module, the managed runtime with every binding, and a script manager over
// the engine assembly and the benchmarks' own script assembly.
#pragma once

#include "Runtime/Core/GameObject.h"
#include "Runtime/Scripting/ScriptingTypes.h"

void EnsureBindingsBenchmarkEngine();
// A new game object with a transform.
GameObject& MakeBenchmarkObject(const char* name);
// A script component of klass on the game object.
Vorna::Component& AddBenchmarkScript(GameObject& gameObject, ScriptingClassPtr klass);
