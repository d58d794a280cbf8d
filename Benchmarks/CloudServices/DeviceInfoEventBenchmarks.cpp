// The device event's cost: a full DeviceInfoEvent (record and details) made and serialized, against
// RapidJSON writing the same document directly (a copy of the event's own output, parsed once
// untimed, written by a plain writer). The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/CloudServices/ConnectEvents.h"

namespace
{
using namespace VornaEngine::Connect;

DeviceRecord Record()
{
    DeviceRecord record;
    record.osVersion = "iOS 17.2 (Linux 6.1 x86_64)";
    record.appVersion = "2.4.1";
    record.engineVersion = "5.3.8p2";
    record.debugBuild = false;
    return record;
}

DeviceDetails Details()
{
    DeviceDetails details;
    details.make = "iPhonePlayer";
    details.model = "iPhone15,2";
    details.cpu = "x86_64";
    details.cpuCount = 8;
    details.ram = 5731;
    details.vram = 1024;
    details.screenWidth = 2556;
    details.screenHeight = 1179;
    details.dpi = 460;
    details.platformId = 8;
    details.language = "en";
    details.sensors = 27;
    details.flags = 5;
    details.deviceId = "6f1c0e53a9b04d2e8f7a1b2c3d4e5f60";
    details.appName = "com.example.bmx";
    details.installMode = 2;
    details.appBuildVersion = "241";
    details.gfxName = "llvmpipe (LLVM 15.0.7, 256 bits)";
    details.gfxVendor = "Mesa";
    details.gfxVersion = "OpenGL ES 3.2 Mesa 22.3.6";
    details.gfxDriver = "22.3.6";
    details.gfxShader = 50;
    details.gfxApi = 11;
    details.gfxTextureFormats = 1023;
    details.gfxRenderTextureFormats = 255;
    details.gfxFlags = 63;
    return details;
}

core::string SerializedEvent(const DeviceRecord& record, const DeviceDetails& details)
{
    DeviceInfoEvent event(record);
    event.FillDeviceDetails(details);
    core::string text;
    event.Serialize(text, 0, "analytics");
    return text;
}
}

static void BM_SerializeAFullDeviceInfoEvent(benchmark::State& state)
{
    const DeviceRecord record = Record();
    const DeviceDetails details = Details();
    rapidjson::Document parsed;
    parsed.Parse(SerializedEvent(record, details).c_str());
    const int kEvents = 1000;
    auto measured = [&] {
        for (int i = 0; i < kEvents; ++i)
            benchmark::DoNotOptimize(SerializedEvent(record, details));
    };
    auto baseline = [&] {
        for (int i = 0; i < kEvents; ++i)
        {
            rapidjson::Document document;
            document.CopyFrom(parsed, document.GetAllocator());
            rapidjson::StringBuffer buffer;
            rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
            document.Accept(writer);
            benchmark::DoNotOptimize(std::string(buffer.GetString(), buffer.GetSize()));
        }
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 3);
}
BENCHMARK(BM_SerializeAFullDeviceInfoEvent)->Unit(benchmark::kMillisecond);
