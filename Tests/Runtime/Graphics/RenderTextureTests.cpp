// Render textures on the recording device: creation's refusals in order, halving, sample
// lowering, depth-as-colour, the created-state refusals, memory accounting, the registry and
// releasing the active texture; activation's set-up record, resolves, viewports and flip; and the
// temporary pool's reuse, sizing and aging rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTargetCameraHooks.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Tests/Runtime/Graphics/GraphicsTestSupport.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"

namespace
{
class RenderTextureTest : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        DeviceCapabilities& caps = m_Device.MutableCaps();
        // The depth format is switched on separately, so a test that asks for it as a colour
        // format is not turned away as unsupported.
        AllowRenderTextures(caps);
        caps.renderTextureFormatSupported[kRTFormatDepth] = true;
    }
    // The texture comes back described but without surfaces. Tests rely on this: they go on to
    // call setters that are refused once it is created, then call Create or let activation do it.
    RenderTexture* NewRenderTexture(int32_t width, int32_t height)
    {
        RenderTexture* texture = NewObject<RenderTexture>();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        return texture;
    }
    // Matches a whole logged line exactly, so any change to a message's wording fails the test.
    // Other lines in the capture are ignored; tests that care about the number of messages check
    // the size of Logs() as well.
    static bool Logged(const GraphicsOutputCapture& capture, const std::string& text)
    {
        for (const std::string& line : capture.Logs())
            if (line == text)
                return true;
        return false;
    }
};

