// The event camera's frame pass with 1, 5 and 10 held fingers over 500 widgets on box colliders
// (five overlapping layers, half of them in nested clipping panels) against the same picking
// done plainly: per finger (read through the input API) the viewport test, the all-hits ray cast
// through the same camera over its clip range, each hit's widget read for its visibility flags,
// enabled state and hit depth, the candidates sorted deepest first and the first whose panels
// (each panel's world-to-local matrix and clip box taken once a frame) all show the hit point
// kept as the finger's object, checked to be the object the pass found (the baseline once only
// cast the rays). "speedup" is baseline time / measured
// time; "heapGrowth" is the live allocations the measured frames left behind (the physics
// results come and go within a frame); "fingersOnWidgets" counts the fingers the pass found a
// widget under.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Touch.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "Tests/LiveHeapForTests.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

namespace
{
constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;
constexpr int32_t kLayers = 5;
constexpr int32_t kColumns = 10;
constexpr int32_t kRows = 10;
constexpr int32_t kCell = 60;

class EventCameraBenchScreen : public ScreenManager
{
public:
    int32_t GetWidth() const override { return kScreenWidth; }
    int32_t GetHeight() const override { return kScreenHeight; }
};

ScreenManager* MakeEventCameraBenchScreen()
{
    return VORNA_NEW(EventCameraBenchScreen, kMemManager)();
}

// Held fingers at the centres of the first cells.
class HeldFingers : public TouchInputSource
{
public:
    int32_t GetTouchCount() const override { return count; }
    bool GetTouch(int32_t index, TouchRecord& record) const override
    {
        record = TouchRecord{};
        record.fingerId = index;
        record.position = Vector2f(float(Column(index) * kCell + kCell / 2 + 100), float(Row(index) * kCell + kCell / 2));
        record.phase = 2;
        record.tapCount = 1;
        return true;
    }
    Vector3f GetAcceleration() const override { return Vector3f(0.0f, 0.0f, 0.0f); }
    bool IsPressureSupported() const override { return false; }
    void SetMultiTouchEnabled(bool) override {}
    static int32_t Column(int32_t index) { return (index * 3) % kColumns; }
    static int32_t Row(int32_t index) { return (index * 7) % kRows; }

    int32_t count = 0;
};
HeldFingers s_Fingers;

void StartEventCameraBench()
{
    StartUIToolkitBenchEngine();
    static const bool s_Screen = [] {
        SetScreenManagerFactory(&MakeEventCameraBenchScreen);
        CreateScreenManager();
        return true;
    }();
    (void)s_Screen;
}
}

