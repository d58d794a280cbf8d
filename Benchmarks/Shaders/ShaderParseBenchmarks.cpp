// Parsing and converting a large shader (40 passes, 200 inline sub-programs) against scanning
// the same text alone.
#include <string>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Shaders/ProgramMakingBenchDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Lumisyn/ShaderScanner.h"

namespace
{
std::string LargeShaderText()
{
    std::string text = "Shader \"Bench/Large\" {\n SubShader { Tags { \"Queue\"=\"Geometry\" } LOD 100\n";
    for (int pass = 0; pass < 40; ++pass)
    {
        text += "  Pass { Name \"P" + std::to_string(pass) + "\" ZWrite On Cull Back Blend SrcAlpha OneMinusSrcAlpha\n";
        text += "   Program \"vp\" {";
        for (int sub = 0; sub < 3; ++sub)
            text += " SubProgram \"gles3 \" { \"vertex code " + std::to_string(sub) + " with a line of text\" }";
        text += " }\n   Program \"fp\" {";
        for (int sub = 0; sub < 2; ++sub)
            text += " SubProgram \"gles3 \" { \"fragment code " + std::to_string(sub) + " with a line of text\" }";
        text += " }\n  }\n";
    }
    text += " }\n Fallback Off\n}\n";
    return text;
}

void BM_ParseAndCreateLargeShader(benchmark::State& state)
{
    ProgramMakingBenchDevice device;
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&device);
    const std::string text = LargeShaderText();
    dynamic_array<int32_t> dependencies(kMemShader);
    auto measured = [&] {
        Lumisyn::ShaderErrors errors;
        Lumisyn::ParsedShader* parsed = nullptr;
        Lumisyn::RuntimeShader* runtime = Lumisyn::ParseAndCreateShader(text.data(), text.size(), dependencies, false,
                                                                        &parsed, errors, 4, nullptr);
        benchmark::DoNotOptimize(runtime);
        Lumisyn::DestroyParsedShader(parsed);
        VORNA_DELETE(runtime, kMemShader);
        device.ClearCalls();
    };
    auto baseline = [&] {
        Lumisyn::BeginScan(text.data(), text.size(), nullptr, nullptr);
        Lumisyn::TokenValue value;
        int32_t count = 0;
        while (Lumisyn::NextToken(value) != Lumisyn::kTokEnd)
        {
            Lumisyn::FreeTokenText(value.text);
            ++count;
        }
        Lumisyn::EndScan();
        benchmark::DoNotOptimize(count);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
    InstallGfxDevice(previous);
}
BENCHMARK(BM_ParseAndCreateLargeShader)->Unit(benchmark::kMillisecond);
}
