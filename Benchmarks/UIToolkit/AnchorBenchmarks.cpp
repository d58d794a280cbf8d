// A frame of 300 widgets anchored on four sides to one frame widget (each evaluates its
// anchors: side points of the target, edges, position and size) and the panels' per-frame
// movement and visibility checks of 300 static widgets in two panels, each against the same
// work done plainly on the same transforms through the scripting API: for the anchors the
// target's four side points carried into the widget's parent, the edges, the rounded position
// and size and their comparison; for the static widgets (placed, so their low and high corners
// are taken in the panel each frame) the four world corners carried into each panel and tested
// against its clip region, and the alpha (the baselines once only read 300 positions or
// changed flags). "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

namespace
{
constexpr int kAnchoredWidgets = 300;

Managed::Ref<UIWidget> AnchorBenchWidget(VornaEngine::GameObject* parent)
{
    Managed::Ref<VornaEngine::GameObject> object = UIToolkitBenchObject(parent);
    Managed::Ref<UIWidget> widget = object->AddComponentOfType<UIWidget>();
    widget->Start();
    return widget;
}
}

static void AnchoredWidgetFrame(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    Managed::Ref<UIPanel> panel = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIPanel>();
    panel->Start();
    Managed::Ref<UIWidget> frame = AnchorBenchWidget(panel->GetGameObject().Get());
    frame->SetDimensions(800, 600);
    std::vector<Managed::Ref<UIWidget>> widgets;
    for (int i = 0; i < kAnchoredWidgets; ++i)
    {
        Managed::Ref<UIWidget> widget = AnchorBenchWidget(frame->GetGameObject().Get());
        widget->AnchorToWithOffsets(frame->GetGameObject().Get(), i % 50, i % 40, -(i % 30), -(i % 20));
        widgets.push_back(widget);
    }
    const auto anchorFrame = [&] {
        ++UIToolkitBenchFrame();
        for (const Managed::Ref<UIWidget>& widget : widgets)
            widget->Update();
        benchmark::DoNotOptimize(widgets.back()->width);
    };
    // The plain anchors: per widget its edges' fractions and offsets, its transform and parent.
    struct PlainAnchors
    {
        VornaEngine::Transform* transform;
        VornaEngine::Transform* parent;
        float fractions[4];
        int32_t offsets[4];
        int32_t width, height;
        int32_t frame;
    };
    std::vector<PlainAnchors> plain;
    for (const Managed::Ref<UIWidget>& widget : widgets)
    {
        VornaEngine::Transform* transform = widget->GetCachedTransform().Get();
        plain.push_back({transform, transform->GetParent().Get(),
                         {widget->leftSide->fraction, widget->bottomSide->fraction, widget->rightSide->fraction, widget->topSide->fraction},
                         {widget->leftSide->pixelOffset, widget->bottomSide->pixelOffset, widget->rightSide->pixelOffset, widget->topSide->pixelOffset},
                         widget->width, widget->height, 0});
    }
    VornaEngine::Transform& target = *frame->GetCachedTransform();
    int32_t plainFrame = 0;
    int32_t resized = 0;
    const auto plainAnchors = [&] {
        ++plainFrame;
        for (PlainAnchors& anchors : plain)
        {
            if (anchors.frame == plainFrame)
                continue;
            anchors.frame = plainFrame;
            const VornaEngine::Vector2 pivot = frame->GetPivotOffset();
            const float x0 = -pivot.x * float(frame->width), y0 = -pivot.y * float(frame->height);
            const float x1 = x0 + float(frame->width), y1 = y0 + float(frame->height);
            const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
            const VornaEngine::Vector3 local[4] = {{x0, cy, 0.0f}, {cx, y1, 0.0f}, {x1, cy, 0.0f}, {cx, y0, 0.0f}};
            VornaEngine::Vector3 side[4];
            for (int i = 0; i < 4; ++i)
                side[i] = anchors.parent->InverseTransformPoint(target.TransformPoint(local[i]));
            const float left = side[0].x + (side[2].x - side[0].x) * anchors.fractions[0] + float(anchors.offsets[0]);
            const float right = side[0].x + (side[2].x - side[0].x) * anchors.fractions[2] + float(anchors.offsets[2]);
            const float bottom = side[3].y + (side[1].y - side[3].y) * anchors.fractions[1] + float(anchors.offsets[1]);
            const float top = side[3].y + (side[1].y - side[3].y) * anchors.fractions[3] + float(anchors.offsets[3]);
            const VornaEngine::Vector3 position = anchors.transform->GetLocalPosition();
            const VornaEngine::Vector3 moved{std::nearbyint((left + right) * 0.5f), std::nearbyint((bottom + top) * 0.5f), position.z};
            const int32_t w = std::max(int32_t(std::floor(right - left + 0.5f)), 2);
            const int32_t h = std::max(int32_t(std::floor(top - bottom + 0.5f)), 2);
            if ((position - moved).GetSquaredMagnitude() > 0.001f)
                anchors.transform->SetLocalPosition(moved);
            if (w != anchors.width || h != anchors.height)
            {
                anchors.width = w;
                anchors.height = h;
                ++resized;
            }
        }
        benchmark::DoNotOptimize(resized);
    };
    for (auto _ : state)
        anchorFrame();
    ReportSpeedup(state, anchorFrame, plainAnchors, 200);
    for (const Managed::Ref<UIWidget>& widget : widgets)
        VornaEngine::Object::DestroyImmediate(widget->GetGameObject().Get(), false);
    VornaEngine::Object::DestroyImmediate(panel->GetGameObject().Get(), false);
}
BENCHMARK(AnchoredWidgetFrame);

