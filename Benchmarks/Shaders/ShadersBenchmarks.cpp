// Property sheets: setting, finding and hashing 16 properties against a plain array of the same
// records scanned linearly and hashed with one MurmurHash2A; merging pending properties against
// adding the same records one by one.
#include <cstdio>
#include <cstring>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Shaders/DynamicPropertySheet.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/MurmurHash.h"

namespace
{
constexpr int kProperties = 16;

struct PlainProperty
{
    int32_t id;
    float value[4];
};

void BM_SheetSetFindHash(benchmark::State& state)
{
    int32_t ids[kProperties];
    for (int i = 0; i < kProperties; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "_BenchProperty%d", i);
        ids[i] = ShaderPropertyName::Find(name);
    }
    ShaderPropertySheet sheet(kMemShader);
    for (int i = 0; i < kProperties; ++i)
        sheet.SetVector(ids[i], Vector4f(float(i), 0, 0, 1));
    PlainProperty plain[kProperties];
    for (int i = 0; i < kProperties; ++i)
        plain[i] = PlainProperty{ids[i], {float(i), 0, 0, 1}};
    float step = 0.0f;
    auto measured = [&] {
        step += 1.0f;
        for (int i = 0; i < kProperties; ++i)
            sheet.SetVector(ids[i], Vector4f(step, float(i), 0, 1));
        int32_t sum = 0;
        for (int i = 0; i < kProperties; ++i)
            sum += sheet.FindVectorOffset(ids[kProperties - 1 - i]);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(sheet.UpdateHash());
    };
    auto baseline = [&] {
        step += 1.0f;
        for (int i = 0; i < kProperties; ++i)
        {
            for (PlainProperty& p : plain)
            {
                if (p.id == ids[i])
                {
                    const float value[4] = {step, float(i), 0, 1};
                    std::memcpy(p.value, value, sizeof(value));
                    break;
                }
            }
        }
        int32_t sum = 0;
        for (int i = 0; i < kProperties; ++i)
        {
            for (int j = 0; j < kProperties; ++j)
            {
                if (plain[j].id == ids[kProperties - 1 - i])
                {
                    sum += j;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(MurmurHash2A(plain, int32_t(sizeof(plain)), 0x9747B28Cu));
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20000);
}
BENCHMARK(BM_SheetSetFindHash);

void BM_FlushPendingProperties(benchmark::State& state)
{
    int32_t ids[kProperties];
    for (int i = 0; i < kProperties; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "_BenchPending%d", i);
        ids[i] = ShaderPropertyName::Find(name);
    }
    const ShaderPropertyType types[3] = {kShaderPropVector, kShaderPropFloat, kShaderPropMatrix};
    const uint32_t bytes[3] = {4, 16, 64};
    DynamicPropertySheet dynamic(kMemShader);
    ShaderPropertySheet plain(kMemShader);
    auto measured = [&] {
        dynamic.Clear(true);
        for (int i = 0; i < kProperties; ++i)
        {
            const ShaderPropertyType type = types[i % 3];
            std::memset(dynamic.AddPendingProperty(type, ids[i], 0, 0), 0, bytes[type]);
        }
        dynamic.FlushPendingProperties();
        benchmark::DoNotOptimize(dynamic.GetIds().data());
    };
    auto baseline = [&] {
        plain.Clear(true);
        for (int i = 0; i < kProperties; ++i)
        {
            const ShaderPropertyType type = types[i % 3];
            uint32_t offset;
            plain.AddProperty(type, ids[i], bytes[type], 0, 0, &offset);
            std::memset(const_cast<uint8_t*>(plain.GetValueBytes(offset)), 0, bytes[type]);
        }
        benchmark::DoNotOptimize(plain.GetIds().data());
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20000);
}
BENCHMARK(BM_FlushPendingProperties);
}
