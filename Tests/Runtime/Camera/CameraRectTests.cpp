// Pixel rectangles and their rounding, the target size, validity, the rendering-path, HDR and
// sample-count decisions, target buffers, the depth-texture warning and CopyFrom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/CameraUtility.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
using CameraRectTest = CameraTest;

TEST(CameraRectRounding, RoundRectToInt)
{
    // Column pairs of input and result. In the first, the right edge 0.4 + 10.2 = 10.6 goes to 11,
    // giving width 11, where rounding the width alone would give 10. In the fourth, 2.5 goes up to
    // 3, 1.49 goes down to 1, and an empty size stays empty.
    struct Case
    {
        Rectf rect;
        RectInt rounded;
    };
    const Case cases[] = {
        {Rectf(0.4f, 0.4f, 10.2f, 10.2f), RectInt{0, 0, 11, 11}},
        {Rectf(-0.7f, 0.0f, 5.0f, 1.0f), RectInt{-1, 0, 5, 1}},
        {Rectf(-3.0f, -3.0f, 1.0f, 1.0f), RectInt{-3, -3, 3, 3}},
        {Rectf(2.5f, 1.49f, 0.0f, 0.0f), RectInt{3, 1, 0, 0}},
        {Rectf(0.0f, 0.0f, 800.0f, 600.0f), RectInt{0, 0, 800, 600}},
    };
    for (const Case& c : cases)
    {
        const RectInt r = RoundRectToInt(c.rect);
        EXPECT_EQ(c.rounded, r) << c.rect.x << " " << c.rect.width << " -> " << r.x << " " << r.width;
    }
}

TEST_F(CameraRectTest, PixelRectanglesClipToTheTarget)
{
    Camera& camera = MakeCamera("eye");
    struct Case
    {
        Rectf normalized;
        Rectf pixels;
    };
    // The target is 800 by 600. In the third case x runs from -200 to 200 and y from 450 to 750,
    // which clips to 200 by 150 at (0, 450). In the last the rectangle starts beyond the right
    // edge: its width drops to 0 but its x stays at 1200.
    const Case cases[] = {
        {Rectf(0, 0, 1, 1), Rectf(0, 0, 800, 600)},
        {Rectf(0.5f, 0.5f, 0.5f, 0.5f), Rectf(400, 300, 400, 300)},
        {Rectf(-0.25f, 0.75f, 0.5f, 0.5f), Rectf(0, 450, 200, 150)},
        {Rectf(1.5f, 0, 1, 1), Rectf(1200, 0, 0, 600)},
    };
    for (const Case& c : cases)
    {
        camera.SetNormalizedViewportRect(c.normalized);
        EXPECT_EQ(c.pixels, camera.GetTargetPixelRect()) << c.normalized.x;
        // Clipping affects the pixel result only; the normalized rectangle is handed back as it
        // was set, even outside 0 to 1.
        EXPECT_EQ(c.normalized, camera.GetNormalizedViewportRect());
    }
    // Until an aspect is set explicitly it follows the viewport: half of 800 by the full 600 gives
    // 400 / 600.
    camera.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 1));
    EXPECT_FLOAT_EQ(400.0f / 600.0f, camera.GetAspect());
    // An explicit aspect survives later viewport changes, until the reset derives it again from
    // the current rectangle.
    camera.SetAspect(2.0f);
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    EXPECT_EQ(2.0f, camera.GetAspect());
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(800.0f / 600.0f, camera.GetAspect());

    // Pixels are divided by the target size: 80 / 800 and 60 / 600 give 0.1, and 400 / 800 and 300
    // / 600 give 0.5.
    camera.SetPixelRect(Rectf(80, 60, 400, 300));
    EXPECT_EQ(Rectf(0.1f, 0.1f, 0.5f, 0.5f), camera.GetNormalizedViewportRect());
}

