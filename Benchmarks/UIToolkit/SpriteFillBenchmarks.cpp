// The sliced fill of 1,000 atlas sprites into the reused geometry lists of a frame against
// appending the same precomputed 36,000 vertices, texture coordinates and colours to plain
// arrays in a loop. "speedup" is baseline time / measured time.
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
    std::vector<Vector3> sourceVerts;
    std::vector<Vector2> sourceUvs;
    std::vector<Color32> sourceCols;
    for (int32_t i = 0; i < verts->size; ++i)
    {
        sourceVerts.push_back((*verts)[i]);
        sourceUvs.push_back((*uvs)[i]);
        sourceCols.push_back((*cols)[i]);
    }
    std::vector<Vector3> plainVerts;
    std::vector<Vector2> plainUvs;
    std::vector<Color32> plainCols;
    plainVerts.reserve(sourceVerts.size());
    plainUvs.reserve(sourceUvs.size());
    plainCols.reserve(sourceCols.size());
    auto baseline = [&] {
        plainVerts.clear();
        plainUvs.clear();
        plainCols.clear();
        for (size_t i = 0; i < sourceVerts.size(); ++i)
        {
            plainVerts.push_back(sourceVerts[i]);
            plainUvs.push_back(sourceUvs[i]);
            plainCols.push_back(sourceCols[i]);
        }
        benchmark::DoNotOptimize(plainVerts.data());
    };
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
