// The GL capture records what a frame asks of GL and the replay draws it again through GL alone:
// this program is linked to the capture library ahead of the driver (as the player has it
// preloaded), draws two frames on a pbuffer (a texture upload, vertices written through a mapped
// range, uniforms, an indexed draw), and the replay of the second must give its picture; its
// draw costs list that frame's draw.
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GLES3/gl32.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Tools/GLReplay/GLTexelBytes.h"

namespace
{
constexpr int kSize = 64;

const char kVertex[] = "#version 300 es\n"
                       "in vec2 position;\nin vec4 color;\nout vec4 shade;\nuniform vec2 offset;\n"
                       "void main() { gl_Position = vec4(position + offset, 0.0, 1.0); shade = color; }\n";
const char kFragment[] = "#version 300 es\nprecision mediump float;\n"
                         "in vec4 shade;\nuniform sampler2D tint;\nout vec4 result;\n"
                         "void main() { result = shade * texture(tint, vec2(0.5)); }\n";

GLuint Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

bool ReadPng(const std::string& path, std::vector<uint8_t>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0 && image.width == kSize &&
           image.height == kSize;
}

const uint8_t* PixelAt(const std::vector<uint8_t>& pixels, int x, int y)
{
    return &pixels[(size_t(y) * kSize + size_t(x)) * 4];
}

// Two frames: the first makes everything and draws green, the second rewrites the vertex colours
// through a mapped range and draws them moved right.
void DrawTwoFrames(EGLDisplay display, EGLSurface surface)
{
    const GLuint program = glCreateProgram();
    glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragment));
    glBindAttribLocation(program, 0, "position");
    glBindAttribLocation(program, 1, "color");
    glLinkProgram(program);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of three bytes, padded to the default alignment of four.
    const uint8_t texels[2 * 8] = {255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 1, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    const float positions[] = {-0.5f, -0.5f, 0.0f, -0.5f, 0.0f, 0.0f, -0.5f, 0.0f};
    const uint16_t indices[] = {0, 1, 2, 0, 2, 3};
    GLuint buffers[3] = {};
    glGenBuffers(3, buffers);
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, sizeof(positions), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, 4 * 4, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "tint"), 0);
    const GLint offset = glGetUniformLocation(program, "offset");
    glViewport(0, 0, kSize, kSize);
    for (int frame = 0; frame < 2; ++frame)
    {
        const uint8_t color[4] = {uint8_t(frame == 0 ? 0 : 255), uint8_t(frame == 0 ? 255 : 128), 0, 255};
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        auto* mapped = static_cast<uint8_t*>(
            glMapBufferRange(GL_ARRAY_BUFFER, 0, 16, GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT));
        ASSERT_NE(mapped, nullptr);
        for (int v = 0; v < 4; ++v)
            std::memcpy(mapped + v * 4, color, 4);
        // The positions are mapped and rewritten while the colours are still mapped: each
        // mapping belongs to the buffer bound when it was made.
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        auto* corners = static_cast<float*>(glMapBufferRange(GL_ARRAY_BUFFER, 0, sizeof(positions), GL_MAP_WRITE_BIT));
        ASSERT_NE(corners, nullptr);
        std::memcpy(corners, positions, sizeof(positions));
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
        glFlushMappedBufferRange(GL_ARRAY_BUFFER, 0, 16);
        glUnmapBuffer(GL_ARRAY_BUFFER);
        glClearColor(0.0f, 0.0f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUniform2f(offset, frame == 0 ? 0.0f : 0.5f, 0.25f);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        GLsync sync = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000);
        glDeleteSync(sync);
        eglSwapBuffers(display, surface);
    }
}

// Draws the two frames on a pbuffer of their own (in the child that captures them).
bool DrawAndCaptureTwoFrames()
{
    EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (!eglInitialize(display, nullptr, nullptr) || !eglBindAPI(EGL_OPENGL_ES_API))
        return false;
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_DEPTH_SIZE, 24, EGL_STENCIL_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count != 1)
        return false;
    const EGLint surfaceAttributes[] = {EGL_WIDTH, kSize, EGL_HEIGHT, kSize, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (!eglMakeCurrent(display, surface, surface, context))
        return false;
    DrawTwoFrames(display, surface);
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display, context);
    eglDestroySurface(display, surface);
    return true;
}