TEST_F(RenderTextureTest, CreateRefusesBadDescriptionsWithTheirMessagesAndLeavesNoSurfaces)
{
    struct Case
    {
        int32_t width, height, dimension, colorFormat;
        const char* message;
    };
    // Each row is meant to reach one particular refusal, so the order of the checks shows. The 128
    // x 64 cube stops at the shape rule, while the 64 x 64 cube passes it and stops at missing
    // cube map support. 5000 is not a power of two, so it is refused as too large instead of being
    // halved.
    const Case cases[] = {
        {0, 16, kTexDim2D, 0, "RenderTexture.Create failed: width & height must be larger than 0"},
        {128, 64, kTexDimCUBE, 0, "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {64, 64, kTexDimCUBE, kRTFormatDepth, "RenderTexture.Create failed: cubemap not supported."},
        {5000, 5000, kTexDim2D, 0, "RenderTexture.Create failed: requested size is too large."},
        {64, 64, kTexDim2D, 5, "RenderTexture.Create failed: format unsupported - 5."},
        {64, 64, kTexDim3D, 0, "RenderTexture.Create failed: volume texture not supported."},
        {64, 64, kTexDim2DArray, 0, "RenderTexture.Create failed: 2DArray textures are not supported."},
    };
    for (const Case& c : cases)
    {
        RenderTexture* texture = NewObject<RenderTexture>();
        texture->SetWidth(c.width);
        texture->SetHeight(c.height);
        texture->SetDimension(c.dimension);
        texture->SetColorFormat(c.colorFormat);
        GraphicsOutputCapture capture;
        EXPECT_FALSE(texture->Create()) << c.message;
        EXPECT_TRUE(Logged(capture, c.message)) << c.message;
        EXPECT_FALSE(texture->IsCreated());
    }
    // Changed only after the loop, because the 5000 x 5000 row has to get as far as the size
    // message. Here only the width is set, and 100 alone is enough to break the power-of-two rule.
    m_Device.MutableCaps().npotRenderTextureSupport = 0;
    RenderTexture* npot = NewObject<RenderTexture>();
    npot->SetWidth(100);
    GraphicsOutputCapture capture;
    EXPECT_FALSE(npot->Create());
    EXPECT_TRUE(Logged(capture, "RenderTexture.Create failed: non-power-of-two sizes not supported."));
}

TEST_F(RenderTextureTest, APowerOfTwoTooLargeForTheDeviceIsHalvedUntilItFits)
{
    // Two halvings, 16384 to 8192 to 4096, reach the device's limit. Create writes the result back
    // into the texture's own width and height, so callers see the real size and not the one they
    // asked for.
    RenderTexture* texture = NewRenderTexture(16384, 16384);
    ASSERT_TRUE(texture->Create());
    EXPECT_EQ(4096, texture->GetWidth());
    EXPECT_EQ(4096, texture->GetHeight());
    EXPECT_EQ(4096, texture->GetColorSurface()->width);
}

TEST_F(RenderTextureTest, SamplesFallToWhatTheFormatMasksAllowAndNonFlatTexturesGetOne)
{
    DeviceCapabilities& caps = m_Device.MutableCaps();
    caps.supportsMSAA = true;
    caps.supportsCubemapRenderTextures = true;
    // Bit n of a mask stands for n samples. Colour allows 1, 2 and 4, and the depth mask 0x1FE
    // sets bits 1 to 8. A request for 8 passes depth but not colour, so it falls to 4, the highest
    // count below it that both allow. Depth masks sit in the same array, offset by 46.
    caps.msaaSampleMasks[kRTFormatARGB32] = (1u << 1) | (1u << 2) | (1u << 4);
    caps.msaaSampleMasks[46 + kDepthFormat24] = 0x1FEu;
    RenderTexture* flat = NewRenderTexture(64, 64);
    flat->SetAntiAliasing(8);
    ASSERT_TRUE(flat->Create());
    EXPECT_EQ(4, flat->GetColorSurface()->sampleCount);
    // Without direct sampling of multisampled surfaces the texture's identity is on a resolve surface.
    ASSERT_NE(nullptr, flat->GetResolvedColorSurface());
    EXPECT_EQ(flat->GetMainTextureID(), flat->GetResolvedColorSurface()->textureID);
    EXPECT_EQ(0u, flat->GetColorSurface()->textureID);

    RenderTexture* cube = NewRenderTexture(64, 64);
    cube->SetDimension(kTexDimCUBE);
    // The same request under the same masks gives 1 here, so it is the dimension and not the masks
    // that lowers it.
    cube->SetAntiAliasing(8);
    ASSERT_TRUE(cube->Create());
    EXPECT_EQ(1, cube->GetColorSurface()->sampleCount);
}

TEST_F(RenderTextureTest, SettersValidateAndRefuseOnceCreatedEvenForTheSameValue)
{
    RenderTexture* texture = NewRenderTexture(64, 64);
    {
        GraphicsOutputCapture capture;
        // 3 is not a power of two and 16 is above the maximum. Each logs the message once and
        // leaves the value at 1, which is why exactly two lines are expected.
        texture->SetAntiAliasing(3);
        texture->SetAntiAliasing(16);
        EXPECT_EQ(2u, capture.Logs().size());
        EXPECT_TRUE(Logged(capture, "Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
        EXPECT_EQ(1, texture->GetAntiAliasing());
    }
    ASSERT_TRUE(texture->Create());
    GraphicsOutputCapture capture;
    // 64 is the width the texture already has, yet the call is still reported: the created state
    // is checked before the values are compared. Both calls log, and the width stays 64.
    texture->SetWidth(64);
    texture->SetWidth(32);
    EXPECT_EQ(2u, capture.Logs().size());
    EXPECT_TRUE(Logged(capture, "Setting width of already created render texture is not supported!"));
    EXPECT_EQ(64, texture->GetWidth());
    // An out-of-range depth format gets its own message even though the texture is already
    // created.
    texture->SetDepthFormat(7);
    EXPECT_TRUE(Logged(capture, "Invalid DepthBufferFormat!"));
}

TEST_F(RenderTextureTest, ManualMipsWithADepthBufferWarnAndStayGenerated)
{
    m_Device.MutableCaps().supportsRenderTextureMips = true;
    RenderTexture* texture = NewRenderTexture(64, 64);
    // The setting has to take hold, as the ASSERT below demands, before manual generation means
    // anything. The texture still has its default depth buffer, and that is what makes the next
    // setter refuse.
    texture->SetMipMap(true);
    ASSERT_TRUE(texture->GetMipMap());
    GraphicsOutputCapture capture;
    texture->SetGenerateMips(false);
    EXPECT_TRUE(Logged(capture, "Mipmapped RenderTextures with manual mip generation can't have depth buffer"));
    EXPECT_TRUE(texture->GetGenerateMips());
}

TEST_F(RenderTextureTest, ADepthFormatWithoutADepthBufferGetsSixteenBitsOnADeviceWithDepthTextures)
{
    m_Device.MutableCaps().supportsDepthTextures = true;
    RenderTexture* texture = NewRenderTexture(64, 64);
    // Depth as colour with no depth buffer contradicts itself, as there would be nowhere to keep
    // the depth. Create repairs the description and logs the change instead of failing, so the
    // texture's depth format differs afterwards from what was set.
    texture->SetColorFormat(kRTFormatDepth);
    texture->SetDepthFormat(kDepthFormatNone);
    GraphicsOutputCapture capture;
    ASSERT_TRUE(texture->Create());
    EXPECT_TRUE(Logged(capture, "RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                                "Changing to a 16 bit depth buffer."));
    EXPECT_EQ(kDepthFormat16, texture->GetDepthFormat());
    // The depth surface carries the texture's identity; the colour surface has no storage.
    EXPECT_EQ(texture->GetMainTextureID(), texture->GetDepthSurface()->textureID);
    EXPECT_EQ(0u, texture->GetColorSurface()->textureID);
}

TEST_F(RenderTextureTest, CreationChargesItsBytesRegistersItsSurfacesAndReleaseUndoesBoth)
{
    RenderTexture* texture = NewRenderTexture(64, 32);
    // The device total is compared with this starting value, so the test does not depend on what
    // is already counted. For 64 x 32 at 8 bytes per pixel the rise is 16384 bytes.
    const int64_t before = m_Device.GetStats().GetRenderTextureBytes();
    ASSERT_TRUE(texture->Create());
    // 4 colour and 4 depth bytes per pixel.
    EXPECT_EQ(64 * 32 * 8, texture->GetRegisteredMemorySize());
    EXPECT_EQ(before + 64 * 32 * 8, m_Device.GetStats().GetRenderTextureBytes());
    EXPECT_EQ(texture, RenderTexture::FindBySurface(texture->GetColorSurface()));
    EXPECT_EQ(texture, RenderTexture::FindBySurface(texture->GetDepthSurface()));
    EXPECT_EQ(texture, Texture::FindTextureByID(texture->GetMainTextureID()));
    // Kept so that the lookup can be tried after the release. By then the pointer serves only as a
    // key and must not be dereferenced.
    RenderSurfaceBase* color = texture->GetColorSurface();
    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_EQ(nullptr, RenderTexture::FindBySurface(color));
    EXPECT_EQ(before, m_Device.GetStats().GetRenderTextureBytes());
    EXPECT_EQ(0, texture->GetRegisteredMemorySize());
}

TEST_F(RenderTextureTest, ReleasingTheActiveTextureReportsItAndBindsTheBackBufferFirst)
{
    RenderTexture* texture = NewRenderTexture(64, 64);
    ASSERT_TRUE(texture->Create());
    // GetActive works from the colour surface the device has bound, so setting that surface on the
    // recording device is enough to make the texture active.
    m_Device.SetBoundColorSurface(texture->GetColorSurface());
    ASSERT_EQ(texture, RenderTexture::GetActive(0));
    // Emptied so that the first recorded call belongs to Release. It must be the switch of render
    // targets, because otherwise the surfaces would go while still bound.
    m_Device.ClearCalls();
    GraphicsOutputCapture capture;
    texture->Release();
    EXPECT_TRUE(Logged(capture, "Releasing render texture that is set to be RenderTexture.active!"));
    ASSERT_FALSE(m_Device.calls.empty());
    EXPECT_EQ("SetRenderTargets", m_Device.calls.front());
    EXPECT_FALSE(texture->IsCreated());
    // The bound surface was set by hand and belonged to the texture just released, so it is
    // cleared before teardown.
    m_Device.SetBoundColorSurface(nullptr);
}

TEST_F(RenderTextureTest, AContextLossReleasesEveryRenderTextureAndTheNextUseCreatesItAgain)
{
    RenderTexture* first = NewRenderTexture(32, 32);
    RenderTexture* second = NewRenderTexture(16, 16);
    ASSERT_TRUE(first->Create());
    ASSERT_TRUE(second->Create());
    // This call plays the part of the context loss. The objects and their descriptions survive and
    // only the surfaces go, which is why SetActive can build the first texture again without
    // further set-up.
    ReloadAllShaders(1);
    EXPECT_FALSE(first->IsCreated());
    EXPECT_FALSE(second->IsCreated());
    ASSERT_TRUE(RenderTexture::SetActive(first, 0, -1, 0, 0));
    EXPECT_TRUE(first->IsCreated());
}

TEST_F(RenderTextureTest, AMipLevelCountsOnlyOnAMipMappedTextureAndIsClampedToItsChain)
{
    m_Device.MutableCaps().supportsRenderTextureMips = true;
    struct Case
    {
        int32_t width, height, mip;
        bool mipMapped;
        int32_t level;
        GfxRectInt viewport;
    };
    // A side at a level is the full side shifted right by the level, but at least 1. At level 3,
    // 256 x 64 gives 32 x 8; at level 7 it gives 2 and 0, and the 0 becomes 1. A 256 x 256 chain
    // ends at level 8, so 20 is clamped to 8, and -2 becomes 0. Without mips, level 3 counts as 0.
    const Case cases[] = {
        {256, 64, 0, true, 0, {0, 0, 256, 64}},
        {256, 64, 3, true, 3, {0, 0, 32, 8}},
        {256, 64, 7, true, 7, {0, 0, 2, 1}},
        {256, 256, 20, true, 8, {0, 0, 1, 1}},
        {256, 256, -2, true, 0, {0, 0, 256, 256}},
        {256, 64, 3, false, 0, {0, 0, 256, 64}},
    };
    for (const Case& c : cases)
    {
        RenderTexture* texture = NewRenderTexture(c.width, c.height);
        // Must come before SetActive, which creates the texture and thereby closes its settings.
        texture->SetMipMap(c.mipMapped);
        ASSERT_TRUE(RenderTexture::SetActive(texture, c.mip, -1, 0, 0));
        const GfxRectInt viewport = m_Device.GetViewport();
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height) + " mip " + std::to_string(c.mip);
        EXPECT_EQ(c.level, m_Device.lastSetup.mipLevel) << at;
        EXPECT_EQ(c.viewport.width, viewport.width) << at;
        EXPECT_EQ(c.viewport.height, viewport.height) << at;
        EXPECT_EQ(0, viewport.x);
        EXPECT_EQ(0, viewport.y);
        // Each case ends on the back buffer, so the next activation is a real change of target.
        ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, 0));
    }
}

TEST_F(RenderTextureTest, ActivationFlagsBecomeSetUpFlagsAndLoadActions)
{
    // The bits are remapped, not copied: 0x02 becomes 0x08, 0x04 becomes 0x01 and 0x08 becomes
    // 0x02, while 0x10 and 0x20 keep their places and 0x01 yields nothing. So 0x3F gives 0x08 +
    // 0x01 + 0x02 + 0x30 = 0x3B. In addition 0x04 turns the colour load into 2, overriding the
    // pending clear, and 0x08 does the same for depth.
    struct Case
    {
        uint32_t flags;
        uint32_t setupFlags;
        uint8_t colorLoad, depthLoad;
    };
    // Pending: colour load 1 and store 1, depth load 0 and store 1.
    const Case cases[] = {
        {0x00, 0x00, 1, 0}, {0x02, 0x08, 1, 0}, {0x04, 0x01, 2, 0},
        {0x08, 0x02, 1, 2}, {0x30, 0x30, 1, 0}, {0x3F, 0x3B, 2, 2},
    };
    for (const Case& c : cases)
    {
        RenderTexture* texture = NewRenderTexture(32, 32);
        // Created explicitly, because the pending actions below are written onto surfaces that
        // must already exist.
        ASSERT_TRUE(texture->Create());
        // Only colour gets a pending load action; depth keeps its default, which tells the two
        // apart in the record. Pending actions serve a single activation: they are reset once
        // recorded, so that a later activation does not clear again.
        texture->GetColorSurface()->loadAction = GfxLoadAction::Clear;
        texture->GetColorSurface()->invalidateOnLeave = GfxStoreAction::DontCare;
        texture->GetDepthSurface()->invalidateOnLeave = GfxStoreAction::DontCare;
        // Face 2 and slice 5 are distinct values, so a swap of the two arguments would show in the
        // record.
        ASSERT_TRUE(RenderTexture::SetActive(texture, 0, 2, 5, c.flags));
        const RenderSurfaceSetup& setup = m_Device.lastSetup;
        EXPECT_EQ(c.setupFlags, setup.flags) << c.flags;
        EXPECT_EQ(GfxLoadAction(c.colorLoad), setup.colorLoadActions[0]) << c.flags;
        EXPECT_EQ(GfxStoreAction::DontCare, setup.colorStoreActions[0]) << c.flags;
        EXPECT_EQ(GfxLoadAction(c.depthLoad), setup.depthLoadAction) << c.flags;
        EXPECT_EQ(GfxStoreAction::DontCare, setup.depthStoreAction) << c.flags;
        EXPECT_EQ(2, setup.cubemapFace);
        EXPECT_EQ(5, setup.depthSlice);
        // The surfaces' pending actions moved into the record.
        EXPECT_EQ(GfxLoadAction::Load, texture->GetColorSurface()->loadAction);
        EXPECT_EQ(GfxStoreAction::Store, texture->GetColorSurface()->invalidateOnLeave);
        EXPECT_EQ(GfxStoreAction::Store, texture->GetDepthSurface()->invalidateOnLeave);
    }
}

TEST_F(RenderTextureTest, ACallersColourCountAboveEightIsClampedAndNullEntriesAreTheBackBuffer)
{
    RenderTexture* texture = NewRenderTexture(16, 16);
    ASSERT_TRUE(texture->Create());
    // Twelve entries are four more than the limit. Entry 7 is the last to survive the clamp, and
    // the call still succeeds instead of refusing the extra ones.
    RenderSurfaceBase* colors[12];
    RenderTexture* textures[12];
    for (int32_t i = 0; i < 12; ++i)
    {
        colors[i] = texture->GetColorSurface();
        textures[i] = texture;
    }
    // Only the surface is null and textures[1] stays set, so it is the surface entry that selects
    // the back buffer.
    colors[1] = nullptr;
    ASSERT_TRUE(RenderTexture::SetActiveMRT(12, colors, texture->GetDepthSurface(), textures, 0, -1, 0, 0));
    const RenderSurfaceSetup& setup = m_Device.lastSetup;
    EXPECT_EQ(8, setup.colorCount);
    EXPECT_EQ(texture->GetColorSurface(), setup.color[7]);
    EXPECT_EQ(m_Device.GetMainColorSurface(), setup.color[1]);
}

TEST_F(RenderTextureTest, LeavingAMultisampledTargetResolvesItUnlessTheFlagsSayOtherwise)
{
    DeviceCapabilities& caps = m_Device.MutableCaps();
    caps.supportsMSAA = true;
    // Both masks allow 4 samples and nothing else, so the request for 4 is kept and the texture
    // gets the separate resolve surface that this test needs.
    caps.msaaSampleMasks[kRTFormatARGB32] = 1u << 4;
    caps.msaaSampleMasks[46 + kDepthFormat24] = 1u << 4;
    RenderTexture* multisampled = NewRenderTexture(64, 64);
    multisampled->SetAntiAliasing(4);
    ASSERT_TRUE(multisampled->Create());
    ASSERT_NE(nullptr, multisampled->GetResolvedColorSurface());
    RenderTexture* other = NewRenderTexture(64, 64);
    struct Case
    {
        RenderTexture* next;
        uint32_t flags;
        bool resolved;
    };
    // Moving to another texture or to the back buffer resolves, and 0x20 suppresses that. Staying
    // on the same texture does not resolve unless 0x2 asks for it.
    const Case cases[] = {
        {other, 0, true}, {other, 0x20, false}, {multisampled, 0, false}, {multisampled, 0x2, true}, {nullptr, 0, true}};
    for (const Case& c : cases)
    {
        // Each case starts with the multisampled surface bound, whatever the previous one left
        // behind, and with an empty call list, so a resolve found below belongs to this SetActive.
        m_Device.SetBoundColorSurface(multisampled->GetColorSurface());
        m_Device.ClearCalls();
        ASSERT_TRUE(RenderTexture::SetActive(c.next, 0, -1, 0, c.flags));
        const bool resolved =
            std::find(m_Device.calls.begin(), m_Device.calls.end(), "ResolveMultisampledColor") != m_Device.calls.end();
        EXPECT_EQ(c.resolved, resolved) << "flags " << c.flags << (c.next == multisampled ? " staying bound" : "");
    }
    m_Device.SetBoundColorSurface(nullptr);
}

TEST_F(RenderTextureTest, AFlippedTextureFlipsTheProjectionOnlyWithoutGLConventions)
{
    RenderTexture* texture = NewRenderTexture(16, 16);
    texture->SetFlipWhenRenderedInto(true);
    // With GL conventions off, rendering into the texture flips the projection; with them on it
    // does not. In both cases going back to the back buffer must leave the flip off, or later
    // drawing would come out upside down.
    for (bool glConventions : {false, true})
    {
        m_Device.MutableCaps().usesOpenGLConventions = glConventions;
        ASSERT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0, 0));
        EXPECT_EQ(!glConventions, m_Device.GetProjectionFlipY()) << glConventions;
        ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, 0));
        EXPECT_FALSE(m_Device.GetProjectionFlipY());
    }
    m_Device.MutableCaps().usesOpenGLConventions = false;
}