TEST_F(CameraRectTest, TargetSizeComesFromTextureBuffersDisplayOrScreen)
{
    Camera& camera = MakeCamera("eye");
    int32_t w = 0, h = 0;
    camera.GetTargetSize(w, h);
    EXPECT_EQ(800, w);
    EXPECT_EQ(600, h);

    // A second display's size, when it exists.
    GetCameraServices().getDisplayRenderingSize = [](int32_t display, int32_t& width, int32_t& height) {
        // The sizes are written even when the function returns false. Display 3 writes 300 by 50
        // and reports failure, so the caller must drop those values and use the screen's 800 by
        // 600.
        width = 100 * display;
        height = 50;
        return display == 2;
    };
    camera.SetTargetDisplay(2);
    camera.GetTargetSize(w, h);
    EXPECT_EQ(200, w);
    camera.SetTargetDisplay(3);
    camera.GetTargetSize(w, h);
    EXPECT_EQ(800, w);

    RenderSurfaceBase buffer = {};
    buffer.width = 64;
    buffer.height = 32;
    RenderSurfaceBase* colors[1] = {&buffer};
    // Display 3 is still selected here; the size of the colour buffer takes precedence over the
    // display and the screen, and the aspect follows it.
    camera.SetTargetBuffers(0, 1, colors, nullptr, nullptr);
    camera.GetTargetSize(w, h);
    EXPECT_EQ(64, w);
    EXPECT_EQ(32, h);
    EXPECT_FLOAT_EQ(2.0f, camera.GetAspect());

    AddRenderTexture(500, 256, 128);
    // Setting a texture after the buffers makes the texture's size the answer, with no need to
    // clear the buffers first.
    camera.SetTargetTexture(500);
    EXPECT_TRUE(camera.HasTargetTexture());
    camera.GetTargetSize(w, h);
    EXPECT_EQ(256, w);
    EXPECT_EQ(Rectf(0, 0, 256, 128), camera.GetTargetPixelRect());

    // A texture bound for the current render that is not the camera's own gives its own size.
    AddRenderTexture(501, 32, 16);
    // The camera's own target is still 500, so this shows the current target's size being used in
    // place of the camera's.
    camera.SetCurrentTargetTexture(501);
    EXPECT_EQ(Rectf(0, 0, 32, 16), camera.GetCurrentTargetPixelRect());
    camera.SetCurrentTargetTexture(500);
    EXPECT_EQ(Rectf(0, 0, 256, 128), camera.GetCurrentTargetPixelRect());
}

TEST_F(CameraRectTest, APixelRectOnAnEmptyTargetMakesTheCameraInvalid)
{
    Camera& camera = MakeCamera("eye");
    // A width of 0 leaves nothing to divide by when pixels are turned into normalized coordinates.
    AddRenderTexture(600, 0, 100);
    camera.SetTargetTexture(600);
    camera.SetPixelRect(Rectf(0, 0, 10, 10));
    // The whole rectangle becomes zero, including the height, although 10 / 100 could have been
    // computed for it. The empty viewport then makes the camera invalid.
    EXPECT_EQ(Rectf(0, 0, 0, 0), camera.GetNormalizedViewportRect());
    EXPECT_FALSE(camera.IsValidToRender());
}

TEST_F(CameraRectTest, TargetBuffersAreClampedToEight)
{
    Camera& camera = MakeCamera("eye");
    RenderSurfaceBase surfaces[12] = {};
    RenderSurfaceBase* colors[12];
    int32_t owners[12];
    for (int i = 0; i < 12; ++i)
    {
        colors[i] = &surfaces[i];
        // The owner numbers encode the index, so 907 at slot 7 proves that textures and surfaces
        // stay paired.
        owners[i] = 900 + i;
    }
    // Twelve colour buffers are offered and the first eight are kept. The depth buffer is a
    // separate argument, so surface 11 is accepted for it although colour buffer 11 is dropped.
    camera.SetTargetBuffers(0, 12, colors, &surfaces[11], owners);
    EXPECT_EQ(8, camera.GetTargetColorBufferCount());
    EXPECT_EQ(&surfaces[7], camera.GetTargetColorBuffer(7));
    EXPECT_EQ(907, camera.GetTargetBufferTexture(7));
    EXPECT_EQ(&surfaces[11], camera.GetTargetDepthBuffer());

    // Fewer buffers clear the rest.
    camera.SetTargetBuffers(0, 2, colors, nullptr, owners);
    EXPECT_EQ(2, camera.GetTargetColorBufferCount());
    // Slot 2 was filled by the first call, so a null here means the second call cleared it and did
    // not just lower the count.
    EXPECT_EQ(nullptr, camera.GetTargetColorBuffer(2));
    EXPECT_EQ(0, camera.GetTargetBufferTexture(2));
}

