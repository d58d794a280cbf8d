// Dynamic-font hot paths against plain baselines in the same run: a warm frame of 200 labels of
// 20 characters (CacheFontForText and GetCharacterRenderInfo per character) against two
// std::lower_bound passes over the same flat glyph array per label, the first marking each glyph
// used as the cache check must, the second reading it (the baseline once made the reading pass
// only), and a cold rebuild of the texture with 285
// glyphs (every glyph rasterised and packed again) against FT_Load_Char + FT_Render_Glyph of
// the same glyphs, and the layout of a 2,000-character rich text against summing the same
// advances in a plain loop, and 300 unchanged labels a frame through the generator cache
// against a linear scan of 300 plain keys. The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <cstdarg>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Utilities/UTF16String.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int32_t kLabels = 200;
constexpr int32_t kLabelLength = 20;
const int32_t kRebuildSizes[] = {16, 24, 32};

bool QuietConsole(int, const char*, va_list)
{
    return false;
}

std::vector<char> FontBytes()
{
    std::ifstream file(kFontFile, std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The classes and a device without a GPU for the whole run; a dynamic DejaVu Sans font.
Font& BenchFont()
{
    static Font* s_Font = [] {
        SetPrintConsoleHook(&QuietConsole);
        GfxDevice* device = CreateBackendGfxDevice(GfxDeviceRenderer::Null);
        device->GetMutableCapabilities().maxTextureSize = 4096;
        InstallGfxDevice(device);
        InvokeCoreClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeShadersClassRegistrations();
        InvokeMeshClassRegistrations();
        Font::StaticRegisterClassID();
        StartRegisteredClassesForTests();
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        Font* font = static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        font->Reset();
        const std::vector<char> bytes = FontBytes();
        font->m_FontData.assign(bytes.begin(), bytes.end());
        font->m_FontNames = {"DejaVu Sans"};
        font->m_FontSize = 16;
        font->m_ConvertCase = Font::kDynamicConvertCase;
        font->m_Texture = PPtr<Texture>(texture->GetInstanceID());
        font->AwakeFromLoad(kAwakeFromLoadDefault);
        SetPrintConsoleHook(nullptr);
        return font;
    }();
    return *s_Font;
}

// 200 labels of 20 printable characters each.
std::vector<std::vector<uint16_t>> MakeLabels()
{
    std::vector<std::vector<uint16_t>> labels(kLabels);
    for (int32_t l = 0; l < kLabels; ++l)
        for (int32_t c = 0; c < kLabelLength; ++c)
            labels[size_t(l)].push_back(uint16_t(' ' + (l * 7 + c * 13) % 95));
    return labels;
}

struct WarmFrameFixture
{
    Font& font = BenchFont();
    std::vector<std::vector<uint16_t>> labels = MakeLabels();
    std::vector<CharacterInfo> flat;
    float sink = 0.0f;
    WarmFrameFixture()
    {
        for (const auto& label : labels)
            font.CacheFontForText(label.data(), kLabelLength, 0, 0, nullptr, 1.0f);
        const auto& cache = font.GetCharacterCache();
        flat.assign(cache.begin(), cache.end());
    }
    void Frame()
    {
        Rectf vert, uv;
        bool flipped = false;
        for (const auto& label : labels)
        {
            font.CacheFontForText(label.data(), kLabelLength, 0, 0, nullptr, 1.0f);
            for (uint16_t code : label)
            {
                font.GetCharacterRenderInfo(code, 0, 0, 1.0f, vert, uv, flipped);
                sink += uv.x;
            }
        }
        benchmark::DoNotOptimize(sink);
    }
    void LowerBound()
    {
        const auto find = [&](uint16_t code) {
            CharacterInfo key;
            key.index = code;
            key.size = 16;
            const auto found = std::lower_bound(flat.begin(), flat.end(), key, &CharacterInfoKeyLess);
            return found != flat.end() && CharacterInfoKeyEqual(*found, key) ? &*found : nullptr;
        };
        const int32_t frame = GetFontFrameCount();
        for (const auto& label : labels)
        {
            for (uint16_t code : label)
                if (CharacterInfo* found = find(code))
                    found->lastUsedInFrame = frame;
            for (uint16_t code : label)
                if (const CharacterInfo* found = find(code))
                    sink += found->uv.x;
        }
        benchmark::DoNotOptimize(sink);
    }
};

static void BM_WarmFrame200Labels(benchmark::State& state)
{
    WarmFrameFixture fixture;
    for (auto _ : state)
        fixture.Frame();
    state.SetItemsProcessed(state.iterations() * kLabels * kLabelLength);
    ReportSpeedup(state, [&] { fixture.Frame(); }, [&] { fixture.LowerBound(); }, 200);
}
BENCHMARK(BM_WarmFrame200Labels);

struct RebuildFixture
{
    Font& font = BenchFont();
    std::vector<uint16_t> printable;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<char> bytes = FontBytes();
    RebuildFixture()
    {
        for (uint16_t c = ' '; c < 127; ++c)
            printable.push_back(c);
        InitFreeTypeWithMemory(&library, GetFreeTypeAllocator());
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0, &face);
    }
    ~RebuildFixture()
    {
        FT_Done_Face(face);
        DoneFreeTypeWithMemory(library);
    }
    void Rebuild()
    {
        font.ResetCachedTexture();
        for (int32_t size : kRebuildSizes)
            font.CacheFontForText(printable.data(), int32_t(printable.size()), size, 0, nullptr, 1.0f);
    }
    void RenderOnly()
    {
        for (int32_t size : kRebuildSizes)
        {
            FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64), 72, 72);
            for (uint16_t code : printable)
            {
                FT_Load_Char(face, code, FT_LOAD_NO_HINTING);
                FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
                benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
            }
        }
    }
};