TEST_F(RenderTextureTest, TheBackBuffersViewportFollowsTheCameraOnlyWhileItRenders)
{
    // Static because the hook is a plain function pointer: a lambda converts to one only without
    // captures, and a static local can be used without capturing it.
    static bool s_Rendering = false;
    static const RenderTargetCameraHooks hooks = {
        [](CurrentCameraInfo& info) {
            info.targetPixelRect = GfxRectInt{10, 20, 300, 200};
            info.currentTargetPixelRect = info.targetPixelRect;
            info.rendering = s_Rendering;
            return true;
        },
        nullptr, nullptr, nullptr};
    // Activated before the hooks are installed, to record the full-screen viewport that the idle
    // case must return to.
    ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, 0));
    const GfxRectInt screen = m_Device.GetViewport();
    SetRenderTargetCameraHooks(&hooks);
    s_Rendering = true;
    ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, 0));
    const GfxRectInt rendering = m_Device.GetViewport();
    // The hook still returns true and still supplies its rectangle; only the rendering flag
    // differs, so that flag alone decides whether the rectangle is used.
    s_Rendering = false;
    ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, 0));
    const GfxRectInt idle = m_Device.GetViewport();
    // With the keep-viewport flag nothing changes.
    m_Device.SetViewport(GfxRectInt{1, 2, 3, 4});
    ASSERT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0, RenderTexture::kActivateKeepViewport));
    const GfxRectInt kept = m_Device.GetViewport();
    // Removed before the comparisons, so the hooks do not stay installed if one of them fails.
    SetRenderTargetCameraHooks(nullptr);
    // Turns a rectangle into a tuple, so that one EXPECT_EQ compares all four fields.
    const auto tie = [](const GfxRectInt& r) { return std::make_tuple(r.x, r.y, r.width, r.height); };
    EXPECT_EQ(std::make_tuple(10, 20, 300, 200), tie(rendering));
    EXPECT_EQ(tie(screen), tie(idle));
    EXPECT_EQ(std::make_tuple(1, 2, 3, 4), tie(kept));
}

