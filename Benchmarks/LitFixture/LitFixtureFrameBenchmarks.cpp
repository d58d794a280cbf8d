// One frame of the lit fixture as the player runs it (the whole player loop: culling, the forward
// loop's clear and cube draw, the present) on llvmpipe at 64 x 64, against the same clear and
// the same 24-vertex cube drawn with raw GL calls (one program doing the same lighting, the
// uniforms set, a 2 x 2 texture bound, one indexed draw) into the headless screen's frame buffer,
// which is then presented (eglSwapBuffers) as the player presents its frame. Before timing, both
// frames must leave the same pixels on the screen. Both end in glFinish so the GPU work is timed,
// not just queued. The frame behind the render thread is timed against the direct frame, and the
// frame on the Metal device against the frame on GLES.
// The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/RawGLShader.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"

namespace
{
const char* const kRawVertexShader = "#version 300 es\n"
                                     "uniform mat4 u_MVP;\n"
                                     "uniform mat4 u_World;\n"
                                     "in vec4 a_Position;\n"
                                     "in vec3 a_Normal;\n"
                                     "in vec2 a_UV;\n"
                                     "out vec3 v_Normal;\n"
                                     "out vec2 v_UV;\n"
                                     "void main() {\n"
                                     "    gl_Position = u_MVP * a_Position;\n"
                                     "    v_Normal = normalize(mat3(u_World) * a_Normal);\n"
                                     "    v_UV = a_UV;\n"
                                     "}\n";
const char* const kRawFragmentShader = "#version 300 es\n"
                                       "precision highp float;\n"
                                       "uniform sampler2D u_Texture;\n"
                                       "uniform vec4 u_LightDirection;\n"
                                       "uniform vec4 u_LightColor;\n"
                                       "uniform vec4 u_Ambient;\n"
                                       "in vec3 v_Normal;\n"
                                       "in vec2 v_UV;\n"
                                       "out vec4 o_Color;\n"
                                       "void main() {\n"
                                       "    vec4 albedo = texture(u_Texture, v_UV);\n"
                                       "    float ndl = max(dot(normalize(v_Normal), u_LightDirection.xyz), 0.0);\n"
                                       "    o_Color = vec4(albedo.rgb * (u_LightColor.rgb * ndl + u_Ambient.rgb), albedo.a);\n"
                                       "}\n";

// The player on the fixture folder and the raw pass's GL objects, in the player's context.
struct LitFixtureBench
{
    litfixture::FixtureSuite suite;
    GLuint program = 0, vertexArray = 0, buffers[2] = {0, 0}, texture = 0;
    GLint mvp = -1, world = -1, lightDirection = -1, lightColor = -1, ambient = -1, sampler = -1;
    float mvpMatrix[16] = {};

    LitFixtureBench()
    {
        if (!suite.Start(VORNA_CONTENT_BUILDER_PATH, "lit") || !suite.IsRunning())
            return;
        MakeRawPass();
    }
    ~LitFixtureBench()
    {
        suite.Stop();
    }
    bool Ready() const { return suite.IsRunning() && program != 0; }

    void MakeRawPass()
    {
        program = glCreateProgram();
        glAttachShader(program, CompileRawShader(GL_VERTEX_SHADER, kRawVertexShader));
        glAttachShader(program, CompileRawShader(GL_FRAGMENT_SHADER, kRawFragmentShader));
        glBindAttribLocation(program, 0, "a_Position");
        glBindAttribLocation(program, 1, "a_Normal");
        glBindAttribLocation(program, 2, "a_UV");
        glLinkProgram(program);
        mvp = glGetUniformLocation(program, "u_MVP");
        world = glGetUniformLocation(program, "u_World");
        lightDirection = glGetUniformLocation(program, "u_LightDirection");
        lightColor = glGetUniformLocation(program, "u_LightColor");
        ambient = glGetUniformLocation(program, "u_Ambient");
        sampler = glGetUniformLocation(program, "u_Texture");

        // The fixture's cube: the same faces, interleaved position, normal, UV.
        static const float kNormals[6][3] = {{0, 1, 0}, {0, -1, 0}, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}};
        static const float kUps[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
        static const float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
        float vertices[24 * 8];
        uint16_t indices[36];
        for (int face = 0; face < 6; ++face)
        {
            const float* n = kNormals[face];
            const float* up = kUps[face];
            // right = up × (−n)
            const float right[3] = {-(up[1] * n[2] - up[2] * n[1]), -(up[2] * n[0] - up[0] * n[2]), -(up[0] * n[1] - up[1] * n[0])};
            for (int corner = 0; corner < 4; ++corner)
            {
                float* v = vertices + (face * 4 + corner) * 8;
                for (int axis = 0; axis < 3; ++axis)
                {
                    v[axis] = n[axis] * 0.5f + right[axis] * (kU[corner] - 0.5f) + up[axis] * (kV[corner] - 0.5f);
                    v[3 + axis] = n[axis];
                }
                v[6] = kU[corner];
                v[7] = kV[corner];
            }
            const uint16_t first = uint16_t(face * 4);
            const uint16_t faceIndices[6] = {first, uint16_t(first + 3), uint16_t(first + 2), first, uint16_t(first + 2),
                                             uint16_t(first + 1)};
            for (int i = 0; i < 6; ++i)
                indices[face * 6 + i] = faceIndices[i];
        }
        glGenVertexArrays(1, &vertexArray);
        glBindVertexArray(vertexArray);
        glGenBuffers(2, buffers);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        glBindVertexArray(0);

        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kLitFixtureTexels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        MakeProjection();
        CurrentGfxDevice()->ResetCachedState();
    }

