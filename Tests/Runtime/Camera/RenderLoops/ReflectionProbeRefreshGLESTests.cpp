// Realtime probe refreshes on the GLES device: time slicing over frames, one pending refresh per
// probe, reflection bounces, capture texture sizes, caller targets, the quality switch, recursion
// and the capture textures' life. Cube capture, blending and convolution are recorded in place of
// the real operations (their own tests draw them); the capture textures have mip levels here, so
// both convolution steps reach the convolution.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <string>

#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ReflectionProbeFixture.h"

namespace forwardlooptest
{
namespace
{

// What the recorded cube operations saw: one letter per call (R render faces, C convolve, B blend)
// and the cube records' textures at each render.
struct CubeCalls
{
    std::string letters;
    std::vector<std::vector<TextureID>> texturesAtRender;
    // Runs inside the recorded face render, while the manager is still processing the refresh, so
    // a test can make requests from the middle of a capture.
    std::function<void()> onRender;
};
// The recording lambdas capture nothing and reach the running test's record through this pointer.
// They use it without a null check, so it has to be set whenever they are installed.
CubeCalls* s_Calls = nullptr;

// Runs each test with its own render settings and with the three cube operations replaced by
// recorders. Both replacements are global state, so whatever SetUp swaps in, TearDown has to put
// back.
class ProbeRefreshGLESTest : public probetest::ProbeGLESTest
{
protected:
    void SetUp() override
    {
        ProbeGLESTest::SetUp();
        SetRealtimeProbes(true);
        m_Settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        m_PreviousSettings = GetManagerFromContext(kRenderSettingsSlot);
        SetManagerInContext(kRenderSettingsSlot, m_Settings);
        s_Calls = &m_Calls;
        ReflectionProbeCubeOperations& operations = GetReflectionProbeCubeOperations();
        // Copied before the members are overwritten below: operations is a reference to the global
        // table, so a later copy would save the recorders.
        m_SavedOperations = operations;
        operations.renderToCubemap = [](Camera&, RenderTexture&, uint32_t) {
            s_Calls->letters += 'R';
            // The IDs are copied at the moment of the render because the culling data is rewritten
            // afterwards; reading it after the refresh would show the restored textures.
            std::vector<TextureID> textures;
            for (const ReflectionProbeCubeRecord& record : GetReflectionProbes()->GetCullingData().cubeProbes)
                textures.push_back(record.texture);
            s_Calls->texturesAtRender.push_back(textures);
            if (s_Calls->onRender)
                s_Calls->onRender();
        };
        operations.convolveCubemap = [](RenderTexture&, RenderTexture&, int32_t, uint32_t, int32_t, int32_t, int32_t) {
            s_Calls->letters += 'C';
        };
        operations.blendCubemaps = [](RenderTexture&, RenderTexture&, RenderTexture&, float) { s_Calls->letters += 'B'; };
    }
    void TearDown() override
    {
        // The real operations return before s_Calls is cleared, so no recorder can run with a null
        // record. Likewise the previous settings go back into the slot before the test's object is
        // destroyed, which keeps the slot from pointing at a dead object.
        GetReflectionProbeCubeOperations() = m_SavedOperations;
        s_Calls = nullptr;
        SetManagerInContext(kRenderSettingsSlot, m_PreviousSettings);
        DestroySingleObject(m_Settings);
        ProbeGLESTest::TearDown();
    }
    void SetRealtimeProbes(bool on)
    {
        // With no quality level the loop below would change nothing, so one is created. Writing
        // every level makes the switch independent of which one is current.
        if (m_Quality->m_QualitySettings.empty())
            m_Quality->m_QualitySettings.emplace_back();
        for (QualitySetting& level : m_Quality->m_QualitySettings)
            level.realtimeReflectionProbes = on;
    }
    void SetBounces(int32_t bounces) { m_Settings->SetReflectionBounces(bounces); }
    ReflectionProbe& AddRealtimeProbe(const Vector3f& position)
    {
        // Add has already registered the probe, so mode, resolution and HDR are changed on an
        // enabled record; call this before the update that should see them.
        ReflectionProbe& probe = m_Records->Add(position, Vector3f(4, 4, 4));
        probe.m_Mode = kReflectionProbeRealtime;
        probe.m_Resolution = 16;
        probe.m_HDR = false;
        return probe;
    }

