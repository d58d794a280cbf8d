// A camera's render on the recording device: clears by clear flags (colour space, skybox,
// scissor), the shader globals against their formulas (far 0 and near 0 included), the re-entry
// warning, the messages around a render, the release checks and the standalone render's saved
// and restored device state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/Runtime/Camera/CameraTestSupport.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// Fixture that puts a recording device in place of the installed one and runs a camera's clears
// and renders against it. The tests drive a camera through its public calls and then compare the
// device's recorded calls, its last clear and its builtin shader values with expected ones. Events
// outside the device reach the tests through hooks in the camera services and the engine callback
// registry, which write to file-level statics. Those statics outlive a single test, so a test
// resets the ones it reads before using them. Device, render settings and colour space query are
// global state, which is why TearDown puts them back.
class CameraRenderTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        BuiltinShaderParams::Initialize();
        // The old device has to be read before the recording one is installed, or TearDown would
        // have nothing to go back to.
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&m_Device);
        m_Context = GetGlobalShaderPassContext();
        // A fatal failure here skips the test body, but gtest still runs TearDown, so the device
        // is put back in that case too.
        ASSERT_NE(nullptr, m_Context);
    }
    void TearDown() override
    {
        // A non-null m_Settings is the sign that UseSkybox swapped the manager; tests that never
        // call it leave the slot alone. The slot gets its previous manager back before the objects
        // are destroyed, so it doesn't point at a dead one in between.
        if (m_Settings != nullptr)
        {
            SetManagerInContext(kRenderSettingsSlot, m_PreviousSettings);
            DestroySingleObject(m_Settings);
            DestroySingleObject(m_Skybox);
        }
        SetShaderColorSpaceQuery(nullptr);
        // m_Device is a member and dies with the fixture right after TearDown, so it must not stay
        // installed past this point.
        InstallGfxDevice(m_Previous);
        CameraTest::TearDown();
    }
    std::vector<std::string> Clears() const { return CallsStartingWith(m_Device.calls, "Clear "); }
    // Reads what the device holds at the moment of the call, so it must follow the SetupRender
    // whose values are wanted.
    BuiltinVector4 Vector(const char* name) const
    {
        return m_Device.GetBuiltinParamValues().vectors[BuiltinShaderParams::FindByName(name)];
    }
    const Matrix4x4f& MatrixValue(const char* name) const
    {
        return m_Device.GetBuiltinParamValues().matrices[BuiltinShaderParams::FindMatrixByName(name)];
    }

    // The active scene's render settings with or without a skybox material.
    void UseSkybox(bool on)
    {
        // The first call creates the settings and the material and saves the manager that was in
        // the slot. Later calls reuse them and change only the skybox ID; saving again would store
        // this fixture's own settings as the previous ones.
        if (m_Settings == nullptr)
        {
            m_Settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            m_Settings->Reset();
            m_Skybox = static_cast<Material*>(Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            m_Skybox->Reset();
            m_PreviousSettings = GetManagerFromContext(kRenderSettingsSlot);
            SetManagerInContext(kRenderSettingsSlot, m_Settings);
        }
        // An instance ID of 0 stands for no skybox, so one settings object serves both states.
        m_Settings->SetSkyboxMaterial(on ? m_Skybox->GetInstanceID() : 0);
    }

    RecordingGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    ShaderPassContext* m_Context = nullptr;
    RenderSettings* m_Settings = nullptr;
    Material* m_Skybox = nullptr;
    Object* m_PreviousSettings = nullptr;
};

// Draw count shared by the tests that install CountSkyboxDraw. It carries over from test to test,
// so a test that checks it sets it to 0 first.
int s_SkyboxDraws = 0;
void CountSkyboxDraw(Camera&, Material&)
{
    ++s_SkyboxDraws;
}

void ExpectVector(const BuiltinVector4& v, float x, float y, float z, float w, const std::string& at)
{
    EXPECT_FLOAT_EQ(x, v.x) << at;
    EXPECT_FLOAT_EQ(y, v.y) << at;
    EXPECT_FLOAT_EQ(z, v.z) << at;
    EXPECT_FLOAT_EQ(w, v.w) << at;
}
}

