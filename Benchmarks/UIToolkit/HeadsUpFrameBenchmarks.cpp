// A heads-up frame through the panels' once-per-frame pass: two panels, 300 atlas sprites, one
// soft-clipped list of 50 of them; idle, one colour changed, the list's clip offset scrolled and
// a forced rebuild. The baseline makes plainly what the case changes (nothing when idle or
// scrolled, the recoloured panel's quads, or all quads on a rebuild) and uploads them into one
// mesh through its channel setters, after looking at every sprite's live state (and, when the
// clip scrolled, at the listed sprites' corners against it, and on a rebuild at what batches each
// quad, and once more for the frame's own pass after a forced rebuild's); it once uploaded every
// quad, made beforehand, in every case, later looked only at copies that no change reached, took
// a rebuild's quads into one run without looking, looked at the sprites only once in a rebuild
// frame, which runs the forced rebuild's pass and then the frame's, and remade quads without
// asking whether their sprites are still active and enabled, as a refill and a rebuild ask of
// every widget they draw.
// "speedup" is baseline / measured.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/DelayedCallManager.h"
#include "Tests/UIToolkit/HeadsUpSpriteLayout.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

namespace
{
constexpr int kHeadsUpSprites = 300;
constexpr int kHeadsUpListItems = 50;

enum HeadsUpCase
{
    kHeadsUpIdle,
    kHeadsUpColorChange,
    kHeadsUpScroll,
    kHeadsUpRebuild,
};

struct HeadsUpScene
{
    std::vector<Managed::Ref<UIPanel>> panels;
    std::vector<Managed::Ref<UISprite>> sprites;
    Managed::Ref<UIAtlas> atlas;
};

Managed::Ref<UISprite> HeadsUpSprite(UIPanel& panel, UIAtlas* atlas, int index)
{
    Managed::Ref<UISprite> sprite = UIToolkitBenchObject(panel.GetGameObject().Get())->AddComponentOfType<UISprite>();
    PlaceHeadsUpSprite(*sprite, atlas, index);
    return sprite;
}

// The frame's panel pass, then its delayed calls (where released material copies go).
void HeadsUpPass(HeadsUpScene& scene)
{
    ++UIToolkitBenchFrame();
    scene.panels[0]->LateUpdate();
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
}

HeadsUpScene MakeHeadsUpScene()
{
    HeadsUpScene scene;
    scene.atlas = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIAtlas>();
    scene.atlas->SetDrawMaterial(UIToolkitBenchMaterial("Vorna/UI Colored").Get());
    Managed::Ref<UISpriteInfo> info = Managed::New<UISpriteInfo>();
    info->name = System::String::New("s");
    info->SetArea(0, 0, 8, 8);
    scene.atlas->spriteInfos->Add(info);
    for (int p = 0; p < 2; ++p)
    {
        Managed::Ref<UIPanel> panel = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIPanel>();
        panel->Start();
        panel->SetDepth(p);
        scene.panels.push_back(panel);
    }
    scene.panels[1]->SetClipping(UIPanel::Soft);
    scene.panels[1]->SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 300.0f, 100.0f});
    for (int i = 0; i < kHeadsUpSprites; ++i)
    {
        const bool listed = i >= kHeadsUpSprites - kHeadsUpListItems;
        scene.sprites.push_back(HeadsUpSprite(*scene.panels[listed ? 1 : 0], scene.atlas.Get(), i));
    }
    for (int frame = 0; frame < 3; ++frame)
        HeadsUpPass(scene);
    return scene;
}

void DestroyHeadsUpScene(HeadsUpScene& scene)
{
    UIDrawCall::DestroyAll();
    for (const Managed::Ref<UIPanel>& panel : scene.panels)
        VornaEngine::Object::DestroyImmediate(panel->GetGameObject().Get(), false);
    VornaEngine::Object::DestroyImmediate(scene.atlas->GetGameObject().Get(), false);
}

// The vertices, texture coordinates and colours the pass gave the draw calls, copied into plain
// managed arrays, with quad indices over all of them.
struct HeadsUpUpload
{
    Managed::Ref<System::Array> vertices, uvs, colors, triangles;
};