TEST_F(RenderTextureTest, GrabsClipTheRectangleToTheTexture)
{
    RenderTexture* texture = NewRenderTexture(64, 32);
    struct Case
    {
        int32_t x, y, width, height, ex, ey, ew, eh;
    };
    // In the first case x goes from -10 to 0 and the width from 100 to 64, while height 20 already
    // fits. In the second, x 5 and width 30 end at 35 and stay as they are, while y goes from -4
    // to 0 and the height from 50 to 32.
    for (const Case& c : {Case{-10, 0, 100, 20, 0, 0, 64, 20}, Case{5, -4, 30, 50, 5, 0, 30, 32}})
    {
        // Copies, because GetSizeForGrab rewrites its arguments in place.
        int32_t x = c.x, y = c.y, width = c.width, height = c.height;
        texture->GetSizeForGrab(x, y, width, height);
        EXPECT_EQ(c.ex, x);
        EXPECT_EQ(c.ey, y);
        EXPECT_EQ(c.ew, width);
        EXPECT_EQ(c.eh, height);
    }
    const int32_t grabs = m_Device.GetStats().Counters().frameBufferGrabs;
    // Grabbing into a texture that was never created creates it first, as activation does.
    texture->GrabPixels(0, 0, 8, 8);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(grabs + 1, m_Device.GetStats().Counters().frameBufferGrabs);
}