static void BM_ColdRebuild285Glyphs(benchmark::State& state)
{
    RebuildFixture fixture;
    for (auto _ : state)
        fixture.Rebuild();
    state.SetItemsProcessed(state.iterations() * 285);
    ReportSpeedup(state, [&] { fixture.Rebuild(); }, [&] { fixture.RenderOnly(); }, 30);
}
BENCHMARK(BM_ColdRebuild285Glyphs);

static void BM_FreeTypeLoadAndRender285Glyphs(benchmark::State& state)
{
    RebuildFixture fixture;
    for (auto _ : state)
        fixture.RenderOnly();
    state.SetItemsProcessed(state.iterations() * 285);
}
BENCHMARK(BM_FreeTypeLoadAndRender285Glyphs);

// 2,000 characters of words with bold and colour tags every few words.
std::vector<uint16_t> MakeRichText()
{
    std::string text;
    for (int32_t word = 0;; ++word)
    {
        const std::string token = word % 5 == 0 ? "<b>bold</b> " : word % 7 == 0 ? "<color=#ff0000>red</color> " : "words ";
        if (text.size() + token.size() > 2000)
            break;
        text += token;
    }
    text.resize(2000, 'x');
    return std::vector<uint16_t>(text.begin(), text.end());
}

struct LayoutFixture
{
    Font& font = BenchFont();
    std::vector<uint16_t> text = MakeRichText();
    dynamic_array<UIVertex> vertices{kMemTempAlloc};
    float sink = 0.0f;
    LayoutFixture() { vertices.resize(text.size() * 4 + 4); }
    void Layout()
    {
        TextLayoutSettings settings;
        settings.richText = true;
        settings.extents = Vector2f(400.0f, 1.0e6f);
        TextLayout layout(text.data(), int32_t(text.size()), font, settings, vertices);
        layout.Prepare();
        layout.Run();
        sink += layout.GetRect().width;
        benchmark::DoNotOptimize(sink);
    }
    void SumAdvances()
    {
        for (uint16_t code : text)
            sink += font.GetCharacterAdvance(code, 0, 0, 1.0f);
        benchmark::DoNotOptimize(sink);
    }
};

static void BM_Layout2000RichCharacters(benchmark::State& state)
{
    LayoutFixture fixture;
    for (auto _ : state)
        fixture.Layout();
    state.SetItemsProcessed(state.iterations() * 2000);
    ReportSpeedup(state, [&] { fixture.Layout(); }, [&] { fixture.SumAdvances(); }, 100);
}
BENCHMARK(BM_Layout2000RichCharacters);

constexpr int32_t kCachedLabels = 300;

struct PlainLabelKey
{
    const UTF16String* text;
    int32_t fontID;
    int32_t anchor;
    uint32_t color;
};

struct CacheFixture
{
    Font& font = BenchFont();
    std::vector<UTF16String> texts;
    std::vector<PlainLabelKey> keys;
    size_t sink = 0;
    CacheFixture()
    {
        for (int32_t i = 0; i < kCachedLabels; ++i)
            texts.emplace_back(("label " + std::to_string(i)).c_str());
        for (const UTF16String& text : texts)
            keys.push_back({&text, font.GetInstanceID(), 0, 0xFFFFFFFFu});
        Frame();
    }
    ~CacheFixture() { TextMeshGeneratorCache::Flush(); }
    void Frame()
    {
        for (const UTF16String& text : texts)
        {
            TextGeneratorRequest request;
            request.text = &text;
            request.font = &font;
            request.tabSize = 4.0f;
            sink += size_t(TextMeshGeneratorCache::Get(request, 1) != nullptr);
        }
        benchmark::DoNotOptimize(sink);
    }
    void PlainScan()
    {
        for (const UTF16String& text : texts)
            for (const PlainLabelKey& key : keys)
                if (key.fontID == font.GetInstanceID() && key.anchor == 0 && key.color == 0xFFFFFFFFu &&
                    key.text->GetLength() == text.GetLength() &&
                    std::equal(text.GetText(), text.GetText() + text.GetLength(), key.text->GetText()))
                {
                    ++sink;
                    break;
                }
        benchmark::DoNotOptimize(sink);
    }
};

static void BM_Cache300UnchangedLabels(benchmark::State& state)
{
    CacheFixture fixture;
    for (auto _ : state)
        fixture.Frame();
    state.SetItemsProcessed(state.iterations() * kCachedLabels);
    ReportSpeedup(state, [&] { fixture.Frame(); }, [&] { fixture.PlainScan(); }, 50);
}
BENCHMARK(BM_Cache300UnchangedLabels);
}
