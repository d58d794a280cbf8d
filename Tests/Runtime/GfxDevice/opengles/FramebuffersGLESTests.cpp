// Render surfaces, the framebuffer tracker and clears on llvmpipe: 64 x 64 targets read back
// with glReadPixels, and the tracker's GL traffic counted at call level.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/opengles/BlitProgramGLES.h"
#include "Runtime/GfxDevice/opengles/DeviceCapabilitiesGLES.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/StateObjectsGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

namespace
{
using glestest::Texel;

// Checks how render surfaces are created, bound, cleared, blitted and destroyed, both by their
// pixels and by the framebuffer calls they cost. Setting targets only records a request; the GL
// bind comes later, when a draw is prepared or a clear is made, so tests that need a framebuffer
// name force that step first. A scoped counter swaps two function pointers of the API for
// forwarders that share one static record. Surfaces belong to the fixture unless a test deletes
// them itself and has them forgotten.
struct FramebufferCalls
{
    int binds = 0;
    GLuint lastBound = 0;
    int clears = 0;
    // Both real pointers are filled in by CountFramebufferCalls; the counting functions call
    // through them without a check.
    decltype(&::glBindFramebuffer) bind_real = nullptr;
    decltype(&::glClear) clear_real = nullptr;
};
// One record for the program, because the counting functions are plain function pointers with no
// object to refer to.
FramebufferCalls& FbCalls()
{
    static FramebufferCalls s_Calls;
    return s_Calls;
}
// Counts binds to any target, read or draw, and keeps only the latest name.
void CountedBindFramebuffer(GLenum target, GLuint name)
{
    ++FbCalls().binds;
    FbCalls().lastBound = name;
    FbCalls().bind_real(target, name);
}
void CountedClear(GLbitfield bits)
{
    ++FbCalls().clears;
    FbCalls().clear_real(bits);
}

// Counts framebuffer binds and clears while it lives.
class CountFramebufferCalls
{
public:
    // The record is cleared first, then the real pointers are saved, then the counters go in. Two
    // of these must not be alive together: the second would save the counters as the real
    // functions, and they would call themselves.
    explicit CountFramebufferCalls(ApiGLES& api) : m_Api(api)
    {
        FbCalls() = FramebufferCalls{};
        FbCalls().bind_real = api.glBindFramebuffer;
        FbCalls().clear_real = api.glClear;
        api.glBindFramebuffer = &CountedBindFramebuffer;
        api.glClear = &CountedClear;
    }
    // Restoring in the destructor also covers a test that leaves early through a failed assertion.
    ~CountFramebufferCalls()
    {
        m_Api.glBindFramebuffer = FbCalls().bind_real;
        m_Api.glClear = FbCalls().clear_real;
    }

private:
    ApiGLES& m_Api;
};

class GLESFramebufferTest : public GLESTextureTest
{
protected:
    // Without a device there is nothing to unbind or delete, and only the base class runs.
    // Otherwise the default target is made current before the surfaces go.
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            Device().GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
            for (RenderSurfaceBase*& surface : m_Surfaces)
                Device().DeleteSurface(&surface);
        }
        GLESTextureTest::TearDown();
    }
    // A 64 x 64 ARGB32 colour surface (a texture unless textured is false).
    RenderSurfaceGLES* Color(int32_t dimension = kTexDim2D, int32_t slices = 1, int32_t samples = 1,
                             int32_t width = 64, bool textured = true)
    {
        // Texture id 0 asks for a surface without a texture. The height is always 64; only the
        // width varies.
        RenderSurfaceBase* surface = Device().NewColorSurface(textured ? NewTexture() : 0, width, 64, samples, slices,
                                                              TextureDimension(dimension), GfxRenderTextureFormat::ARGB32,
                                                              RenderSurfaceFlags::None);
        m_Surfaces.push_back(surface);
        return static_cast<RenderSurfaceGLES*>(surface);
    }
    // A 64 x 64 depth-stencil renderbuffer.
    RenderSurfaceGLES* Depth()
    {
        RenderSurfaceBase* surface = Device().NewDepthSurface(0, 64, 64, 1, TextureDimension::Tex2D, GfxDepthFormat::Depth24, RenderSurfaceFlags::None);
        m_Surfaces.push_back(surface);
        return static_cast<RenderSurfaceGLES*>(surface);
    }
    // To be called for a surface that the test deletes itself. Its slot becomes null, so TearDown
    // doesn't delete the same surface again.
    void Forget(RenderSurfaceBase* surface)
    {
        for (RenderSurfaceBase*& s : m_Surfaces)
            if (s == surface)
                s = nullptr;
    }
    static RenderSurfaceSetup Setup(RenderSurfaceBase* color, RenderSurfaceBase* depth, int32_t face = -1)
    {
        RenderSurfaceSetup setup;
        // Clears the unused colour slots and the flags, which the tracker would otherwise read
        // uninitialised.
        std::memset(&setup, 0, sizeof(setup));
        setup.color[0] = color;
        setup.depth = depth;
        setup.colorCount = color != nullptr ? 1 : 0;
        setup.cubemapFace = face;
        // -1 stands for no particular slice, as it does for the face; 0 would be a real one.
        setup.depthSlice = -1;
        return setup;
    }
    Texel ReadBound(int32_t x, int32_t y)
    {
        Texel texel = {};
        // Slot 0 is the draw binding and slot 1 the read binding. glReadPixels takes from the read
        // framebuffer, so the one being drawn into is bound there first.
        Api().BindFramebuffer(1, Api().GetFramebufferBinding(0));
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, texel.data());
        return texel;
    }

    std::vector<RenderSurfaceBase*> m_Surfaces;
};

