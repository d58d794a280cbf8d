// A directional light's shadow map collected into "Screenspace ShadowMap" on the GLES device:
// the graphics settings' shader draws one screen quad into a texture of the camera's size,
// cleared to (1, 0, 1, 0) first; soft shadows take its "PCF_5x5" pass, hard ones pass 0; the
// keywords change to the screen-space ones; without the shader the light gets nothing, once told.
#include "Tests/Runtime/Camera/RenderLoops/ShadowSettingsFixture.h"

#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CommandBuffers/LightCommandBuffers.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"
#include "Runtime/Camera/RenderLoops/ShadowShaderState.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace forwardlooptest
{
namespace
{
// The left half keeps the clear; the right half shows the pass and the quad's texture coordinates.
const char kHardSource[] =
    "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\nuniform mat4 glstate_matrix_mvp;\nout vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nin vec2 uv;\nout vec4 color;\n"
    "void main() { if (uv.x < 0.5) discard; color = vec4(1.0, 0.0, uv.y, 1.0); }\n#endif\n";
// Differs from the hard source only in writing green instead of red, so a pixel's colour tells
// which pass ran.
const char kSoftSource[] =
    "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\nuniform mat4 glstate_matrix_mvp;\nout vec2 uv;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nin vec2 uv;\nout vec4 color;\n"
    "void main() { if (uv.x < 0.5) discard; color = vec4(0.0, 1.0, uv.y, 1.0); }\n#endif\n";

// Supplies a stand-alone collector shader with two distinguishable passes and a way to read the
// resulting texture back pixel by pixel.
class ScreenSpaceShadowsGLESTest : public ShadowSettingsGLESTest
{
protected:
    // Pass 0 is the hard one and pass 1 the soft one. The filter tag is written straight into the
    // runtime shader's second pass, which is how the collection can find that pass by tag and not
    // by index.
    Shader& CollectorShader()
    {
        Shader& shader = NewShader({{kHardSource, Lumisyn::kLightModeAlways, false}, {kSoftSource, Lumisyn::kLightModeAlways, false}});
        shader.GetRuntimeShader()->GetSubShader(0).GetPass(1)->tags[ShaderTagMap::GetTagId("ShadowmapFilter")] =
            ShaderTagMap::GetTagId("PCF_5x5");
        return shader;
    }
    // Returns the rows one after another from y = 0, so the pixel (x, y) sits at y * width + x. On
    // GLES the native texture pointer carries the texture's name, hence the casts.
    std::vector<Pixel> ReadTexture(RenderTexture& texture)
    {
        std::vector<Pixel> pixels;
        const GLuint name = (GLuint)(uintptr_t)m_Device->GetNativeTexturePointer(texture.GetMainTextureID());
        for (int32_t y = 0; y < texture.GetHeight(); ++y)
            for (int32_t x = 0; x < texture.GetWidth(); ++x)
                pixels.push_back(glestest::ReadTexel(name, kTexDim2D, -1, x, y));
        return pixels;
    }

};

// Runs a hard and a soft collection with one camera and light, checking for each the pool's count,
// the pixels in both halves and the keywords left behind.
TEST_F(ScreenSpaceShadowsGLESTest, SoftShadowsTakeThePCFPassHardOnesPassZero)
{
    m_Graphics->m_ScreenSpaceShadows.m_Shader = PPtr<Object>(&CollectorShader());
    Camera& camera = NewCamera();
    const Light& light = AddLight(kLightDirectional, Vector3f(0, 0, 0), ColorRGBAf(1, 1, 1, 1));
    GetRenderManager().SetCurrentCamera(&camera);
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    ShaderPassContext& context = *GetGlobalShaderPassContext();
    struct Case
    {
        int32_t shadowType;
        Pixel right;
        bool soft;
    };
    for (const Case& c : {Case{1, Pixel{255, 0, 0, 255}, false}, Case{2, Pixel{0, 255, 0, 255}, true}})
    {
        // Acquired anew for each case because the collection gives the map back to the pool.
        RenderTexture* map = pool.Acquire(64, 64, kDepthFormat24, kRTFormatShadowMap, 0, 0, 0, 1);
        ASSERT_NE(nullptr, map);
        // Counted while the map is in use. One texture returned and one taken must leave the
        // number unchanged.
        const size_t inUse = pool.GetInUseCount();
        // Switched on beforehand so that finding them off afterwards proves the collection
        // disabled them.
        context.keywords.Enable(kKeywordShadowsDepth);
        context.keywords.Enable(kKeywordShadowsCube);
        RenderTexture* screen = CollectScreenSpaceShadows(camera, light.GetLightData(), map, c.shadowType, 1, context);
        ASSERT_NE(nullptr, screen);
        // The map went back, the screen texture came out.
        EXPECT_EQ(inUse, pool.GetInUseCount());
        EXPECT_STREQ("Screenspace ShadowMap", screen->GetName());
        EXPECT_EQ(64, screen->GetWidth());
        const std::vector<Pixel> pixels = ReadTexture(*screen);
        // Row 32, column 8: u is about 0.13, so the shader discards there and the clear colour
        // remains.
        EXPECT_EQ((Pixel{255, 0, 255, 0}), pixels[size_t(32 * 64 + 8)]) << c.shadowType;
        // Row 63, column 56: u is about 0.88, so the pass writes here. v is 63.5 / 64, which makes
        // blue about 253 and explains the tolerance of 250.
        Pixel right = pixels[size_t(63 * 64 + 56)];
        // Blue carries v: 1 at the top row.
        EXPECT_GE(right[2], 250) << c.shadowType;
        // Blue has been checked with a tolerance, so it is zeroed to let the other channels be
        // compared exactly.
        right[2] = 0;
        EXPECT_EQ(c.right, right) << c.shadowType;
        // In the bottom row v is 0.5 / 64, so blue is about 2. Together with the top row this
        // shows that the quad is not upside down.
        EXPECT_LE(pixels[size_t(0 * 64 + 56)][2], 4) << c.shadowType;
        EXPECT_TRUE(context.keywords.IsEnabled(kKeywordShadowsScreen));
        EXPECT_FALSE(context.keywords.IsEnabled(kKeywordShadowsDepth));
        EXPECT_FALSE(context.keywords.IsEnabled(kKeywordShadowsCube));
        EXPECT_TRUE(context.keywords.IsEnabled(kKeywordShadowsSplitSpheres));
        EXPECT_EQ(c.soft, context.keywords.IsEnabled(kKeywordShadowsSoft));
        // The returned texture belongs to the caller, who has to give it back to the pool.
        pool.Release(screen);
    }
    // The keywords sit in the global context and the current camera in the render manager, so both
    // are put back for whatever runs next.
    ResetShadowKeywords(context);
    GetRenderManager().SetCurrentCamera(nullptr);
}

// A buffer at event 2 clears the screen texture before the collector's quad, one at event 3
// after it.
TEST_F(ScreenSpaceShadowsGLESTest, TheLightsMaskEventsRunBeforeAndAfterTheCollection)
{
    m_Graphics->m_ScreenSpaceShadows.m_Shader = PPtr<Object>(&CollectorShader());
    Camera& camera = NewCamera();
    Light& light = AddLight(kLightDirectional, Vector3f(0, 0, 0), ColorRGBAf(1, 1, 1, 1));
    GetRenderManager().SetCurrentCamera(&camera);
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    ShaderPassContext& context = *GetGlobalShaderPassContext();
    // The clear before the quad shows green on the left, where the pass discards, and red on the
    // right, where it draws. The clear after the quad covers both halves with blue.
    const struct
    {
        int32_t event;
        Pixel left;
        Pixel right;
    } kCases[] = {{kLightEventBeforeScreenspaceMask, Pixel{0, 255, 0, 255}, Pixel{255, 0, 0, 255}},
                  {kLightEventAfterScreenspaceMask, Pixel{0, 0, 255, 255}, Pixel{0, 0, 255, 255}}};
    for (const auto& c : kCases)
    {
        auto* buffer = new RenderingCommandBuffer();
        // The left pixel doubles as the buffer's clear colour, since in both cases the left half
        // ends up showing that clear.
        const float color[4] = {c.left[0] / 255.0f, c.left[1] / 255.0f, c.left[2] / 255.0f, 1.0f};
        RenderingCommandWriter(*buffer).ClearRenderTarget(uint32_t(GfxClearFlags::Color), color, 1.0f, 0);
        ASSERT_TRUE(AddLightCommandBuffer(light, c.event, buffer));
        RenderTexture* map = pool.Acquire(64, 64, kDepthFormat24, kRTFormatShadowMap, 0, 0, 0, 1);
        ASSERT_NE(nullptr, map);
        RenderTexture* screen = CollectScreenSpaceShadows(camera, light.GetLightData(), map, 1, 1, context);
        ASSERT_NE(nullptr, screen);
        const std::vector<Pixel> pixels = ReadTexture(*screen);
        EXPECT_EQ(c.left, pixels[size_t(32 * 64 + 8)]) << c.event;
        // In the first case blue carries v, about 0.5 in this row, and is dropped before
        // comparing. In the second it comes from the buffer's clear and has to match.
        Pixel right = pixels[size_t(32 * 64 + 56)];
        if (c.event == kLightEventBeforeScreenspaceMask)
            right[2] = 0;
        EXPECT_EQ(c.right, right) << c.event;
        pool.Release(screen);
        // Detached before the test drops its own reference, so the next case runs with only its
        // own buffer on the light.
        EXPECT_TRUE(RemoveLightCommandBuffer(light, c.event, buffer));
        buffer->Release();
    }
    ResetShadowKeywords(context);
    GetRenderManager().SetCurrentCamera(nullptr);
}

// No collector shader is assigned here. The call must return null and still give the map back to
// the pool, or each such frame would keep one more texture in use.
TEST_F(ScreenSpaceShadowsGLESTest, WithoutTheShaderTheLightGetsNothingAndItIsSaidOnce)
{
    Camera& camera = NewCamera();
    const Light& light = AddLight(kLightDirectional, Vector3f(0, 0, 0), ColorRGBAf(1, 1, 1, 1));
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    LogCapture log;
    // The second round takes the same path again, to show that the message is not repeated.
    for (int32_t i = 0; i < 2; ++i)
    {
        RenderTexture* map = pool.Acquire(64, 64, kDepthFormat24, kRTFormatShadowMap, 0, 0, 0, 1);
        const size_t inUse = pool.GetInUseCount();
        EXPECT_EQ(nullptr, CollectScreenSpaceShadows(camera, light.GetLightData(), map, 1, 1, *GetGlobalShaderPassContext()));
        EXPECT_EQ(inUse - 1, pool.GetInUseCount());
    }
    // Comparing the whole list checks both that the message came once and that nothing else was
    // logged.
    EXPECT_EQ(std::vector<std::string>{"Screenspace cascaded shadow map support is disabled in graphics settings"}, log.messages);
}
} // namespace
} // namespace forwardlooptest