    // Projection × view of the fixture camera (field of view 60, square screen, looking at the
    // origin from (0, 2, −3)), column-major for GL.
    void MakeProjection()
    {
        const float f = 1.0f / std::tan(kLitFixtureFieldOfView * 0.5f * 3.14159265f / 180.0f);
        const float n = kLitFixtureNearPlane, far = kLitFixtureFarPlane;
        const float length = std::sqrt(13.0f);
        // View rows: right (1, 0, 0), up (0, 3, 2) / √13, back (0, 2, −3) / √13 (GL looks down −z).
        const float view[4][4] = {{1, 0, 0, 0},
                                  {0, 3 / length, 2 / length, 0},
                                  {0, 2 / length, -3 / length, -(2 * 2 + 3 * 3) / length},
                                  {0, 0, 0, 1}};
        const float projection[4][4] = {{f, 0, 0, 0}, {0, f, 0, 0}, {0, 0, (far + n) / (n - far), 2 * far * n / (n - far)}, {0, 0, -1, 0}};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k)
                    sum += projection[row][k] * view[k][column];
                mvpMatrix[column * 4 + row] = sum;
            }
    }

    void PlayerFrame()
    {
        suite.Player().RunFrame();
        glFinish();
    }

    // The headless screen's pixels, RGBA, bottom row first.
    std::vector<uint8_t> ReadScreen()
    {
        std::vector<uint8_t> pixels(size_t(litfixture::kScreenSize) * litfixture::kScreenSize * 4);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GetShellGLESHostFramebuffer());
        glReadPixels(0, 0, litfixture::kScreenSize, litfixture::kScreenSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        CurrentGfxDevice()->ResetCachedState();
        return pixels;
    }

    // The largest difference of a channel between the screens the two frames leave: the raw
    // frame must draw the player's picture.
    int ScreenDifference()
    {
        PlayerFrame();
        const std::vector<uint8_t> player = ReadScreen();
        RawFrame();
        const std::vector<uint8_t> raw = ReadScreen();
        int largest = 0;
        for (size_t i = 0; i < player.size(); ++i)
            largest = std::max(largest, std::abs(int(player[i]) - int(raw[i])));
        return largest;
    }

    void RawFrame()
    {
        static const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // The screen the player's present ends on.
        glBindFramebuffer(GL_FRAMEBUFFER, GetShellGLESHostFramebuffer());
        glViewport(0, 0, litfixture::kScreenSize, litfixture::kScreenSize);
        glClearColor(kLitFixtureBackground.r, kLitFixtureBackground.g, kLitFixtureBackground.b, kLitFixtureBackground.a);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        glUseProgram(program);
        glUniformMatrix4fv(mvp, 1, GL_FALSE, mvpMatrix);
        glUniformMatrix4fv(world, 1, GL_FALSE, kIdentity);
        glUniform4f(lightDirection, 0.0f, 1.0f, 0.0f, 0.0f);
        glUniform4f(lightColor, 1.0f, 1.0f, 1.0f, 1.0f);
        glUniform4f(ambient, 0.037f, 0.042f, 0.054f, 1.0f);
        glUniform1i(sampler, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindVertexArray(vertexArray);
        glDrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr);
        glBindVertexArray(0);
        eglSwapBuffers(eglGetCurrentDisplay(), eglGetCurrentSurface(EGL_DRAW));
        glFinish();
        // The device's state cache did not see the raw calls.
        CurrentGfxDevice()->ResetCachedState();
    }
};