static void EventCameraFrameOverNestedClippedWidgets(benchmark::State& state)
{
    StartEventCameraBench();
    Managed::Ref<VornaEngine::GameObject> cameraObject = UIToolkitBenchObject(nullptr);
    cameraObject->GetTransform()->SetPosition(VornaEngine::Vector3{0.0f, 0.0f, -10.0f});
    Managed::Ref<VornaEngine::Camera> camera = cameraObject->AddComponentOfType<VornaEngine::Camera>();
    camera->SetOrthographic(true);
    camera->SetOrthographicSize(kScreenHeight / 2.0f);
    Managed::Ref<UICamera> eventCamera = cameraObject->AddComponentOfType<UICamera>();
    eventCamera->keyboardEnabled = false;
    eventCamera->controllerEnabled = false;
    eventCamera->Start();

    Managed::Ref<UIPanel> root = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIPanel>();
    root->Start();
    std::vector<Managed::Ref<VornaEngine::GameObject>> owners;
    for (int32_t layer = 0; layer < kLayers; ++layer)
    {
        // Odd layers lie in a clipping panel inside another clipping panel.
        VornaEngine::GameObject* parent = root->GetGameObject().Get();
        if (layer % 2 == 1)
            for (int32_t level = 0; level < 2; ++level)
            {
                Managed::Ref<UIPanel> clip = UIToolkitBenchObject(parent)->AddComponentOfType<UIPanel>();
                clip->Start();
                clip->SetClipping(UIPanel::Soft);
                clip->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, float(kScreenWidth - level * 100), float(kScreenHeight - level * 100)});
                parent = clip->GetGameObject().Get();
                owners.push_back(clip->GetGameObject());
            }
        for (int32_t i = 0; i < kColumns * kRows; ++i)
        {
            Managed::Ref<UIWidget> widget = UIToolkitBenchObject(parent)->AddComponentOfType<UIWidget>();
            widget->Start();
            widget->SetDimensions(kCell, kCell);
            widget->SetDepth(layer * 3 + i % 3);
            const float x = float((i % kColumns) * kCell + kCell / 2 + 100 - kScreenWidth / 2);
            const float y = float((i / kColumns) * kCell + kCell / 2 - kScreenHeight / 2);
            widget->GetTransform()->SetPosition(VornaEngine::Vector3{x, y, 0.0f});
            XeloTools::CreateWidgetCollider(widget->GetGameObject().Get(), false);
            owners.push_back(widget->GetGameObject());
        }
    }

    s_Fingers.count = int32_t(state.range(0));
    SetTouchInputSource(&s_Fingers);
    const auto framePass = [&] {
        eventCamera->Update();
        benchmark::DoNotOptimize(UICamera::lastHitObject.Get());
    };
    // The plain pick: each panel's clip box in its own space, refreshed once a frame.
    struct PlainClip
    {
        UIPanel* panel;
        VornaEngine::Matrix4x4 fromWorld;
        VornaEngine::Vector2 low, high;
        int32_t stamp;
    };
    std::vector<PlainClip> clips{{root.Get(), {}, {}, {}, -1}};
    for (const Managed::Ref<VornaEngine::GameObject>& owner : owners)
        if (Managed::Ref<UIPanel> panel = owner->GetComponent<UIPanel>())
            clips.push_back({panel.Get(), {}, {}, {}, -1});
    const auto plainShows = [&](UIPanel& panel, const VornaEngine::Vector3& point) {
        if (panel.alpha < 0.001f)
            return false;
        if (panel.clipping == UIPanel::Off || panel.clipping == UIPanel::ConstrainOnly)
            return true;
        PlainClip& clip = *std::find_if(clips.begin(), clips.end(), [&](const PlainClip& c) { return c.panel == &panel; });
        const int32_t frame = VornaEngine::Time::GetFrameCount();
        if (clip.stamp != frame)
        {
            clip.stamp = frame;
            clip.fromWorld = panel.GetTransform()->GetWorldToLocalMatrix();
            const VornaEngine::Vector4 region = panel.baseClipRegion;
            const VornaEngine::Vector2 centre{region.x + panel.clipOffset.x, region.y + panel.clipOffset.y};
            clip.low = VornaEngine::Vector2{centre.x - region.z * 0.5f, centre.y - region.w * 0.5f};
            clip.high = VornaEngine::Vector2{centre.x + region.z * 0.5f, centre.y + region.w * 0.5f};
        }
        const VornaEngine::Vector3 p = VornaEngine::Matrix4x4::TransformPointAffine(clip.fromWorld, point);
        return p.x >= clip.low.x && p.y >= clip.low.y && p.x <= clip.high.x && p.y <= clip.high.y;
    };
    struct PlainCandidate
    {
        int32_t depth;
        UIWidget* widget;
        VornaEngine::Vector3 point;
    };
    std::vector<PlainCandidate> candidates;
    std::vector<Managed::Ref<VornaEngine::GameObject>> plainObjects(size_t(s_Fingers.count));
    const auto plainPicking = [&] {
        const int32_t fingers = VornaEngine::Input::GetTouchCount();
        for (int32_t i = 0; i < fingers; ++i)
        {
            const VornaEngine::Touch touch = VornaEngine::Input::GetTouch(i);
            const VornaEngine::Vector3 screen{touch.m_Position.x, touch.m_Position.y, 0.0f};
            plainObjects[size_t(i)] = nullptr;
            const VornaEngine::Vector3 viewport = camera->ScreenToViewportPoint(screen);
            if (std::isnan(viewport.x) || std::isnan(viewport.y) || viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f)
                continue;
            const VornaEngine::Ray ray = camera->ScreenPointToRay(screen);
            const float range = camera->GetFarClipPlane() - camera->GetNearClipPlane();
            Managed::Ref<System::Array> hits = VornaEngine::Physics::RaycastAll(ray, range, camera->GetCullingMask() & eventCamera->eventLayerMask);
            candidates.clear();
            for (int32_t h = 0; h < hits->GetLength(); ++h)
            {
                const auto& hit = *static_cast<const VornaEngine::RaycastHit*>(hits->GetElementAddress(h, sizeof(VornaEngine::RaycastHit)));
                Managed::Ref<UIWidget> widget = hit.m_Collider->GetGameObject()->GetComponent<UIWidget>();
                if (!widget || !widget->alphaVisible || !widget->panelVisible || !(widget->chainAlpha > 0.001f) || !widget->GetIsActiveAndEnabled())
                    continue;
                candidates.push_back({widget->depth + 1000 * widget->panel->depth, widget.Get(), hit.m_Point});
            }
            std::stable_sort(candidates.begin(), candidates.end(), [](const PlainCandidate& a, const PlainCandidate& b) { return a.depth > b.depth; });
            for (const PlainCandidate& candidate : candidates)
            {
                bool shown = true;
                for (UIPanel* panel = candidate.widget->panel.Get(); shown && panel != nullptr; panel = panel->enclosingPanel.Get())
                    shown = plainShows(*panel, candidate.point);
                if (shown)
                {
                    plainObjects[size_t(i)] = candidate.widget->GetGameObject();
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(plainObjects.data());
    };
    // The first frames press the fingers; from then on they are held.
    for (int32_t i = 0; i < 3; ++i)
        framePass();
    const LiveHeap before = ReadLiveHeap();
    for (auto _ : state)
        framePass();
    const LiveHeap after = ReadLiveHeap();
    state.counters["heapGrowth"] = double(after.allocations - before.allocations);
    // Every finger is over a widget (a check that the pass did the work).
    int32_t onWidgets = 0;
    for (Managed::Ref<UICamera::TouchRecord>& touch : UICamera::GetActiveTouches())
        onWidgets += UICamera::IsLive(touch->currentObject.Get()) && UICamera::IsLive(touch->currentObject->GetComponent<UIWidget>().Get()) ? 1 : 0;
    state.counters["fingersOnWidgets"] = onWidgets;
    plainPicking();
    for (int32_t i = 0; i < s_Fingers.count; ++i)
        if (UICamera::TouchRecordFor(i, false)->currentObject.Get() != plainObjects[size_t(i)].Get())
        {
            state.SkipWithError("the plain pick found another object");
            return;
        }
    ReportSpeedup(state, framePass, plainPicking, 200);

    SetTouchInputSource(nullptr);
    for (auto it = owners.rbegin(); it != owners.rend(); ++it)
        VornaEngine::Object::DestroyImmediate(it->Get(), false);
    VornaEngine::Object::DestroyImmediate(root->GetGameObject().Get(), false);
    VornaEngine::Object::DestroyImmediate(cameraObject.Get(), false);
}
BENCHMARK(EventCameraFrameOverNestedClippedWidgets)->Arg(1)->Arg(5)->Arg(10);