HeadsUpUpload CopyDrawCallGeometry(HeadsUpScene& scene)
{
    int32_t count = 0;
    for (const Managed::Ref<UIPanel>& panel : scene.panels)
        for (int32_t d = 0; d < panel->drawCallList->size; ++d)
            count += (*panel->drawCallList)[d]->mesh->GetVertexCount();
    HeadsUpUpload upload;
    upload.vertices = System::Array::NewOf<VornaEngine::Vector3>(count);
    upload.uvs = System::Array::NewOf<VornaEngine::Vector2>(count);
    upload.colors = System::Array::NewOf<VornaEngine::Color32>(count);
    upload.triangles = System::Array::NewOf<int32_t>(count / 4 * 6);
    int32_t at = 0;
    for (const Managed::Ref<UIPanel>& panel : scene.panels)
        for (int32_t d = 0; d < panel->drawCallList->size; ++d)
        {
            VornaEngine::Mesh& mesh = *(*panel->drawCallList)[d]->mesh;
            Managed::Ref<System::Array> v = mesh.GetVertices(), u = mesh.GetUV(), c = mesh.GetColors32();
            for (int32_t i = 0; i < v->GetLength(); ++i, ++at)
            {
                upload.vertices->At<VornaEngine::Vector3>(at) = v->At<VornaEngine::Vector3>(i);
                upload.uvs->At<VornaEngine::Vector2>(at) = u->At<VornaEngine::Vector2>(i);
                upload.colors->At<VornaEngine::Color32>(at) = c->At<VornaEngine::Color32>(i);
            }
        }
    static const int32_t kQuad[6] = {0, 1, 2, 2, 3, 0};
    for (int32_t i = 0; i < count / 4 * 6; ++i)
        upload.triangles->At<int32_t>(i) = i / 6 * 4 + kQuad[i % 6];
    return upload;
}
}

