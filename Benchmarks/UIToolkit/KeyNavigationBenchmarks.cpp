// One search for the next object to the right among 100 navigation components on a 10 × 10 grid
// (centres, the 45° cone, weighted distances over the enabled list) against a plain loop of the
// same weighted distances over the centres kept in an array. "speedup" is baseline time /
// measured time.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Vector3;

static void FindingTheNextObjectToTheRight(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    std::vector<Managed::Ref<UIKeyNavigation>> components;
    std::vector<Vector3> centres;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
        {
            Managed::Ref<VornaEngine::GameObject> object = UIToolkitBenchObject(nullptr);
            const Vector3 centre{float(column) * 50.0f, float(row) * 30.0f, 0.0f};
            object->GetTransform()->SetPosition(centre);
            object->AddComponentOfType<UIWidget>()->SetDimensions(40, 20);
            object->AddComponentOfType<VornaEngine::BoxCollider>();
            components.push_back(object->AddComponentOfType<UIKeyNavigation>());
            centres.push_back(centre);
        }
    UIKeyNavigation& origin = *components[44];
    const auto search = [&] { benchmark::DoNotOptimize(origin.FindRight().Get()); };
    const auto plainLoop = [&] {
        const Vector3 own = centres[44];
        int best = -1;
        float bestDistance = FLT_MAX;
        for (int i = 0; i < int(centres.size()); ++i)
        {
            if (i == 44)
                continue;
            Vector3 offset = centres[size_t(i)] - own;
            if (Vector3::Dot(Vector3{1.0f, 0.0f, 0.0f}, offset.GetNormalized()) < 0.707f)
                continue;
            offset.y *= 2.0f;
            const float distance = offset.GetSquaredMagnitude();
            if (distance <= bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }
        benchmark::DoNotOptimize(best);
    };
    for (auto _ : state)
        search();
    ReportSpeedup(state, search, plainLoop, 2000);
    for (const Managed::Ref<UIKeyNavigation>& component : components)
        VornaEngine::Object::DestroyImmediate(component->GetGameObject().Get(), false);
}
BENCHMARK(FindingTheNextObjectToTheRight);