TEST_F(CameraRectTest, Validity)
{
    Camera& camera = MakeCamera("eye");
    struct Case
    {
        Rectf rect;
        bool orthographic;
        float nearPlane, farPlane, fov, size;
        bool valid;
    };
    // A viewport that merely touches the target's edge, such as x = 1 or x = -1 with width 1, is
    // invalid, and so is near equal to far. A near plane of 0 or below is refused for perspective
    // but accepted for orthographic, which also ignores the field of view. An orthographic size of
    // 0 is refused, while -2 is accepted.
    const Case cases[] = {
        {Rectf(0, 0, 1, 1), false, 0.3f, 100, 60, 5, true},
        {Rectf(0, 0, 0.00001f, 1), false, 0.3f, 100, 60, 5, false},
        {Rectf(1, 0, 1, 1), false, 0.3f, 100, 60, 5, false},
        {Rectf(-1, 0, 1, 1), false, 0.3f, 100, 60, 5, false},
        {Rectf(0, 1, 1, 1), false, 0.3f, 100, 60, 5, false},
        {Rectf(0, -1, 1, 1), false, 0.3f, 100, 60, 5, false},
        {Rectf(0, 0, 1, 1), false, 100, 100, 60, 5, false},
        {Rectf(0, 0, 1, 1), false, 0.0f, 100, 60, 5, false},
        {Rectf(0, 0, 1, 1), true, 0.0f, 100, 60, 5, true},
        {Rectf(0, 0, 1, 1), true, -5.0f, 100, 0, 5, true},
        {Rectf(0, 0, 1, 1), false, 0.3f, 100, 0, 5, false},
        {Rectf(0, 0, 1, 1), true, 0.3f, 100, 60, 0, false},
        {Rectf(0, 0, 1, 1), true, 0.3f, 100, 60, -2, true},
    };
    for (const Case& c : cases)
    {
        camera.SetNormalizedViewportRect(c.rect);
        camera.SetOrthographic(c.orthographic);
        camera.SetNearClipPlane(c.nearPlane);
        camera.SetFarClipPlane(c.farPlane);
        camera.SetFieldOfView(c.fov);
        camera.SetOrthographicSize(c.size);
        EXPECT_EQ(c.valid, camera.IsValidToRender()) << c.rect.x << " " << c.rect.y << " " << c.nearPlane << " " << c.fov;
        // Culling has to agree with the validity check: it reports failure for each invalid setup
        // and success for each valid one.
        EXPECT_EQ(c.valid, camera.Cull());
    }
}

// The device's capabilities and the quality level's anti-aliasing, restored afterwards.
class CameraDecisionTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        // The old manager is remembered before the slot is overwritten, so that TearDown can put
        // it back.
        m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
    }
    void TearDown() override
    {
        // The slot is restored before the object is deleted, so the context never points at a
        // destroyed manager. The base class is torn down last, the reverse of SetUp.
        SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
        Object::DeleteLocked(m_Quality);
        CameraTest::TearDown();
    }
    // Gives a reference into the current device, so a change made through it is seen by the next
    // query on the camera.
    DeviceCapabilities& Caps() { return CurrentGfxDevice()->GetMutableCapabilities(); }
    void SetAntiAliasing(int32_t samples)
    {
        // The current level is exposed as const, so the cast lets the test edit it in place. The
        // manager itself was created by this fixture and is not const.
        QualitySetting& level = const_cast<QualitySetting&>(m_Quality->GetCurrent());
        level.antiAliasing = samples;
    }

    QualitySettings* m_Quality = nullptr;
    Object* m_PreviousQuality = nullptr;
};