// A current camera of 1024 x 768 while installed.
class PoolTest : public RenderTextureTest
{
protected:
    // Returning false means that there is no current camera, and the pool then has nothing to take
    // a size from. Tests switch this through s_CameraOn.
    static bool Camera(CurrentCameraInfo& info)
    {
        if (!s_CameraOn)
            return false;
        info.targetPixelRect = GfxRectInt{0, 0, 1024, 768};
        info.currentTargetPixelRect = info.targetPixelRect;
        info.hdr = false;
        return true;
    }
    void SetUp() override
    {
        RenderTextureTest::SetUp();
        static const RenderTargetCameraHooks hooks = {&Camera, nullptr, nullptr, nullptr};
        SetRenderTargetCameraHooks(&hooks);
        s_CameraOn = true;
    }
    // The pool is emptied while the device set up by the base fixture is still there, and the
    // hooks are removed so that later tests do not see this camera.
    void TearDown() override
    {
        m_Pool.Cleanup();
        SetRenderTargetCameraHooks(nullptr);
        RenderTextureTest::TearDown();
    }
    // Fixes the remaining arguments, so two calls differ only in size, flags and samples. Reuse
    // needs a matching request, and calls with the same arguments here are sure to match.
    RenderTexture* Acquire(int32_t width, int32_t height, uint32_t flags = 0, int32_t samples = 1)
    {
        return m_Pool.Acquire(width, height, 0, kRTFormatARGB32, flags, 0, 0, samples);
    }

