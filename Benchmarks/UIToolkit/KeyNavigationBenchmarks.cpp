// One search for the next object to the right among 100 navigation components on a 10 × 10 grid
// (centres, the 45° cone, weighted distances over the enabled list) against a plain loop over the
// same components doing the search's work on the engine objects: each candidate's game object
// active, its component enabled and its collider enabled, its widget not transparent, its centre
// from the widget's extent placed in the world by its transform, then the cone and the weighted
// distance in the searching component's space; it must find the same object (it once read
// centres kept in an array, checking nothing). "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Runtime/Core/Behaviour.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Vector3;

static void FindingTheNextObjectToTheRight(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    std::vector<Managed::Ref<UIKeyNavigation>> components;
    // What the plain search reads of each component: its engine objects and its widget.
    struct PlainCandidate
    {
        const ::GameObject* gameObject;
        const ::Behaviour* navigation;
        const ::Transform* transform;
        UIWidget* widget;
    };
    std::vector<PlainCandidate> candidates;
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 10; ++column)
        {
            Managed::Ref<VornaEngine::GameObject> object = UIToolkitBenchObject(nullptr);
            const Vector3 centre{float(column) * 50.0f, float(row) * 30.0f, 0.0f};
            object->GetTransform()->SetPosition(centre);
            Managed::Ref<UIWidget> widget = object->AddComponentOfType<UIWidget>();
            widget->SetDimensions(40, 20);
            object->AddComponentOfType<VornaEngine::BoxCollider>();
            components.push_back(object->AddComponentOfType<UIKeyNavigation>());
            const auto* native = static_cast<const ::GameObject*>(static_cast<Object*>(object->GetCachedPtr()));
            candidates.push_back({native, static_cast<const ::Behaviour*>(static_cast<Object*>(components.back()->GetCachedPtr())),
                                  native->GetTransform<::Transform>(), widget.Get()});
        }
    UIKeyNavigation& origin = *components[44];
    const auto search = [&] { benchmark::DoNotOptimize(origin.FindRight().Get()); };
    const auto centreOf = [](const PlainCandidate& c) {
        const VornaEngine::Vector2 pivot = c.widget->GetPivotOffset();
        const float width = float(c.widget->GetWidth()), height = float(c.widget->GetHeight());
        const float x0 = -pivot.x * width, y0 = -pivot.y * height, x1 = x0 + width, y1 = y0 + height;
        const Vector3f a = c.transform->TransformPoint(Vector3f(x0, y0, 0.0f));
        const Vector3f b = c.transform->TransformPoint(Vector3f(x1, y1, 0.0f));
        return Vector3{a.x + (b.x - a.x) * 0.5f, a.y + (b.y - a.y) * 0.5f, a.z + (b.z - a.z) * 0.5f};
    };
    const auto selectable = [](const PlainCandidate& c) {
        const auto* collider = static_cast<const ::Collider*>(c.gameObject->QueryComponentDerivedFrom(::Collider::kClassID));
        return c.navigation->GetEnabled() && c.gameObject->IsActive() && collider != nullptr && collider->GetEnabled();
    };
    int plainFound = -1;
    const auto plainLoop = [&] {
        const PlainCandidate& self = candidates[44];
        const Vector3f right = self.transform->TransformDirection(Vector3f(1.0f, 0.0f, 0.0f));
        const Vector3 own = centreOf(self);
        int best = -1;
        float bestDistance = FLT_MAX;
        for (int i = 0; i < int(candidates.size()); ++i)
        {
            const PlainCandidate& c = candidates[size_t(i)];
            if (i == 44 || !selectable(c) || c.widget->GetAlpha() == 0.0f)
                continue;
            const Vector3 offset = centreOf(c) - own;
            if (Vector3::Dot(Vector3{right.x, right.y, right.z}, offset.GetNormalized()) < 0.707f)
                continue;
            Vector3f local = self.transform->InverseTransformDirection(Vector3f(offset.x, offset.y, offset.z));
            local.y *= 2.0f;
            const float distance = local.x * local.x + local.y * local.y + local.z * local.z;
            if (distance <= bestDistance)
            {
                best = i;
                bestDistance = distance;
            }
        }
        plainFound = best;
        benchmark::DoNotOptimize(best);
    };
    plainLoop();
    if (plainFound < 0 || origin.FindRight().Get() != components[size_t(plainFound)]->GetGameObject().Get())
    {
        state.SkipWithError("the plain search found another object");
        return;
    }
    for (auto _ : state)
        search();
    ReportSpeedup(state, search, plainLoop, 2000);
    for (const Managed::Ref<UIKeyNavigation>& component : components)
        VornaEngine::Object::DestroyImmediate(component->GetGameObject().Get(), false);
}
BENCHMARK(FindingTheNextObjectToTheRight);
