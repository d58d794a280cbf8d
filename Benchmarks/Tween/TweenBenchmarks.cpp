// The tween kit ticking 1,000 running local-move tweens (quadratic out, endless yoyo) against a
// plain loop over 1,000 tweens of its own on 1,000 transforms made alike, which writes the same
// values through the scripting API. The plain loop does what each of the kit's tweens must: it
// drops a tween whose transform is gone, keeps its own clock (each could have started in another
// frame), wraps it at the end of a loop keeping the loop parity, runs every odd loop backwards,
// eases, and moves from its start to its end. (It once computed one eased value per frame for all
// 1,000 and ran every loop forwards: after the first loop half its values were not the kit's.)
// Both run the same frames first and their transforms must match bit for bit. "speedup" is
// baseline time / measured time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Tween/TweenEase.h"
#include "Platform/Tween/TweenKit.h"
#include "Platform/Tween/TweenTicker.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
constexpr int kTweenedTransforms = 1000;
constexpr float kTweenFrame = 1.0f / 60.0f;
constexpr float kTweenDuration = 2.0f;
// The frames both forms run before they are timed: past two loop ends, one of them backwards.
constexpr int kCheckedFrames = 150;

// One running tween of the plain loop.
struct PlainTween
{
    VornaEngine::Transform* transform;
    VornaEngine::Vector3 start;
    VornaEngine::Vector3 end;
    float elapsed = 0.0f;
    int32_t completedLoops = 0;
};

void AdvancePlainTween(PlainTween& tween, float dt)
{
    if (!VornaEngine::Object::OperatorBool(tween.transform))
        return;
    tween.elapsed += dt;
    if (tween.elapsed >= kTweenDuration)
    {
        const float passed = std::floor(tween.elapsed / kTweenDuration);
        tween.elapsed -= passed * kTweenDuration;
        tween.completedLoops = static_cast<int32_t>(std::fmod(static_cast<float>(tween.completedLoops) + passed, 2.0f));
    }
    const float position = tween.elapsed / kTweenDuration;
    const float eased = TweenEase::Evaluate(TweenEase::kOutQuad, tween.completedLoops == 1 ? 1.0f - position : position);
    tween.transform->SetLocalPosition(tween.start + (tween.end - tween.start) * eased);
}

Managed::Ref<VornaEngine::GameObject> MakeTweenedObject()
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("tweened").Get());
    return object;
}

void TweenBenchEngine()
{
    static const bool s_Started = [] {
        RegisterScriptedClassesForTests();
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
    std::vector<Managed::Ref<VornaEngine::Transform>> plainTransforms;
    std::vector<PlainTween> plainTweens;
    const auto endOf = [](int i) { return VornaEngine::Vector3{float(i % 17), float(i % 5), 1.0f}; };
    for (int i = 0; i < kTweenedTransforms; ++i)
    {
        objects.push_back(MakeTweenedObject());
        transforms.push_back(objects.back()->GetTransform());
        TweenKit::DoLocalMove(transforms.back().Get(), endOf(i), kTweenDuration)->SetEase(TweenEase::kOutQuad)->SetLoops(-1, Tween::kYoyo);
    }
    for (int i = 0; i < kTweenedTransforms; ++i)
    {
        objects.push_back(MakeTweenedObject());
        plainTransforms.push_back(objects.back()->GetTransform());
        plainTweens.push_back(PlainTween{plainTransforms.back().Get(), plainTransforms.back()->GetLocalPosition(), endOf(i)});
    }
    const auto tick = [&] { TweenKit::Tick(kTweenFrame); };
    const auto plain = [&] {
        for (PlainTween& tween : plainTweens)
            AdvancePlainTween(tween, kTweenFrame);
    };
    for (int frame = 0; frame < kCheckedFrames; ++frame)
    {
        tick();
        plain();
    }
    for (int i = 0; i < kTweenedTransforms; ++i)
    {
        const VornaEngine::Vector3 kit = transforms[i]->GetLocalPosition();
        const VornaEngine::Vector3 byHand = plainTransforms[i]->GetLocalPosition();
        if (std::memcmp(&kit, &byHand, sizeof(kit)) != 0)
        {
            state.SkipWithError("the plain loop's positions differ from the kit's");
            break;
        }
    }
    for (auto _ : state)
        tick();
    ReportSpeedup(state, tick, plain, 100);
    TweenKit::KillAll();
    TweenKit::Tick(0.0f);
    for (Managed::Ref<VornaEngine::GameObject>& object : objects)
        VornaEngine::Object::DestroyImmediate(object.Get(), false);
}
BENCHMARK(TickThousandTransformTweens);