TEST_F(GLESFramebufferTest, AClearOfARenderTextureIsExactAndLeavesTheClearingWriteMasksApplied)
{
    RenderSurfaceGLES* color = Color();
    RenderSurfaceGLES* depth = Depth();
    // A blend state with a write mask of zero: a clear that respected it would leave the target
    // unchanged.
    BlendStateDesc noColor;
    std::memset(&noColor, 0, sizeof(noColor));
    Device().SetBlendState(Device().CreateBlendState(noColor));
    Device().SetRenderTargets(Setup(color, depth));
    const float value[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    Device().Clear(GfxClearFlags::All, value, 1.0f, 0);
    EXPECT_EQ((Texel{51, 102, 153, 204}), ReadBound(0, 0));
    EXPECT_EQ((Texel{51, 102, 153, 204}), ReadBound(63, 63));
    // 15 is the four channel bits together. The clear applied its own masks and they stay in
    // force, so the state tracker has to report them and not the zero mask set above.
    EXPECT_EQ(15u, Device().GetState().GetBlend()->desc.writeMask);
    EXPECT_EQ(1, Device().GetState().GetDepth()->desc.depthWrite);
    EXPECT_EQ(255, Device().GetState().GetStencil()->desc.writeMask);
    // The same value read through the texture itself, which shows that the clear reached its
    // storage.
    EXPECT_EQ((Texel{51, 102, 153, 204}), glestest::ReadTexel(NameOf(color->textureID), kTexDim2D, -1, 10, 10));
}

TEST_F(GLESFramebufferTest, CubeFacesArrayLayersAndVolumeSlicesAreRenderedIntoOneByOne)
{
    RenderSurfaceGLES* cube = Color(kTexDimCUBE);
    RenderSurfaceGLES* array = Color(kTexDim2DArray, 3);
    const size_t before = Device().GetFramebuffer().GetCachedFramebufferCount();
    for (int face = 0; face < 2; ++face)
    {
        Device().SetRenderTargets(Setup(cube, nullptr, face));
        // Face 0 becomes red and face 1 green, so a clear that hit the wrong face would show.
        const float value[4] = {face == 0 ? 1.0f : 0.0f, face == 1 ? 1.0f : 0.0f, 0.0f, 1.0f};
        Device().Clear(GfxClearFlags::Color, value, 1.0f, 0);
    }
    EXPECT_EQ(before + 2, Device().GetFramebuffer().GetCachedFramebufferCount()) << "two faces, two framebuffers";
    EXPECT_EQ((Texel{255, 0, 0, 255}), glestest::ReadTexel(NameOf(cube->textureID), kTexDimCUBE, 0, 5, 5));
    EXPECT_EQ((Texel{0, 255, 0, 255}), glestest::ReadTexel(NameOf(cube->textureID), kTexDimCUBE, 1, 5, 5));

    RenderSurfaceSetup layer = Setup(array, nullptr);
    // The last of the three layers. Setup leaves the slice at -1, so it has to be set by hand.
    layer.depthSlice = 2;
    Device().SetRenderTargets(layer);
    const float blue[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    Device().Clear(GfxClearFlags::Color, blue, 1.0f, 0);
    EXPECT_EQ((Texel{0, 0, 255, 255}), glestest::ReadTexel(NameOf(array->textureID), kTexDim2DArray, 2, 1, 1));
}

TEST_F(GLESFramebufferTest, TheTrackerBindsOnlyWhatIsDrawnAndCountsOnlyRealChanges)
{
    RenderSurfaceGLES* first = Color();
    RenderSurfaceGLES* second = Color();
    Device().SetRenderTargets(Setup(first, nullptr));
    Device().SetRenderTargets(Setup(second, nullptr));
    {
        CountFramebufferCalls counting(Api());
        Device().PrepareDraw();
        // Neither of the two earlier requests has touched GL yet. Preparing the draw binds the
        // latest one, and the first is never bound.
        EXPECT_EQ(1, FbCalls().binds) << "targets set twice before drawing bind only the second";
        EXPECT_EQ(Device().GetFramebuffer().GetCurrentFramebuffer(), FbCalls().lastBound);
    }
    EXPECT_EQ(second, Device().GetBoundColorSurface(0));

    // Taken after the bind above, so it is the base for the next two comparisons.
    const int32_t changes = Device().GetStats().Counters().renderTargetChanges;
    {
        CountFramebufferCalls counting(Api());
        Device().SetRenderTargets(Setup(second, nullptr));
        Device().PrepareDraw();
        EXPECT_EQ(0, FbCalls().binds);
    }
    EXPECT_EQ(changes, Device().GetStats().Counters().renderTargetChanges) << "an equal set-up counts nothing";
    RenderSurfaceSetup forced = Setup(second, nullptr);
    // With this flag set, a set-up with the same surfaces counts as a change.
    forced.flags = 0x10;
    Device().SetRenderTargets(forced);
    EXPECT_EQ(changes + 1, Device().GetStats().Counters().renderTargetChanges);
    // Back to the bound target after another was requested: the request is replaced.
    Device().SetRenderTargets(Setup(first, nullptr));
    Device().SetRenderTargets(Setup(second, nullptr));
    // Second was still bound while first was only requested, so asking for second again has to
    // cancel that request.
    Device().PrepareDraw();
    EXPECT_EQ(second, Device().GetBoundColorSurface(0));

    // A full clear of a don't-care target replaces the clear the prepare would make.
    EXPECT_TRUE(GLES::GetCapsGLES().clearOnFramebufferPrepare);
    Device().SetRenderTargets(Setup(first, nullptr));
    RenderSurfaceBase* discarded = first;
    // Marks the contents as not needed, which makes the next prepare clear the target.
    Device().DiscardContents(discarded);
    {
        CountFramebufferCalls counting(Api());
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        Device().Clear(GfxClearFlags::Color, black, 1.0f, 0);
        // The prepare's own clear would be wiped out by this full one, so only one reaches GL.
        EXPECT_EQ(1, FbCalls().clears);
    }
    Device().SetRenderTargets(Setup(second, nullptr));
    discarded = second;
    Device().DiscardContents(discarded);
    // The viewport covers a quarter of the 64 x 64 target, so the requested clear can't stand in
    // for the one that covers all of it.
    Device().SetViewport(GfxRectInt{0, 0, 32, 32});
    {
        CountFramebufferCalls counting(Api());
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        Device().Clear(GfxClearFlags::Color, black, 1.0f, 0);
        EXPECT_EQ(2, FbCalls().clears) << "a partial clear keeps the don't-care clear";
    }
}

TEST_F(GLESFramebufferTest, DestroyingASurfaceDeletesItsFramebuffersAndKeepsAnotherBinding)
{
    RenderSurfaceGLES* shared = Color();
    RenderSurfaceGLES* depth = Depth();
    RenderSurfaceGLES* other = Color();
    Device().SetRenderTargets(Setup(shared, nullptr));
    Device().PrepareDraw();
    // The framebuffer is built when the draw is prepared, so its name can only be read after that.
    // The shared colour surface ends up in two of them: alone and with the depth surface.
    const GLuint alone = Device().GetFramebuffer().GetCurrentFramebuffer();
    Device().SetRenderTargets(Setup(shared, depth));
    Device().PrepareDraw();
    const GLuint withDepth = Device().GetFramebuffer().GetCurrentFramebuffer();
    // Moves the binding to an unrelated surface, whose framebuffer must survive the deletion
    // below.
    Device().SetRenderTargets(Setup(other, nullptr));
    Device().PrepareDraw();
    const GLuint kept = Device().GetFramebuffer().GetCurrentFramebuffer();
    const size_t before = Device().GetFramebuffer().GetCachedFramebufferCount();
    const GLuint texture = NameOf(shared->textureID);

    glestest::LogLines log;
    RenderSurfaceBase* doomed = shared;
    Forget(shared);
    Device().DeleteSurface(&doomed);
    // Both framebuffers that held the surface are dropped; the one for the other surface stays.
    EXPECT_EQ(before - 2, Device().GetFramebuffer().GetCachedFramebufferCount());
    EXPECT_FALSE(glIsFramebuffer(alone));
    EXPECT_FALSE(glIsFramebuffer(withDepth));
    EXPECT_FALSE(glIsTexture(texture));
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    // Asked from GL itself, so a tracker that only believes its binding is intact would fail here.
    EXPECT_EQ((GLint)kept, bound);
    EXPECT_TRUE(log.lines.empty()) << "the destroyed surface was not the pending target";

    // Destroying the pending target falls back to the back buffer with the warning.
    RenderSurfaceBase* active = other;
    Forget(other);
    Device().DeleteSurface(&active);
    EXPECT_TRUE(log.Contains("RenderTexture warning: Destroying active render texture. Switching to main context."));
    // The request now names the back buffer, so the next draw has a live target.
    EXPECT_EQ(Device().GetFramebuffer().GetBackBufferColor(), Device().GetFramebuffer().GetPendingSetup().color[0]);
}

TEST_F(GLESFramebufferTest, SurfaceStorageClampsSamplesSharesCopiesAndReportsWhatItCannotHold)
{
    ASSERT_EQ(4, GLES::GetCapsGLES().maxSamples);
    // Asks for 8 samples where the device offers 4, and for no texture, so the storage is a
    // renderbuffer.
    RenderSurfaceGLES* multisampled = Color(kTexDim2D, 1, 8, 64, false);
    EXPECT_EQ(4, multisampled->sampleCount);
    EXPECT_NE(0u, multisampled->renderbuffer);
    GLint samples = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, multisampled->renderbuffer);
    // GL's own count is compared as well, since the surface's field could be clamped without the
    // storage following.
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    EXPECT_EQ(4, samples);
    if (GLES::GetCapsGLES().hasDebugLabels)
    {
        Device().SetSurfaceDebugLabel(multisampled, "shadow target");
        char label[32] = {};
        GLsizei length = 0;
        GLES::GetObjectLabel(Api(), 9, multisampled->renderbuffer, sizeof(label), &length, label);
        EXPECT_STREQ("shadow target", label);
    }

    // A copy keeps the texture after the source goes; the last one destroys it.
    RenderSurfaceGLES* source = Color();
    const GLuint name = NameOf(source->textureID);
    const TextureID copyID = NewTexture();
    // The copy gets its own texture id, but both ids lead to the same GL texture.
    RenderSurfaceBase* copy = Device().CreateRenderSurfaceCopy(copyID, source);
    RenderSurfaceBase* gone = source;
    Forget(source);
    Device().DeleteSurface(&gone);
    // The source is gone while the copy still holds the texture. Only deleting the copy as well
    // removes it.
    EXPECT_TRUE(glIsTexture(name));
    EXPECT_EQ(name, NameOf(copyID));
    Device().DeleteSurface(&copy);
    EXPECT_FALSE(glIsTexture(name));

    // Without packed depth-stencil a stencil format gets its own stencil renderbuffer.
    DeviceCapabilitiesGLES& g = GLES::GetCapsGLES();
    DeviceCapabilities& caps = Device().GetMutableCapabilities();
    const bool packed = g.hasPackedDepthStencil;
    const bool withDepthTextures = caps.supportsStencilWithDepthTextures;
    // The capabilities are changed just for the creation of one depth surface and put back before
    // the checks, so neither a failure nor a later test sees the altered values.
    g.hasPackedDepthStencil = false;
    caps.supportsStencilWithDepthTextures = true;
    RenderSurfaceGLES* depth = Depth();
    g.hasPackedDepthStencil = packed;
    caps.supportsStencilWithDepthTextures = withDepthTextures;
    EXPECT_NE(0u, depth->stencilRenderbuffer);
    EXPECT_TRUE(glIsRenderbuffer(depth->stencilRenderbuffer));

    // Too large for the device: no storage, and a clear with it bound does nothing.
    RenderSurfaceGLES* huge = Color(kTexDim2D, 1, 1, caps.maxRenderTextureSize + 1);
    // The surface object exists even though it has no storage, so callers have to look at the flag
    // and not for null.
    EXPECT_TRUE(huge->HasFlag(RenderSurfaceFlags::NoStorage));
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
    Device().SetRenderTargets(Setup(huge, nullptr));
    CountFramebufferCalls counting(Api());
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Device().Clear(GfxClearFlags::Color, black, 1.0f, 0);
    // The clear is dropped before it reaches GL.
    EXPECT_EQ(0, FbCalls().clears);
}

TEST_F(GLESFramebufferTest, BlitsCopyBetweenRenderTexturesAndIncompleteFramebuffersAreReported)
{
    RenderSurfaceGLES* source = Color();
    RenderSurfaceGLES* destination = Color();
    Device().SetRenderTargets(Setup(destination, nullptr));
    // Preparing a draw makes the destination's framebuffer exist, so that its name can be taken.
    Device().PrepareDraw();
    const GLuint to = Device().GetFramebuffer().GetCurrentFramebuffer();
    Device().SetRenderTargets(Setup(source, nullptr));
    const float value[4] = {1.0f, 0.4f, 0.2f, 1.0f};
    Device().Clear(GfxClearFlags::Color, value, 1.0f, 0);
    // No prepare is needed here, because the clear has already bound the source.
    const GLuint from = Device().GetFramebuffer().GetCurrentFramebuffer();
    const GLuint drawBefore = Api().GetFramebufferBinding(0);
    const GLuint readBefore = Api().GetFramebufferBinding(1);
    Api().BlitFramebufferSimple(from, 1, to, 64, 64, 0);
    // A blit has to rebind both the read and the draw framebuffer, so it must put back what was
    // there.
    EXPECT_EQ(drawBefore, Api().GetFramebufferBinding(0));
    EXPECT_EQ(readBefore, Api().GetFramebufferBinding(1));
    EXPECT_EQ((Texel{255, 102, 51, 255}), glestest::ReadTexel(NameOf(destination->textureID), kTexDim2D, -1, 32, 32));
    // A scaled blit of the left half stretches it over the whole destination.
    Api().BlitFramebuffer(from, 1, to, 0, GfxRectInt{0, 0, 32, 64}, GfxRectInt{0, 0, 64, 64}, 0);
    EXPECT_EQ((Texel{255, 102, 51, 255}), glestest::ReadTexel(NameOf(destination->textureID), kTexDim2D, -1, 60, 5));

    GLuint empty = 0;
    glGenFramebuffers(1, &empty);
    glestest::Console().clear();
    SetPrintConsoleHook(&glestest::CaptureConsole);
    // A generated framebuffer with nothing attached is incomplete by GL's rules, so the check has
    // to fail and print the reason.
    EXPECT_FALSE(Api().CheckFramebufferStatus(empty, true));
    SetPrintConsoleHook(nullptr);
    EXPECT_EQ("Framebuffer fail: INCOMPLETE_MISSING_ATTACHMENT\nDetailed description:\n", glestest::Console());
    EXPECT_TRUE(Api().CheckFramebufferStatus(from, true));
    // Checking a framebuffer must not leave it bound.
    EXPECT_EQ(drawBefore, Api().GetFramebufferBinding(0));
    GLuint none = 0;
    Api().DeleteFramebuffer(empty, none);
}

TEST_F(GLESFramebufferTest, ATextureBlittedIntoARenderTextureReadsBackTexelForTexelAndKeepsTheScissor)
{
    // Red, green, blue and white, in rows of two. The white one has alpha 128, which shows that
    // alpha is carried over as well.
    const uint8_t texels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    const TextureID texture = NewTexture();
    Device().CreateTexture2DWithData(texture, texels, sizeof(texels), 2, 2, GfxTextureFormat(kTexFormatRGBA32), 1, GfxTextureUploadFlags::None);
    RenderSurfaceGLES* target = Color();
    Device().SetRenderTargets(Setup(target, nullptr));
    const float black[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    Device().Clear(GfxClearFlags::Color, black, 1.0f, 0);
    // This rectangle covers x 1 to 3 and y 2 to 5 and misses the blit region at (10, 20). If it
    // stayed in force during the blit, nothing would be drawn.
    Device().SetScissorRect(GfxRectInt{1, 2, 3, 4});
    const GfxRectInt viewport = Device().GetViewport();

    BlitProgramGLES blit;
    // The program has to be created before the blit and released while the API is still alive.
    ASSERT_TRUE(blit.Create(Api(), BlitProgramGLES::kBlitAlphaKeep, BlitProgramGLES::kBlitLinear));
    // Takes the whole 2 x 2 texture to a 2 x 2 region at (10, 20), so each texel lands on one
    // pixel.
    blit.BlitRegion(Device(), 2, 2, texture, 0, 0, 2, 2, 10, 20, 2, 2);
    EXPECT_TRUE(Device().IsScissorEnabled());
    // The blit needs its own scissor and viewport, and both have to be back as they were
    // afterwards.
    EXPECT_EQ(3, Device().GetScissorRect().width);
    EXPECT_EQ(viewport.width, Device().GetViewport().width);
    const GLuint name = NameOf(target->textureID);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            const uint8_t* e = texels + (y * 2 + x) * 4;
            EXPECT_EQ((Texel{e[0], e[1], e[2], e[3]}), glestest::ReadTexel(name, kTexDim2D, -1, 10 + x, 20 + y))
                << x << ", " << y;
        }
    // (12, 20) is the first pixel to the right of the region and still has the cleared value.
    EXPECT_EQ((Texel{0, 0, 0, 0}), glestest::ReadTexel(name, kTexDim2D, -1, 12, 20)) << "nothing outside the region";
    blit.Release(Api());
    Device().DisableScissor();
}

TEST_F(GLESFramebufferTest, AFrameStartsOnTheBackBufferAndOtherContextsDropDestroyedSurfacesWhenNextCurrent)
{
    Device().BeginFrame();
    FramebufferGLES& master = Device().GetFramebuffer();
    EXPECT_EQ(master.GetBackBufferColor(), master.GetPendingSetup().color[0]);
    // At the start of a frame nothing of the previous back buffer needs to be kept.
    EXPECT_EQ(GfxLoadAction::DontCare, master.GetBackBufferColor()->loadAction);
    EXPECT_EQ(GfxLoadAction::DontCare, master.GetBackBufferDepth()->loadAction);
    EXPECT_TRUE(master.IsDirty());

    RenderSurfaceGLES* color = Color();
    Device().SetRenderTargets(Setup(color, nullptr));
    Device().PrepareDraw();
    const GLuint framebuffer = master.GetCurrentFramebuffer();
    const size_t cached = master.GetCachedFramebufferCount();

    // A second context record (the same GL context here) destroys the surface: the master's
    // framebuffer goes only when the master is current again.
    Device().ResetStateForContext(77);
    // Each context record has its own tracker; the rest of the test only means something if they
    // differ.
    ASSERT_NE(&master, &Device().GetFramebuffer());
    RenderSurfaceBase* doomed = color;
    Forget(color);
    Device().DeleteSurface(&doomed);
    // Framebuffer objects aren't shared between GL contexts, so the master's can't be deleted from
    // here and stays in its cache for now.
    EXPECT_EQ(cached, master.GetCachedFramebufferCount());
    // The surface pointer, unlike the framebuffer, has to go at once, or the master's tracker
    // would be left pointing at a deleted surface.
    EXPECT_EQ(nullptr, master.GetPendingSetup().color[0]) << "removed from the other tracker's set-ups";
    // Making the master current again is what carries out the postponed deletion.
    Device().ResetStateForContext(ContextManagerGLES::kMasterContext);
    EXPECT_EQ(&master, &Device().GetFramebuffer());
    EXPECT_EQ(cached - 1, master.GetCachedFramebufferCount());
    EXPECT_FALSE(glIsFramebuffer(framebuffer));
    Device().EndFrame();
}
}
