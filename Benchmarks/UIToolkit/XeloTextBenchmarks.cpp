// The text engine on the dynamic DejaVu Sans font: printing and wrapping a 500-character text
// with colour and style markup, each against a plain loop that looks every character's glyph up
// once (the least any layout of the text does); and a frame of labels changing their texts. "speedup"
// is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Text/BenchDynamicFont.h"
#include "Benchmarks/UIToolkit/UIToolkitBenchEngine.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"

namespace
{
constexpr int32_t kXeloBenchTextLength = 500;

// A device without a GPU and the font, made once.
Managed::Ref<VornaEngine::Font> XeloBenchFont()
{
    static Managed::Ref<VornaEngine::Font> s_Font = [] {
        StartUIToolkitBenchEngine();
        GfxDevice* device = CreateBackendGfxDevice(GfxDeviceRenderer::Null);
        device->GetMutableCapabilities().maxTextureSize = 4096;
        InstallGfxDevice(device);
        Font* font = MakeBenchDynamicFont(BenchDejaVuBytes());
        return Managed::Ref<VornaEngine::Font>(static_cast<VornaEngine::Font*>(GetOrCreateScriptingWrapper(font)));
    }();
    return s_Font;
}

Managed::Ref<System::String> XeloBenchText()
{
    const char* const pieces[] = {"[FF8000]riders[-] ", "[b]jump[/b] ", "the ramp ", "[i]and[/i] ", "[80]land[-] ", "cleanly, "};
    std::string text;
    for (int32_t i = 0; int32_t(text.size()) < kXeloBenchTextLength; ++i)
        text += pieces[i % 6];
    text.resize(kXeloBenchTextLength);
    return System::String::New(text.c_str());
}

void XeloBenchSettings()
{
    XeloText::ResetSettings();
    XeloText::settings.dynamicFont = XeloBenchFont();
    XeloText::settings.fontSize = 16;
    XeloText::settings.encoding = true;
    XeloText::settings.wrapWidth = 300;
    XeloText::settings.boxWidth = 300;
    XeloText::settings.alignment = XeloText::Center;
    XeloText::RefreshMetrics(true);
}

// The plain loop: one glyph lookup per character, the pen advanced.
float XeloBenchLookupEach(System::String* text)
{
    XeloText::RequestGlyphs(text);
    float x = 0.0f;
    for (int32_t i = 0; i < text->GetLength(); ++i)
        if (XeloText::GlyphQuad* glyph = XeloText::LookupGlyph(text->GetChars()[i], 0))
            x += glyph->advance;
    return x;
}
}

static void PrintGlyphsOfAMarkupText(benchmark::State& state)
{
    using VornaEngine::Color32;
    using VornaEngine::Vector2;
    using VornaEngine::Vector3;
    XeloBenchSettings();
    Managed::Ref<System::String> text = XeloBenchText();
    Managed::Ref<GrowList<Vector3>> verts = Managed::New<GrowList<Vector3>>();
    Managed::Ref<GrowList<Vector2>> uvs = Managed::New<GrowList<Vector2>>();
    Managed::Ref<GrowList<Color32>> cols = Managed::New<GrowList<Color32>>();
    auto print = [&] {
        verts->Clear();
        uvs->Clear();
        cols->Clear();
        XeloText::PrintGlyphs(text.Get(), verts.Get(), uvs.Get(), cols.Get());
        benchmark::DoNotOptimize(verts->buffer.Get());
    };
    auto baseline = [&] { benchmark::DoNotOptimize(XeloBenchLookupEach(text.Get())); };
    for (auto _ : state)
        print();
    state.counters["vertices"] = double(verts->size);
    ReportSpeedup(state, print, baseline, 200);
    XeloText::ResetSettings();
}
BENCHMARK(PrintGlyphsOfAMarkupText)->Unit(benchmark::kMicrosecond);

static void WrapToWidthOfAMarkupText(benchmark::State& state)
{
    XeloBenchSettings();
    Managed::Ref<System::String> text = XeloBenchText();
    Managed::Ref<System::String> wrapped;
    auto wrap = [&] {
        benchmark::DoNotOptimize(XeloText::WrapToWidth(text.Get(), wrapped, true, false, false));
    };
    auto baseline = [&] { benchmark::DoNotOptimize(XeloBenchLookupEach(text.Get())); };
    for (auto _ : state)
        wrap();
    ReportSpeedup(state, wrap, baseline, 200);
    XeloText::ResetSettings();
}
BENCHMARK(WrapToWidthOfAMarkupText)->Unit(benchmark::kMicrosecond);

