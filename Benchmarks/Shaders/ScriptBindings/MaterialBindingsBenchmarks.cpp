// Material.SetColor by name and Material.SetFloat by id through the bindings against the
// material's own setters.
#include <string>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Shaders/BenchShaderText.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Tests/ScriptHostForTests.h"
#include "Tests/ScriptedClassesForTests.h"

namespace
{
constexpr int kSetCount = 100000;

// A material on a shader with a colour and a float, its managed wrapper, made once.
struct BenchmarkMaterial
{
    BenchmarkMaterial()
    {
        RegisterScriptHostClassesForTests();
        InvokeShadersClassRegistrations();
        host.Start("ShaderBindingsBenchmarks", {});
        Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        const std::string text = "Shader \"Bench\" { Properties { _Color (\"c\", Color) = (1, 1, 1, 1) _F (\"f\", Float) = 1 } "
                                 "SubShader { Pass { Program \"vp\" { SubProgram { \"v\" } } "
                                 "Program \"fp\" { SubProgram { \"f\" } } } } }";
        AdoptBenchShaderText(*shader, text);
        native = Material::NewForShader(shader, 0);
        managed = static_cast<VornaEngine::Material*>(GetOrCreateScriptingWrapper(native));
        colorName = System::String::New("_Color");
        ShaderPropertyName::Init(&colorId, "_Color");
        ShaderPropertyName::Init(&floatId, "_F");
    }

    ScriptHostForTests host;
    Material* native = nullptr;
    Managed::Ref<VornaEngine::Material> managed;
    Managed::Ref<System::String> colorName;
    int32_t colorId = -1;
    int32_t floatId = -1;
};

BenchmarkMaterial& GetBenchmarkMaterial()
{
    static BenchmarkMaterial s_Material;
    return s_Material;
}

void BM_MaterialSetColorByName(benchmark::State& state)
{
    BenchmarkMaterial& m = GetBenchmarkMaterial();
    auto measured = [&] {
        for (int i = 0; i < kSetCount; ++i)
            m.managed->SetColorByName(m.colorName.Get(), VornaEngine::Color{float(i & 7), 0.5f, 0.25f, 1.0f});
    };
    // The engine side of the same work: the name turned into an id, then the setter.
    auto baseline = [&] {
        for (int i = 0; i < kSetCount; ++i)
        {
            int32_t id = -1;
            ShaderPropertyName::Init(&id, "_Color");
            m.native->SetColor(id, Vector4f(float(i & 7), 0.5f, 0.25f, 1.0f));
        }
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 10);
}

void BM_MaterialSetFloatById(benchmark::State& state)
{
    BenchmarkMaterial& m = GetBenchmarkMaterial();
    auto measured = [&] {
        for (int i = 0; i < kSetCount; ++i)
            m.managed->SetFloat(m.floatId, float(i & 15));
    };
    auto baseline = [&] {
        for (int i = 0; i < kSetCount; ++i)
            m.native->SetFloat(m.floatId, float(i & 15));
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 10);
}

BENCHMARK(BM_MaterialSetColorByName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MaterialSetFloatById)->Unit(benchmark::kMillisecond);
}
