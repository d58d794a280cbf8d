// The managed text generator's result cache against a plain baseline in the same run:
// PopulateIfChanged with unchanged text and settings (the string and settings comparisons that
// decide no generation is needed) against comparing two plain strings (the same one, as the
// generator is given its last string again) and two plain structs with the same fields field by
// field. The baseline used to skip the text comparison the measured code must make; it now makes
// it. "speedup" is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
constexpr int kCalls = 200000;

void TextScriptingEngine()
{
    static const bool s_Started = [] {
        RegisterScriptHostClassesForTests();
        static ScriptHostForTests s_Host;
        s_Host.Start("TextScriptingBenchmarks", {});
        return true;
    }();
    (void)s_Started;
}

// The baseline's settings: the same fields, compared as plainly as they can be.
struct PlainSettings
{
    const void* font;
    float color[4];
    int32_t fontSize;
    float lineSpacing;
    bool richText;
    float scaleFactor;
    int32_t fontStyle;
    int32_t anchor;
    bool alignToGeometry;
    bool bestFit;
    int32_t bestFitMinSize;
    int32_t bestFitMaxSize;
    bool computeBounds;
    int32_t verticalOverflowMode;
    int32_t horizontalOverflowMode;
    float extents[2];
    float pivot[2];
};

bool NearlyEqualPlain(float a, float b)
{
    return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.1754944e-38f * 8.0f);
}

// As the generator compares texts: the same string, or both present with the same characters.
bool SameTextPlain(const std::u16string* a, const std::u16string* b)
{
    return a == b || (a != nullptr && b != nullptr && *a == *b);
}

bool EqualPlain(const PlainSettings& a, const PlainSettings& b)
{
    for (int i = 0; i < 4; ++i)
        if (!NearlyEqualPlain(a.color[i], b.color[i]))
            return false;
    return a.fontSize == b.fontSize && a.bestFitMinSize == b.bestFitMinSize && a.bestFitMaxSize == b.bestFitMaxSize &&
           a.fontStyle == b.fontStyle && a.anchor == b.anchor && a.verticalOverflowMode == b.verticalOverflowMode &&
           a.horizontalOverflowMode == b.horizontalOverflowMode && a.richText == b.richText && a.alignToGeometry == b.alignToGeometry &&
           a.bestFit == b.bestFit && a.computeBounds == b.computeBounds && NearlyEqualPlain(a.scaleFactor, b.scaleFactor) &&
           NearlyEqualPlain(a.lineSpacing, b.lineSpacing) && NearlyEqualPlain(a.extents[0], b.extents[0]) &&
           NearlyEqualPlain(a.extents[1], b.extents[1]) && NearlyEqualPlain(a.pivot[0], b.pivot[0]) &&
           NearlyEqualPlain(a.pivot[1], b.pivot[1]) && a.font == b.font;
}

void BM_PopulateIfChangedUnchanged(benchmark::State& state)
{
    TextScriptingEngine();
    Managed::Ref<VornaEngine::TextGenerator> generator = Managed::New<VornaEngine::TextGenerator>();
    VornaEngine::TextGenerationSettings settings{};
    settings.color = VornaEngine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    settings.lineSpacing = 1.0f;
    settings.scaleFactor = 1.0f;
    settings.extents = VornaEngine::Vector2{200.0f, 50.0f};
    Managed::Ref<System::String> text = System::String::New("Score 12345");
    generator->PopulateIfChanged(text.Get(), settings);
    PlainSettings plainA{};
    plainA.color[0] = plainA.color[1] = plainA.color[2] = plainA.color[3] = 1.0f;
    plainA.lineSpacing = 1.0f;
    plainA.scaleFactor = 1.0f;
    plainA.extents[0] = 200.0f;
    plainA.extents[1] = 50.0f;
    const PlainSettings plainB = plainA;
    const std::u16string plainText = u"Score 12345";
    const std::u16string* lastPlainText = &plainText;
    int32_t sink = 0;
    const auto measured = [&] {
        for (int i = 0; i < kCalls; ++i)
            sink += generator->PopulateIfChanged(text.Get(), settings) ? 1 : 0;
    };
    const auto baseline = [&] {
        for (int i = 0; i < kCalls; ++i)
        {
            benchmark::DoNotOptimize(&plainB);
            sink += SameTextPlain(HiddenFromOptimizer(&plainText), lastPlainText) && EqualPlain(plainA, plainB) ? 1 : 0;
        }
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 5);
    benchmark::DoNotOptimize(sink);
    generator->Dispose();
}
BENCHMARK(BM_PopulateIfChangedUnchanged)->Unit(benchmark::kMillisecond);
}
