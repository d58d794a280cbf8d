// The API's draws, vertex attributes, clears, buffer maps and copies, object labels, and the
// device's recovery paths, on llvmpipe with pixels read back from the pbuffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
// The tests drive the fixture's device and API object, then check the outcome from outside the
// cached state where they can: by pixels read back, mapped buffer memory or the GL error flag.
// Programs are made by one helper and used through the device's state, while vertex, index and
// copy buffers come from the buffer manager. That manager keeps released buffers for reuse, so a
// test gives back what it acquired and the pool tests rely on which buffer comes out next. The
// last test drops the whole state and brings it up again.
const char kDrawVertexSource[] = "#version 300 es\nin vec2 position;\nvoid main() { gl_Position = vec4(position, 0.0, 1.0); }\n";
const char kDrawFragmentSource[] =
    "#version 300 es\nprecision mediump float;\nuniform vec4 color;\nout vec4 fragColor;\nvoid main() { fragColor = "
    "color; }\n";

// Failed compiles or links are reported by EXPECT only, so a name is still returned and the caller
// carries on to its own checks. The caller owns the program and must delete it.
GLuint BuildDrawProgram(ApiGLES& api)
{
    // The first argument picks the stage: 0 takes the vertex source and 4 the fragment source,
    // matching their places among the five arguments of CreateProgram.
    GLuint vertex = api.CompileShader(0, kDrawVertexSource);
    GLuint fragment = api.CompileShader(4, kDrawFragmentSource);
    EXPECT_TRUE(api.CheckShader(vertex));
    EXPECT_TRUE(api.CheckShader(fragment));
    GLuint program = api.CreateProgram(vertex, 0, 0, 0, fragment);
    // An attribute location takes effect at the next link, so this must come before LinkProgram.
    // The draw test feeds its positions to location 0.
    api.glBindAttribLocation(program, 0, "position");
    api.LinkProgram(program);
    api.DeleteShader(vertex);
    api.DeleteShader(fragment);
    EXPECT_TRUE(api.CheckProgram(program));
    return program;
}

// Reads the current framebuffer with GL's lower-left origin. The bytes start as zero, a value no
// caller expects, so a read that writes nothing fails the comparison.
std::vector<uint8_t> ReadPixel(int32_t x, int32_t y)
{
    std::vector<uint8_t> pixel(4, 0);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    return pixel;
}

TEST_F(GLESDeviceTest, ATriangleDrawnThroughTheCachedStateReachesTheBackBuffer)
{
    ApiGLES& api = Api();
    Device().BeginFrame();
    Device().SetViewport(GfxRectInt{0, 0, 64, 64});
    // Target, viewport and scissor reach GL when a draw is prepared.
    Device().PrepareDraw();
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    api.Clear(GL_COLOR_BUFFER_BIT, black, false, 0, 1.0f);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), ReadPixel(10, 10));

    // A triangle covering the lower-left half of the viewport.
    const float positions[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    // The last argument asks for zeroed contents; false is enough here because the upload fills
    // the whole buffer.
    DataBufferGLES* vertices = BufferManagerGLES::Get().AcquireBuffer(sizeof(positions), 0, false);
    vertices->Upload(0, sizeof(positions), positions);
    GLuint program = BuildDrawProgram(api);
    // glUniform4fv writes to the program in use, so the program has to be set before the colour
    // is.
    Device().GetState().SetProgram(program, false, 0);
    EXPECT_EQ(program, api.GetProgram());
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    api.glUniform4fv(api.glGetUniformLocation(program, "color"), 1, green);
    api.SetCullMode(0);
    // Two floats per corner give the stride of 8 bytes, and the three corners fill the 24 bytes
    // uploaded.
    api.SetVertexAttribute(0, vertices->GetName(), 0, 2, 0, 8, 0);
    api.DrawArrays(kPrimitiveTriangles, 0, 3, 1);
    vertices->MarkUsed();
    // The slanted edge runs where x + y is 64 in pixels: (5, 5) lies well inside the triangle,
    // while (60, 60) lies outside and keeps the clear colour.
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 255}), ReadPixel(5, 5));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 255}), ReadPixel(60, 60));

    // Indexed, with the alpha-only clear leaving colour alone.
    const uint16_t indices[] = {0, 1, 2};
    DataBufferGLES* indexBuffer = BufferManagerGLES::Get().AcquireBuffer(sizeof(indices), 4, false);
    indexBuffer->Upload(0, sizeof(indices), indices);
    api.BindElementBuffer(indexBuffer->GetName());
    // The colour changes so that a red pixel can only come from the indexed draw, not from the
    // green triangle already there.
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    api.glUniform4fv(api.glGetUniformLocation(program, "color"), 1, red);
    api.DrawElements(kPrimitiveTriangles, 0, 3, 0, 1);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 255}), ReadPixel(5, 5));
    // Had the clear touched colour, the 0.5 values would show as about 128; only the alpha of 0
    // may arrive.
    const float clearAlpha[4] = {0.5f, 0.5f, 0.5f, 0.0f};
    api.Clear(GL_COLOR_BUFFER_BIT, clearAlpha, true, 0, 1.0f);
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 0}), ReadPixel(5, 5));

    // DeleteProgram overwrites the caller's variable with the invalid name and also clears the
    // cached current program.
    api.DeleteProgram(program);
    EXPECT_EQ(kGLESInvalidName, program);
    EXPECT_EQ(0u, api.GetProgram());
    indexBuffer->Release();
    vertices->Release();
    Device().EndFrame();
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