    // Static because the hook is a plain function without access to the fixture. Its value
    // outlasts a test, so SetUp turns it on again each time.
    static inline bool s_CameraOn = false;
    TemporaryRenderTexturePool m_Pool;
};

TEST_F(PoolTest, AReleasedTextureIsReusedAndTwoHeldTexturesAreDistinctlyNamed)
{
    RenderTexture* first = Acquire(256, 256);
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("TempBuffer 1 256x256", first->GetName());
    EXPECT_TRUE(first->IsCreated());
    m_Pool.Release(first);
    // Reuse hands back the same object and does not advance the number in the name: the next new
    // texture is called 2, not 3.
    EXPECT_EQ(first, Acquire(256, 256));
    // The first texture is held again by now, so an identical request has to make a new one.
    RenderTexture* second = Acquire(256, 256);
    ASSERT_NE(nullptr, second);
    EXPECT_NE(first, second);
    EXPECT_STREQ("TempBuffer 2 256x256", second->GetName());
    EXPECT_EQ(2u, m_Pool.GetInUseCount());
}

TEST_F(PoolTest, InvalidRequestsGiveNothing)
{
    EXPECT_EQ(nullptr, Acquire(256, 256, 0, 3));
    EXPECT_EQ(nullptr, Acquire(128, 64, kTempRTFlagCube));
    // A cube needs equal sides, and a camera of 1024 x 768 cannot supply them.
    EXPECT_EQ(nullptr, Acquire(-1, -1, kTempRTFlagCube));
    // With the camera gone a negative size cannot be resolved, so the request fails instead of
    // falling back to some default size.
    s_CameraOn = false;
    EXPECT_EQ(nullptr, Acquire(-2, -2));
}

