// The typed component lookup (GetComponent<T>: managed member, fast-path internal call, engine
// search) for an engine class and for a script class, against the engine's own search called
// directly; the "speedup" counter is baseline time / measured time. The direct forms do what the
// lookup must: hand the script a held reference to the wrapper (they once gave a bare pointer),
// and for a script class take the first script whose class is the requested one or derives from
// it (it once took the first script of any class).
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/ScriptBindings/BindingsBenchmarkEngine.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"

namespace ComponentLookupBenchmarks
{
VORNA_DECLARE_ASSEMBLY(Assembly)
VORNA_ASSEMBLY(Assembly, "ScriptBindingsBenchmarks.dll")

class Pedal : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Pedal, VornaEngine::GameBehaviour)
};
}

VORNA_CLASS_BEGIN(ComponentLookupBenchmarks::Pedal, "ComponentLookupBenchmarks", "Pedal", ComponentLookupBenchmarks::Assembly,
                  Managed::kClassPublic)
VORNA_CLASS_END

namespace
{
constexpr int kLookups = 1000000;

// A bike: transform, then its pedal script.
GameObject& BenchmarkBike()
{
    static GameObject* s_Bike = [] {
        GameObject& bike = MakeBenchmarkObject("Bike");
        AddBenchmarkScript(bike, &ComponentLookupBenchmarks::Pedal::StaticClass());
        return &bike;
    }();
    return *s_Bike;
}

template<class T, class Find>
void MeasureLookup(benchmark::State& state, Find&& find)
{
    GameObject& native = BenchmarkBike();
    auto* managed = static_cast<VornaEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
    const auto throughBindings = [&] {
        for (int i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(managed->GetComponent<T>().Get());
    };
    const auto direct = [&] {
        for (int i = 0; i < kLookups; ++i)
            benchmark::DoNotOptimize(Managed::Ref<System::Object>(GetOrCreateScriptingWrapper(find(native))).Get());
    };
    for (auto _ : state)
        throughBindings();
    ReportSpeedup(state, throughBindings, direct, 1);
}

void BM_GetComponentEngineClass(benchmark::State& state)
{
    MeasureLookup<VornaEngine::Transform>(state, [](GameObject& native) { return native.QueryComponentDerivedFrom(::Transform::kClassID); });
}

// A script class has no engine type: the fast path runs the full search of the game object.
void BM_GetComponentScriptClass(benchmark::State& state)
{
    ScriptingClassPtr pedal = &ComponentLookupBenchmarks::Pedal::StaticClass();
    MeasureLookup<ComponentLookupBenchmarks::Pedal>(state, [pedal](GameObject& native) -> Vorna::Component* {
        for (size_t i = 0; i < native.GetComponentCount(); ++i)
        {
            Vorna::Component& component = native.GetComponentAtIndex(i);
            if (component.IsDerivedFromClassID(::GameBehaviour::kClassID) &&
                ScriptingClassIsSubclassOf(static_cast<::GameBehaviour&>(component).GetScriptClass(), pedal))
                return &component;
        }
        return nullptr;
    });
}
}

BENCHMARK(BM_GetComponentEngineClass)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetComponentScriptClass)->Unit(benchmark::kMillisecond);