TEST_F(CameraDecisionTest, RenderingPathFallsBackToForward)
{
    Camera& camera = MakeCamera("eye");
    Caps().supportsDeferredLighting = true;
    Caps().supportsDeferredShading = false;
    Caps().supportsRenderTextures = true;
    struct Case
    {
        int32_t stored;
        bool orthographic;
        bool oblique;
        int32_t effective;
    };
    // The unset value -1 gives path 1, and 3 falls back to 1 because deferred shading is switched
    // off above. Path 2 is supported, yet falls back to 1 when the camera is orthographic or its
    // projection is oblique.
    const Case cases[] = {
        {-1, false, false, 1}, {0, false, false, 0}, {1, false, false, 1}, {2, false, false, 2},
        {3, false, false, 1},  {2, true, false, 1},  {2, false, true, 1},
    };
    for (const Case& c : cases)
    {
        // Drops an oblique matrix left by an earlier case, which would otherwise force the
        // fallback here and would also be the starting point for the next oblique matrix.
        camera.ResetProjectionMatrix();
        camera.SetRenderingPath(c.stored);
        camera.SetOrthographic(c.orthographic);
        if (c.oblique)
        {
            Matrix4x4f m = camera.GetProjectionMatrix();
            m.Get(2, 1) = 0.5f;
            camera.SetProjectionMatrix(m);
        }
        EXPECT_EQ(c.effective, camera.GetRenderingPath()) << c.stored << " " << c.orthographic << " " << c.oblique;
    }
    // The player's path stands in for -1.
    GetCameraServices().getPlayerRenderingPath = [] { return int32_t(2); };
    camera.ResetProjectionMatrix();
    camera.SetOrthographic(false);
    camera.SetRenderingPath(-1);
    EXPECT_EQ(2, camera.GetRenderingPath());
    // Path 2 needs render textures; without them the same camera goes back to forward.
    Caps().supportsRenderTextures = false;
    EXPECT_EQ(1, camera.GetRenderingPath());
}

TEST_F(CameraDecisionTest, HDRAndSampleCount)
{
    Camera& camera = MakeCamera("eye");
    // The format's number doubles as the index into the table of supported formats.
    const int32_t hdrFormat = int32_t(CurrentGfxDevice()->GetDefaultHDRRenderTextureFormat());
    Caps().renderTextureFormatSupported[hdrFormat] = true;
    Caps().supportsDeferredShading = true;
    Caps().supportsRenderTextures = true;
    Caps().supportsMSAA = true;
    Caps().supportsMultisampleRenderbuffers = true;
    camera.SetRenderingPath(1);
    SetAntiAliasing(0);
    EXPECT_FALSE(camera.CalculateUsingHDR());
    // Device support alone is not enough: the check before this line is false because the camera
    // has not asked for HDR.
    camera.SetHDR(true);
    EXPECT_TRUE(camera.CalculateUsingHDR());
    // Anti-aliasing rules HDR out on the forward path but not on the deferred ones.
    SetAntiAliasing(4);
    EXPECT_FALSE(camera.CalculateUsingHDR());
    EXPECT_EQ(4, camera.GetMSAALevel());
    camera.SetRenderingPath(3);
    EXPECT_FALSE(camera.CalculateUsingHDR());
    // Deferred shading needs its own HDR capability. With it HDR is allowed even though the
    // quality level still asks for 4 samples, since this path reports a sample count of 1.
    Caps().supportsHDRWithDeferredShading = true;
    EXPECT_TRUE(camera.CalculateUsingHDR());
    EXPECT_EQ(1, camera.GetMSAALevel());
    Caps().renderTextureFormatSupported[hdrFormat] = false;
    EXPECT_FALSE(camera.CalculateUsingHDR());

    camera.SetRenderingPath(1);
    Caps().avoidsMultisampling = true;
    EXPECT_EQ(1, camera.GetMSAALevel());
    // Switched back so that the next check depends on the renderbuffer capability alone.
    Caps().avoidsMultisampling = false;
    Caps().supportsMultisampleRenderbuffers = false;
    EXPECT_EQ(1, camera.GetMSAALevel());
    // A target texture's own count wins over the quality level.
    AddRenderTexture(700, 64, 64, 2);
    // Multisample renderbuffers are still switched off here, so the texture's 2 samples do not
    // depend on that capability. Losing MSAA support altogether, as below, overrides the texture
    // too.
    camera.SetTargetTexture(700);
    EXPECT_EQ(2, camera.GetMSAALevel());
    Caps().supportsMSAA = false;
    EXPECT_EQ(1, camera.GetMSAALevel());
}

