// The selectables' automatic navigation against plain code doing the same search. One neighbour
// search to the right from the middle of 200 enabled selectables in a 20 x 10 grid (their rects
// through their transforms, the interaction and navigation checks, the score) against the same
// score loop over plain arrays of their rect centres, matrices and flags. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIFramework/UIFrameworkBenchEnvironment.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/UI/Controls/Selectable.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace
{
using VornaEngine::Vector2;
using VornaEngine::Vector3;

void BM_FindNeighbourAmongTwoHundred(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    constexpr int32_t kColumns = 20, kRows = 10;
    Managed::Ref<VornaEngine::GameObject> root = Managed::New<VornaEngine::GameObject>();
    root->ConstructNamed(System::String::New("grid").Get());
    root->AddComponentOfType<VornaEngine::RectTransform>();
    std::vector<Managed::Ref<VornaEngine::UI::Selectable>> selectables;
    for (int32_t row = 0; row < kRows; ++row)
        for (int32_t column = 0; column < kColumns; ++column)
        {
            Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
            object->ConstructNamed(System::String::New("control").Get());
            Managed::Ref<VornaEngine::RectTransform> rect = object->AddComponentOfType<VornaEngine::RectTransform>();
            rect->SetParent(root->GetTransform().Get(), false);
            rect->SetSizeDelta(Vector2{30.0f, 20.0f});
            // Rows drift a little so that the scores differ.
            rect->SetLocalPosition(Vector3{40.0f * float(column), 30.0f * float(row) + 3.0f * float(column % 3), 0.0f});
            selectables.push_back(object->AddComponentOfType<VornaEngine::UI::Selectable>());
        }
    const size_t self = (kRows / 2) * kColumns + kColumns / 2;
    VornaEngine::UI::Selectable& from = *selectables[self];
    const Vector3 right{1.0f, 0.0f, 0.0f};
    VornaEngine::UI::Selectable* found = nullptr;
    auto measured = [&] {
        found = from.FindNeighbourInDirection(right);
        benchmark::DoNotOptimize(found);
    };
    // The same search over plain arrays: each rect's centre, each object's local-to-world matrix
    // and whether it takes part, the centre carried into world space in every search as the
    // measured code does (the plain side used finished world centres before, leaving that out).
    std::vector<Vector2> rectCentres;
    std::vector<VornaEngine::Matrix4x4> toWorld;
    std::vector<uint8_t> usable;
    for (auto& selectable : selectables)
    {
        rectCentres.push_back(static_cast<VornaEngine::RectTransform*>(selectable->GetTransform().Get())->GetRect().GetCenter());
        toWorld.push_back(selectable->GetTransform()->GetLocalToWorldMatrix());
        usable.push_back(selectable->AcceptsInteraction() ? 1 : 0);
    }
    const Vector3 origin = from.GetTransform()->GetPosition() + Vector3{15.0f, 0.0f, 0.0f};
    size_t best = 0;
    auto baseline = [&] {
        float bestScore = -std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < rectCentres.size(); ++i)
        {
            if (i == self || !usable[i])
                continue;
            const Vector3 centre = VornaEngine::Matrix4x4::TransformPointAffine(toWorld[i], Vector3{rectCentres[i].x, rectCentres[i].y, 0.0f});
            const Vector3 v = centre - origin;
            const float d = Vector3::Dot(right, v);
            if (d <= 0.0f)
                continue;
            const float score = d / v.GetSquaredMagnitude();
            if (score > bestScore)
            {
                best = i;
                bestScore = score;
            }
        }
        benchmark::DoNotOptimize(best);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
    baseline();
    if (found != selectables[best].Get())
        state.SkipWithError("the search and the plain loop chose different neighbours");
    VornaEngine::Object::DestroyImmediate(root.Get(), false);
}
BENCHMARK(BM_FindNeighbourAmongTwoHundred)->Unit(benchmark::kMicrosecond);
}