static void HeadsUpFrame(benchmark::State& state)
{
    StartUIToolkitBenchEngine();
    HeadsUpScene scene = MakeHeadsUpScene();
    const HeadsUpCase kind = HeadsUpCase(state.range(0));
    const VornaEngine::Color colors[2] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    int step = 0;
    const auto frame = [&] {
        ++step;
        if (kind == kHeadsUpColorChange)
            scene.sprites[10]->SetColor(colors[step % 2]);
        else if (kind == kHeadsUpScroll)
            scene.panels[1]->SetClipOffset(VornaEngine::Vector2{0.0f, float(step % 2) * 12.0f});
        else if (kind == kHeadsUpRebuild)
            UIPanel::ForceRebuild();
        HeadsUpPass(scene);
    };
    const HeadsUpUpload upload = CopyDrawCallGeometry(scene);
    Managed::Ref<VornaEngine::Mesh> mesh = Managed::New<VornaEngine::Mesh>();
    mesh->Construct();
    mesh->MarkDynamic();
    // The plain frame looks at every sprite (and at the listed ones' corners when the clip
    // scrolled), then makes what the case changes: nothing when idle or scrolled (the clip moves
    // in the shader), the quads of the recoloured sprite's panel, or every quad on a rebuild,
    // each from its sprite's position, size, texture rectangle and colour, and uploads them.
    std::vector<VornaEngine::Vector3> positions;
    std::vector<VornaEngine::Color> plainColors;
    for (const Managed::Ref<UISprite>& sprite : scene.sprites)
    {
        positions.push_back(sprite->GetTransform()->GetLocalPosition());
        plainColors.push_back(sprite->GetColor());
    }
    // The list's panel draws only the quads its clip keeps.
    const int32_t drawn = upload.vertices->GetLength() / 4;
    const int32_t remade = std::min(drawn, kind == kHeadsUpRebuild ? kHeadsUpSprites : kind == kHeadsUpColorChange ? kHeadsUpSprites - kHeadsUpListItems : 0);
    // Each sprite's state where the frame reads it: its enabled flag, its transform's changed
    // flag and its colour. (The look once compared copies kept in plain arrays, which no change
    // to a sprite ever reaches.)
    std::vector<Managed::Ref<VornaEngine::Transform>> transforms;
    for (const Managed::Ref<UISprite>& sprite : scene.sprites)
        transforms.push_back(sprite->GetTransform());
    std::vector<VornaEngine::Color> seenColors = plainColors;
    // Every sprite is looked at for a move or a new colour.
    const auto lookAtSprites = [&] {
        int32_t changed = 0;
        for (size_t i = 0; i < scene.sprites.size(); ++i)
        {
            if (!scene.sprites[i]->GetEnabled())
                continue;
            changed += transforms[i]->GetHasChanged() ? 1 : 0;
            const VornaEngine::Color c = scene.sprites[i]->GetColor();
            const VornaEngine::Color& was = seenColors[i];
            changed += c.r != was.r || c.g != was.g || c.b != was.b || c.a != was.a ? 1 : 0;
        }
        benchmark::DoNotOptimize(changed);
    };
    const auto baseline = [&] {
        // A forced rebuild is a pass of its own before the frame's pass: the rebuild frame looks
        // at every sprite twice, as the measured one does.
        lookAtSprites();
        if (kind == kHeadsUpRebuild)
            lookAtSprites();
        if (kind == kHeadsUpScroll)
        {
            // A moved clip decides anew which listed sprites it shows: each one's corners in
            // the panel against the clip region.
            const VornaEngine::Matrix4x4 panelFromWorld = scene.panels[1]->GetCachedTransform()->GetWorldToLocalMatrix();
            const VornaEngine::Vector4 clip = scene.panels[1]->GetFinalClipRegion();
            int32_t shown = 0;
            for (int32_t i = kHeadsUpSprites - kHeadsUpListItems; i < kHeadsUpSprites; ++i)
            {
                bool inside = false;
                for (int k = 0; k < 4; ++k)
                {
                    const VornaEngine::Vector3 corner = VornaEngine::Matrix4x4::TransformPointAffine(
                        panelFromWorld, transforms[size_t(i)]->TransformPoint(VornaEngine::Vector3{k < 2 ? -10.0f : 10.0f, k % 2 == 0 ? -10.0f : 10.0f, 0.0f}));
                    inside = inside || (std::abs(corner.x - clip.x) <= clip.z * 0.5f && std::abs(corner.y - clip.y) <= clip.w * 0.5f);
                }
                shown += inside ? 1 : 0;
            }
            benchmark::DoNotOptimize(shown);
        }
        if (remade == 0)
            return;
        static const float kCornerX[4] = {-10.0f, -10.0f, 10.0f, 10.0f}, kCornerY[4] = {-10.0f, 10.0f, 10.0f, -10.0f};
        static const float kU[4] = {0.0f, 0.0f, 1.0f, 1.0f}, kV[4] = {0.0f, 1.0f, 1.0f, 0.0f};
        // A rebuild batches anew: each remade sprite's atlas, and a changed atlas's material, say
        // which run it joins.
        UIAtlas* runAtlas = nullptr;
        VornaEngine::Material* runMaterial = nullptr;
        int32_t runs = 0;
        // Whatever remakes a sprite's quad asks first whether the sprite is drawn: enabled, on an
        // active object.
        int32_t drawnNow = 0;
        for (int32_t i = 0; i < remade; ++i)
        {
            drawnNow += scene.sprites[size_t(i)]->GetIsActiveAndEnabled() ? 1 : 0;
            if (kind == kHeadsUpRebuild)
                if (UIAtlas* atlas = scene.sprites[size_t(i)]->atlas.Get(); atlas != runAtlas)
                {
                    runAtlas = atlas;
                    VornaEngine::Material* material = atlas != nullptr ? atlas->DrawMaterialPointer() : nullptr;
                    runs += material != runMaterial ? 1 : 0;
                    runMaterial = material;
                }
            const VornaEngine::Vector3& p = positions[size_t(i)];
            const VornaEngine::Color& c = plainColors[size_t(i)];
            const VornaEngine::Color32 c32{uint8_t(c.r * 255.0f + 0.5f), uint8_t(c.g * 255.0f + 0.5f), uint8_t(c.b * 255.0f + 0.5f), uint8_t(c.a * 255.0f + 0.5f)};
            for (int k = 0; k < 4; ++k)
            {
                upload.vertices->At<VornaEngine::Vector3>(4 * i + k) = VornaEngine::Vector3{p.x + kCornerX[k], p.y + kCornerY[k], p.z};
                upload.uvs->At<VornaEngine::Vector2>(4 * i + k) = VornaEngine::Vector2{kU[k] * 0.0625f, kV[k] * 0.0625f};
                upload.colors->At<VornaEngine::Color32>(4 * i + k) = c32;
            }
        }
        benchmark::DoNotOptimize(runs);
        benchmark::DoNotOptimize(drawnNow);
        mesh->SetVertices(upload.vertices.Get());
        mesh->SetUV(upload.uvs.Get());
        mesh->SetColors32(upload.colors.Get());
        mesh->SetTriangles(upload.triangles.Get());
        benchmark::DoNotOptimize(mesh.Get());
    };
    for (auto _ : state)
        frame();
    state.counters["vertices"] = double(upload.vertices->GetLength());
    ReportSpeedup(state, frame, baseline, 100);
    VornaEngine::Object::DestroyImmediate(mesh.Get(), false);
    DestroyHeadsUpScene(scene);
}
BENCHMARK(HeadsUpFrame)->ArgName("case")->DenseRange(kHeadsUpIdle, kHeadsUpRebuild)->Unit(benchmark::kMicrosecond);