std::vector<std::string> s_CameraWarnings;
// The log callback is a plain function and cannot carry state, so the messages go into a variable
// at namespace scope. Other log types are ignored, so unrelated output cannot upset the
// comparison.
void CollectCameraWarning(const char* message, const char*, LogType type, bool)
{
    if (type == kLogTypeWarning)
        s_CameraWarnings.push_back(message);
}

TEST_F(CameraRectTest, MotionVectorsAloneAddTheDepthBitWithOneWarning)
{
    Camera& camera = MakeCamera("eye");
    s_CameraWarnings.clear();
    RegisterLogMessageCallback(&CollectCameraWarning);
    // Of the three calls this one alone lacks the depth bit next to motion vectors, so it accounts
    // for the single warning. The second call supplies the bit itself and the third does not ask
    // for motion vectors.
    camera.SetDepthTextureMode(Camera::kDepthTextureMotionVectors);
    camera.SetDepthTextureMode(Camera::kDepthTextureMotionVectors | Camera::kDepthTextureDepth);
    camera.SetDepthTextureMode(Camera::kDepthTextureDepthNormals);
    // Unregistering before the checks keeps the callback from outliving the test if the code below
    // changes, and the warning from the last mode change is not collected.
    UnregisterLogMessageCallback(&CollectCameraWarning);
    EXPECT_EQ(std::vector<std::string>{"Motion vectors require depth texture. Adding this flag to depthTexureMode"}, s_CameraWarnings);
    EXPECT_EQ(uint32_t(Camera::kDepthTextureDepthNormals), camera.GetDepthTextureMode());
    camera.SetDepthTextureMode(Camera::kDepthTextureMotionVectors);
    // The value 5 is two bits, the requested motion vectors and the added depth flag.
    EXPECT_EQ(5u, camera.GetDepthTextureMode());
}

TEST_F(CameraRectTest, CopyFromTakesTransformLayerSettingsAndMatrices)
{
    Camera& source = MakeCamera("source");
    Camera& copy = MakeCamera("copy");
    Transform& sourceTransform = *source.GetGameObject().GetTransform<Transform>();
    sourceTransform.SetPosition(Vector3f(1, 2, 3));
    sourceTransform.SetLocalScale(Vector3f(2, 2, 2));
    source.GetGameObject().SetLayer(9);
    source.SetFieldOfView(33.0f);
    source.SetNearClipPlane(0.5f);
    source.SetOrthographicSize(7.0f);
    source.SetNormalizedViewportRect(Rectf(0, 0, 0.5f, 0.5f));
    source.SetCullingMask(0xF0u);
    source.SetClearFlags(Camera::kClearSolidColor);
    source.SetDepthTextureMode(Camera::kDepthTextureDepth);
    Matrix4x4f custom;
    custom.SetOrtho(-2, 2, -2, 2, 0, 10);
    source.SetProjectionMatrix(custom);

    // The copy reaches beyond the camera component: the transform and the layer of the other game
    // object change as well.
    copy.CopyFrom(source);
    const Transform& copyTransform = *copy.GetGameObject().GetTransform<Transform>();
    EXPECT_EQ(Vector3f(1, 2, 3), copyTransform.GetPosition());
    EXPECT_EQ(Vector3f(2, 2, 2), copyTransform.GetLocalScale());
    EXPECT_EQ(9u, copy.GetGameObject().GetLayer());
    EXPECT_EQ(33.0f, copy.GetFieldOfView());
    EXPECT_EQ(0.5f, copy.GetNearClipPlane());
    EXPECT_EQ(7.0f, copy.GetOrthographicSize());
    EXPECT_EQ(Rectf(0, 0, 0.5f, 0.5f), copy.GetNormalizedViewportRect());
    EXPECT_EQ(0xF0u, copy.GetCullingMask());
    EXPECT_EQ(uint32_t(Camera::kClearSolidColor), copy.GetClearFlags());
    EXPECT_EQ(uint32_t(Camera::kDepthTextureDepth), copy.GetDepthTextureMode());
    // The custom state travels with the matrix. Were the copy still implicit, its projection would
    // be rebuilt from the field of view and the custom matrix would be lost.
    EXPECT_FALSE(copy.IsProjectionImplicit());
    EXPECT_EQ(custom.Get(0, 0), copy.GetProjectionMatrix().Get(0, 0));
}