// Each row gives the clear flags and conditions, then the recorded clear and whether it uses the
// background colour. The first number of a recorded clear is the buffer mask: 1 is colour and 6 is
// the rest, so 7 clears everything. Flags 1 give 7 without a skybox but 6 with one, because the
// skybox will cover the colour. Values outside the known flags, such as 0 and 9, act like the
// solid colour of flags 2.
TEST_F(CameraRenderTest, TheClearFlagsPickTheClearedBuffersAndTheSkyboxTakesColourAway)
{
    struct Case
    {
        uint32_t clearFlags;
        bool skybox;
        // A device with this cap gets the full mask even under a skybox: 6 becomes 7. The colour
        // is then zero in all four components and not the background.
        bool prefersFullClears;
        // Keeps only the colour bit of the mask the flags picked: 7 becomes 1, while the 6 of
        // flags 3 becomes 0, and that clear is still sent.
        bool colorOnly;
        const char* clear;
        bool backgroundColor;
    };
    const Case cases[] = {
        {2, false, false, false, "Clear 7 0", true},  {1, false, false, false, "Clear 7 0", true},
        {1, true, false, false, "Clear 6 0", false},  {1, true, true, false, "Clear 7 0", false},
        {2, true, false, false, "Clear 7 0", true},   {3, false, false, false, "Clear 6 0", true},
        {4, false, false, false, nullptr, true},      {0, false, false, false, "Clear 7 0", true},
        {9, false, false, false, "Clear 7 0", true},  {2, false, false, true, "Clear 1 0", true},
        {3, false, false, true, "Clear 0 0", true},
    };
    Camera& camera = MakeCamera("Camera");
    camera.SetBackgroundColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 0.5f));
    for (const Case& c : cases)
    {
        const std::string at = "flags " + std::to_string(c.clearFlags) + (c.skybox ? " skybox" : "") +
                               (c.prefersFullClears ? " full" : "") + (c.colorOnly ? " colour only" : "");
        UseSkybox(c.skybox);
        GetCameraServices().drawSkybox = &CountSkyboxDraw;
        m_Device.MutableCaps().prefersFullClears = c.prefersFullClears;
        camera.SetClearFlags(c.clearFlags);
        m_Device.ClearCalls();
        camera.Clear(*m_Context, c.colorOnly);
        EXPECT_EQ(c.clear != nullptr ? std::vector<std::string>{c.clear} : std::vector<std::string>{}, Clears()) << at;
        // With no clear recorded, the last clear colour would still be the previous row's, so
        // there is nothing to compare.
        if (c.clear == nullptr)
            continue;
        const float expected[4] = {c.backgroundColor ? 0.25f : 0.0f, c.backgroundColor ? 0.5f : 0.0f,
                                   c.backgroundColor ? 0.75f : 0.0f, c.backgroundColor ? 0.5f : 0.0f};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(expected[i], m_Device.lastClearColor[i]) << at << " component " << i;
        // The clear may switch the scissor on for its own use but has to leave it off for the
        // draws that follow.
        EXPECT_FALSE(m_Device.IsScissorEnabled()) << at;
    }
    m_Device.MutableCaps().prefersFullClears = false;
}

// The four components take the different paths of the sRGB to linear conversion. Red 0.5 lies on
// the power curve and gives about 0.214; green 0.02 lies on the linear part below 0.04045 and
// gives about 0.00155; blue 1 stays 1. Alpha is not a colour and stays 0.5.
TEST_F(CameraRenderTest, AClearInLinearSpaceConvertsTheBackgroundsColourButNotItsAlphaAndIsScissoredToTheViewport)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetClearFlags(Camera::kClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(0.5f, 0.02f, 1.0f, 0.5f));
    camera.SetNormalizedViewportRect(Rectf(0.25f, 0.5f, 0.5f, 0.25f));
    // Makes the colour space query answer linear. The query is global, and TearDown clears it.
    SetShaderColorSpaceQuery([] { return int32_t(1); });
    camera.Clear(*m_Context, false);
    EXPECT_FLOAT_EQ(std::pow((0.5f + 0.055f) / 1.055f, 2.4f), m_Device.lastClearColor[0]);
    EXPECT_FLOAT_EQ(0.02f / 12.92f, m_Device.lastClearColor[1]);
    EXPECT_EQ(1.0f, m_Device.lastClearColor[2]);
    EXPECT_EQ(0.5f, m_Device.lastClearColor[3]);
    // The normalized rectangle scaled to the 800 by 600 target: 0.25 * 800 = 200, 0.5 * 600 = 300,
    // 0.5 * 800 = 400 and 0.25 * 600 = 150. The device keeps the scissor as it was during the
    // clear, since by now it is off again.
    const GfxRectInt scissor = m_Device.lastClearScissor;
    EXPECT_EQ(200, scissor.x);
    EXPECT_EQ(300, scissor.y);
    EXPECT_EQ(400, scissor.width);
    EXPECT_EQ(150, scissor.height);
    EXPECT_FALSE(m_Device.IsScissorEnabled());
}