TEST_F(GLESDeviceTest, BuffersMapCopyAndLabel)
{
    DataBufferGLES* source = BufferManagerGLES::Get().AcquireBuffer(64, 9, false);
    std::vector<uint8_t> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t)i;
    source->Upload(0, 64, bytes.data());
    DataBufferGLES* destination = BufferManagerGLES::Get().AcquireBuffer(64, 9, true);
    // Copies source bytes 16 to 31 to the start of the destination. The destination was acquired
    // zeroed, so its bytes 16 to 31 must still be 0.
    destination->CopyFrom(*source, 16, 0, 16);
    const uint8_t* mapped = static_cast<const uint8_t*>(destination->Map(0, 32, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, mapped);
    EXPECT_EQ(0, memcmp(mapped, bytes.data() + 16, 16));
    // The cleared remainder.
    EXPECT_EQ(std::vector<uint8_t>(16, 0), std::vector<uint8_t>(mapped + 16, mapped + 32));
    destination->Unmap();

    ASSERT_TRUE(GLES::GetCapsGLES().hasDebugLabels);
    GLES::SetObjectLabel(Api(), 0, source->GetName(), 0, "pool buffer");
    char label[32] = {};
    GLsizei length = 0;
    GLES::GetObjectLabel(Api(), 0, source->GetName(), sizeof(label), &length, label);
    EXPECT_STREQ("pool buffer", label);
    // The reported length leaves out the terminating zero: "pool buffer" has 11 characters.
    EXPECT_EQ(11, length);
    source->Release();
    destination->Release();

    // A cleared request that reuses a buffer never given storage gets zeroed storage.
    DataBufferGLES* bare = BufferManagerGLES::Get().AcquireBuffer(32, 7, false);
    // Released without any upload, it waits in free list 7 with no storage, and the next request
    // of the same size and list picks it up.
    bare->Release();
    DataBufferGLES* cleared = BufferManagerGLES::Get().AcquireBuffer(32, 7, true);
    ASSERT_EQ(bare, cleared);
    EXPECT_TRUE(cleared->IsAllocated());
    const uint8_t* zeroes = static_cast<const uint8_t*>(cleared->Map(0, 32, GL_MAP_READ_BIT));
    ASSERT_NE(nullptr, zeroes);
    EXPECT_EQ(std::vector<uint8_t>(32, 0), std::vector<uint8_t>(zeroes, zeroes + 32));
    cleared->Unmap();
    cleared->Release();
}

// The second argument of AcquireBuffer names the free list that GetFreeCount looks at. List 10
// must hold nothing but these two buffers, because the loop below waits for the count to leave 2.
TEST_F(GLESDeviceTest, IdleFreeBuffersAreCollectedEveryTenthFrameLargeOnesSooner)
{
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    DataBufferGLES* small = pool.AcquireBuffer(256, 10, false);
    DataBufferGLES* large = pool.AcquireBuffer(400000, 10, false);
    small->MarkUsed();
    large->MarkUsed();
    Device().EndFrame();
    Device().FinishCommands();
    Device().EndFrame();
    small->Release();
    large->Release();
    // A buffer of 300,000 bytes or more counts 50 frames of idleness in advance: it goes at
    // the first tenth frame 9 frames after its use, while the small one stays for 59.
    int frames = 0;
    // The limit of 30 frames ends the loop even if nothing is ever collected.
    while (pool.GetFreeCount(10) == 2 && frames < 30)
    {
        Device().FinishCommands();
        Device().EndFrame();
        ++frames;
    }
    EXPECT_EQ(1u, pool.GetFreeCount(10));
    EXPECT_EQ(0u, pool.GetCurrentFrame() % 10);
    // Nine idle frames plus at most nine more to reach a multiple of ten make 18. A buffer last
    // used in frame 3, for example, is old enough at 12 and goes at 20.
    EXPECT_LE(frames, 20);
    // Getting the same pointer back shows that the small buffer is the one that stayed.
    EXPECT_EQ(small, pool.AcquireBuffer(256, 10, false));
    small->Release();
}

TEST_F(GLESDeviceTest, RecoveryAndContextLossForgetEverythingAndStartAgain)
{
    EXPECT_TRUE(Device().TryRecoverDevice());
    // A constant buffer and a pooled buffer are put in place first, so the zero counts below show
    // that they were forgotten.
    Device().SetConstantBufferData(12, 64, nullptr);
    DataBufferGLES* pooled = BufferManagerGLES::Get().AcquireBuffer(128, 1, true);
    pooled->Release();
    Device().RecreateAfterContextLoss();
    EXPECT_EQ(0u, Device().GetConstantBuffers().GetCount());
    EXPECT_EQ(0u, BufferManagerGLES::Get().GetFreeCount(1));
    EXPECT_EQ(nullptr, Device().GetContexts().GetCurrent());
    // After the loss no context is current; this call makes one current again and leaves the state
    // cache valid.
    Device().ResetStateForContext();
    EXPECT_NE(nullptr, Device().GetContexts().GetCurrent());
    EXPECT_TRUE(Api().IsCacheValid());

    Device().GiveUpContextOwnership();
    EXPECT_EQ(kShellNoGLESContext, GetCurrentNativeGLESContext());
    Device().TakeContextOwnership();
    EXPECT_EQ(kShellMainGLESContext, GetCurrentNativeGLESContext());
}
}