TEST_F(CameraRectTest, DeviceHelpers)
{
    GfxDevice& device = *CurrentGfxDevice();
    Matrix4x4f ortho;
    // Position and size become edges: 10 and 10 + 100 = 110 across, 20 and 20 + 50 = 70 upwards.
    // The depth range is fixed at -1 to 100.
    SetOrthoMatrixFromRect(Rectf(10, 20, 100, 50), ortho);
    Matrix4x4f expected;
    expected.SetOrtho(10, 110, 20, 70, -1, 100);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], ortho[i]);

    // No half-texel offset on devices that do not ask for one.
    Matrix4x4f shifted = ortho;
    ApplyHalfTexelOffset(device, false, true, shifted);
    EXPECT_EQ(ortho.Get(0, 3), shifted.Get(0, 3));
    device.GetMutableCapabilities().usesHalfTexelOffset = true;
    struct Case
    {
        bool flip, backBuffer;
        float ySign;
    };
    // The vertical shift changes sign with either flag, so it is -0.5 when exactly one is set and
    // 0.5 when both or neither are. The horizontal shift is the same in all four cases.
    for (const Case c : {Case{false, true, -0.5f}, Case{false, false, 0.5f}, Case{true, true, 0.5f}, Case{true, false, -0.5f}})
    {
        // The offset is added to the matrix passed in, so each case starts again from the
        // unshifted one.
        shifted = ortho;
        ApplyHalfTexelOffset(device, c.flip, c.backBuffer, shifted);
        // Half a unit is scaled by the matrix: 2 / 100 across moves the term by 0.01, and 2 / 50
        // upwards moves it by 0.02.
        EXPECT_FLOAT_EQ(ortho.Get(0, 3) - 0.5f * ortho.Get(0, 0), shifted.Get(0, 3));
        EXPECT_FLOAT_EQ(ortho.Get(1, 3) - c.ySign * ortho.Get(1, 1), shifted.Get(1, 3));
    }
    // The device is shared with the checks below, which expect projections without the offset.
    device.GetMutableCapabilities().usesHalfTexelOffset = false;

    // Fractional rectangles are rounded to whole pixels: y = -0.7 becomes -1, and the right edge
    // at 10.6 makes the width 11.
    SetDeviceViewport(device, Rectf(0.4f, -0.7f, 10.2f, 5.0f));
    const GfxRectInt viewport = device.GetViewport();
    EXPECT_EQ(0, viewport.x);
    EXPECT_EQ(-1, viewport.y);
    EXPECT_EQ(11, viewport.width);

    // Maps the unit square to the full screen and also replaces the view matrix, so a view left
    // over from earlier drawing has no effect.
    LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);
    expected.SetOrtho(0, 1, 0, 1, -1, 100);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(expected[i], device.GetProjectionMatrix()[i]);
    EXPECT_EQ(Matrix4x4f::identity.Get(0, 3), device.GetViewMatrix().Get(0, 3));

    // One unit becomes one pixel, so the horizontal scale is 2 / 800. Without a camera, the
    // rectangle asked for below is the whole screen.
    SetScreenPixelOrtho(device);
    EXPECT_EQ(800, device.GetViewport().width);
    EXPECT_FLOAT_EQ(2.0f / 800.0f, device.GetProjectionMatrix().Get(0, 0));
    EXPECT_EQ(Rectf(0, 0, 800, 600), GetCameraOrScreenPixelRect(nullptr));
}
}
