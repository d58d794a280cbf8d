// Grab passes over the recording device: copies counted by the device's grab counter, textures
// from the temporary pool, the camera's rectangle or the active render texture's size.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/GrabPass.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/Lumisyn/Pass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"

namespace
{
// Grabs need a current camera, which the fixture supplies through hooks. The camera lives in
// static members because the hook is a plain function without an object, so state would leak from
// test to test if SetUp didn't reset it.
class GrabPassTest : public TextureTest
{
protected:
    static bool Camera(CurrentCameraInfo& info)
    {
        info = s_Camera;
        return s_CameraOn;
    }
    void SetUp() override
    {
        TextureTest::SetUp();
        AllowRenderTextures(m_Device.MutableCaps());
        // Static, so the address handed over stays valid after SetUp returns. TearDown takes the
        // hooks out again.
        static const RenderTargetCameraHooks hooks = {&Camera, nullptr, nullptr, nullptr};
        SetRenderTargetCameraHooks(&hooks);
        s_Camera = CurrentCameraInfo{{0, 0, 320, 200}, {0, 0, 320, 200}, false};
        s_CameraOn = true;
        ShaderPropertyName::Init(&m_BackTex, "_BackTex");
    }
    void TearDown() override
    {
        // The grab pass gives up its textures before the pool is emptied, and both happen before
        // the base teardown.
        GrabPassTemp::Release();
        GetTemporaryRenderTexturePool().Cleanup();
        SetRenderTargetCameraHooks(nullptr);
        TextureTest::TearDown();
    }
    int32_t Grabs() const { return m_Device.GetStats().Counters().frameBufferGrabs; }
    static TextureID TextureIn(const ShaderPropertySheet& sheet, int32_t name)
    {
        // Starts at 0, which the tests read as no texture set under that name.
        TextureID texture = 0;
        int32_t dimension = 0, position = 0;
        ShaderPropertySheetReader(sheet).FindTexture(name, &texture, &dimension, &position);
        return texture;
    }

    static inline CurrentCameraInfo s_Camera{};
    static inline bool s_CameraOn = false;
    int32_t m_BackTex = -1;
    ShaderPassContext m_Context{kMemTempAlloc};
};

TEST_F(GrabPassTest, DefaultNameGrabsEveryTimeAndANamedGrabOncePerCamera)
{
    Lumisyn::Pass* grab = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassGrab);
    // The tests compare counter differences, so copies made earlier don't matter.
    const int32_t before = Grabs();
    EXPECT_EQ(nullptr, grab->ApplyPass(0, nullptr, m_Context, nullptr, nullptr));
    grab->ApplyPass(0, nullptr, m_Context, nullptr, nullptr);
    EXPECT_EQ(before + 2, Grabs());
    // The first texture went back to the pool before the second was taken.
    EXPECT_EQ(1u, GetTemporaryRenderTexturePool().GetInUseCount());
    const TextureID defaultTexture = TextureIn(m_Context.properties, GrabPassTemp::GetGrabTextureName());
    EXPECT_NE(0u, defaultTexture);
    const RenderTexture* texture = static_cast<const RenderTexture*>(Texture::FindTextureByID(defaultTexture));
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("GrabPass Temp", texture->GetName());
    EXPECT_EQ(320, texture->GetWidth());

    grab->grabTextureName = m_BackTex;
    // Under its own name the grab is copied on the first apply only. The second leaves the counter
    // at before + 3 and the same texture ID in the sheet.
    grab->ApplyPass(0, nullptr, m_Context, nullptr, nullptr);
    const TextureID named = TextureIn(m_Context.properties, m_BackTex);
    grab->ApplyPass(0, nullptr, m_Context, nullptr, nullptr);
    EXPECT_EQ(before + 3, Grabs());
    EXPECT_EQ(named, TextureIn(m_Context.properties, m_BackTex));
    // The passes are made with VORNA_NEW and given up through Release.
    grab->Release();
}

TEST_F(GrabPassTest, AGrabIntoAnActiveRenderTextureTakesItsSizeAndNothingHappensWithoutACamera)
{
    RenderTexture* target = NewObject<RenderTexture>();
    target->SetWidth(64);
    target->SetHeight(32);
    target->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    ASSERT_TRUE(target->Create());
    // With a colour surface bound, the grab takes the 64x32 of that texture and not the camera's
    // 320x200. It is unbound again right after the grab.
    m_Device.SetBoundColorSurface(target->GetColorSurface());
    Lumisyn::GrabPass::ApplyImmediate(-1, m_Context);
    m_Device.SetBoundColorSurface(nullptr);
    const auto* grabbed = static_cast<const RenderTexture*>(
        Texture::FindTextureByID(TextureIn(m_Context.properties, GrabPassTemp::GetGrabTextureName())));
    ASSERT_NE(nullptr, grabbed);
    EXPECT_EQ(64, grabbed->GetWidth());
    EXPECT_EQ(32, grabbed->GetHeight());

    s_CameraOn = false;
    const int32_t before = Grabs();
    // Uses the named property, because the default one was already set in m_Context by the grab
    // above and couldn't show that nothing was written.
    Lumisyn::GrabPass::ApplyImmediate(m_BackTex, m_Context);
    EXPECT_EQ(before, Grabs());
    EXPECT_EQ(0u, TextureIn(m_Context.properties, m_BackTex));
}

TEST_F(GrabPassTest, PreparedGrabsClipTheCameraRectangleAndCopyWhenApplied)
{
    // The rectangle runs from x -10 to 90, so clipping at 0 leaves x 0 and width 90; the height of
    // 50 is untouched.
    s_Camera.currentTargetPixelRect = GfxRectInt{-10, 0, 100, 50};
    GrabPassCache cache;
    cache.Init(kMemTempAlloc);
    Lumisyn::Pass* named = VORNA_NEW(Lumisyn::Pass, kMemShader)(Lumisyn::kPassGrab);
    named->grabTextureName = m_BackTex;
    const int32_t before = Grabs();
    // Preparing only records the grab in the cache. A second call for the same name succeeds too,
    // and neither one copies anything.
    ASSERT_TRUE(Lumisyn::GrabPass::Apply(cache, *named, s_Camera));
    EXPECT_TRUE(Lumisyn::GrabPass::Apply(cache, *named, s_Camera));
    EXPECT_EQ(before, Grabs());
    const GrabPassSheet* sheet = cache.Find(m_BackTex);
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(0, sheet->rect.x);
    EXPECT_EQ(90, sheet->rect.width);
    EXPECT_EQ(50, sheet->rect.height);
    // The copy happens on the first apply with this cache. The second apply reuses it, so the
    // counter rises by one in total.
    named->ApplyPass(0, nullptr, m_Context, nullptr, nullptr, &cache);
    named->ApplyPass(0, nullptr, m_Context, nullptr, nullptr, &cache);
    EXPECT_EQ(before + 1, Grabs());
    EXPECT_NE(0u, TextureIn(m_Context.properties, m_BackTex));
    named->Release();
}
} // namespace