// Sets the camera up once per row and recomputes the expected globals from the planes. The last
// three rows hold a zero near or far plane, where a plain division would give infinity or NaN; the
// formulas replace the divisor by 1 there.
TEST_F(CameraRenderTest, TheShaderGlobalsFollowTheirFormulasWithFarAndNearZeroIncluded)
{
    struct Case
    {
        bool orthographic;
        float nearPlane, farPlane;
        bool flip;
    };
    const Case cases[] = {{false, 0.5f, 100.0f, false}, {false, 0.5f, 100.0f, true}, {true, 0.0f, 10.0f, false},
                          {true, 0.0f, 0.0f, false}, {true, 2.0f, 0.0f, false}};
    Camera& camera = MakeCamera("Camera");
    Transform& transform = *camera.GetGameObject().GetTransform<Transform>();
    transform.SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    for (const Case& c : cases)
    {
        const std::string at = std::string(c.orthographic ? "ortho" : "perspective") + " near " +
                               std::to_string(c.nearPlane) + " far " + std::to_string(c.farPlane) + (c.flip ? " flipped" : "");
        camera.SetOrthographic(c.orthographic);
        camera.SetNearClipPlane(c.nearPlane);
        camera.SetFarClipPlane(c.farPlane);
        m_Device.SetProjectionFlipY(c.flip);
        camera.SetupRender(*m_Context, 0);
        ExpectVector(Vector("_WorldSpaceCameraPos"), 1.0f, 2.0f, 3.0f, 0.0f, at);
        // Far 100 gives 0.01, and far 0 gives 1.
        const float invFar = c.farPlane != 0.0f ? 1.0f / c.farPlane : 1.0f;
        ExpectVector(Vector("_ProjectionParams"), c.flip ? -1.0f : 1.0f, c.nearPlane, c.farPlane, invFar, at);
        // The left half of the 800 by 600 target is 400 by 600; z and w are one plus a texel, here
        // 1.0025 and about 1.00167.
        ExpectVector(Vector("_ScreenParams"), 400.0f, 600.0f, 1.0f + 1.0f / 400.0f, 1.0f + 1.0f / 600.0f, at);
        // Near 0.5 and far 100 give r = 200 and the vector (-199, 200, -1.99, 2). Near 0 and far
        // 10 give r = 10 and (-9, 10, -0.9, 1). With far 0, r is 0 whatever the near plane, and
        // the vector is (1, 0, 1, 0).
        const float r = c.nearPlane != 0.0f ? c.farPlane / c.nearPlane : c.farPlane;
        ExpectVector(Vector("_ZBufferParams"), 1.0f - r, r, (1.0f - r) * invFar, r * invFar, at);
        // 5 is the orthographic size a camera has after Reset. The size is sent for perspective
        // cameras too, and w alone tells the two kinds apart.
        ExpectVector(Vector("vorna_OrthoParams"), 5.0f * camera.GetAspect(), 5.0f, 0.0f, c.orthographic ? 1.0f : 0.0f, at);
        // The view without the z flip is the transform's world-to-local: it takes the position to 0.
        const Vector3f origin = MatrixValue("vorna_WorldToCamera").MultiplyPoint3(Vector3f(1.0f, 2.0f, 4.0f));
        // The point lies one unit in front of the camera at z 3, so z comes out as +1; a view with
        // the z flip would give -1.
        EXPECT_FLOAT_EQ(1.0f, origin.z) << at;
        const Vector3f back = MatrixValue("vorna_CameraToWorld").MultiplyPoint3(Vector3f(0.0f, 0.0f, 0.0f));
        EXPECT_FLOAT_EQ(3.0f, back.z) << at;
        // Bit for bit: the degenerate planes give NaN elements.
        EXPECT_EQ(0, std::memcmp(&camera.GetProjectionMatrix(), &MatrixValue("vorna_CameraProjection"), sizeof(Matrix4x4f))) << at;
    }
    m_Device.SetProjectionFlipY(false);
}

