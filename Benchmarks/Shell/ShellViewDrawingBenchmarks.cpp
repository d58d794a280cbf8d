// The shell's views over the presented frame: four views (two backgrounds, two images, one of
// them half transparent) drawn over the 1334 x 750 host frame buffer, against the same four
// quads drawn by raw GL in the same run, on llvmpipe: the views' program, their vertices worked
// out and uploaded each frame, each quad's texture and tint, blended over the frame. Both end in
// glFinish and must leave the same texels in the same frame buffer. (This baseline was once one
// raw glBlitFramebuffer of the frame's size, not the views' blended quads.)
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/RawGLShader.h"
#include "Benchmarks/Shell/PresentFixture.h"
#include "Classes/Views/ShellViewDrawingGLES.h"
#include "Classes/Views/ShellWindow.h"

namespace
{
// A window of four views over the fixture's screen, for the run.
struct ViewsFixture
{
    ShellWindow window {{0.0, 0.0, 667.0, 375.0}};
    ShellView banner {{0.0, 325.0, 667.0, 50.0}};
    ShellView panel {{100.0, 60.0, 300.0, 200.0}};
    ShellView picture {{120.0, 80.0, 128.0, 128.0}};
    ShellView badge {{560.0, 20.0, 80.0, 80.0}};

    ViewsFixture()
    {
        const uint8_t orange[4] = {255, 140, 0, 255}, white[4] = {255, 255, 255, 200};
        banner.SetBackgroundColor({0.1f, 0.1f, 0.1f, 1.0f});
        panel.SetBackgroundColor({0.0f, 0.0f, 0.0f, 0.5f});
        picture.SetImage(MakeShellImage(256, 256, 2.0, orange));
        badge.SetImage(MakeShellImage(160, 160, 2.0, white));
        badge.SetAlpha(0.5f);
        for (ShellView* view : {&banner, &panel, &picture, &badge})
            window.AddSubview(view);
        window.MakeKeyAndVisible();
    }

    void Draw()
    {
        presentbenchmark::PresentFixture& present = presentbenchmark::Fixture();
        GLES::BindShellFramebuffer(0, 0);
        DrawShellViewsGLES(*present.device, 1334, 750, 667.0, 375.0);
        glFinish();
    }
};

ViewsFixture& Views()
{
    static ViewsFixture s_Views;
    return s_Views;
}

const char kRawVertex[] = "#version 300 es\nprecision highp float;\nin vec4 vertex;\nout vec2 uv;\n"
                          "void main()\n{\n    gl_Position = vec4(vertex.xy, 0.0, 1.0);\n    uv = vertex.zw;\n}\n";
const char kRawFragment[] = "#version 300 es\nprecision mediump float;\nin vec2 uv;\nout vec4 fragColor;\n"
                            "uniform sampler2D tex;\nuniform vec4 tint;\nvoid main()\n{\n    fragColor = texture(tex, uv) * tint;\n}\n";

GLuint RawTexture(int32_t width, int32_t height, const uint8_t* rgba)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

// The four views' quads by raw GL: each view's rectangle in points (the window is at the
// origin, each image fills its view), its texture and its tint.
struct RawViews
{
    struct RawQuad
    {
        double x, y, width, height;
        GLuint texture;
        float tint[4];
    };
    GLuint program = 0, vertexBuffer = 0, vertexArray = 0, white = 0, orange = 0, faint = 0;
    GLint textureLocation = -1, tintLocation = -1;
    GLuint framebuffer = 0;
    std::vector<RawQuad> quads;
    std::vector<float> vertices;

