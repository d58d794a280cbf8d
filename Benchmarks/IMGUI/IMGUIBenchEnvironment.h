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

class GameObject;
class GameScript;
// A game object of that name with a behaviour of the "Bench" class; destroyed with
// DestroyBenchBehaviour.
struct BenchBehaviour
{
    GameObject* gameObject;
    GameScript* script;
};
BenchBehaviour MakeBenchBehaviour(const char* name, const char* className);
void DestroyBenchBehaviour(const BenchBehaviour& made);
// A 1024 x 768 screen, which top-level layouts are limited to.
void CreateBenchScreen();
void DestroyBenchScreen();