namespace
{
CameraCullingResult* s_OuterResult = nullptr;
// Starts as true, so that a false afterwards proves that the hook ran and its render was refused.
bool s_InnerRendered = true;
// Stands in for the render loop and renders the same camera again from inside its own render.
// s_OuterResult has to be set before, as it is dereferenced here. Without the refusal the inner
// render would come back to this hook and recurse.
void RenderAgainFromTheLoop(Camera& camera, const CameraCullingResult&)
{
    s_InnerRendered = camera.Render(*s_OuterResult, *GetGlobalShaderPassContext(), 0);
}

std::vector<std::string> s_Events;
// The callback number indexes the names: 0 is pre cull, 1 pre render and 2 post render.
void RecordManagedCallback(Camera&, int32_t callback)
{
    static const char* const kNames[] = {"FireOnPreCull", "FireOnPreRender", "FireOnPostRender"};
    s_Events.emplace_back(kNames[callback]);
}
void RecordBeforeRender(Camera*)
{
    s_Events.emplace_back("before render");
}
void RecordLoop(Camera& camera, const CameraCullingResult&)
{
    s_Events.emplace_back(camera.IsRendering() ? "loop while rendering" : "loop");
}
}

TEST_F(CameraRenderTest, RenderingFromInsideTheSameCamerasRenderIsRefusedWithAWarningAndTheOuterRenderCompletes)
{
    Camera& camera = MakeCamera("Camera");
    CameraCullingResult result;
    camera.Cull(result);
    s_OuterResult = &result;
    GetCameraServices().renderCulledCamera = &RenderAgainFromTheLoop;
    LogCapture log;
    EXPECT_TRUE(camera.Render(result, *m_Context, Camera::kRenderSetupTarget));
    EXPECT_FALSE(s_InnerRendered);
    EXPECT_EQ(std::vector<std::string>{"Attempting to render from a camera that is currently rendering. Create a copy of "
                                       "the camera (Camera.CopyFrom) if you wish to do this."},
              log.messages);
    // The refused inner call must not leave the camera marked as rendering, or later renders would
    // be refused as well.
    EXPECT_FALSE(camera.IsRendering());
}

// A result that no Cull has filled makes Render return false before any callback is sent. The two
// culled rows then show the order: the pre cull event comes from Cull, so a replacement render
// still has it, while the pre and post render events around the loop are missing.
TEST_F(CameraRenderTest, AReplacementRenderSendsNoPreOrPostRenderCallbacksAndAnUnculledResultRendersNothing)
{
    Camera& camera = MakeCamera("Camera");
    GetCameraServices().invokeManagedCameraCallback = &RecordManagedCallback;
    GetCameraServices().renderCulledCamera = &RecordLoop;
    GetEngineCallbackRegistry().beforeCameraRender.Register(&RecordBeforeRender);
    CameraCullingResult unculled;
    s_Events.clear();
    EXPECT_FALSE(camera.Render(unculled, *m_Context, 0));
    EXPECT_TRUE(s_Events.empty());
    struct Case
    {
        uint32_t switches;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {0, {"FireOnPreCull", "before render", "FireOnPreRender", "loop while rendering", "FireOnPostRender"}},
        {Camera::kRenderWithReplacement, {"FireOnPreCull", "before render", "loop while rendering"}},
    };
    for (const Case& c : cases)
    {
        s_Events.clear();
        // A fresh result for each row, culled after s_Events is cleared so that the pre cull event
        // is in the list.
        CameraCullingResult result;
        camera.Cull(result);
        EXPECT_TRUE(camera.Render(result, *m_Context, c.switches));
        EXPECT_EQ(c.events, s_Events) << c.switches;
        // A plain render leaves its camera as the current one, unlike StandaloneRender, which puts
        // the former one back.
        EXPECT_EQ(&camera, GetRenderManager().GetCurrentCamera());
    }
    // The registry is global; left registered, the function would go on recording in later tests.
    GetEngineCallbackRegistry().beforeCameraRender.Unregister(&RecordBeforeRender);
}

void RecordAfterRender(Camera& camera)
{
    s_Events.emplace_back(std::string("after ") + camera.GetName());
}

