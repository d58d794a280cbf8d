// A command buffer of 200 DrawMesh commands (200 quad meshes, one unlit material) prepared and
// executed into a 64 x 64 render texture on llvmpipe (references resolved, material snapshots
// retained, nodes written, each draw's pass applied and drawn, snapshots released), against
// drawing the same meshes with the same material straight away: per mesh the pass applied and
// DrawMeshNow. The "speedup" counter is baseline time / command-buffer time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <vector>

#include "Benchmarks/Camera/RenderLoops/GLESForwardLoopSetup.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"

namespace commandbufferbenchmarks
{
// Records a list of mesh draws once and replays it on every iteration, so the cost of recording
// stays out of the timing. The fixture owns the meshes, the material and the recorded buffer, and
// sets identity view and projection matrices for both ways of drawing. Each way binds the same
// target first and ends by waiting for GL, so the two times cover the same span of work.
constexpr int32_t kDrawCount = 200;

struct DrawMeshFixture
{
    DrawMeshFixture() : scene(objects, assets)
    {
        device = renderloopbenchmarks::StartGLESForwardLoop();
        target = renderloopbenchmarks::NewSquareRenderTexture(64);
        Shader& shader = scene.NewShader({{kUnlitColorSource, Lumisyn::kLightModeAlways, false}});
        material = &scene.NewMaterial(shader, nullptr, Vector4f(1, 0.5f, 0.25f, 1));
        RenderingCommandWriter writer(buffer);
        for (int32_t i = 0; i < kDrawCount; ++i)
        {
            // Tiles of 0.125 in rows of 16: mesh 37 is in column 5, row 2, so its corner is at x =
            // -0.375, y = -0.75. The 200 meshes fill 12 rows and half of the 13th, so no two
            // overlap.
            const float x = -1.0f + 0.125f * float(i % 16);
            const float y = -1.0f + 0.125f * float(i / 16 % 16);
            MeshRenderer& renderer = scene.NewQuad(*material, x, y, x + 0.125f, y + 0.125f, 0.0f);
            Mesh* mesh = static_cast<Mesh*>(Object::IDToPointer(renderer.GetSharedMeshID()));
            // Uploaded during set-up, so neither way of drawing pays for it on its first run.
            mesh->UpdateDeviceBuffers();
            meshes.push_back(mesh);
            writer.DrawMesh(Matrix4x4f::identity, mesh->GetInstanceID(), material->GetInstanceID(), 0, 0, nullptr);
        }
        GfxDevice& gfx = *CurrentGfxDevice();
        // With both matrices the identity, the quads' corners from -1 to 1 are used directly as
        // clip-space positions.
        gfx.SetViewMatrix(Matrix4x4f::identity);
        gfx.SetProjectionMatrix(Matrix4x4f::identity);
    }

    void DrawThroughCommandBuffer()
    {
        RenderTexture::SetActive(target, 0, -1, 0, 0);
        // A fresh queue for each run. PrepareExecution fills it and Execute reads it, so both must
        // get the same one, in that order, and the temporaries are released only once Execute is
        // done with them.
        RenderNodeQueue queue(kMemTempJobAlloc);
        ShaderPassContext& context = *GetGlobalShaderPassContext();
        buffer.PrepareExecution(context, queue);
        buffer.Execute(context, queue);
        buffer.ReleaseTemporaries();
        // Waits until GL has finished drawing; without it the time would cover little more than
        // submitting the commands.
        glFinish();
    }
    void DrawNow()
    {
        RenderTexture::SetActive(target, 0, -1, 0, 0);
        ShaderPassContext& context = *GetGlobalShaderPassContext();
        // The pass is applied again for each mesh although the material never changes, to match
        // the per-draw work of the command buffer. If SetPass returns null, that mesh is skipped.
        for (Mesh* mesh : meshes)
            if (const VertexInputBindings* pass = material->SetPass(0, context, 0))
                DrawMeshNow(*pass, *mesh, Matrix4x4f::identity, 0);
        glFinish();
    }

    std::vector<GameObject*> objects;
    std::vector<Object*> assets;
    forwardlooptest::ForwardLoopScene scene;
    GfxDeviceGLES* device = nullptr;
    RenderTexture* target = nullptr;
    Material* material = nullptr;
    std::vector<Mesh*> meshes;
    RenderingCommandBuffer buffer;
};

void BM_TwoHundredDrawMeshCommandsPreparedAndExecuted(benchmark::State& state)
{
    // Built on the first call, before the timing loop, and kept for later calls of this function.
    static DrawMeshFixture* s_Fixture = new DrawMeshFixture();
    DrawMeshFixture& fixture = *s_Fixture;
    for (auto _ : state)
        fixture.DrawThroughCommandBuffer();
    ReportSpeedup(
        state, [&] { fixture.DrawThroughCommandBuffer(); }, [&] { fixture.DrawNow(); }, 50);
}
BENCHMARK(BM_TwoHundredDrawMeshCommandsPreparedAndExecuted)->Unit(benchmark::kMicrosecond);
} // namespace commandbufferbenchmarks