static void StaticWidgetsTrackedInTwoPanels(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    std::vector<Managed::Ref<UIPanel>> panels;
    std::vector<Managed::Ref<UIWidget>> widgets;
    std::vector<Managed::Ref<VornaEngine::Transform>> transforms;
    for (int p = 0; p < 2; ++p)
    {
        Managed::Ref<UIPanel> panel = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIPanel>();
        panel->Start();
        panel->staticWidgets = true;
        panel->SetClipping(UIPanel::CullOnly);
        panel->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 800.0f, 600.0f});
        panels.push_back(panel);
        for (int i = 0; i < kAnchoredWidgets / 2; ++i)
        {
            Managed::Ref<UIWidget> widget = AnchorBenchWidget(panel->GetGameObject().Get());
            widget->GetCachedTransform()->SetLocalPosition(VornaEngine::Vector3{float(i % 30) * 20.0f - 300.0f, float(i / 30) * 20.0f, 0.0f});
            widget->TrackTransform(UIToolkitBenchFrame());
            widgets.push_back(widget);
            transforms.push_back(widget->GetCachedTransform());
        }
    }
    int changed = 0;
    const auto track = [&] {
        ++UIToolkitBenchFrame();
        for (const Managed::Ref<UIWidget>& widget : widgets)
        {
            changed += widget->TrackTransform(UIToolkitBenchFrame()) ? 1 : 0;
            widget->SetVisibility(widget->InheritedAlpha(UIToolkitBenchFrame()) > 0.001f, widget->panel->ShowsWidget(widget.Get()));
        }
        benchmark::DoNotOptimize(changed);
    };
    // The plain checks: a static widget only moves when told; its world corners, carried into
    // its panel (whose matrix is taken once a frame), are tested against the clip region.
    struct PlainPanel
    {
        VornaEngine::Transform* transform;
        VornaEngine::Matrix4x4 fromWorld;
        int32_t stamp;
    };
    std::vector<PlainPanel> plainPanels;
    for (const Managed::Ref<UIPanel>& panel : panels)
        plainPanels.push_back({panel->GetCachedTransform().Get(), {}, -1});
    std::vector<bool> visible(widgets.size());
    int32_t plainFrame = 0;
    const auto plainChecks = [&] {
        ++plainFrame;
        for (size_t w = 0; w < widgets.size(); ++w)
        {
            UIWidget& widget = *widgets[w];
            PlainPanel& panel = plainPanels[w / (widgets.size() / 2)];
            if (panel.stamp != plainFrame)
            {
                panel.fromWorld = panel.transform->GetWorldToLocalMatrix();
                panel.stamp = plainFrame;
            }
            const VornaEngine::Vector2 pivot = widget.GetPivotOffset();
            const float x0 = -pivot.x * float(widget.width), y0 = -pivot.y * float(widget.height);
            // A widget placed since the panel last settled has its low and high corners taken
            // in the panel every frame.
            transforms[w]->SetHasChanged(false);
            const VornaEngine::Vector3 low = VornaEngine::Matrix4x4::TransformPointAffine(
                panel.fromWorld, transforms[w]->TransformPoint(VornaEngine::Vector3{x0, y0, 0.0f}));
            const VornaEngine::Vector3 high = VornaEngine::Matrix4x4::TransformPointAffine(
                panel.fromWorld, transforms[w]->TransformPoint(VornaEngine::Vector3{x0 + float(widget.width), y0 + float(widget.height), 0.0f}));
            benchmark::DoNotOptimize(low);
            benchmark::DoNotOptimize(high);
            const VornaEngine::Vector3 corners[4] = {{x0, y0, 0.0f}, {x0, y0 + float(widget.height), 0.0f},
                                                      {x0 + float(widget.width), y0 + float(widget.height), 0.0f}, {x0 + float(widget.width), y0, 0.0f}};
            float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
            for (const VornaEngine::Vector3& corner : corners)
            {
                const VornaEngine::Vector3 p =
                    VornaEngine::Matrix4x4::TransformPointAffine(panel.fromWorld, transforms[w]->TransformPoint(corner));
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
            const bool shown = !(maxX < -400.0f || maxY < -300.0f || minX > 400.0f || minY > 300.0f);
            visible[w] = shown && widget.color.a > 0.001f;
        }
        benchmark::DoNotOptimize(visible);
    };
    for (auto _ : state)
        track();
    ReportSpeedup(state, track, plainChecks, 200);
    for (const Managed::Ref<UIPanel>& panel : panels)
        VornaEngine::Object::DestroyImmediate(panel->GetGameObject().Get(), false);
}
BENCHMARK(StaticWidgetsTrackedInTwoPanels);