// The afterCameraRender hook runs for an enabled camera with or without replacement, and for a
// disabled one only when StandaloneRender drives it.
TEST_F(CameraRenderTest, TheRealtimeGIViewFollowsAStandaloneRenderOrAnEnabledCamera)
{
    Camera& camera = MakeCamera("Camera");
    GetCameraServices().renderCulledCamera = &RecordLoop;
    GetCameraServices().afterCameraRender = &RecordAfterRender;
    for (uint32_t switches : {0u, uint32_t(Camera::kRenderWithReplacement)})
    {
        s_Events.clear();
        CameraCullingResult result;
        camera.Cull(result);
        EXPECT_TRUE(camera.Render(result, *m_Context, switches));
        // Looks at the last event only, since the loop has recorded its own before it; this also
        // pins the hook after the loop.
        EXPECT_EQ(std::vector<std::string>{"after Camera"}, std::vector<std::string>(s_Events.end() - 1, s_Events.end())) << switches;
    }
    // A disabled camera: only as a standalone render.
    camera.SetEnabled(false);
    s_Events.clear();
    camera.StandaloneRender(Camera::kRenderSetupTarget, nullptr, -1);
    ASSERT_FALSE(s_Events.empty());
    EXPECT_EQ("after Camera", s_Events.back());
    CameraCullingResult result;
    s_Events.clear();
    camera.Cull(result);
    camera.Render(result, *m_Context, 0);
    EXPECT_TRUE(std::find(s_Events.begin(), s_Events.end(), "after Camera") == s_Events.end());
}

// No renderCulledCamera is set here, so Render itself does the clear and the skybox. The viewport
// is the lower right quarter of 800 by 600: x 400, y 0, 400 wide and 300 high.
TEST_F(CameraRenderTest, WithoutARenderLoopTheCameraClearsItsViewportAndDrawsItsSkybox)
{
    Camera& camera = MakeCamera("Camera");
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.0f, 0.5f, 0.5f));
    UseSkybox(true);
    GetCameraServices().drawSkybox = &CountSkyboxDraw;
    s_SkyboxDraws = 0;
    ASSERT_TRUE(camera.Cull());
    // Cleared after the cull, so that the list holds the calls of Render alone.
    m_Device.ClearCalls();
    EXPECT_TRUE(camera.Render());
    EXPECT_EQ(std::vector<std::string>{"Clear 6 0"}, Clears());
    EXPECT_EQ(1, s_SkyboxDraws);
    const GfxRectInt viewport = m_Device.GetViewport();
    EXPECT_EQ(400, viewport.x);
    EXPECT_EQ(0, viewport.y);
    EXPECT_EQ(400, viewport.width);
    EXPECT_EQ(300, viewport.height);
    // Solid colour: a clear and no skybox.
    camera.SetClearFlags(Camera::kClearSolidColor);
    ASSERT_TRUE(camera.Cull());
    m_Device.ClearCalls();
    EXPECT_TRUE(camera.Render());
    EXPECT_EQ(std::vector<std::string>{"Clear 7 0"}, Clears());
    // The counter was not reset, so 1 means that the second render added no draw.
    EXPECT_EQ(1, s_SkyboxDraws);
}

// A camera can hold a target as a texture or as separate surfaces, and each has its own message.
// ID 501 is not the camera's and is ignored; 500 is reported and dropped, so the second notice for
// 500 finds no match and stays silent.
TEST_F(CameraRenderTest, ReleasingATargetReportsItOnceAndLeavesTheCameraOnTheBackBuffer)
{
    Camera& camera = MakeCamera("Camera");
    AddRenderTexture(500, 64, 64);
    camera.SetTargetTexture(500);
    ASSERT_EQ(500, camera.GetTargetTextureInstanceID());
    {
        LogCapture log;
        camera.OnTargetTextureReleased(501);
        camera.OnTargetTextureReleased(500);
        camera.OnRenderTextureReleased(nullptr, 500);
        EXPECT_EQ(std::vector<std::string>{"Releasing render texture that is set as Camera.targetTexture!"}, log.messages);
    }
    EXPECT_EQ(0, camera.GetTargetTextureInstanceID());
    EXPECT_FALSE(camera.HasTargetTexture());

    // Buffers set on their own: the colour surface's release reports it once and resets them.
    RenderSurfaceBase* color = AddRenderTexture(600, 32, 32);
    RenderSurfaceBase depth = {};
    const int32_t owner = 600;
    camera.SetTargetBuffers(0, 1, &color, &depth, &owner);
    LogCapture log;
    camera.OnRenderTextureReleased(color, 600);
    camera.OnRenderTextureReleased(&depth, 600);
    EXPECT_EQ(std::vector<std::string>{"Releasing render texture whose render buffer is set as Camera's target buffer with "
                                       "Camera.SetTargetBuffers!"},
              log.messages);
    // The reset keeps one colour slot with a null surface and owner 0, which is the back buffer.
    EXPECT_EQ(1, camera.GetTargetColorBufferCount());
    EXPECT_EQ(nullptr, camera.GetTargetColorBuffer(0));
    EXPECT_EQ(nullptr, camera.GetTargetDepthBuffer());
    EXPECT_EQ(0, camera.GetTargetBufferTexture(0));
}

