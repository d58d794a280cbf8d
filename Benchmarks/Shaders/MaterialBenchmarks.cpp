// Materials per draw and per change: ApplyPassWithShader (keyword OR and restore, the built and
// dirty checks) against Pass::ApplyPass with the same sheet; SetColor on a material whose record
// a render loop retains (copy on write) against SetColor on an unshared record plus the copy on
// write done plainly: a counted plain record of the same ids, descriptors, values, keywords and
// tags retained, copied when shared and released (it once left the copy out).
#include <atomic>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Shaders/ProgramMakingBenchDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/SharedMaterialData.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Tests/Runtime/Shaders/ShaderEngineForTests.h"

namespace
{
// A material record as plain code would keep it: counted, its sheet's arrays in vectors.
struct PlainMaterialRecord
{
    std::atomic<int32_t> count{1};
    std::vector<int32_t> ids;
    std::vector<uint32_t> descriptors;
    std::vector<uint8_t> values;
    ShaderKeywordSet keywords;
    std::vector<MaterialTag> tags;
    uint32_t shadowCasterHash = 0, stateKey = 0;

    PlainMaterialRecord() = default;
    PlainMaterialRecord(const PlainMaterialRecord& source)
        : ids(source.ids), descriptors(source.descriptors), values(source.values), keywords(source.keywords), tags(source.tags),
          shadowCasterHash(source.shadowCasterHash), stateKey(source.stateKey)
    {
    }
    void Release()
    {
        if (count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
};

// A shader of one pass with a colour default and a material built on it.
struct MaterialBenchScene
{
    MaterialBenchScene()
    {
        previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&device);
        shader = shadertest::NewShader();
        Lumisyn::RuntimeShader* runtime = VORNA_NEW(Lumisyn::RuntimeShader, kMemShader)();
        runtime->AddSubShader(shadertest::MakeSubShader({shadertest::MakePass(nullptr)}));
        ShaderPropertySheet* defaults = VORNA_NEW(ShaderPropertySheet, kMemShader)(kMemShader);
        defaults->SetVector(colorId, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
        runtime->SetDefaults(defaults);
        shader->AdoptParsedRuntimeShader(runtime);
        shader->PostLoad();
        material = static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        material->SetShader(shader);
        material->EnableKeyword("_BENCH_KEY");
    }
    ~MaterialBenchScene()
    {
        DestroySingleObject(material);
        DestroySingleObject(shader);
        InstallGfxDevice(previous);
    }

    ProgramMakingBenchDevice device;
    GfxDevice* previous = nullptr;
    int32_t colorId = ShaderPropertyName("_Color").id;
    Shader* shader = nullptr;
    Material* material = nullptr;
};

void BM_MaterialApplyPassWithShader(benchmark::State& state)
{
    MaterialBenchScene scene;
    ShaderPassContext context(kMemShader);
    Lumisyn::Pass& pass = *scene.shader->GetRuntimeShader()->GetSubShader(0).GetPass(0);
    SharedMaterialData* data = scene.material->RetainSharedData();
    // The baseline's context already holds the material's keywords.
    ShaderPassContext ored(kMemShader);
    ored.keywords |= data->keywords;
    auto measured = [&] {
        benchmark::DoNotOptimize(scene.material->ApplyPassWithShader(pass, context, scene.shader, 0));
        scene.device.ClearCalls();
    };
    auto baseline = [&] {
        benchmark::DoNotOptimize(pass.ApplyPass(data->stateKey, &data->properties, ored, scene.shader, nullptr));
        scene.device.ClearCalls();
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20000);
    data->Release(kMemMaterial);
}
BENCHMARK(BM_MaterialApplyPassWithShader);

void BM_MaterialSetColorOnRetainedRecord(benchmark::State& state)
{
    MaterialBenchScene scene;
    float value = 0.0f;
    // A render loop retains the record before every change: each SetColor copies it.
    auto measured = [&] {
        SharedMaterialData* snapshot = scene.material->RetainSharedData();
        scene.material->SetColor(scene.colorId, Vector4f(value, 0.0f, 0.0f, 1.0f));
        snapshot->Release(kMemMaterial);
        value += 1.0f;
    };
    PlainMaterialRecord* plain = new PlainMaterialRecord();
    {
        SharedMaterialData* data = scene.material->RetainSharedData();
        const ShaderPropertySheet& sheet = data->properties;
        plain->ids.assign(sheet.GetIds().begin(), sheet.GetIds().end());
        plain->descriptors.assign(sheet.GetDescriptors().begin(), sheet.GetDescriptors().end());
        plain->values.assign(sheet.GetValues().begin(), sheet.GetValues().end());
        plain->keywords = data->keywords;
        plain->tags.assign(data->tags.begin(), data->tags.end());
        data->Release(kMemMaterial);
    }
    auto baseline = [&] {
        PlainMaterialRecord* snapshot = plain;
        snapshot->count.fetch_add(1, std::memory_order_relaxed);
        if (plain->count.load(std::memory_order_acquire) > 1)
        {
            PlainMaterialRecord* copy = new PlainMaterialRecord(*plain);
            plain->Release();
            plain = copy;
        }
        benchmark::DoNotOptimize(plain->values.data());
        scene.material->SetColor(scene.colorId, Vector4f(value, 0.0f, 0.0f, 1.0f));
        snapshot->Release();
        value += 1.0f;
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20000);
    plain->Release();
}
BENCHMARK(BM_MaterialSetColorOnRetainedRecord);
}
