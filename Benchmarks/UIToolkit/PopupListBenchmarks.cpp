// Opening and closing a popup list of 50 items (the list object, its own panel, background,
// highlight, 50 labels with listeners and row colliders, layout and placement) against creating
// the same 50 labels with their texts and colliders directly under an object and destroying it.
// "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Internal/BitmapFont.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UISpriteInfo.h"
#include "UIToolkit/UI/UIWidget.h"

static void OpeningAPopupListOfFiftyItems(benchmark::State& state)
{
    using System::String;
    constexpr int32_t kItems = 50;
    StartUIToolkitBenchEngine();
    Managed::Ref<UIAtlas> atlas = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIAtlas>();
    for (const char* name : {"bg", "hl"})
    {
        Managed::Ref<UISpriteInfo> info = Managed::New<UISpriteInfo>();
        info->name = String::New(name);
        info->SetArea(0, 0, 16, 16);
        atlas->spriteInfos->Add(info);
    }
    Managed::Ref<UIFont> font = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIFont>();
    font->fontData->glyphSize = 16;
    for (char c = '0'; c <= 'z'; ++c)
        font->fontData->FindGlyph(c, true)->advance = 10;
    Managed::Ref<VornaEngine::GameObject> root = UIToolkitBenchObject(nullptr);
    root->AddComponentOfType<UIPanel>()->Start();
    Managed::Ref<VornaEngine::GameObject> control = UIToolkitBenchObject(root.Get());
    control->AddComponentOfType<UIWidget>()->SetDimensions(100, 40);
    control->AddComponentOfType<VornaEngine::BoxCollider>();
    Managed::Ref<UIPopupList> popup = control->AddComponentOfType<UIPopupList>();
    popup->atlas = atlas;
    popup->bitmapFont = font;
    popup->backgroundSprite = String::New("bg");
    popup->highlightSprite = String::New("hl");
    popup->animated = false;
    std::vector<Managed::Ref<String>> texts;
    for (int32_t i = 0; i < kItems; ++i)
    {
        texts.push_back(String::New(("item " + std::to_string(i)).c_str()));
        popup->AddItem(texts.back().Get());
    }
    const auto open = [&] {
        popup->Show();
        benchmark::DoNotOptimize(popup->labels->size);
        // No frame runs here to carry out the close's destroy, so the list goes at once.
        Managed::Ref<VornaEngine::GameObject> list = UIPopupList::listObject;
        popup->CloseSelf();
        VornaEngine::Object::DestroyImmediate(list.Get(), false);
    };
    const auto direct = [&] {
        Managed::Ref<VornaEngine::GameObject> list = UIToolkitBenchObject(root.Get());
        for (int32_t i = 0; i < kItems; ++i)
        {
            Managed::Ref<UILabel> label = XeloTools::AddWidgetChild<UILabel>(list.Get(), 2);
            label->SetBitmapFont(font.Get());
            label->SetText(texts[size_t(i)].Get());
            XeloTools::CreateWidgetCollider(label->GetGameObject().Get(), false);
        }
        VornaEngine::Object::DestroyImmediate(list.Get(), false);
    };
    popup->Show();
    if (popup->labels->size != kItems)
        state.SkipWithError("the list did not open");
    popup->CloseSelf();
    for (auto _ : state)
        open();
    ReportSpeedup(state, open, direct, 50);
    VornaEngine::Object::DestroyImmediate(root.Get(), false);
}
BENCHMARK(OpeningAPopupListOfFiftyItems)->Unit(benchmark::kMicrosecond);
