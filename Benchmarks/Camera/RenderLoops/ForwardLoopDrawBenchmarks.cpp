// 1,000 mesh renderers of one unlit material drawn by a camera through the render-loop context
// and the forward loop (records, items, sort, jobs, batch renderer, per-object state) into a
// 64 x 64 render texture on llvmpipe, against raw GL drawing the same vertex and index buffers
// with the same GLSL program: glUseProgram once, then per mesh its buffers, attribute
// pointers, matrix uniform and glDrawElements. The "speedup" counter is baseline time / loop time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <vector>

#include "Benchmarks/Camera/RenderLoops/GLESForwardLoopSetup.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/Mesh/Mesh.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"

namespace
{
constexpr int32_t kRendererCount = 1000;

struct DrawFixture
{
    DrawFixture() : scene(objects, assets)
    {
        device = renderloopbenchmarks::StartGLESForwardLoop();
        target = renderloopbenchmarks::NewSquareRenderTexture(64);
        Shader& shader = scene.NewShader({{kUnlitColorSource, Lumisyn::kLightModeAlways, false}});
        Material& material = scene.NewMaterial(shader, nullptr, Vector4f(1, 0.5f, 0.25f, 1));
        for (int32_t i = 0; i < kRendererCount; ++i)
        {
            const float x = -1.0f + 0.0625f * float(i % 32);
            const float y = -1.0f + 0.0625f * float(i / 32 % 32);
            renderers.push_back(&scene.NewQuad(material, x, y, x + 0.0625f, y + 0.0625f, 5.0f + 0.001f * float(i)));
        }
        camera = &scene.NewCamera(target->GetInstanceID());
        RendererScene::ForEachDirty(true);
        camera->Cull();
        // The raw program and each mesh's buffers.
        program = renderloopbenchmarks::LinkProgram(kUnlitColorSource, {"in_POSITION0"});
        mvpLocation = glGetUniformLocation(program, "glstate_matrix_mvp");
        colorLocation = glGetUniformLocation(program, "_Color");
        for (MeshRenderer* renderer : renderers)
        {
            Mesh* mesh = static_cast<Mesh*>(Object::IDToPointer(renderer->GetSharedMeshID()));
            mesh->UpdateDeviceBuffers();
            const SharedMeshRenderingData& data = mesh->GetRenderingData();
            buffers.push_back(RawMesh{static_cast<DrawBufferGLES*>(data.m_Streams[0].buffer)->GetName(),
                                      static_cast<DrawBufferGLES*>(data.m_IndexBuffer)->GetName(), GLsizei(data.m_Streams[0].stride)});
        }
        glGenVertexArrays(1, &vertexArray);
    }

    void DrawThroughLoop()
    {
        camera->Render();
        glFinish();
    }
    void DrawRaw()
    {
        RenderTexture::SetActive(target, 0, -1, 0, 0);
        glBindVertexArray(vertexArray);
        glUseProgram(program);
        glUniform4f(colorLocation, 1.0f, 0.5f, 0.25f, 1.0f);
        // The quads sit at the origin of their objects: the world matrix is the identity.
        Matrix4x4f mvp = device->GetDeviceProjectionMatrix();
        mvp.Multiply(camera->GetWorldToCameraMatrix());
        for (size_t i = 0; i < buffers.size(); ++i)
        {
            glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp.GetPtr());
            glBindBuffer(GL_ARRAY_BUFFER, buffers[i].vertices);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, buffers[i].stride, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[i].indices);
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        }
        glBindVertexArray(0);
        glFinish();
        // The device's cached state no longer matches what raw GL left bound.
        device->ResetCachedState();
    }

    struct RawMesh
    {
        GLuint vertices;
        GLuint indices;
        GLsizei stride;
    };
    std::vector<GameObject*> objects;
    std::vector<Object*> assets;
    forwardlooptest::ForwardLoopScene scene;
    GfxDeviceGLES* device = nullptr;
    RenderTexture* target = nullptr;
    Camera* camera = nullptr;
    std::vector<MeshRenderer*> renderers;
    std::vector<RawMesh> buffers;
    GLuint program = 0;
    GLuint vertexArray = 0;
    GLint mvpLocation = -1;
    GLint colorLocation = -1;
};

void BM_ThousandMeshRenderersThroughTheForwardLoop(benchmark::State& state)
{
    static DrawFixture* s_Fixture = new DrawFixture();
    DrawFixture& fixture = *s_Fixture;
    for (auto _ : state)
        fixture.DrawThroughLoop();
    ReportSpeedup(
        state, [&] { fixture.DrawThroughLoop(); }, [&] { fixture.DrawRaw(); }, 20);
}
BENCHMARK(BM_ThousandMeshRenderersThroughTheForwardLoop)->Unit(benchmark::kMillisecond);
} // namespace
