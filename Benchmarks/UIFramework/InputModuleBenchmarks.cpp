// The input modules and physics raycasters against plain code doing the same work. One event
// system frame of the standalone module with ten held touches over a raycaster that answers one
// hit, against the same button and axis reads and refreshing ten plain records (position,
// delta, hit) from the same touches, each cast through the same raycaster; one
// physics raycaster cast through 20 colliders along the ray, against the physics query and a
// plain sort of its hits. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIFramework/UIFrameworkBenchEnvironment.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "ScriptingAPI/UI/Events/EventSystem.h"
#include "ScriptingAPI/UI/Events/PhysicsRaycaster.h"
#include "ScriptingAPI/UI/Events/PointerEventRecord.h"
#include "ScriptingAPI/UI/Events/RaycasterBase.h"
#include "ScriptingAPI/UI/Events/StandaloneInputModule.h"

namespace uiframeworkbench
{
// Two benchmarks that share a shape: each builds its scene objects, wraps one frame or one cast in
// a measured lambda and the plain equivalent in a baseline lambda, times the measured one in the
// state loop, then hands both to ReportSpeedup. TenFingers supplies the touches both sides of the
// first benchmark read, and OneHitRaycaster, registered as a managed class so that it can be added
// as a component, answers their casts. Each function takes down what it set up before it returns,
// because scene objects and the touch source outlive a single run.
VORNA_DECLARE_ASSEMBLY(InputBenchAssembly)
VORNA_ASSEMBLY(InputBenchAssembly, "UIFrameworkInputBenchmarks.dll")

// Answers every pointer with the one object it holds.
class OneHitRaycaster : public VornaEngine::UI::RaycasterBase
{
    VORNA_CLASS(OneHitRaycaster, VornaEngine::UI::RaycasterBase)
public:
    // Appends and never clears, so a caller that reuses a list has to empty it first.
    void Cast(VornaEngine::UI::PointerEventRecord*, VornaEngine::UI::RaycastResultList* results) override
    {
        VornaEngine::UI::RaycastResult hit;
        hit.m_GameObject = target;
        hit.m_Raycaster = this;
        // The count before the add numbers the hits in arrival order: 0 in an empty list, 1 if
        // another hit is already there.
        hit.m_HitOrder = float(results->GetCount());
        results->Add(hit);
    }
    Managed::Ref<VornaEngine::Camera> ViewCamera() override { return nullptr; }
    Managed::Ref<VornaEngine::GameObject> target;
};
}

// The class declares neither OnEnable nor OnDisable itself, so these entries refer to the ones it
// inherits.
VORNA_CLASS_BEGIN(uiframeworkbench::OneHitRaycaster, "Bench", "OneHitRaycaster", uiframeworkbench::InputBenchAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
VORNA_CLASS_END

namespace
{
using VornaEngine::Vector2;
using VornaEngine::Vector3;

// Ten fingers held, each moving a pixel a frame.
class TenFingers : public TouchInputSource
{
public:
    int32_t GetTouchCount() const override { return 10; }
    // Answers true for whatever index it is given; callers keep within GetTouchCount.
    bool GetTouch(int32_t index, TouchRecord& record) const override
    {
        record = TouchRecord{};
        record.fingerId = index;
        // Fingers stand 40 apart and the offset stays within 0 to 8, so they never meet. Finger 3
        // in frame 10 is at x = 120 + 1 = 121; going from frame 8 to frame 9 the offset drops from
        // 8 back to 0.
        record.position = Vector2f(40.0f * float(index) + float(frame % 9), 200.0f);
        record.phase = frame == 0 ? 0 : 1;
        return true;
    }
    Vector3f GetAcceleration() const override { return Vector3f(0.0f, 0.0f, 0.0f); }
    bool IsPressureSupported() const override { return false; }
    void SetMultiTouchEnabled(bool) override {}
    // Advanced by the measured and the baseline lambda alike, after each has read its touches.
    int32_t frame = 0;
};

Managed::Ref<VornaEngine::GameObject> MakeBenchObject(const char* name)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New(name).Get());
    return object;
}

