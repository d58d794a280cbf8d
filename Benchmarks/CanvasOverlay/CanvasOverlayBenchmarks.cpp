// One overlay frame of a canvas whose 50 elements each have their own texture (one batch of 50
// sub-batches) in the player on llvmpipe at 64 x 64: the canvas's overlay drawing (the overlay
// projection, the default UI material's pass, one sheet and draw per sub-batch) against raw GL
// drawing the same 50 ranges from the same vertex and index buffers with one equivalent program
// and a texture bound per draw. Both end in glFinish. The device's cached state is reset before
// the engine draws after raw GL, not in the raw frame (which it once paid for). The "speedup"
// counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <GLES3/gl32.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/RawGLShader.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Transform/RectTransform.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasGeometryWriter.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"

namespace
{
constexpr int kElements = 50;

const char* const kRawVertexShader = "#version 300 es\n"
                                     "uniform mat4 u_MVP;\n"
                                     "in vec4 a_Position;\n"
                                     "in vec4 a_Color;\n"
                                     "in vec2 a_UV;\n"
                                     "out vec4 v_Color;\n"
                                     "out vec2 v_UV;\n"
                                     "void main() { gl_Position = u_MVP * a_Position; v_Color = a_Color; v_UV = a_UV; }\n";
const char* const kRawFragmentShader = "#version 300 es\n"
                                       "precision highp float;\n"
                                       "uniform sampler2D u_Texture;\n"
                                       "in vec4 v_Color;\n"
                                       "in vec2 v_UV;\n"
                                       "out vec4 o_Color;\n"
                                       "void main() { o_Color = texture(u_Texture, v_UV) * v_Color; }\n";

GLuint NameOf(SharedGfxBuffer* buffer)
{
    return static_cast<DrawBufferGLES*>(buffer->GetBuffer())->GetName();
}

struct CanvasOverlayBench
{
    litfixture::FixtureSuite suite;
    GameObject* canvasObject = nullptr;
    UI::Canvas* canvas = nullptr;
    Mesh* quad = nullptr;
    std::vector<Texture2D*> textures;
    GLuint program = 0, vertexArray = 0;
    GLint mvp = -1, sampler = -1;
    std::vector<GLuint> rawTextures;

    CanvasOverlayBench()
    {
        if (!suite.Start(VORNA_CONTENT_BUILDER_PATH, "canvas") || !suite.IsRunning())
            return;
        MakeCanvas();
        suite.Player().RunFrame();
        canvas->SyncBatches();
        canvas->GetBatchData().FinishGeometryJob();
        MakeRawPass();
    }
    ~CanvasOverlayBench()
    {
        if (rawDrew)
            CurrentGfxDevice()->ResetCachedState();
        if (canvasObject != nullptr)
            DestroyObjectHighLevel(canvasObject);
        for (Texture2D* texture : textures)
            DestroyObjectHighLevel(texture);
        if (quad != nullptr)
            DestroyObjectHighLevel(quad);
        suite.Stop();
    }
    bool Ready() const
    {
        return suite.IsRunning() && program != 0 && canvas->GetBatchData().GetUsedSubBatchCount() == kElements;
    }

    template<class T>
    static T& Produce()
    {
        return *static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    }

    // An overlay canvas (display 0, above the fixture's) of 50 small quads, each with its own texture.
    void MakeCanvas()
    {
        static const char* const kCanvasComponents[] = {"RectTransform", "Canvas", nullptr};
        canvasObject = CreateGameObjectWithComponents("Bench Canvas", kCanvasComponents);
        canvas = canvasObject->QueryComponent<UI::Canvas>();
        canvas->SetRenderMode(kCanvasRenderOverlay);
        canvas->SetSortingOrder(100);
        quad = &Produce<Mesh>();
        const Vector3f positions[4] = {Vector3f(-2, -2, 0), Vector3f(-2, 2, 0), Vector3f(2, 2, 0), Vector3f(2, -2, 0)};
        const float uv[8] = {0, 0, 0, 1, 1, 1, 1, 0};
        const int32_t triangles[6] = {0, 1, 2, 2, 3, 0};
        quad->SetVertices(positions, 4);
        quad->SetUVs(0, uv, 2, 4);
        quad->SetTrianglesChecked(triangles, 6, 0, kPrimitiveTriangles, true);
        quad->RecalculateBounds();
        static const char* const kElementComponents[] = {"RectTransform", "CanvasRenderer", nullptr};
        for (int i = 0; i < kElements; ++i)
        {
            Texture2D& texture = Produce<Texture2D>();
            texture.Allocate(1, 1, kTexFormatRGBA32, 0, 1, -1, nullptr);
            texture.Apply(false, false);
            textures.push_back(&texture);
            GameObject* element = CreateGameObjectWithComponents("Bench Element", kElementComponents);
            element->GetTransform()->SetParent(canvasObject->GetTransform(), false);
            static_cast<UI::RectTransform*>(element->GetTransform())->SetAnchoredPosition(Vector2f(float(i % 10) * 6 - 27, float(i / 10) * 6 - 12));
            auto& renderer = *element->QueryComponent<UI::CanvasRenderer>();
            renderer.SetMesh(quad);
            renderer.SetMaterialCount(1);
            renderer.SetMaterial(UI::Canvas::GetDefaultMaterial(), 0);
            renderer.SetTexture(&texture);
            renderer.SetColor(ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f));
        }
    }

