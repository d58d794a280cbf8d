// The level lighting's per-frame apply with 32 vertex lights and nothing changed (every value
// compared with its pushed copy, the four nearest lights chosen again, nothing pushed), against
// the same apply done plainly over the native camera, transforms and lights.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/RenderingBenchmarkRuntime.h"
#include "Game/World/Lighting/LevelLighting.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Light.h"

namespace
{
constexpr int kVertexLights = 32;

Managed::Ref<VornaEngine::GameObject> MakeBenchmarkObject(const char* name, const VornaEngine::Vector3& position)
{
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New(name).Get());
    object->GetTransform()->SetPosition(position);
    return object;
}

VornaEngine::Vector3 LightPosition(int i)
{
    return VornaEngine::Vector3{float(i % 8) * 3.0f - 10.0f, float(i / 8) * 2.0f, 5.0f + float((i * 7) % 11)};
}
}

static void ApplyUnchangedVertexLights(benchmark::State& state)
{
    StartRenderingBenchmarkRuntime("GameLightingBenchmarks");
    std::vector<Managed::Ref<VornaEngine::GameObject>> objects;
    objects.push_back(MakeBenchmarkObject("BenchmarkCamera", VornaEngine::Vector3::GetZero()));
    static_cast<GameObject*>(objects.back()->GetCachedPtr())->SetTag(5);
    objects.back()->AddComponentOfType<VornaEngine::Camera>();
    for (int i = 0; i < kVertexLights; ++i)
    {
        objects.push_back(MakeBenchmarkObject("VertexLight", LightPosition(i)));
        auto& light = *static_cast<Light*>(objects.back()->AddComponentOfType<VornaEngine::Light>()->GetCachedPtr());
        light.GetWritableLightData().m_RenderMode = 2;
        light.RefreshLightData();
    }
    objects.push_back(MakeBenchmarkObject("Lighting", VornaEngine::Vector3::GetZero()));
    LevelLighting& lighting = *objects.back()->AddComponentOfType<LevelLighting>();
    lighting.mainLightFlag = false;
    lighting.vertexLightFlag = true;
    lighting.Rebuild();

    // The baseline does the same apply plainly over the native objects: the main camera found
    // and the reference point ahead of it taken, every light's world position read and the four
    // nearest kept in slots (a full set gives up its farthest one that is farther than the new
    // light), the slots' colour times intensity (clamped to 0..8), position and range gathered
    // into seven four-vectors and each compared with its pushed copy, then the ambient colour
    // compared; after the first frame nothing differs. (It once only ranked 32 distances given
    // beforehand.)
    std::vector<std::pair<Transform*, Light*>> lights;
    for (int i = 1; i <= kVertexLights; ++i)
    {
        GameObject& object = *static_cast<GameObject*>(objects[size_t(i)]->GetCachedPtr());
        lights.emplace_back(object.GetTransform<Transform>(), object.QueryComponent<Light>());
    }
    VornaEngine::Vector4 fourPushed[LevelLighting::kFourCount] = {};
    VornaEngine::Vector4 ambientPushed{};
    int32_t pushes = 0;
    auto push = [&](const VornaEngine::Vector4& value, VornaEngine::Vector4& pushed) {
        if (LevelLighting::Differs(value, pushed))
        {
            pushed = value;
            ++pushes;
        }
    };
    auto baseline = [&] {
        auto* camera = static_cast<Behaviour*>(FindMainCamera());
        if (camera == nullptr)
            return;
        const Transform& eye = *camera->GetGameObject().GetTransform<Transform>();
        const Vector3f reference = eye.GetPosition() + eye.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) * lighting.vertexReferenceDistance;
        int32_t slots[4] = {}, count = 0;
        float distances[4] = {};
        for (int32_t i = 0; i < kVertexLights; ++i)
        {
            const float distance = Magnitude(lights[size_t(i)].first->GetPosition() - reference);
            int32_t farthest = -1;
            if (count < 4)
                farthest = count++;
            else
                for (int32_t k = 0; k < 4; ++k)
                    if (distances[k] > distance && (farthest < 0 || distances[k] > distances[farthest]))
                        farthest = k;
            if (farthest >= 0)
            {
                slots[farthest] = i;
                distances[farthest] = distance;
            }
        }
        float four[LevelLighting::kFourCount][4] = {};
        for (int32_t slot = 0; slot < count; ++slot)
        {
            const auto& [transform, light] = lights[size_t(slots[slot])];
            const auto& data = light->GetLightData();
            const float intensity = data.m_Intensity * lighting.vertexIntensityScale;
            const float channels[3] = {data.m_Color.r, data.m_Color.g, data.m_Color.b};
            for (int32_t c = 0; c < 3; ++c)
                four[LevelLighting::kFourRed + c][slot] = std::fmin(std::fmax(channels[c] * intensity, 0.0f), 8.0f);
            const Vector3f position = transform->GetPosition();
            four[LevelLighting::kFourX][slot] = position.x;
            four[LevelLighting::kFourY][slot] = position.y;
            four[LevelLighting::kFourZ][slot] = position.z;
            four[LevelLighting::kFourRange][slot] = data.GetEffectiveRange();
        }
        for (int32_t i = 0; i < LevelLighting::kFourCount; ++i)
            push(VornaEngine::Vector4{four[i][0], four[i][1], four[i][2], four[i][3]}, fourPushed[i]);
        const RenderSettings* settings = GetRenderSettings();
        const ColorRGBAf ambient = settings != nullptr ? settings->GetAmbientSkyColor() : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
        push(VornaEngine::Vector4{ambient.r, ambient.g, ambient.b, ambient.a}, ambientPushed);
        benchmark::DoNotOptimize(pushes);
    };
    auto measured = [&] { lighting.ApplyLightGlobals(); };
    measured();
    baseline();
    // The lights may be met in another order than the level lighting's own list, so the slots
    // are compared as a set of columns.
    auto columns = [](const VornaEngine::Vector4 (&four)[LevelLighting::kFourCount]) {
        std::vector<std::vector<float>> out(4);
        for (int32_t slot = 0; slot < 4; ++slot)
            for (const VornaEngine::Vector4& vector : four)
                out[size_t(slot)].push_back((&vector.x)[slot]);
        std::sort(out.begin(), out.end());
        return out;
    };
    if (columns(fourPushed) != columns(LevelLighting::s_FourPushed))
    {
        state.SkipWithError("the plain four-light vectors differ");
        return;
    }
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 2000);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it)
        VornaEngine::Object::DestroyImmediateDefault(it->Get());
    LevelLighting::ClearRegistry();
    Managed::CollectGarbage();
}
BENCHMARK(ApplyUnchangedVertexLights);
