// The selectables' automatic navigation against plain code doing the same search. One neighbour
// search to the right from the middle of 200 enabled selectables in a 20 x 10 grid (their rects
// through their transforms, the interaction and navigation checks, the score) against the same
// score loop by plain code reading each candidate's flags, rect and transform in every search (it
// once read arrays of centres, matrices and flags taken before the loop). "speedup" is baseline
// time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIFramework/UIFrameworkBenchEnvironment.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Transform/RectTransform.h"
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
    // The same search by plain code over the selectables' native rect transforms: the own edge
    // point in the direction and every candidate's flags, rect centre and that centre through its
    // transform read in each search, as the search must, the objects being free to move or change
    // between searches (the plain side once read centres, matrices, flags and the origin taken
    // before the loop).
    std::vector<::UI::RectTransform*> rects;
    for (auto& selectable : selectables)
        rects.push_back(static_cast<::UI::RectTransform*>(static_cast<Object*>(selectable->GetTransform()->GetCachedPtr())));
    size_t best = 0;
    auto baseline = [&] {
        ::UI::RectTransform& own = *rects[self];
        const Vector3f dir(right.x, right.y, right.z);
        Vector3f local = RotateVectorByQuat(Conjugate(own.GetRotation()), dir);
        const float longest = std::max(std::fabs(local.x), std::fabs(local.y));
        if (longest != 0.0f)
            local = Vector3f(local.x / longest, local.y / longest, local.z);
        const ::Rectf& ownRect = own.GetRect();
        const float ownX = ownRect.x + ownRect.width * 0.5f, ownY = ownRect.y + ownRect.height * 0.5f;
        const Vector3f origin = own.TransformPoint(Vector3f(ownX + ownRect.width * local.x * 0.5f, ownY + ownRect.height * local.y * 0.5f, 0.0f));
        float bestScore = -std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < rects.size(); ++i)
        {
            if (i == self || !selectables[i]->AcceptsInteraction() || selectables[i]->GetNavigation().m_Mode == VornaEngine::UI::NavigationMode::Off)
                continue;
            const ::Rectf& r = rects[i]->GetRect();
            const Vector3f v = rects[i]->TransformPoint(Vector3f(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f)) - origin;
            const float d = v.x * dir.x + v.y * dir.y + v.z * dir.z;
            if (d <= 0.0f)
                continue;
            const float score = d / (v.x * v.x + v.y * v.y + v.z * v.z);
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
