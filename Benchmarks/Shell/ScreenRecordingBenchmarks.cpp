// A screen recording's cost to the presenting thread: one 1334 x 750 frame read into a
// pixel-pack buffer with the frame before mapped, turned top row first and handed to the
// recorder's writer, against one plain glReadPixels of that size into memory in the same run,
// on llvmpipe. The writer's own PNG work runs on its thread (frames it cannot take are dropped).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Shell/PresentFixture.h"
#include "Classes/Displays/ScreenRecordingCaptureGLES.h"
#include "Platform/GameServices/ShellScreenRecorder.h"

static void BM_RecordOneFrame1334x750(benchmark::State& state)
{
    presentbenchmark::PresentFixture& present = presentbenchmark::Fixture();
    ShellScreenRecorder& recorder = ShellScreenRecorder::Shared();
    const std::string root = (std::filesystem::temp_directory_path() / ("vorna-recording-bench-" + std::to_string(getpid()))).string();
    recorder.SetRootFolderForTests(root);
    recorder.StartRecording(false, nullptr);
    recorder.WaitForHandlers(10.0);
    ApiGLES& api = present.device->GetApi();
    auto record = [&] {
        GLES::BindShellFramebuffer(0, 0);
        CaptureRecordedFrameGLES(api, presentbenchmark::kPresentWidth, presentbenchmark::kPresentHeight);
    };
    std::vector<uint8_t> pixels(size_t(presentbenchmark::kPresentWidth) * presentbenchmark::kPresentHeight * 4);
    auto plainRead = [&] {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(0, 0, presentbenchmark::kPresentWidth, presentbenchmark::kPresentHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        GLES::MarkShellBindingsChanged();
    };
    for (auto _ : state)
        record();
    ReportSpeedup(state, record, plainRead, 40);
    recorder.StopRecording(nullptr);
    recorder.DiscardRecording(nullptr);
    recorder.WaitForHandlers(30.0);
    ReleaseRecordedFrameCaptureGLES();
    recorder.SetRootFolderForTests(std::string());
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_RecordOneFrame1334x750)->Unit(benchmark::kMillisecond);
