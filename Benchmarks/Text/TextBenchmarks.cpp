// Dynamic-font hot paths against plain baselines in the same run: a warm frame of 200 labels of
// 20 characters (CacheFontForText and GetCharacterRenderInfo per character) against two
// std::lower_bound passes over the same flat glyph array per label, the first marking each glyph
// used as the cache check must, the second reading it (the baseline once made the reading pass
// only), and a cold rebuild of the texture with 285
// glyphs (every glyph rasterised and packed again) against FT_Load_Char + FT_Render_Glyph of
// the same glyphs, and the layout of a 2,000-character rich text against a plain layout of the
// same text (its bold and colour tags read, each glyph checked in the cache and its render info
// found, four coloured vertices, a cursor and an advance per character, six indices per glyph,
// words wrapped at the same width with their vertices moved, a record per line; it once only
// summed the advances of every character, tags included), and 300 unchanged labels a frame through the generator cache
// against a linear scan of 300 plain keys. The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Text/BenchDynamicFont.h"

#include <algorithm>
#include <cstdlib>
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
// 200 labels of 20 characters make 4,000 items per warm frame, the number that benchmark reports
// as processed.
constexpr int32_t kLabels = 200;
constexpr int32_t kLabelLength = 20;
// The rebuild benchmarks take their literal 285 from this list: 95 printable characters at three
// sizes. Adding or removing a size means changing those literals too.
const int32_t kRebuildSizes[] = {16, 24, 32};

bool QuietConsole(int, const char*, va_list)
{
    return false;
}

