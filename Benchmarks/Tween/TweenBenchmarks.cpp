// The tween kit ticking 1,000 running local-move tweens (quadratic out, endless yoyo) against a
// plain loop that computes the same eased values and writes them to the same 1,000 transforms
// through the scripting API. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenEase.h"
#include "Platform/Tween/TweenKit.h"
#include "Platform/Tween/TweenTicker.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/ScriptHostForTests.h"

namespace
{
constexpr int kTweenedTransforms = 1000;
constexpr float kTweenFrame = 1.0f / 60.0f;

void TweenBenchEngine()
{
    static const bool s_Started = [] {
        InvokeCoreClassRegistrations();
        InvokeTransformClassRegistrations();
        InvokeScriptingClassRegistrations();
        InvokeGameScriptsClassRegistrations();
        InvokeMiscClassRegistrations();
        TweenKit::StaticClass();
        TweenTicker::StaticClass();
        static ScriptHostForTests s_Host;
        s_Host.Start("TweenBenchmarks", {"TweenKit.dll"});
        return true;
    }();
    (void)s_Started;
}
}

static void TickThousandTransformTweens(benchmark::State& state)
{
    TweenBenchEngine();
    std::vector<Managed::Ref<VornaEngine::GameObject>> objects;
    std::vector<Managed::Ref<VornaEngine::Transform>> transforms;
    std::vector<VornaEngine::Vector3> ends;
    for (int i = 0; i < kTweenedTransforms; ++i)
    {
        Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New("tweened").Get());
        objects.push_back(object);
        transforms.push_back(object->GetTransform());
        ends.push_back(VornaEngine::Vector3{float(i % 17), float(i % 5), 1.0f});
        TweenKit::DoLocalMove(transforms.back().Get(), ends.back(), 2.0f)->SetEase(TweenEase::kOutQuad)->SetLoops(-1, Tween::kYoyo);
    }
    float elapsed = 0.0f;
    const auto tick = [&] { TweenKit::Tick(kTweenFrame); };
    const auto plain = [&] {
        elapsed += kTweenFrame;
        const float eased = TweenEase::Evaluate(TweenEase::kOutQuad, elapsed / 2.0f - float(int(elapsed / 2.0f)));
        for (int i = 0; i < kTweenedTransforms; ++i)
            transforms[i]->SetLocalPosition(ends[i] * eased);
    };
    for (auto _ : state)
        tick();
    ReportSpeedup(state, tick, plain, 100);
    TweenKit::KillAll();
    TweenKit::Tick(0.0f);
    for (Managed::Ref<VornaEngine::GameObject>& object : objects)
        VornaEngine::Object::DestroyImmediate(object.Get(), false);
}
BENCHMARK(TickThousandTransformTweens);
