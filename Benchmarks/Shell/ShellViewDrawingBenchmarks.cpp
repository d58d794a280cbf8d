// The shell's views over the presented frame: four views (two backgrounds, two images, one of
// them half transparent) drawn over the 1334 x 750 host frame buffer, against one raw
// glBlitFramebuffer of that size in the same run, on llvmpipe. Both end in glFinish.
#include <benchmark/benchmark.h>

#include <memory>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Shell/PresentFixture.h"
#include "Classes/ShellViewDrawingGLES.h"
#include "Classes/ShellWindow.h"

namespace
{
// A window of four views over the fixture's screen, for the run.
struct ViewsFixture
{
    ShellWindow window {{0.0, 0.0, 667.0, 375.0}};
    ShellView banner {{0.0, 325.0, 667.0, 50.0}};
    ShellView panel {{100.0, 60.0, 300.0, 200.0}};
    ShellView picture {{120.0, 80.0, 128.0, 128.0}};
    ShellView badge {{560.0, 20.0, 80.0, 80.0}};

    ViewsFixture()
    {
        const uint8_t orange[4] = {255, 140, 0, 255}, white[4] = {255, 255, 255, 200};
        banner.SetBackgroundColor({0.1f, 0.1f, 0.1f, 1.0f});
        panel.SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.5f});
        picture.SetImage(MakeShellImage(256, 256, 2.0, orange));
        badge.SetImage(MakeShellImage(160, 160, 2.0, white));
        badge.SetAlpha(0.5f);
        for (ShellView* view : {&banner, &panel, &picture, &badge})
            window.AddSubview(view);
        window.MakeKeyAndVisible();
    }

    void Draw()
    {
        presentbenchmark::PresentFixture& present = presentbenchmark::Fixture();
        GLES::BindShellFramebuffer(0, 0);
        DrawShellViewsGLES(*present.device, 1334, 750, 667.0, 375.0);
        glFinish();
    }
};

ViewsFixture& Views()
{
    static ViewsFixture s_Views;
    return s_Views;
}
}

static void BM_DrawFourShellViews1334x750(benchmark::State& state)
{
    ViewsFixture& views = Views();
    for (auto _ : state)
        views.Draw();
    ReportSpeedup(state, [&] { views.Draw(); }, [&] { presentbenchmark::Fixture().RawBlit(false); }, 40);
}
BENCHMARK(BM_DrawFourShellViews1334x750)->Unit(benchmark::kMillisecond);