// A frame of 40 labels on the dynamic font, each given a new text, so each processes it again
// (wraps it to its 300 x 40 box and measures it) and prints it placed from its pivot, against
// the same work done directly on the 40 texts: the labels' settings loaded once, then per text
// a wrap, a measure, a print and the pivot's shift. The direct vertices are checked equal to the
// labels'. (The direct form had only printed the texts, without the wrap and measure a new text
// needs.)
static void FortyLabelsChangeTheirText(benchmark::State& state)
{
    using VornaEngine::Color32;
    using VornaEngine::Vector2;
    using VornaEngine::Vector3;
    constexpr int32_t kLabels = 40;
    XeloBenchSettings();
    Managed::Ref<UIPanel> panel = UIToolkitBenchObject(nullptr)->AddComponentOfType<UIPanel>();
    panel->Start();
    std::vector<Managed::Ref<UILabel>> labels;
    std::vector<Managed::Ref<System::String>> texts[2];
    for (int32_t i = 0; i < kLabels; ++i)
    {
        Managed::Ref<UILabel> label = UIToolkitBenchObject(panel->GetGameObject().Get())->AddComponentOfType<UILabel>();
        label->SetEffectiveDynamicFont(XeloBenchFont().Get());
        label->SetDimensions(300, 40);
        label->Start();
        labels.push_back(label);
        for (int32_t k = 0; k < 2; ++k)
            texts[k].push_back(System::String::New(("Score [FFD000]" + std::to_string(1000 * i + 7 * k) + "[-] [b]combo[/b] x" +
                                                    std::to_string(k + 2))
                                                       .c_str()));
    }
    Managed::Ref<GrowList<Vector3>> verts = Managed::New<GrowList<Vector3>>();
    Managed::Ref<GrowList<Vector2>> uvs = Managed::New<GrowList<Vector2>>();
    Managed::Ref<GrowList<Color32>> cols = Managed::New<GrowList<Color32>>();
    int32_t frame = 0;
    // Each form's vertices of a frame, when asked.
    std::vector<Vector3>* kept = nullptr;
    const auto keep = [&] {
        if (kept != nullptr)
            kept->insert(kept->end(), &(*verts)[0], &(*verts)[0] + verts->size);
    };
    auto labelFrame = [&] {
        const int32_t set = ++frame & 1;
        for (int32_t i = 0; i < kLabels; ++i)
        {
            verts->Clear();
            uvs->Clear();
            cols->Clear();
            labels[size_t(i)]->SetText(texts[set][size_t(i)].Get());
            labels[size_t(i)]->FillGeometry(verts.Get(), uvs.Get(), cols.Get());
            benchmark::DoNotOptimize(verts->buffer.Get());
            keep();
        }
    };
    auto direct = [&] {
        const int32_t set = ++frame & 1;
        UILabel& first = *labels[0];
        first.ApplyTextSettings();
        XeloText::settings.tint = first.GetColor();
        const float width = float(first.GetWidth());
        const float height = float(first.GetHeight());
        const Vector2 pivot = first.GetPivotOffset();
        Managed::Ref<System::String> wrapped;
        for (int32_t i = 0; i < kLabels; ++i)
        {
            verts->Clear();
            uvs->Clear();
            cols->Clear();
            XeloText::RefreshMetrics(false);
            XeloText::WrapToWidth(texts[set][size_t(i)].Get(), wrapped, true, false, false);
            const Vector2 measured = XeloText::MeasureText(wrapped.Get());
            XeloText::PrintGlyphs(wrapped.Get(), verts.Get(), uvs.Get(), cols.Get());
            // Placed from the pivot: across the box, and the measured height within it.
            using VornaEngine::Mathf;
            const float fx = float(Mathf::RoundToInteger(Mathf::LerpClamped(0.0f, -width, pivot.x)));
            const float fy = float(Mathf::RoundToInteger(Mathf::LerpClamped(height, 0.0f, pivot.y) +
                                                         Mathf::LerpClamped(measured.y - height, 0.0f, pivot.y)));
            for (int32_t v = 0; v < verts->size; ++v)
            {
                (*verts)[v].x += fx;
                (*verts)[v].y += fy;
            }
            benchmark::DoNotOptimize(verts->buffer.Get());
            keep();
        }
    };
    std::vector<Vector3> byLabels;
    std::vector<Vector3> byDirect;
    for (std::vector<Vector3>* into : {&byLabels, &byDirect})
    {
        kept = into;
        frame = 0;
        if (into == &byLabels)
            labelFrame();
        else
            direct();
    }
    kept = nullptr;
    if (byLabels.empty() || byLabels.size() != byDirect.size() ||
        !std::equal(byLabels.begin(), byLabels.end(), byDirect.begin(),
                    [](const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }))
        state.SkipWithError("the direct vertices differ from the labels'");
    for (auto _ : state)
        labelFrame();
    state.counters["vertices"] = double(verts->size);
    ReportSpeedup(state, labelFrame, direct, 100);
    for (Managed::Ref<UILabel>& label : labels)
        label->SetEnabled(false);
    XeloText::ResetSettings();
}
BENCHMARK(FortyLabelsChangeTheirText)->Unit(benchmark::kMicrosecond);