// Each benchmark starts the player in its set-up and ends it in its tear-down, inside the
// program's engine start-up.
std::unique_ptr<LitFixtureBench> s_Bench;
void StartLitFixtureBench(const benchmark::State&)
{
    s_Bench = std::make_unique<LitFixtureBench>();
}
void StopLitFixtureBench(const benchmark::State&)
{
    s_Bench.reset();
}
}

static void BM_LitFixturePlayerFrame64x64(benchmark::State& state)
{
    LitFixtureBench& bench = *s_Bench;
    if (!bench.Ready())
    {
        state.SkipWithError("the lit fixture could not be built or started");
        return;
    }
    if (bench.ScreenDifference() != 0)
    {
        state.SkipWithError("the raw frame does not leave the player's picture on the screen");
        return;
    }
    for (auto _ : state)
        bench.PlayerFrame();
    ReportSpeedup(state, [&] { bench.PlayerFrame(); }, [&] { bench.RawFrame(); }, 200);
}
BENCHMARK(BM_LitFixturePlayerFrame64x64)->Setup(&StartLitFixtureBench)->Teardown(&StopLitFixtureBench)->Unit(benchmark::kMicrosecond);

static void BM_RawClearAndCubeDraw64x64(benchmark::State& state)
{
    LitFixtureBench& bench = *s_Bench;
    if (!bench.Ready())
    {
        state.SkipWithError("the lit fixture could not be built or started");
        return;
    }
    for (auto _ : state)
        bench.RawFrame();
}
BENCHMARK(BM_RawClearAndCubeDraw64x64)->Setup(&StartLitFixtureBench)->Teardown(&StopLitFixtureBench)->Unit(benchmark::kMicrosecond);

namespace
{
// Frames of the lit fixture on two players of their own, one at a time: the baseline's frames
// are timed first, then the benchmark's iterations and the timed frames run on the measured
// player, which `started` checks runs as asked. Every frame ends with FinishCommands, so the GPU
// work is timed.
void CompareLitFixturePlayers(benchmark::State& state, const std::vector<std::string>& baselineSwitches,
                              const std::vector<std::string>& measuredSwitches, bool (*started)())
{
    const std::string folder = litfixture::BuildFixtureFolder(VORNA_CONTENT_BUILDER_PATH, "lit");
    if (folder.empty())
    {
        state.SkipWithError("the lit fixture could not be built");
        return;
    }
    constexpr int kFrames = 200;
    auto frame = [](litfixture::InProcessPlayer& player) {
        player.RunFrame();
        CurrentGfxDevice()->FinishCommands();
    };
    double baselineSeconds = 0.0;
    {
        litfixture::InProcessPlayer baseline(folder, litfixture::kScreenSize, litfixture::kScreenSize, baselineSwitches);
        if (baseline.IsRunning())
        {
            frame(baseline);
            baselineSeconds = SecondsFor([&] { frame(baseline); }, kFrames);
        }
    }
    {
        litfixture::InProcessPlayer measured(folder, litfixture::kScreenSize, litfixture::kScreenSize, measuredSwitches);
        if (baselineSeconds <= 0.0 || !measured.IsRunning() || !started())
            state.SkipWithError("the lit fixture did not start on both players as asked");
        else
        {
            for (auto _ : state)
                frame(measured);
            state.counters["speedup"] = baselineSeconds / SecondsFor([&] { frame(measured); }, kFrames);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
} // namespace

// One player frame of the lit fixture with the GLES device behind the render thread
// ("-force-gfx-client -force-gfx-mt") against the same frame drawn directly.
static void BM_LitFixtureFrameBehindTheRenderThread64x64(benchmark::State& state)
{
    CompareLitFixturePlayers(state, {}, {"-force-gfx-client", "-force-gfx-mt"},
                             [] { return GetGfxThreadingMode() == kGfxThreadingModeThreaded; });
}
BENCHMARK(BM_LitFixtureFrameBehindTheRenderThread64x64)->Unit(benchmark::kMicrosecond);

// One player frame of the lit fixture on the Metal device ("-graphics-api metal", Vulkan on
// lavapipe) against the same frame on GLES.
static void BM_LitFixtureFrameOnMetalAgainstGLES64x64(benchmark::State& state)
{
    CompareLitFixturePlayers(state, {}, {"-graphics-api", "metal"},
                             [] { return CurrentGfxDevice()->GetRenderer() == GfxDeviceRenderer::Metal; });
}
BENCHMARK(BM_LitFixtureFrameOnMetalAgainstGLES64x64)->Unit(benchmark::kMicrosecond);
