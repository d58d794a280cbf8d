// The sliced fill of 1,000 atlas sprites into the reused geometry lists of a frame against the
// same nine-slice geometry made plainly into reused arrays: per sprite its four column and four
// row edges from its size, centred pivot and borders, the four texture columns and rows from
// the outer and inner rectangles, and its colour, then the nine quads' 36 vertices, texture
// coordinates and colours (checked equal to the fill's). The baseline once only copied the
// fill's own 36,000 results, made beforehand. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISprite.h"

namespace
{
constexpr int kFilledSprites = 1000;
}

static void SlicedFillOfAThousandSprites(benchmark::State& state)
{
    using VornaEngine::Color32;
    using VornaEngine::Vector2;
    using VornaEngine::Vector3;
    StartUIToolkitBenchEngine();
    Managed::Ref<UIAtlas> atlas = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIAtlas>();
    Managed::Ref<UISpriteInfo> info = Managed::New<UISpriteInfo>();
    info->name = System::String::New("panel");
    info->SetArea(0, 0, 32, 32);
    info->SetInsets(8, 8, 8, 8);
    atlas->spriteInfos->Add(info);
    Managed::Ref<VornaEngine::GameObject> root = UIToolkitBenchObject(nullptr);
    root->AddComponentOfType<UIPanel>()->Start();
    std::vector<Managed::Ref<UISprite>> sprites;
    for (int i = 0; i < kFilledSprites; ++i)
    {
        Managed::Ref<UISprite> sprite = UIToolkitBenchObject(root.Get())->AddComponentOfType<UISprite>();
        sprite->SetSpriteType(UISpriteBase::Sliced);
        sprite->SetAtlas(atlas.Get());
        sprite->SetSpriteName(info->name.Get());
        sprite->SetDimensions(100 + i % 7, 40 + i % 5);
        sprite->Start();
        sprites.push_back(sprite);
    }
    Managed::Ref<GrowList<Vector3>> verts = Managed::New<GrowList<Vector3>>();
    Managed::Ref<GrowList<Vector2>> uvs = Managed::New<GrowList<Vector2>>();
    Managed::Ref<GrowList<Color32>> cols = Managed::New<GrowList<Color32>>();
    const VornaEngine::Rect outer{0.0f, 0.75f, 0.125f, 0.25f}, inner{0.03125f, 0.8125f, 0.0625f, 0.125f};
    auto fill = [&] {
        verts->Clear();
        uvs->Clear();
        cols->Clear();
        for (Managed::Ref<UISprite>& sprite : sprites)
            sprite->Fill(verts.Get(), uvs.Get(), cols.Get(), outer, inner);
        benchmark::DoNotOptimize(verts->buffer.Get());
    };
    fill();
    // What each sprite's fill reads: its size and colour (the pivot is centred, the borders 8
    // pixels at a pixel size of 1).
    struct PlainSprite
    {
        float width, height;
        Color32 color;
    };
    std::vector<PlainSprite> plainSprites;
    for (Managed::Ref<UISprite>& sprite : sprites)
        plainSprites.push_back({float(sprite->width), float(sprite->height), VornaEngine::Color32::FromColor(sprite->color)});
    constexpr float kBorder = 8.0f;
    std::vector<Vector3> plainVerts;
    std::vector<Vector2> plainUvs;
    std::vector<Color32> plainCols;
    plainVerts.reserve(size_t(verts->size));
    plainUvs.reserve(size_t(verts->size));
    plainCols.reserve(size_t(verts->size));
    auto baseline = [&] {
        plainVerts.clear();
        plainUvs.clear();
        plainCols.clear();
        const float s[4] = {outer.GetXMin(), inner.GetXMin(), inner.GetXMax(), outer.GetXMax()};
        const float t[4] = {outer.GetYMin(), inner.GetYMin(), inner.GetYMax(), outer.GetYMax()};
        for (const PlainSprite& sprite : plainSprites)
        {
            const float x0 = -0.5f * sprite.width, y0 = -0.5f * sprite.height;
            const float x3 = x0 + sprite.width, y3 = y0 + sprite.height;
            const float x[4] = {x0, x0 + kBorder, x3 - kBorder, x3};
            const float y[4] = {y0, y0 + kBorder, y3 - kBorder, y3};
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r)
                {
                    plainVerts.push_back(Vector3{x[c], y[r], 0.0f});
                    plainVerts.push_back(Vector3{x[c], y[r + 1], 0.0f});
                    plainVerts.push_back(Vector3{x[c + 1], y[r + 1], 0.0f});
                    plainVerts.push_back(Vector3{x[c + 1], y[r], 0.0f});
                    plainUvs.push_back(Vector2{s[c], t[r]});
                    plainUvs.push_back(Vector2{s[c], t[r + 1]});
                    plainUvs.push_back(Vector2{s[c + 1], t[r + 1]});
                    plainUvs.push_back(Vector2{s[c + 1], t[r]});
                    for (int k = 0; k < 4; ++k)
                        plainCols.push_back(sprite.color);
                }
        }
        benchmark::DoNotOptimize(plainVerts.data());
    };
    baseline();
    bool same = plainVerts.size() == size_t(verts->size);
    for (int32_t i = 0; same && i < verts->size; ++i)
    {
        const Vector3 v = (*verts)[i];
        const Vector2 u = (*uvs)[i];
        const Color32 c = (*cols)[i];
        same = v.x == plainVerts[size_t(i)].x && v.y == plainVerts[size_t(i)].y && v.z == plainVerts[size_t(i)].z && u.x == plainUvs[size_t(i)].x &&
               u.y == plainUvs[size_t(i)].y && c.r == plainCols[size_t(i)].r && c.g == plainCols[size_t(i)].g && c.b == plainCols[size_t(i)].b &&
               c.a == plainCols[size_t(i)].a;
    }
    if (!same)
    {
        state.SkipWithError("the plain fill made other geometry");
        return;
    }
    for (auto _ : state)
        fill();
    state.counters["vertices"] = double(verts->size);
    ReportSpeedup(state, fill, baseline, 50);
    for (Managed::Ref<UISprite>& sprite : sprites)
        VornaEngine::Object::DestroyImmediate(sprite->GetGameObject().Get(), false);
    VornaEngine::Object::DestroyImmediate(root.Get(), false);
    VornaEngine::Object::DestroyImmediate(atlas->GetGameObject().Get(), false);
}
BENCHMARK(SlicedFillOfAThousandSprites)->Unit(benchmark::kMicrosecond);