    CubeCalls m_Calls;
    ReflectionProbeCubeOperations m_SavedOperations;
    RenderSettings* m_Settings = nullptr;
    Object* m_PreviousSettings = nullptr;
};

// Counts the updates a refresh needs. With individual faces, six renders and two convolutions take
// eight updates, yet nine letters are recorded: the blend shares an update instead of taking a
// ninth. With all faces at once it is one render plus two convolutions, so three updates for four
// letters.
TEST_F(ProbeRefreshGLESTest, TimeSlicingSpreadsARefreshOverFrames)
{
    ASSERT_TRUE(ProbeTexturesUseMips()) << "GLES 3 samples texture levels";
    ASSERT_TRUE(GetDeviceCapabilities().supportsRenderTextureMips) << "GLES 3 renders into texture levels";
    struct Case
    {
        const char* what;
        int32_t slicing;
        int32_t frames;
        const char* letters;
    };
    const Case cases[] = {
        {"individual faces: six faces and two convolution steps", kReflectionProbeSliceIndividualFaces, 8, "RRRRRRCCB"},
        {"all faces at once: three", kReflectionProbeSliceAllFaces, 3, "RCCB"},
        {"no slicing: within one update", kReflectionProbeSliceNone, 1, "RCCB"},
    };
    for (const Case& c : cases)
    {
        ReflectionProbe& probe = AddRealtimeProbe(Vector3f(0, 0, 0));
        probe.m_RefreshMode = kReflectionProbeRefreshEveryFrame;
        probe.m_TimeSlicingMode = c.slicing;
        m_Calls.letters.clear();
        int32_t frames = 0;
        // Nothing calls RenderProbe here; the every-frame refresh mode makes Update start the
        // work. The limit of 20 turns a refresh that never finishes into a failed frame count
        // instead of an endless loop.
        while (!probe.hasRealtimeTexture && frames < 20)
        {
            m_Manager.Update();
            ++frames;
        }
        EXPECT_EQ(c.frames, frames) << c.what;
        EXPECT_EQ(c.letters, m_Calls.letters) << c.what;
        EXPECT_FALSE(probe.isRendering) << c.what;
        ASSERT_NE(nullptr, probe.realtimeTexture.Get()) << c.what;
        EXPECT_EQ(probe.realtimeTexture->GetTextureID(), m_Manager.GetCullingData().cubeProbes[size_t(probe.cullingIndex)].texture)
            << c.what << ": the finished capture enters the culling data";
        // The next case adds a new probe, and this one would go on refreshing every frame and mix
        // its letters into that record.
        m_Manager.RemoveEnabledProbe(probe);
    }
}

TEST_F(ProbeRefreshGLESTest, APendingRefreshKeepsItsRenderID)
{
    ReflectionProbe& probe = AddRealtimeProbe(Vector3f(0, 0, 0));
    probe.renderId = 0;
    const int32_t first = probe.RenderProbe(kReflectionProbeSliceAllFaces, 0, false);
    const size_t queued = m_Manager.GetTimeSlicedRequestCount();
    // Changed to a value the first call did not return, so the next check tells the stored ID
    // apart from the original one. With a first ID of 7, the second call has to answer 12.
    probe.renderId = first + 5;
    EXPECT_EQ(first + 5, probe.RenderProbe(kReflectionProbeSliceAllFaces, 0, false));
    EXPECT_EQ(queued, m_Manager.GetTimeSlicedRequestCount()) << "nothing more is queued";

    SetRealtimeProbes(false);
    // An all-faces refresh finishes in three steps when realtime probes are on, so four steps
    // without a letter show that the request is held back and not merely slow.
    for (int32_t frame = 0; frame < 4; ++frame)
        m_Manager.ProcessRefreshRequests();
    EXPECT_EQ(queued, m_Manager.GetTimeSlicedRequestCount()) << "realtime probes off: requests wait";
    EXPECT_TRUE(m_Calls.letters.empty());

    LogRecorderForTests log;
    // Never added to the manager, which is what makes it disabled. It only borrows the other
    // probe's game object, and the stored 42 has to come back unchanged.
    ReflectionProbe disabled;
    disabled.m_GameObject = probe.m_GameObject;
    disabled.renderId = 42;
    EXPECT_EQ(42, disabled.RenderProbe(kReflectionProbeSliceNone, 0, true)) << "a probe not enabled answers its stored ID";
    ASSERT_EQ(1u, log.entries.size());
    EXPECT_EQ("Attempting to update a disabled Reflection Probe. Action will be ignored.", log.entries[0].message);
    EXPECT_EQ(kLogTypeWarning, log.entries[0].type);
}

TEST_F(ProbeRefreshGLESTest, BouncesCaptureBlackOrTheOtherProbes)
{
    ReflectionProbe& probe = AddRealtimeProbe(Vector3f(0, 0, 0));
    ReflectionProbe& neighbour = m_Records->Add(Vector3f(3, 0, 0), Vector3f(2, 2, 2));
    // A custom probe has a fixed texture, so its record holds a known ID: white when the real
    // textures are in place, the black cube when they are replaced for a first bounce.
    neighbour.m_Mode = kReflectionProbeCustom;
    neighbour.m_CustomTexture = GetWhiteTexture()->GetInstanceID();
    struct Case
    {
        int32_t bounces;
        const char* letters;
        TextureID neighbourSeen;
    };
    // Each bounce repeats the whole capture, so three bounces give RCCB three times, twelve
    // letters. Only the first render's textures are checked below.
    const Case cases[] = {
        {1, "RCCB", GetBlackCubeTextureID()},
        {3, "RCCBRCCBRCCB", GetWhiteTexture()->GetTextureID()},
    };
    for (const Case& c : cases)
    {
        SetBounces(c.bounces);
        m_Manager.UpdateCullingData();
        // A fresh record drops the letters and the textures of the previous case; otherwise index
        // 0 below would still be the one-bounce render.
        m_Calls = CubeCalls();
        probe.RenderProbe(kReflectionProbeSliceNone, 0, true);
        m_Manager.ProcessRefreshRequests();
        EXPECT_EQ(c.letters, m_Calls.letters) << c.bounces << " bounces";
        ASSERT_FALSE(m_Calls.texturesAtRender.empty());
        if (c.bounces == 1)
        {
            EXPECT_EQ(GetBlackCubeTextureID(), m_Calls.texturesAtRender[0][size_t(probe.cullingIndex)]) << "itself black too";
        }
        EXPECT_EQ(c.neighbourSeen, m_Calls.texturesAtRender[0][size_t(neighbour.cullingIndex)]) << c.bounces << " bounces";
        EXPECT_EQ(GetWhiteTexture()->GetTextureID(), m_Manager.GetCullingData().cubeProbes[size_t(neighbour.cullingIndex)].texture)
            << "the real textures come back";
    }
}

TEST_F(ProbeRefreshGLESTest, CaptureTextureSizesAndPairs)
{
    struct Case
    {
        int32_t resolution;
        int32_t size;
        const char* warning;
    };
    // Values just outside each limit are clamped with one warning, 15 up to 16 and 2049 down to
    // 2048, while 16 itself passes silently. The messages contain the object name that the fixture
    // gives its probes.
    const Case cases[] = {
        {15, 16, "The minimum cubemap resolution is 16. The reflection probe 'Probe' will use this resolution instead when baking the cubemap."},
        {16, 16, nullptr},
        {2049, 2048, "The maximum cubemap resolution is 2048. The reflection probe 'Probe' will use this resolution instead when baking the cubemap."},
    };
    ReflectionProbe& probe = AddRealtimeProbe(Vector3f(0, 0, 0));
    // A card keeps the largest texture 2D.
    probe.m_Type = kReflectionProbeCard;
    for (const Case& c : cases)
    {
        probe.m_Resolution = c.resolution;
        // Made anew for each case, so the entry count starts at zero and covers this one
        // CreateTexture call.
        LogRecorderForTests log;
        RenderTexture* texture = probe.CreateTexture(false);
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(c.size, texture->GetDataWidth()) << c.resolution;
        EXPECT_EQ(kTexDim2D, texture->GetDimension());
        EXPECT_EQ(c.warning != nullptr ? 1u : 0u, log.entries.size()) << c.resolution;
        if (c.warning != nullptr && !log.entries.empty())
        {
            EXPECT_EQ(c.warning, log.entries[0].message);
        }
        DestroySingleObject(texture);
    }

    // A finished refresh frees its pair for the next one; an active-scene change destroys it.
    probe.m_Type = kReflectionProbeCube;
    // The loop above left the resolution at 2049, which would clamp and warn again in this
    // refresh.
    probe.m_Resolution = 16;
    probe.RenderProbe(kReflectionProbeSliceNone, 0, true);
    m_Manager.ProcessRefreshRequests();
    ASSERT_EQ(1u, m_Manager.GetTexturePairs().size());
    const ProbeTexturePair& pair = *m_Manager.GetTexturePairs()[0];
    EXPECT_EQ(1, pair.isFree);
    RenderTexture* capture = pair.captureTexture.Get();
    ASSERT_NE(nullptr, capture);
    EXPECT_EQ(kTexDimCUBE, capture->GetDimension());
    // The scene change destroys both the pair and its texture, so the ID is taken first.
    // Afterwards the pair reference and the capture pointer must not be used; the lookup by ID
    // shows that the texture is gone.
    const int32_t captureID = capture->GetInstanceID();
    GetEngineCallbackRegistry().activeSceneChanged.Invoke(nullptr, nullptr);
    EXPECT_TRUE(m_Manager.GetTexturePairs().empty());
    EXPECT_EQ(nullptr, PPtr<RenderTexture>(captureID).Get());
}

TEST_F(ProbeRefreshGLESTest, ACallersTargetAndRecursiveRequests)
{
    ReflectionProbe& probe = AddRealtimeProbe(Vector3f(0, 0, 0));
    probe.RenderProbe(kReflectionProbeSliceAllFaces, m_Target->GetInstanceID(), false);
    // Three steps complete an all-faces refresh: the render, then the two convolutions, with the
    // blend in the last.
    for (int32_t frame = 0; frame < 3; ++frame)
        m_Manager.ProcessRefreshRequests();
    EXPECT_EQ("RCCB", m_Calls.letters);
    EXPECT_TRUE(probe.refreshPending) << "refreshed into the caller's texture";
    EXPECT_FALSE(probe.hasRealtimeTexture);
    EXPECT_EQ(nullptr, probe.realtimeTexture.Get());

    LogRecorderForTests log;
    // Requests another refresh of the same probe from inside its own face render. Had it been
    // accepted, the letters would go on past one RCCB or a request would stay in the immediate
    // queue.
    m_Calls.onRender = [&probe] { probe.RenderProbe(kReflectionProbeSliceNone, 0, true); };
    m_Calls.letters.clear();
    probe.RenderProbe(kReflectionProbeSliceNone, 0, true);
    m_Manager.ProcessRefreshRequests();
    EXPECT_EQ("RCCB", m_Calls.letters) << "the refused request is lost";
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ("Reflection Probe 'Probe' cannot schedule a refresh at this point. Recursive rendering has been detected.",
              log.entries[0].message);
    EXPECT_EQ(0u, m_Manager.GetImmediateRequestCount());
    for (const ProbeTexturePair* pair : m_Manager.GetTexturePairs())
        EXPECT_EQ(1, pair->isFree) << "the refused request left the running refresh its pair";

    // A forced refresh in the middle of a sliced one gives the earlier pair back.
    m_Calls.onRender = nullptr;
    probe.RenderProbe(kReflectionProbeSliceAllFaces, 0, true);
    // One step only, so the sliced refresh has rendered its faces but still holds its texture pair
    // when the forced request arrives.
    m_Manager.ProcessRefreshRequests();
    probe.RenderProbe(kReflectionProbeSliceNone, 0, true);
    // Enough steps for the forced refresh and for anything left of the sliced one, so a pair still
    // busy afterwards would be a leaked one.
    for (int32_t frame = 0; frame < 3; ++frame)
        m_Manager.ProcessRefreshRequests();
    for (const ProbeTexturePair* pair : m_Manager.GetTexturePairs())
        EXPECT_EQ(1, pair->isFree) << "no pair stays busy once the refreshes are done";

    Camera* camera = m_Manager.GetCamera();
    // Stops the test here if there is no camera, since the checks below read through the pointer.
    ASSERT_NE(nullptr, camera);
    EXPECT_STREQ("Reflection Probes Camera", camera->GetGameObject().GetName());
    EXPECT_FALSE(camera->GetEnabled());
    EXPECT_EQ(61u, camera->GetGameObject().GetHideFlags());
}
} // namespace
} // namespace forwardlooptest