void BM_StandaloneFrameWithTenTouches(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    TenFingers fingers;
    // The source is a local of this function, so it must be unset again before the function
    // returns.
    SetTouchInputSource(&fingers);
    Managed::Ref<VornaEngine::GameObject> events = MakeBenchObject("events");
    Managed::Ref<VornaEngine::UI::EventSystem> system = events->AddComponentOfType<VornaEngine::UI::EventSystem>();
    Managed::Ref<VornaEngine::UI::StandaloneInputModule> module = events->AddComponentOfType<VornaEngine::UI::StandaloneInputModule>();
    Managed::Ref<uiframeworkbench::OneHitRaycaster> raycaster = events->AddComponentOfType<uiframeworkbench::OneHitRaycaster>();
    raycaster->target = MakeBenchObject("target");
    auto measured = [&] {
        system->Update();
        ++fingers.frame;
    };
    // The plain records of the same touches.
    struct Plain
    {
        Vector2 position;
        Vector2 delta;
        VornaEngine::GameObject* hit;
    };
    // The frame's button and axis reads and each touch's cast through the raycaster are work the
    // module must do, so the plain side does them too (it took the hit without casting before).
    std::vector<Plain> plain(10, Plain{{0, 0}, {0, 0}, nullptr});
    // The record and the list are made once and reused, which keeps their creation out of the
    // baseline's time.
    Managed::Ref<VornaEngine::UI::PointerEventRecord> pointer = VornaEngine::UI::PointerEventRecord::Make(system.Get());
    Managed::Ref<VornaEngine::UI::RaycastResultList> hits = Managed::New<VornaEngine::UI::RaycastResultList>();
    auto baseline = [&] {
        // The reads short-circuit: all four happen only while no button is down and the horizontal
        // axis is at 0.
        bool wanted = VornaEngine::Input::GetButtonDown(module->GetSubmitButtonName().Get()) ||
                      VornaEngine::Input::GetButtonDown(module->GetCancelButtonName().Get());
        wanted = wanted || VornaEngine::Input::GetAxisRaw(module->GetHorizontalAxisName().Get()) != 0.0f ||
                 VornaEngine::Input::GetAxisRaw(module->GetVerticalAxisName().Get()) != 0.0f;
        benchmark::DoNotOptimize(wanted);
        for (int32_t i = 0; i < VornaEngine::Input::GetTouchCount(); ++i)
        {
            const VornaEngine::Touch touch = VornaEngine::Input::GetTouch(i);
            // Indexed by finger id, which TenFingers sets to the touch index, 0 to 9; more touches
            // need more records here.
            Plain& record = plain[size_t(touch.m_FingerId)];
            // Must come before the position is overwritten. From x = 121 to 122 it gives 1; the
            // first pass gives the whole position, since the records start at zero.
            record.delta = touch.m_Position - record.position;
            record.position = touch.m_Position;
            pointer->SetScreenPosition(touch.m_Position);
            // Without this the list would grow by one hit per touch, as Cast only appends.
            hits->Clear();
            raycaster->Cast(pointer.Get(), hits.Get());
            record.hit = hits->GetCount() > 0 ? (*hits)[0].m_GameObject.Get() : nullptr;
        }
        ++fingers.frame;
        benchmark::DoNotOptimize(plain.data());
    };
    // These frames use up frame 0, the only one with phase 0, so the timed loop starts at frame 3
    // and sees held touches only.
    for (int32_t i = 0; i < 3; ++i)
        measured();
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 1000);
    // The target is no part of the events object and needs its own call, made while the raycaster
    // that refers to it still exists.
    VornaEngine::Object::DestroyImmediate(raycaster->target.Get(), false);
    VornaEngine::Object::DestroyImmediate(events.Get(), false);
    SetTouchInputSource(nullptr);
}
BENCHMARK(BM_StandaloneFrameWithTenTouches)->Unit(benchmark::kMicrosecond);

void BM_PhysicsCastThroughTwentyColliders(benchmark::State& state)
{
    EnsureUIFrameworkBenchEnvironment();
    Managed::Ref<VornaEngine::GameObject> eye = MakeBenchObject("eye");
    Managed::Ref<VornaEngine::Camera> camera = eye->AddComponentOfType<VornaEngine::Camera>();
    camera->SetEnabled(false);
    Managed::Ref<VornaEngine::UI::PhysicsRaycaster> raycaster = eye->AddComponentOfType<VornaEngine::UI::PhysicsRaycaster>();
    std::vector<Managed::Ref<VornaEngine::GameObject>> boxes;
    // Farthest first, so the query's order is not already the nearest-first one.
    for (int32_t i = 20; i > 0; --i)
    {
        boxes.push_back(MakeBenchObject("box"));
        // Distances run from z = 60 for the first box down to z = 3 for the last, all on one line.
        boxes.back()->GetTransform()->SetPosition(Vector3{0.0f, 0.0f, 3.0f * float(i)});
        boxes.back()->AddComponentOfType<VornaEngine::BoxCollider>();
    }
    Managed::Ref<VornaEngine::UI::PointerEventRecord> pointer = VornaEngine::UI::PointerEventRecord::Make(nullptr);
    // The baseline builds its ray from this same screen point; change both together.
    pointer->SetScreenPosition(Vector2{400.0f, 300.0f});
    Managed::Ref<VornaEngine::UI::RaycastResultList> results = Managed::New<VornaEngine::UI::RaycastResultList>();
    auto measured = [&] {
        // Keeps the count at one cast's hits; otherwise the check for 20 below would fail after
        // the second cast.
        results->Clear();
        raycaster->Cast(pointer.Get(), results.Get());
    };
    auto baseline = [&] {
        const VornaEngine::Ray ray = camera->ScreenPointToRay(Vector3{400.0f, 300.0f, 0.0f});
        Managed::Ref<System::Array> hits =
            VornaEngine::Physics::RaycastAll(ray, camera->GetFarClipPlane() - camera->GetNearClipPlane(), camera->GetCullingMask());
        // With no hits this stays null and element 0 is not touched; the sort then gets an empty
        // range and does nothing.
        VornaEngine::RaycastHit* first = hits->GetLength() > 0 ? &hits->At<VornaEngine::RaycastHit>(0) : nullptr;
        std::sort(first, first + hits->GetLength(),
                  [](const VornaEngine::RaycastHit& a, const VornaEngine::RaycastHit& b) { return a.m_Distance < b.m_Distance; });
        benchmark::DoNotOptimize(first);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
    state.counters["hits"] = results->GetCount();
    // Results still hold the last measured cast, since the baseline does not write to them.
    // SkipWithError does not return, so the cleanup below runs either way.
    if (results->GetCount() != 20)
        state.SkipWithError("the cast did not hit the 20 boxes");
    // The function can run several times with different iteration counts; boxes left behind would
    // add to the next run's hits, 40 instead of 20.
    for (auto& box : boxes)
        VornaEngine::Object::DestroyImmediate(box.Get(), false);
    VornaEngine::Object::DestroyImmediate(eye.Get(), false);
}
BENCHMARK(BM_PhysicsCastThroughTwentyColliders)->Unit(benchmark::kMicrosecond);
}