// The device is given state the render would overwrite: a 3 by 4 viewport against the camera's 400
// by 300, a scissor and a scaling view matrix. StandaloneRender culls and renders by itself and
// must then bring back each of these, along with the current camera.
TEST_F(CameraRenderTest, AStandaloneRenderOfADisabledCameraRendersItAndPutsTheDeviceStateBack)
{
    Camera& current = MakeCamera("Current");
    Camera& camera = MakeCamera("Standalone");
    camera.SetEnabled(false);
    camera.SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 0.5f));
    GetRenderManager().SetCurrentCamera(&current);
    GetCameraServices().renderCulledCamera = &RecordLoop;
    GetCameraServices().invokeManagedCameraCallback = &RecordManagedCallback;
    m_Device.SetViewport(GfxRectInt{1, 2, 3, 4});
    m_Device.SetScissorRect(GfxRectInt{5, 6, 7, 8});
    Matrix4x4f view;
    view.SetScale(Vector3f(2.0f, 3.0f, 4.0f));
    m_Device.SetViewMatrix(view);
    // The check on the frame at the end means something only if no frame is open before the call.
    ASSERT_FALSE(m_Device.IsInsideFrame());
    s_Events.clear();
    camera.StandaloneRender(Camera::kRenderSetupTarget, nullptr, -1);
    EXPECT_EQ((std::vector<std::string>{"FireOnPreCull", "FireOnPreRender", "loop while rendering", "FireOnPostRender"}),
              s_Events);
    EXPECT_EQ(&current, GetRenderManager().GetCurrentCamera());
    const GfxRectInt viewport = m_Device.GetViewport();
    EXPECT_EQ(1, viewport.x);
    EXPECT_EQ(4, viewport.height);
    ASSERT_TRUE(m_Device.IsScissorEnabled());
    EXPECT_EQ(7, m_Device.GetScissorRect().width);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view[i], m_Device.GetViewMatrix()[i]) << "element " << i;
    // The frame it began for itself is ended again.
    EXPECT_FALSE(m_Device.IsInsideFrame());
}

TEST_F(CameraRenderTest, ClearWithSkyboxDrawsTheSkyboxOverTheCamerasViewClearingDepthOnlyWhenAsked)
{
    Camera& camera = MakeCamera("Camera");
    GetCameraServices().drawSkybox = &CountSkyboxDraw;
    s_SkyboxDraws = 0;
    // Neither call may draw: no skybox has been set up yet, and the second has no camera either.
    Camera::ClearWithSkybox(*m_Context, true, &camera);
    Camera::ClearWithSkybox(*m_Context, true, nullptr);
    EXPECT_EQ(0, s_SkyboxDraws);
    UseSkybox(true);
    struct Case
    {
        bool clearDepth;
        std::vector<std::string> clears;
    };
    for (const Case& c : {Case{true, {"Clear 6 0"}}, Case{false, {}}})
    {
        m_Device.ClearCalls();
        // Overwrites the view left by the previous row, so that the comparison below checks what
        // this call set.
        m_Device.SetViewMatrix(Matrix4x4f::identity);
        Camera::ClearWithSkybox(*m_Context, c.clearDepth, &camera);
        EXPECT_EQ(c.clears, Clears()) << c.clearDepth;
        EXPECT_EQ(0, std::memcmp(&camera.GetWorldToCameraMatrix(), &m_Device.GetViewMatrix(), sizeof(Matrix4x4f)));
    }
    // One draw for each row, whether or not depth was cleared; the two calls before UseSkybox
    // added none.
    EXPECT_EQ(2, s_SkyboxDraws);
}
