// The constant translation tables: the entries where a shift would go unnoticed, the
// unsupported markers, and the ES values checked against llvmpipe itself.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/TranslateGLES.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"

namespace
{
// Checks the number-to-GL tables from two sides. The first test calls the translation functions
// directly, without a context, and compares chosen entries at table borders and gaps, together
// with vertex attribute keys and swizzles. The second loads real entry points and hands translated
// values to GL, where a wrong one shows up as a GL error or a zero shader name.
TEST(TranslateGLES, EdgeEntriesAndUnsupportedMarkers)
{
    struct Case
    {
        // The functions in the list share this signature, so one loop runs them;
        // TranslateMinFilter takes a second argument and is checked apart.
        uint32_t (*translate)(int32_t);
        int32_t value;
        uint32_t expected;
    };
    // Several tables are probed on both sides of a border. Blend equations end at 4, start again
    // at 21 and end at 35, so 5, 20 and 36 must give the marker.
    const Case cases[] = {
        {GLES::TranslateCompareFunction, 0, GL_ALWAYS},
        {GLES::TranslateCompareFunction, 8, GL_ALWAYS},
        {GLES::TranslateCompareFunction, 9, kGLESUnsupported},
        {GLES::TranslateStencilOperation, 7, GL_DECR_WRAP},
        {GLES::TranslateBlendFactor, 10, GL_ONE_MINUS_SRC_ALPHA},
        {GLES::TranslateBlendEquation, 4, GL_MAX},
        {GLES::TranslateBlendEquation, 5, kGLESUnsupported},
        {GLES::TranslateBlendEquation, 20, kGLESUnsupported},
        {GLES::TranslateBlendEquation, 21, GL_MULTIPLY},
        {GLES::TranslateBlendEquation, 35, GL_HSL_LUMINOSITY},
        {GLES::TranslateBlendEquation, 36, kGLESUnsupported},
        {GLES::TranslatePrimitiveType, 2, kGLESUnsupported},
        {GLES::TranslatePrimitiveType, 5, GL_POINTS},
        {GLES::TranslateColorBuffer, 1, kGLESUnsupported},
        {GLES::TranslateColorBuffer, 10, GL_COLOR_ATTACHMENT7},
        {GLES::TranslateMagFilter, 2, GL_LINEAR},
        {GLES::TranslateWrapMode, -1, kGLESUnsupported},
        {GLES::TranslateBlitMask, 3, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT},
        {GLES::TranslateCapability, 26, 0x8642},
        {GLES::TranslateMemoryBarrier, 12, 0x2000},
        {GLES::TranslateBufferTarget, 13, GL_ATOMIC_COUNTER_BUFFER},
        {GLES::TranslateObjectLabelKind, 10, GL_FRAMEBUFFER},
        {GLES::TranslateSRGBDecode, 1, 0x8A4A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.translate(c.value)) << c.value;
    // Filter 2 has a GL value only with mipmaps, so a caller without them must choose another
    // filter first.
    EXPECT_EQ(kGLESUnsupported, GLES::TranslateMinFilter(2, false));
    EXPECT_EQ((uint32_t)GL_LINEAR_MIPMAP_LINEAR, GLES::TranslateMinFilter(2, true));

    // The parts occupy separate bits, here 2 + 12 + 32 = 46, while all-zero arguments give 3 and
    // not 0.
    EXPECT_EQ(2 | 12 | 0x20, GLES::VertexAttributeKey(2, 4, 3));
    EXPECT_EQ(3, GLES::VertexAttributeKey(0, 0, 0));
    EXPECT_EQ(GLES::kGLESNoAttributeKey, GLES::VertexAttributeKey(0, 5, 0));

    uint32_t swizzle[4] = {};
    // 8 is accepted and 9 refused, so a caller has to look at the result before using the array.
    ASSERT_TRUE(GLES::GetTextureSwizzle(8, swizzle));
    EXPECT_EQ((uint32_t)GL_ALPHA, swizzle[0]);
    EXPECT_EQ((uint32_t)GL_BLUE, swizzle[3]);
    EXPECT_FALSE(GLES::GetTextureSwizzle(9, swizzle));
}

// A separate suite, since gtest doesn't allow TEST and TEST_F under one suite name; the table test
// can then run without a context.
class TranslateGLESLiveTest : public GLESContextTest
{
};

// Every ES capability and buffer target of the tables is one llvmpipe's ES 3.2 accepts.
TEST_F(TranslateGLESLiveTest, TheESEntriesAreValidGLValues)
{
    ApiGLES api;
    api.LoadEntryPoints(kGLES30);
    // An error left over from loading would otherwise be blamed on the first capability.
    ASSERT_EQ((GLenum)GL_NO_ERROR, api.glGetError());
    for (int32_t capability : {0, 2, 3, 4, 6, 7, 11, 16, 17, 18, 20, 21, 22, 23, 24})
    {
        api.glIsEnabled(GLES::TranslateCapability(capability));
        EXPECT_EQ((GLenum)GL_NO_ERROR, api.glGetError()) << capability;
    }
    for (int32_t target : {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13})
    {
        // Binding buffer 0 needs no buffer object, so only the target itself can be rejected.
        api.glBindBuffer(GLES::TranslateBufferTarget(target), 0);
        EXPECT_EQ((GLenum)GL_NO_ERROR, api.glGetError()) << target;
    }
    for (int32_t stage = 0; stage < 6; ++stage)
    {
        // GL answers 0 for a stage it doesn't accept.
        GLuint shader = api.glCreateShader(GLES::TranslateShaderStage(stage));
        EXPECT_NE(0u, shader) << stage;
        api.DeleteShader(shader);
    }
    EXPECT_EQ((GLenum)GL_NO_ERROR, api.glGetError());
}
}
