// One glow frame of a 128 x 128 image on llvmpipe through the managed effect (its clamps, its
// three materials' values, pooled temporaries and seven blits), against the same blits issued
// straight to the engine's blit routines with the same materials and temporaries. Both wait for
// the device, so what differs is the effect's own cost. No allocation once the pool is warm.
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Camera/RenderLoops/GLESForwardLoopSetup.h"
#include "Benchmarks/Game/RenderingBenchmarkRuntime.h"
#include "Benchmarks/LiveAllocationCount.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Game/GameNames.h"
#include "Game/ImageEffects/BlurEffects.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tools/ContentBuilder/Assets/ImageEffectShaderContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace glowbenchmarks
{
// Renders the same glow frame in two ways on one shared fixture and compares their time and
// allocations. GlowFixture starts the runtime and the GLES device, builds the shaders from
// templates, lets the managed effect create its materials and then keeps the native pointers to
// them. ThroughTheEffect calls the effect's OnRenderImage, while StraightToTheBlits issues the
// blits itself with those very materials and the global temporary pool. The effect's frames run
// first to warm up, then come the counted frames and the timed comparison.
constexpr int32_t kSize = 128;
namespace Names = GameNames::ImageEffects;

template<class T>
T* Wrap(Object& object)
{
    // The cast is unchecked, so T must be the managed class that matches the native object's type.
    return static_cast<T*>(GetOrCreateScriptingWrapper(&object));
}

struct GlowFixture
{
    GlowFixture() : scene(objects, assets)
    {
        InvokeGraphicsClassRegistrations();
        StartRenderingBenchmarkRuntime("GameImageEffectBenchmarks");
        renderloopbenchmarks::StartGLESDeviceAndForwardLoop();
        auto* mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kScriptMapperSlot, mapper);
        // The copy shader's single pass writes the sampled _MainTex texel unchanged; it is
        // registered under the name that it carries itself.
        static const ShaderTemplate s_Copy{"Hidden/BlitCopy", "", {shadercontent::ImagePass("    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);")}};
        mapper->AddShader(&ShaderOf(s_Copy), "Hidden/BlitCopy");
        source = renderloopbenchmarks::NewSquareRenderTexture(kSize);
        target = renderloopbenchmarks::NewSquareRenderTexture(kSize);
        object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New("Glow").Get());
        glow = object->AddComponentOfType<ImageEffects::GlowEffect>().Get();
        // The three shaders are assigned before Start, and the materials are fetched only after
        // it.
        glow->downsampleShader = Wrap<VornaEngine::Shader>(ShaderOf(Template(Names::kGlowDownsampleShader)));
        glow->blurShader = Wrap<VornaEngine::Shader>(ShaderOf(Template(Names::kGlowBlurShader)));
        glow->compositeShader = Wrap<VornaEngine::Shader>(ShaderOf(Template(Names::kGlowCompositeShader)));
        glow->Start();
        // These are the native objects behind the effect's own materials, so both variants draw
        // with identical shaders and state. Each variant therefore has to set its tint before its
        // blits, as the other may have changed it.
        downsample = static_cast<Material*>(glow->GetDownsampleMaterial()->GetCachedPtr());
        blur = static_cast<Material*>(glow->GetBlurMaterial()->GetCachedPtr());
        composite = static_cast<Material*>(glow->GetCompositeMaterial()->GetCachedPtr());
        sourceWrapper = Wrap<VornaEngine::RenderTexture>(*source);
        targetWrapper = Wrap<VornaEngine::RenderTexture>(*target);
    }

    static const ShaderTemplate& Template(const char* name)
    {
        // Names are compared by content, not by pointer. A name without a match yields the first
        // shader of the list, which must not be empty.
        for (const ShaderTemplate* shader : GetImageEffectShaders())
            if (std::string(shader->name) == name)
                return *shader;
        return *GetImageEffectShaders().front();
    }
    Shader& ShaderOf(const ShaderTemplate& shader)
    {
        std::vector<forwardlooptest::PassDescription> passes;
        for (const ShaderTemplatePass& pass : shader.passes)
        {
            // The description keeps a bare pointer into the stored text. A deque does not move its
            // elements on push_back, so pointers taken for earlier passes stay valid; in a vector,
            // growth could leave them dangling.
            sources.push_back(MakeGlesProgramText(pass, {}));
            forwardlooptest::PassDescription description{sources.back().c_str(), Lumisyn::kLightModeAlways, false};
            description.fullScreen = true;
            // The description has no field set from the state text itself, so additive blending is
            // recognised by searching for its blend command.
            description.additive = std::string(pass.state.c_str()).find("Blend One One") != std::string::npos;
            passes.push_back(description);
        }
        return scene.NewShader(passes);
    }

    void ThroughTheEffect()
    {
        glow->OnRenderImage(sourceWrapper.Get(), targetWrapper.Get());
        // glFinish blocks until the GL commands are complete, so the measured time includes the
        // drawing and not just its submission.
        glFinish();
        renderloopbenchmarks::EndAndBeginDeviceFrame();
    }
    // Gives a quarter-size buffer, 128 / 4 = 32 pixels a side, which the caller must hand back
    // with Release.
    RenderTexture* Temporary(TemporaryRenderTexturePool& pool)
    {
        return pool.Acquire(kSize / 4, kSize / 4, kDepthFormatNone, VornaEngine::RenderTexture::kDefaultFormat, kTempRTFlagLazyDiscard, 0,
                            pool.GetDefaultVRUsage(), 1);
    }
    // The effect's frame at its defaults: strength 1.5, three passes spread 0.7 apart.
    void StraightToTheBlits()
    {
        // Being static, the property name is set up on the first call only.
        static const ShaderPropertyName s_Tint(Names::kTint);
        ShaderPassContext& context = *GetGlobalShaderPassContext();
        TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
        RenderTexture* buffer = Temporary(pool);
        downsample->SetColor(s_Tint.id, Vector4f(1.0f, 1.0f, 1.0f, 0.0f));
        BlitWithMaterial(context, source, buffer, *downsample, -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
        blur->SetColor(s_Tint.id, Vector4f(1.0f, 1.0f, 1.0f, 0.25f + 0.125f));
        // Each pass reads the previous buffer and writes a new one, and the old one is released
        // only after the blit has read it. At most two temporaries are held at a time, and the
        // last one stays in buffer for the composite.
        for (int32_t i = 0; i < 3; ++i)
        {
            RenderTexture* next = Temporary(pool);
            // The offsets grow from 0.5 to 1.2 to 1.9 over the three passes, and the four taps sit
            // on the diagonals at that distance on both axes.
            const float off = float(i) * 0.7f + 0.5f;
            const Vector2f taps[4] = {Vector2f(off, off), Vector2f(-off, off), Vector2f(off, -off), Vector2f(-off, -off)};
            BlitMultiTap(context, buffer, next, *blur, 4, taps, -1);
            pool.Release(buffer);
            buffer = next;
        }
        // The sharp source goes into target before the composite is drawn there; in the reverse
        // order this copy would overwrite the glow.
        Blit(context, source, target);
        composite->SetColor(s_Tint.id, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
        BlitWithMaterial(context, buffer, target, *composite, -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
        pool.Release(buffer);
        glFinish();
        renderloopbenchmarks::EndAndBeginDeviceFrame();
    }

    // Members are initialised in declaration order and scene's constructor receives objects and
    // assets, so both must stay declared above it.
    std::vector<GameObject*> objects;
    std::vector<Object*> assets;
    std::deque<std::string> sources;
    forwardlooptest::ForwardLoopScene scene;
    RenderTexture* source = nullptr;
    RenderTexture* target = nullptr;
    Managed::Ref<VornaEngine::GameObject> object;
    Managed::Ref<VornaEngine::RenderTexture> sourceWrapper;
    Managed::Ref<VornaEngine::RenderTexture> targetWrapper;
    ImageEffects::GlowEffect* glow = nullptr;
    // Borrowed from the effect's managed materials; the fixture does not free them.
    Material* downsample = nullptr;
    Material* blur = nullptr;
    Material* composite = nullptr;
};

void BM_GlowFrameThroughTheEffect(benchmark::State& state)
{
    // The library may call this function several times while it settles the iteration count, so
    // the fixture is built once and kept. It is never deleted, so no teardown runs at exit.
    static GlowFixture* s_Fixture = new GlowFixture();
    GlowFixture& fixture = *s_Fixture;
    // These frames let the pool and other first-use allocations settle before the counts are
    // taken.
    for (int32_t frame = 0; frame < 5; ++frame)
        fixture.ThroughTheEffect();
    const int64_t liveBefore = LiveAllocationCount();
    const size_t managedBefore = Managed::GetObjectCount();
    int64_t frames = 0;
    for (auto _ : state)
    {
        fixture.ThroughTheEffect();
        ++frames;
    }
    const double effectAllocations = double(LiveAllocationCount() - liveBefore) / double(frames > 0 ? frames : 1);
    // Both counts become double before the subtraction, so a garbage collection that lowers the
    // count gives a negative figure instead of an unsigned wrap. The divisor falls back to 1 if no
    // frame ran.
    state.counters["managedObjectsPerFrame"] = (double(Managed::GetObjectCount()) - double(managedBefore)) / double(frames > 0 ? frames : 1);
    // What counts is what the effect allocates beyond the same blits issued straight.
    constexpr int32_t kStraightFrames = 200;
    const int64_t straightBefore = LiveAllocationCount();
    for (int32_t frame = 0; frame < kStraightFrames; ++frame)
        fixture.StraightToTheBlits();
    // Both sides are per-frame averages: 100 allocations over the 200 straight frames would
    // subtract 0.5. A result of 0 means that the effect adds none of its own.
    state.counters["allocationsOverStraightBlits"] = effectAllocations - double(LiveAllocationCount() - straightBefore) / kStraightFrames;
    // The effect is passed as the measured side and the straight blits as the baseline.
    ReportSpeedup(
        state, [&] { fixture.ThroughTheEffect(); }, [&] { fixture.StraightToTheBlits(); }, 200);
}
BENCHMARK(BM_GlowFrameThroughTheEffect)->Unit(benchmark::kMicrosecond);
} // namespace glowbenchmarks