TEST(GLReplay, DrawsTheCapturedFrameAsTheProgramDrewIt)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("gl-replay-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string trace = (folder / "frame.trace").string();
    const std::string captured = (folder / "captured.png").string();
    const std::string replayed = (folder / "replayed.png").string();
    // The capture reads its settings at a process's first GL call and captures one frame a
    // process, so the frames are drawn in a child of their own: each run of this case (a
    // repeated or shuffled run too) captures afresh.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        setenv("VORNA_GL_CAPTURE", trace.c_str(), 1);
        setenv("VORNA_GL_CAPTURE_FRAME", "1", 1);
        setenv("VORNA_GL_CAPTURE_SIZE", "64x64", 1);
        setenv("VORNA_GL_CAPTURE_PNG", captured.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        _exit(DrawAndCaptureTwoFrames() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the drawing child failed";

    // The captured frame: the orange quad moved right, on the clear colour.
    std::vector<uint8_t> capturedPixels;
    ASSERT_TRUE(ReadPng(captured, capturedPixels));
    const uint8_t* quad = PixelAt(capturedPixels, 40, 24);
    EXPECT_EQ(quad[0], 255);
    EXPECT_EQ(quad[1], 128);
    EXPECT_EQ(quad[2], 0);
    const uint8_t* background = PixelAt(capturedPixels, 4, 4);
    EXPECT_EQ(background[0], 0);
    EXPECT_EQ(background[2], 128);

    const std::string replay = std::string(VORNA_GL_REPLAY_PATH) + " " + trace + " -frames 3 -png " + replayed;
    ASSERT_EQ(std::system(replay.c_str()), 0) << replay;
    const std::string compare = std::string(VORNA_GL_REPLAY_PATH) + " -compare " + captured + " " + replayed;
    EXPECT_EQ(std::system(compare.c_str()), 0);
    std::vector<uint8_t> replayedPixels;
    ASSERT_TRUE(ReadPng(replayed, replayedPixels));
    EXPECT_EQ(replayedPixels, capturedPixels);

    // The draw costs name the captured frame's one draw (the frames before it are not counted),
    // and leaving it out still ends in whole frames.
    const std::string costs = std::string(VORNA_GL_REPLAY_PATH) + " " + trace + " -draw-costs -frames 4";
    FILE* output = popen(costs.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string listed;
    char chunk[256];
    while (fgets(chunk, sizeof(chunk), output) != nullptr)
        listed += chunk;
    EXPECT_EQ(pclose(output), 0) << listed;
    EXPECT_NE(listed.find("the frame: "), std::string::npos) << listed;
    EXPECT_NE(listed.find("(median of 4)"), std::string::npos) << listed;
    EXPECT_NE(listed.find("draw   0: "), std::string::npos) << listed;
    EXPECT_EQ(listed.find("draw   1: "), std::string::npos) << listed;
    std::filesystem::remove_all(folder);
}

TEST(GLReplay, UploadSizesFollowTheFormatTypeAndAlignment)
{
    struct Case
    {
        GLenum format, type;
        GLsizei width, height, depth;
        GLint alignment, rowLength;
        size_t bytes;
    };
    const Case cases[] = {
        {GL_RGBA, GL_UNSIGNED_BYTE, 4, 4, 1, 4, 0, 64},
        // Rows of 3 bytes padded to 4; the last row only as far as its texels.
        {GL_RGB, GL_UNSIGNED_BYTE, 1, 3, 1, 4, 0, 4 * 2 + 3},
        {GL_RGB, GL_UNSIGNED_BYTE, 1, 3, 1, 1, 0, 9},
        {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 3, 2, 1, 4, 0, 8 + 6},
        {GL_RED, GL_FLOAT, 2, 2, 2, 4, 0, 32},
        {GL_RGBA, GL_HALF_FLOAT, 2, 1, 1, 4, 0, 16},
        {GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 2, 2, 1, 4, 0, 16},
        // A row length wider than the upload.
        {GL_RGBA, GL_UNSIGNED_BYTE, 2, 2, 1, 4, 4, 16 + 8},
        {GL_RGBA, GL_UNSIGNED_BYTE, 0, 4, 1, 4, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLUploadBytes(c.format, c.type, c.width, c.height, c.depth, c.alignment, c.rowLength), c.bytes)
            << "format " << c.format << " type " << c.type << " " << c.width << "x" << c.height << "x" << c.depth;
}
}