TEST_F(PoolTest, SidesBelowOneComeFromTheCurrentCamera)
{
    // A negative side divides the camera's size: -2 gives 1024 / 2 = 512 and 768 / 2 = 384.
    RenderTexture* half = Acquire(-2, -2);
    ASSERT_NE(nullptr, half);
    EXPECT_EQ(512, half->GetWidth());
    EXPECT_EQ(384, half->GetHeight());
    // One side below one is enough for both to come from the camera. The 100 is dropped, and 0
    // stands for the full size.
    RenderTexture* full = Acquire(100, 0);
    ASSERT_NE(nullptr, full);
    EXPECT_EQ(1024, full->GetWidth());
    EXPECT_EQ(768, full->GetHeight());
}

TEST_F(PoolTest, AFreeTextureLivesFifteenFramesAndGoesAtTheSixteenth)
{
    // With this flag the pool hands the texture out without creating its surfaces, unlike the
    // plain request in the reuse test.
    RenderTexture* texture = Acquire(64, 64, kTempRTFlagLazyDiscard);
    ASSERT_NE(nullptr, texture);
    EXPECT_FALSE(texture->IsCreated());
    // The id is taken while the texture is alive, so its destruction can be checked later without
    // touching a dead pointer.
    const int32_t id = texture->GetInstanceID();
    m_Pool.Release(texture);
    for (int frame = 0; frame < 15; ++frame)
        m_Pool.Update(15);
    // Fifteen updates with a limit of 15 leave the texture in the pool. Taking it and releasing it
    // again starts its age afresh, otherwise the second run of fifteen would bring it to thirty
    // and destroy it.
    EXPECT_EQ(texture, Acquire(64, 64, kTempRTFlagLazyDiscard));
    m_Pool.Release(texture);
    for (int frame = 0; frame < 15; ++frame)
        m_Pool.Update(15);
    EXPECT_NE(nullptr, Object::IDToPointer(id));
    // The sixteenth update since the last release takes the age past the limit, and the object
    // itself is destroyed, not just dropped from the list.
    m_Pool.Update(15);
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
    EXPECT_EQ(0u, m_Pool.GetFreeCount());
}

TEST_F(PoolTest, ReleasingTwiceReportsTheSecondAndASceneLoadEmptiesTheFreeList)
{
    RenderTexture* texture = Acquire(32, 32);
    m_Pool.Release(texture);
    {
        GraphicsOutputCapture capture;
        // The texture now sits in the free list, not among those in use, so the second release is
        // only reported. The object stays alive, which is why its id can still be read below.
        m_Pool.Release(texture);
        EXPECT_TRUE(Logged(capture, "Attempting to release RenderTexture that were not gotten as a temp buffer"));
    }
    const int32_t id = texture->GetInstanceID();
    // With a limit of 0, a single update is enough to expire a texture released just before, so
    // the whole free list goes at once.
    m_Pool.Update(0);
    EXPECT_EQ(0u, m_Pool.GetFreeCount());
    EXPECT_EQ(nullptr, Object::IDToPointer(id));
}
} // namespace
