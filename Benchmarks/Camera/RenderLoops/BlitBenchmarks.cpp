// A 256 x 256 texture blitted into a 256 x 256 render texture on llvmpipe through a copy
// material (target binding, full-screen matrices, pass state, quad), against raw GL drawing a
// textured quad of the same size with the same GLSL program into the same target (both are
// checked to write the same texels). The raw draw once bound its target through the engine
// after the device's cache was reset, which left the default frame buffer bound, so it drew
// nothing into the target; then it took the target's frame buffer from GL before the device's
// lazy binding had reached GL, so it drew into the default frame buffer (and the check read
// that frame buffer for both). The blit ends the device's frame, as every game frame does (the
// blit's quad buffers are then reused). The raw draw is a good hand-written loop of the same
// blits: its target, program, source, pass state and uniforms set once and the quad's vertex
// state kept in a vertex array, so that each blit only draws, and its source sampled as the
// engine's is, nearest (it once reset the device's cached state and set every vertex attribute
// at each blit, and filtered its source linearly, and read faster than the engine's blit).
// The "speedup" counter is baseline time / blit time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <vector>

#include "Benchmarks/Camera/RenderLoops/GLESForwardLoopSetup.h"
#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"

namespace blitbenchmarks
{
constexpr int32_t kSize = 256;

const char kCopySource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\nuniform mat4 glstate_matrix_mvp;\nuniform vec4 _MainTex_ST;\nout vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0 * _MainTex_ST.xy + _MainTex_ST.zw; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform sampler2D _MainTex;\nin vec2 uv;\nout vec4 color;\n"
    "void main() { color = texture(_MainTex, uv); }\n"
    "#endif\n";

struct BlitFixture
{
    BlitFixture() : scene(objects, assets)
    {
        device = renderloopbenchmarks::StartGLESForwardLoop();
        target = renderloopbenchmarks::NewSquareRenderTexture(kSize);
        std::vector<forwardlooptest::Pixel> texels;
        for (int32_t i = 0; i < kSize * kSize; ++i)
            texels.push_back(forwardlooptest::Pixel{uint8_t(i), uint8_t(i / kSize), 128, 255});
        source = &scene.NewTexture(kSize, kSize, texels);
        forwardlooptest::PassDescription pass{kCopySource, Lumisyn::kLightModeAlways, false};
        pass.fullScreen = true;
        copy = &scene.NewMaterial(scene.NewShader({pass}), nullptr, Vector4f(1, 1, 1, 1));
        // The raw program, its own copy of the texels and a unit quad.
        program = renderloopbenchmarks::LinkProgram(kCopySource, {"in_POSITION0", "in_TEXCOORD0"});
        mvpLocation = glGetUniformLocation(program, "glstate_matrix_mvp");
        scaleOffsetLocation = glGetUniformLocation(program, "_MainTex_ST");
        textureLocation = glGetUniformLocation(program, "_MainTex");
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        // Sampled as the engine's source is: nearest, clamped.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        const float quad[] = {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, 0, 1, 1};
        glGenBuffers(1, &vertices);
        glBindBuffer(GL_ARRAY_BUFFER, vertices);
        glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        // The target's frame buffer, bound by raw GL in the raw draw: binding it through the
        // engine after the device's cache was reset left the default frame buffer bound. The
        // device binds a target lazily, so its set-up is made to reach GL before the query.
        RenderTexture::SetActive(target, 0, -1, 0, 0);
        device->GetFramebuffer().Prepare();
        GLint framebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
        targetFramebuffer = GLuint(framebuffer);
        device->ResetCachedState();
    }

    void BlitThroughEngine()
    {
        BlitWithMaterial(*GetGlobalShaderPassContext(), source, target, *copy, -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
        glFinish();
        renderloopbenchmarks::EndAndBeginDeviceFrame();
    }
    void BlitThroughEngineAfterRaw()
    {
        if (rawStateSet)
            HandBackToDevice();
        BlitThroughEngine();
    }
    // After raw GL: the device draws from the default vertex array, which it never rebinds, and
    // its cached state no longer matches what raw GL left bound.
    void HandBackToDevice()
    {
        glBindVertexArray(GLuint(deviceVertexArray));
        device->ResetCachedState();
        rawStateSet = false;
    }
    // What a hand-written blit loop sets once: the fixed pass state and the program's uniforms
    // (the quad's vertex state lives in its vertex array, made once).
    void SetRawState()
    {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glUseProgram(program);
        // Maps the unit square onto clip space.
        const float mvp[] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
        glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp);
        glUniform4f(scaleOffsetLocation, 1, 1, 0, 0);
        glUniform1i(textureLocation, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer);
        glViewport(0, 0, kSize, kSize);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &deviceVertexArray);
        // Made in the context that draws (a vertex array is not shared between contexts), leaving
        // the device's array buffer bound: its cache of that binding outlives a reset.
        if (vertexArray == 0)
        {
            GLint deviceArrayBuffer = 0;
            glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &deviceArrayBuffer);
            glGenVertexArrays(1, &vertexArray);
            glBindVertexArray(vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, vertices);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
            glBindBuffer(GL_ARRAY_BUFFER, GLuint(deviceArrayBuffer));
        }
        glBindVertexArray(vertexArray);
        rawStateSet = true;
    }
    // Blits of the same source into the same target change nothing between them: each draws.
    void DrawRaw()
    {
        if (!rawStateSet)
            SetRawState();
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glFinish();
    }

    std::vector<GameObject*> objects;
    std::vector<Object*> assets;
    forwardlooptest::ForwardLoopScene scene;
    GfxDeviceGLES* device = nullptr;
    RenderTexture* target = nullptr;
    Texture2D* source = nullptr;
    Material* copy = nullptr;
    GLuint program = 0;
    GLuint texture = 0;
    GLuint vertices = 0;
    GLuint vertexArray = 0;
    GLuint targetFramebuffer = 0;
    GLint mvpLocation = -1;
    GLint scaleOffsetLocation = -1;
    GLint textureLocation = -1;
    GLint deviceVertexArray = 0;
    bool rawStateSet = false;
};

void BM_Blit256ThroughACopyMaterial(benchmark::State& state)
{
    static BlitFixture* s_Fixture = new BlitFixture();
    BlitFixture& fixture = *s_Fixture;
    for (auto _ : state)
        fixture.BlitThroughEngineAfterRaw();
    // Both forms must leave the same texels in the target.
    auto readTarget = [&] {
        std::vector<uint8_t> pixels(size_t(kSize) * kSize * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fixture.targetFramebuffer);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        fixture.HandBackToDevice();
        return pixels;
    };
    auto clearTarget = [&] {
        glBindFramebuffer(GL_FRAMEBUFFER, fixture.targetFramebuffer);
        glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        fixture.HandBackToDevice();
    };
    clearTarget();
    fixture.BlitThroughEngineAfterRaw();
    const std::vector<uint8_t> blitted = readTarget();
    clearTarget();
    fixture.DrawRaw();
    if (readTarget() != blitted)
        state.SkipWithError("the raw draw and the blit leave different texels");
    ReportSpeedup(
        state, [&] { fixture.BlitThroughEngineAfterRaw(); }, [&] { fixture.DrawRaw(); }, 200);
}
BENCHMARK(BM_Blit256ThroughACopyMaterial)->Unit(benchmark::kMicrosecond);
} // namespace blitbenchmarks