    RawViews(const ViewsFixture& views, GLuint target) : framebuffer(target)
    {
        const GLuint vertex = CompileRawShader(GL_VERTEX_SHADER, kRawVertex);
        const GLuint fragment = CompileRawShader(GL_FRAGMENT_SHADER, kRawFragment);
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glBindAttribLocation(program, 0, "vertex");
        glLinkProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        textureLocation = glGetUniformLocation(program, "tex");
        tintLocation = glGetUniformLocation(program, "tint");
        glGenBuffers(1, &vertexBuffer);
        glGenVertexArrays(1, &vertexArray);
        const uint8_t opaque[4] = {255, 255, 255, 255};
        white = RawTexture(1, 1, opaque);
        const ShellImage& picture = *views.picture.GetImage();
        const ShellImage& badge = *views.badge.GetImage();
        orange = RawTexture(picture.width, picture.height, picture.rgba.data());
        faint = RawTexture(badge.width, badge.height, badge.rgba.data());
        quads = {{0, 325, 667, 50, white, {0.1f, 0.1f, 0.1f, 1.0f}},
                 {100, 60, 300, 200, white, {0.0f, 0.0f, 0.0f, 0.5f}},
                 {120, 80, 128, 128, orange, {1.0f, 1.0f, 1.0f, 1.0f}},
                 {560, 20, 80, 80, faint, {1.0f, 1.0f, 1.0f, 0.5f}}};
    }

    void Draw()
    {
        // Points to clip space at scale 2, down from the top; two triangles a quad.
        vertices.clear();
        for (const RawQuad& quad : quads)
        {
            const double xs[2] = {quad.x, quad.x + quad.width}, ys[2] = {quad.y, quad.y + quad.height};
            const int corners[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (const auto& corner : corners)
            {
                vertices.push_back(float(xs[corner[0]] * 2.0 / presentbenchmark::kPresentWidth * 2.0 - 1.0));
                vertices.push_back(float(1.0 - ys[corner[1]] * 2.0 / presentbenchmark::kPresentHeight * 2.0));
                vertices.push_back(float(corner[0]));
                vertices.push_back(float(corner[1]));
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, presentbenchmark::kPresentWidth, presentbenchmark::kPresentHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        glUseProgram(program);
        glUniform1i(textureLocation, 0);
        glActiveTexture(GL_TEXTURE0);
        for (size_t i = 0; i < quads.size(); ++i)
        {
            glBindTexture(GL_TEXTURE_2D, quads[i].texture);
            glUniform4fv(tintLocation, 1, quads[i].tint);
            glDrawArrays(GL_TRIANGLES, GLint(i * 6), 6);
        }
        glBindVertexArray(0);
        glFinish();
        // The device's cached state no longer matches what raw GL left bound.
        presentbenchmark::Fixture().device->ResetCachedState();
        GLES::MarkShellBindingsChanged();
    }
};

// The frame buffer's texels after clearing it to grey and drawing once.
template<class Draw>
std::vector<uint8_t> TexelsAfter(GLuint framebuffer, Draw&& draw)
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.5f, 0.25f, 0.75f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    presentbenchmark::Fixture().device->ResetCachedState();
    GLES::MarkShellBindingsChanged();
    draw();
    std::vector<uint8_t> texels(size_t(presentbenchmark::kPresentWidth) * presentbenchmark::kPresentHeight * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadPixels(0, 0, presentbenchmark::kPresentWidth, presentbenchmark::kPresentHeight, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    presentbenchmark::Fixture().device->ResetCachedState();
    GLES::MarkShellBindingsChanged();
    return texels;
}
}

static void BM_DrawFourShellViews1334x750(benchmark::State& state)
{
    ViewsFixture& views = Views();
    views.Draw();
    // The raw quads go into the frame buffer the views drew into.
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    static RawViews* s_Raw = new RawViews(views, GLuint(drawn));
    RawViews& raw = *s_Raw;
    const std::vector<uint8_t> viewTexels = TexelsAfter(GLuint(drawn), [&] { views.Draw(); });
    const std::vector<uint8_t> rawTexels = TexelsAfter(GLuint(drawn), [&] { raw.Draw(); });
    const std::vector<uint8_t> cleared = TexelsAfter(GLuint(drawn), [] {});
    if (GetShellViewQuadCount() != raw.quads.size())
        state.SkipWithError("the views drew another number of quads");
    else if (viewTexels == cleared)
        state.SkipWithError("the views drew nothing");
    else if (viewTexels != rawTexels)
        state.SkipWithError("the raw quads left other texels than the views");
    for (auto _ : state)
        views.Draw();
    ReportSpeedup(state, [&] { views.Draw(); }, [&] { raw.Draw(); }, 40);
}
BENCHMARK(BM_DrawFourShellViews1334x750)->Unit(benchmark::kMillisecond);