    void MakeRawPass()
    {
        program = glCreateProgram();
        glAttachShader(program, CompileRawShader(GL_VERTEX_SHADER, kRawVertexShader));
        glAttachShader(program, CompileRawShader(GL_FRAGMENT_SHADER, kRawFragmentShader));
        glBindAttribLocation(program, 0, "a_Position");
        glBindAttribLocation(program, 1, "a_Color");
        glBindAttribLocation(program, 2, "a_UV");
        glLinkProgram(program);
        mvp = glGetUniformLocation(program, "u_MVP");
        sampler = glGetUniformLocation(program, "u_Texture");
        // The canvas's own buffers, read as the 60-byte canvas vertex.
        const CanvasBatchData& data = canvas->GetBatchData();
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, NameOf(data.GetVertexBuffer()));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, NameOf(data.GetIndexBuffer()));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kCanvasVertexStride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, kCanvasVertexStride, reinterpret_cast<const void*>(24));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, kCanvasVertexStride, reinterpret_cast<const void*>(28));
        glBindVertexArray(0);
        rawTextures.resize(kElements);
        glGenTextures(kElements, rawTextures.data());
        const uint8_t white[4] = {255, 255, 255, 255};
        for (GLuint texture : rawTextures)
        {
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
        CurrentGfxDevice()->ResetCachedState();
    }

    void EngineOverlay()
    {
        // Raw GL drew last: the device's cached state no longer matches what it left bound.
        if (rawDrew)
        {
            CurrentGfxDevice()->ResetCachedState();
            rawDrew = false;
        }
        canvasObject->QueryComponent<UI::Canvas>()->DrawOverlay();
        glFinish();
    }

    void RawOverlay()
    {
        // Ortho over the 64 x 64 screen with the canvas centred, column-major.
        const float s = 2.0f / litfixture::kScreenSize;
        const float projection[16] = {s, 0, 0, 0, 0, s, 0, 0, 0, 0, -1.0f / 1000.0f, 0, 0, 0, 0, 1};
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, litfixture::kScreenSize, litfixture::kScreenSize);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        glUniformMatrix4fv(mvp, 1, GL_FALSE, projection);
        glUniform1i(sampler, 0);
        glBindVertexArray(vertexArray);
        glActiveTexture(GL_TEXTURE0);
        const CanvasSubBatch* subBatches = canvas->GetBatchData().GetSubBatches();
        for (int i = 0; i < kElements; ++i)
        {
            glBindTexture(GL_TEXTURE_2D, rawTextures[i]);
            const CanvasSubBatch& sub = subBatches[i];
            glDrawElementsBaseVertex(GL_TRIANGLES, GLsizei(sub.indexCount), GL_UNSIGNED_SHORT,
                                     reinterpret_cast<const void*>(uintptr_t(sub.firstIndexByte)), GLint(sub.baseVertex));
        }
        glBindVertexArray(0);
        glFinish();
        rawDrew = true;
    }
    bool rawDrew = false;
};

void BM_CanvasOverlayFrame50SubBatches(benchmark::State& state)
{
    CanvasOverlayBench bench;
    if (!bench.Ready())
    {
        state.SkipWithError("the canvas fixture did not start or the canvas did not batch into 50 sub-batches");
        return;
    }
    auto engine = [&] { bench.EngineOverlay(); };
    auto raw = [&] { bench.RawOverlay(); };
    for (auto _ : state)
        engine();
    ReportSpeedup(state, engine, raw, 50);
}
BENCHMARK(BM_CanvasOverlayFrame50SubBatches)->Unit(benchmark::kMicrosecond)->UseRealTime();
}