// The classes and a device without a GPU for the whole run; a dynamic DejaVu Sans font.
Font& BenchFont()
{
    // The static's initialiser runs once, on the first call, and each fixture then shares the one
    // font and its glyph cache. The order matters: the device is installed and the classes are
    // registered and started before the font and its texture are produced from them. The quiet
    // hook covers only this setup and is taken off again before the font is returned.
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
        Font* font = MakeBenchDynamicFont(BenchDejaVuBytes());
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

// Holds the same glyphs twice: in the font's own cache, which Frame goes through, and in a flat
// copy, which LowerBound searches. The constructor caches all labels first, so the timed frames
// find their glyphs already rasterised.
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
        // The copy keeps the cache's iteration order and is not sorted here, so the binary search
        // below relies on that order being the one CharacterInfoKeyLess defines. Marks written to
        // the copy do not reach the font.
        flat.assign(cache.begin(), cache.end());
    }
    void Frame()
    {
        Rectf vert, uv;
        bool flipped = false;
        for (const auto& label : labels)
        {
            // The text is cached before its characters are looked up, as a caller drawing the
            // label would do, so this call is part of the measured cost even when nothing is
            // missing.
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
            // The font calls pass size 0, while this key spells out 16, the m_FontSize that
            // MakeBenchDynamicFont sets. If that size changes, this must follow, or the searches
            // match nothing and the baseline does less work than it should be timed for.
            key.size = 16;
            const auto found = std::lower_bound(flat.begin(), flat.end(), key, &CharacterInfoKeyLess);
            // lower_bound answers the first entry not less than the key, which may be a different
            // glyph or the end, so a hit needs the equality check as well.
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
    // The fixture is built outside the timed loop, so rasterising the labels for the first time is
    // not counted.
    WarmFrameFixture fixture;
    for (auto _ : state)
        fixture.Frame();
    state.SetItemsProcessed(state.iterations() * kLabels * kLabelLength);
    ReportSpeedup(state, [&] { fixture.Frame(); }, [&] { fixture.LowerBound(); }, 200);
}
BENCHMARK(BM_WarmFrame200Labels);

// Sets the font's full rebuild beside bare FreeType on the same characters and sizes. The face
// reads straight from bytes, since FT_New_Memory_Face does not copy its input, so that vector must
// stay alive and unchanged until the face is closed.
struct RebuildFixture
{
    Font& font = BenchFont();
    std::vector<uint16_t> printable;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<char> bytes = BenchDejaVuBytes();
    RebuildFixture()
    {
        // Codes 32 to 126, which makes 95 characters.
        for (uint16_t c = ' '; c < 127; ++c)
            printable.push_back(c);
        InitFreeTypeWithMemory(&library, GetFreeTypeAllocator());
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0, &face);
    }
    ~RebuildFixture()
    {
        // The face goes before the library that owns it. This body runs before the members are
        // destroyed, so bytes is still there when the face is closed.
        FT_Done_Face(face);
        DoneFreeTypeWithMemory(library);
    }
    void Rebuild()
    {
        // Without the reset only the first iteration would rasterise anything; later ones would
        // find each glyph in the cache. The font is shared, so this also drops glyphs other
        // fixtures cached, and each of those caches what it needs for itself.
        font.ResetCachedTexture();
        for (int32_t size : kRebuildSizes)
            font.CacheFontForText(printable.data(), int32_t(printable.size()), size, 0, nullptr, 1.0f);
    }
    void RenderOnly()
    {
        for (int32_t size : kRebuildSizes)
        {
            // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is a pixel, so size
            // 16 is passed as 1024 and gives 16 pixels. The zero width means the same as the
            // height.
            FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64), 72, 72);
            for (uint16_t code : printable)
            {
                // Loading fetches only the outline here; the next call turns it into a coverage
                // bitmap. The face has one glyph slot that each load overwrites, so the buffer is
                // consumed before the next character.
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

// Times the baseline of the rebuild benchmark by itself, which gives its absolute cost next to the
// ratio reported above.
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
        // The bold test comes first, so a word number divisible by both, such as 0 or 35, is bold.
        const std::string token = word % 5 == 0 ? "<b>bold</b> " : word % 7 == 0 ? "<color=#ff0000>red</color> " : "words ";
        if (text.size() + token.size() > 2000)
            break;
        text += token;
    }
    // The loop adds whole tokens only, so no tag is cut in half. It stops at 1,998 characters,
    // because another "words " would make 2,004, and two 'x' fill the text up to the 2,000 that
    // the benchmark counts as items.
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
    // The engine's layout of the text, 400 wide; answers how many lines it made.
    size_t Layout()
    {
        TextLayoutSettings settings;
        settings.richText = true;
        // The height is large enough not to limit the text. The width must equal the one in
        // PlainLayout, or the two layouts break their lines in different places.
        settings.extents = Vector2f(400.0f, 1.0e6f);
        TextLayout layout(text.data(), int32_t(text.size()), font, settings, vertices);
        layout.Prepare();
        layout.Run();
        sink += layout.GetRect().width;
        benchmark::DoNotOptimize(sink);
        return layout.GetLines().size();
    }
    // A plain rich-text layout: tags read from the characters, the line broken before the word
    // that passes the width.
    void PlainLayout()
    {
        const size_t n = text.size();
        // The member vectors are refilled rather than made anew, so after the first run they keep
        // their capacity and the timed runs do not allocate for them.
        plainVertices.assign(n * 4, UIVertex());
        plainCursors.assign(n, Vector2f(0.0f, 0.0f));
        plainAdvances.assign(n, 0.0f);
        plainIndices.clear();
        plainLines.clear();
        // The first line's record is written up front and each wrap adds one, so the number of
        // lines is the number of wraps plus one.
        plainLines.push_back(UILineInfo{0, font.m_FontSize, 0.0f});
        // Both stacks start with a default that the closing tags cannot pop, because they check
        // for more than one entry. That keeps back() valid even when a closing tag has no opening
        // one.
        std::vector<int32_t> styles{0};
        std::vector<ColorRGBA32> colors{ColorRGBA32(255, 255, 255, 255)};
        const float width = 400.0f;
        const float lineHeight = float(font.m_FontSize) * (1.0f + font.m_LineSpacing);
        float x = 0.0f, y = 0.0f, wordX = 0.0f, widest = 0.0f;
        size_t wordStart = 0;
        // Collapses a character's four vertices to the cursor, so tags and spaces draw nothing
        // while character i still owns vertices i * 4 to i * 4 + 3.
        const auto degenerate = [&](size_t i) {
            plainCursors[i] = Vector2f(x, y);
            for (size_t k = 0; k < 4; ++k)
                plainVertices[i * 4 + k].position = Vector3f(x, y, 0.0f);
        };
        for (size_t i = 0; i < n; ++i)
        {
            const uint16_t c = text[i];
            if (c == '<')
            {
                size_t end = i + 1;
                while (end < n && text[end] != '>')
                    ++end;
                const std::string tag(text.begin() + std::ptrdiff_t(i + 1), text.begin() + std::ptrdiff_t(std::min(end, n)));
                bool known = end < n;
                if (tag == "b")
                    styles.push_back(styles.back() | TextRenderingPrivate::kFontStyleBold);
                else if (tag == "/b" && styles.size() > 1)
                    styles.pop_back();
                else if (tag.size() == 13 && tag.compare(0, 7, "color=#") == 0)
                {
                    const unsigned long rgb = std::strtoul(tag.c_str() + 7, nullptr, 16);
                    colors.push_back(ColorRGBA32(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255));
                }
                else if (tag == "/color" && colors.size() > 1)
                    colors.pop_back();
                else
                    known = false;
                // A tag that is not recognised falls through, and its '<' is laid out like any
                // other character, followed by the rest of it.
                if (known)
                {
                    for (; i <= end; ++i)
                        degenerate(i);
                    // The loop above ends one past the '>', and the outer loop adds one again, so
                    // this step back keeps the character after the tag from being skipped.
                    --i;
                    continue;
                }
            }
            const int32_t style = styles.back();
            font.HasCharacterInTexture(c, 0, style, 1.0f);
            const CharacterInfo* info = font.FindCharacterInfo(c, 0, style, 1.0f);
            // A glyph without info takes no width and gets an empty quad, so the layout carries
            // on.
            const float advance = info != nullptr ? info->advance * font.GetTracking() : 0.0f;
            plainAdvances[i] = advance;
            plainCursors[i] = Vector2f(x, y);
            if (c == ' ')
            {
                degenerate(i);
                x += advance;
                // The next word starts after the space, tags included. The space skips the width
                // test below, so it may hang past the edge without causing a wrap.
                wordStart = i + 1;
                wordX = x;
                continue;
            }
            const Rectf vert = info != nullptr ? info->vert : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
            const Rectf uv = info != nullptr ? info->uv : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
            const float left = x + vert.x, right = left + vert.width, top = y - vert.y, bottom = top - vert.height;
            const Vector3f corners[4] = {{left, top, 0.0f}, {right, top, 0.0f}, {right, bottom, 0.0f}, {left, bottom, 0.0f}};
            const Vector2f uvs[4] = {{uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}, {uv.x, uv.y}};
            for (size_t k = 0; k < 4; ++k)
            {
                UIVertex& vertex = plainVertices[i * 4 + k];
                vertex.position = corners[k];
                vertex.color = colors.back();
                vertex.uv0 = uvs[k];
            }
            // Sixteen bits are enough for 2,000 characters, whose last vertex is 7,999; the limit
            // is 16,384 characters. The six indices make two triangles that share the diagonal
            // from first to first + 2.
            const uint16_t first = uint16_t(i * 4);
            plainIndices.insert(plainIndices.end(), {first, uint16_t(first + 1), uint16_t(first + 2), uint16_t(first + 2),
                                                     uint16_t(first + 3), first});
            x += advance;
            // A word that already starts its line has wordX at 0 and is left to run over, since
            // moving it would gain nothing. Otherwise, with the word starting at 380 and x
            // reaching 405, everything from wordStart to this glyph moves left by 380 and down a
            // line, and x becomes 25. This glyph's quad is written before the test so that it
            // moves along with the others.
            if (x > width && wordX > 0.0f)
            {
                // The word moves to the start of a new line.
                widest = std::max(widest, wordX);
                y += lineHeight;
                for (size_t k = wordStart; k <= i; ++k)
                {
                    plainCursors[k] = Vector2f(plainCursors[k].x - wordX, plainCursors[k].y + lineHeight);
                    for (size_t v = 0; v < 4; ++v)
                        plainVertices[k * 4 + v].position += Vector3f(-wordX, lineHeight, 0.0f);
                }
                x -= wordX;
                wordX = 0.0f;
                plainLines.push_back(UILineInfo{int32_t(wordStart), font.m_FontSize, y});
            }
        }
        // The last line never went through a wrap, so its width is compared here.
        sink += std::max(widest, x);
        benchmark::DoNotOptimize(sink);
        benchmark::DoNotOptimize(plainVertices.data());
    }
    std::vector<UIVertex> plainVertices;
    std::vector<Vector2f> plainCursors;
    std::vector<float> plainAdvances;
    std::vector<uint16_t> plainIndices;
    std::vector<UILineInfo> plainLines;
    size_t layoutLines = 0;
};

static void BM_Layout2000RichCharacters(benchmark::State& state)
{
    LayoutFixture fixture;
    for (auto _ : state)
        fixture.Layout();
    state.SetItemsProcessed(state.iterations() * 2000);
    // Both break the text into the same lines.
    fixture.layoutLines = fixture.Layout();
    // This run also grows the plain vectors to size before ReportSpeedup times them. The two line
    // counts are reported side by side for comparison, not checked against each other.
    fixture.PlainLayout();
    state.counters["lines"] = double(fixture.layoutLines);
    state.counters["plainLines"] = double(fixture.plainLines.size());
    ReportSpeedup(state, [&] { fixture.Layout(); }, [&] { fixture.PlainLayout(); }, 100);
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
        // The keys point into texts, so they are made in a second loop, once that vector has
        // stopped growing; a reallocation would leave earlier pointers dangling.
        for (const UTF16String& text : texts)
            keys.push_back({&text, font.GetInstanceID(), 0, 0xFFFFFFFFu});
        // Fills the generator cache once, so that the timed frames ask only for labels they have
        // asked for before.
        Frame();
    }
    // The generator cache is reached through static calls and outlives the fixture, so it is
    // flushed here, while the texts still exist.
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
