// Cameras on both deferred paths on the recording device, with the paths forced on: the check of
// the path's shader, what their geometry passes clear for each clear mode, the stencil reference
// they draw each object with, each light's mark and shading draws, the camera events around the
// lighting and the final pass (HDR runs the final pass's events with nothing between them), the
// depth copy by device, and which left-over objects go into the depth buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CameraRenderLoopState.h"
#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"
#include "Runtime/Camera/RenderLoops/DeferredDepthTextures.h"
#include "Runtime/Camera/RenderLoops/DeferredLightPass.h"
#include "Runtime/Camera/RenderLoops/DeferredPathCommon.h"
#include "Runtime/Camera/RenderLoops/DeferredShadingLoop.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Cubemap.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Tests/MainJobSystemForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/DeferredPathManagers.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/ReflectionProbeFixture.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace forwardlooptest
{
namespace
{
// Makes the programs of the passes (so that passes apply and draw) and reports the depth surface
// it was given last, so that the depth copy has a source.
class DeferredRecordingDevice : public ShaderTestDevice
{
public:
    explicit DeferredRecordingDevice(GfxDeviceRenderer renderer) { MutableCaps().renderer = renderer; }
    RenderSurfaceBase* GetBoundDepthSurface() const override { return lastSetup.depth; }
    void CopyDepthToTexture(RenderSurfaceBase*, TextureID) override { calls.push_back("CopyDepthToTexture"); }
    // Each draw is followed by the input slots it feeds and, when asked, the probe values it sees.
    void DrawFromBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges,
                         int32_t rangeCount, VertexDeclaration* declaration, const VertexInputBindings& bindings) override
    {
        RecordingGfxDevice::DrawFromBuffers(indexBuffer, streams, streamCount, ranges, rangeCount, declaration, bindings);
        calls.push_back("Inputs " + std::to_string(bindings.inputMask));
        if (logProbeValues)
            calls.push_back(DescribeProbeValues());
    }
    // "Probe q=<_LightAsQuad> max=<box max x> w=<vorna_SpecCube1_ProbePosition.w>".
    std::string DescribeProbeValues()
    {
        const ShaderPropertySheet& globals = GetGlobalShaderPassContext()->properties;
        const int32_t quad = globals.FindIndex(kShaderPropFloat, ShaderPropertyName::Find("_LightAsQuad"));
        const BuiltinShaderParamValues& builtins = GetBuiltinParamValues();
        const BuiltinVector4& boxMax = builtins.vectors[kShaderVecSpecCube0HDR + 1];
        const BuiltinVector4& second = builtins.vectors[kShaderVecSpecCube1HDR + 3];
        char text[96];
        std::snprintf(text, sizeof(text), "Probe q=%g max=%g w=%g", quad >= 0 ? globals.GetFloat(quad) : -1.0f, boxMax.x, second.w);
        return text;
    }
    bool logProbeValues = false;
};

DeferredRecordingDevice* s_Device = nullptr;
// The camera's built-in textures as they stand after the transparent objects (the camera lets
// them go when it is done).
Camera* s_Camera = nullptr;
const RenderTexture* s_Kept[16] = {};

void LogEvent(int32_t event)
{
    s_Device->calls.push_back("Event " + std::to_string(event));
    if (event == kCameraEventAfterForwardAlpha)
        for (int32_t i = 0; i < 16; ++i)
            s_Kept[i] = s_Camera->GetRenderLoopState().GetBuiltinTexture(i);
}

class DeferredPathRecordingTest : public testing::TestWithParam<GfxDeviceRenderer>
{
protected:
    void SetUp() override
    {
        m_Device = new DeferredRecordingDevice(GetParam());
        s_Device = m_Device;
        DeviceCapabilities& caps = m_Device->MutableCaps();
        caps.supportsRenderTextures = true;
        caps.npotRenderTextureSupport = 2;
        caps.supportsDeferredShading = caps.supportsDeferredLighting = caps.supportsHDRWithDeferredShading = true;
        caps.hasSampleableDepthBuffer = true;
        caps.maxColorRenderTargets = 8;
        std::fill(std::begin(caps.renderTextureFormatSupported), std::end(caps.renderTextureFormatSupported), true);
        m_Jobs.Acquire();
        BuiltinShaderParams::Initialize();
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(m_Device);
        ShaderPropertySheet::CreateShared();
        CreateBuiltinTextures();
        InstallRenderTextureCameraWiring();
        InstallForwardRenderLoop();
        CreateRenderManager();
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
        m_Managers.Install(m_Scene, m_Assets);
        m_Graphics = m_Managers.graphics;
        m_Mapper = m_Managers.mapper;
        PassDescription screen{kUnlitSource, Lumisyn::kLightModeAlways, false};
        screen.fullScreen = true;
        m_Graphics->m_Deferred.m_Shader = PPtr<Object>(&m_Scene.NewShader({screen, screen}));
        m_Graphics->m_LegacyDeferred.m_Shader = PPtr<Object>(&m_Scene.NewShader({screen, screen}));
    }
    void TearDown() override
    {
        for (GameObject* gameObject : m_Objects)
            DestroyObjectHighLevel(gameObject);
        RendererScene::ForEachDirty(true);
        m_Managers.RestoreMapper();
        for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
            DestroySingleObject(*it);
        m_Managers.RestoreGraphics();
        SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
        DestroySingleObject(m_Quality);
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePoolForCleanup())
            pool->Cleanup();
        GetRenderManager().SetCurrentCamera(nullptr);
        UninstallForwardRenderLoop();
        RemoveRenderTextureCameraWiring();
        DestroyBuiltinTextures();
        DestroyGlobalShaderProperties();
        InstallGfxDevice(m_Previous);
        delete m_Device;
        s_Device = nullptr;
        m_Jobs.Release();
    }

    // A perspective camera on the path with the events logged, over one quad the path draws.
    Camera& NewDeferredScene(int32_t path)
    {
        const bool shading = path == Camera::kRenderingPathDeferredShading;
        PassDescription base{kUnlitSource, shading ? Lumisyn::kLightModeDeferred : Lumisyn::kLightModePrepassBase, false};
        PassDescription final{kUnlitSource, Lumisyn::kLightModePrepassFinal, false};
        Shader& shader = shading ? m_Scene.NewShader({base}) : m_Scene.NewShader({base, final});
        m_BasePass = shader.GetRuntimeShader()->GetSubShader(0).GetPass(0);
        m_Quad = &m_Scene.NewQuad(m_Scene.NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1)), -1, -1, 1, 1, 5);
        Camera& camera = m_Scene.NewCamera(0);
        camera.SetOrthographic(false);
        camera.SetRenderingPath(path);
        for (int32_t event = kCameraEventBeforeGBuffer; event <= kCameraEventAfterEverything; ++event)
        {
            RenderingCommandBuffer* buffer = new RenderingCommandBuffer();
            RenderingCommandWriter(*buffer).RunPluginCallback(&LogEvent, event);
            camera.GetCommandBuffers().Add(event, buffer);
            buffer->Release();
        }
        return camera;
    }
    void Render(Camera& camera)
    {
        RendererScene::ForEachDirty(true);
        ASSERT_TRUE(camera.Cull());
        m_Device->ClearCalls();
        s_Camera = &camera;
        std::fill(std::begin(s_Kept), std::end(s_Kept), nullptr);
        ASSERT_TRUE(camera.Render());
    }
    // The calls between two events, the plug-in's own bracket left out.
    std::vector<std::string> Between(int32_t first, int32_t second) const
    {
        const std::vector<std::string>& calls = m_Device->calls;
        auto begin = std::find(calls.begin(), calls.end(), "Event " + std::to_string(first));
        auto end = std::find(calls.begin(), calls.end(), "Event " + std::to_string(second));
        std::vector<std::string> out;
        if (begin == calls.end() || end == calls.end() || end < begin)
            return {"missing"};
        for (auto it = begin + 1; it != end; ++it)
            if (*it != "BeforePluginEvent" && *it != "AfterPluginEvent")
                out.push_back(*it);
        return out;
    }
    // The last clear before the event.
    std::string ClearBefore(int32_t event) const
    {
        const std::vector<std::string>& calls = m_Device->calls;
        auto end = std::find(calls.begin(), calls.end(), "Event " + std::to_string(event));
        for (auto it = std::make_reverse_iterator(end); it != calls.rend(); ++it)
            if (it->rfind("Clear", 0) == 0)
                return *it;
        return "none";
    }
    std::vector<std::string> Events() const
    {
        std::vector<std::string> out;
        for (const std::string& call : m_Device->calls)
            if (call.rfind("Event", 0) == 0)
                out.push_back(call);
        return out;
    }

    DeferredRecordingDevice* m_Device = nullptr;
    GfxDevice* m_Previous = nullptr;
    MainJobSystemForTests m_Jobs;
    // The last scene's quad and the pass its geometry pass draws with.
    MeshRenderer* m_Quad = nullptr;
    Lumisyn::Pass* m_BasePass = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    ForwardLoopScene m_Scene{m_Objects, m_Assets};
    DeferredPathManagers m_Managers;
    GraphicsSettings* m_Graphics = nullptr;
    ScriptMapper* m_Mapper = nullptr;
    QualitySettings* m_Quality = nullptr;
    Object* m_PreviousQuality = nullptr;
};

// A camera that clears nothing keeps the depth and stencil of its target: the geometry pass then
// clears colour only; every other clear mode clears all three. Both paths, both clear modes.
TEST_P(DeferredPathRecordingTest, TheGeometryPassClearsColourOnlyForACameraThatClearsNothing)
{
    for (const int32_t path : {Camera::kRenderingPathDeferredShading, Camera::kRenderingPathDeferredLighting})
    {
        Camera& camera = NewDeferredScene(path);
        ASSERT_EQ(path, camera.GetRenderingPath());
        for (const int32_t clear : {int32_t(Camera::kClearSolidColor), int32_t(Camera::kClearNothing)})
        {
            camera.SetClearFlags(clear);
            Render(camera);
            const bool all = clear != Camera::kClearNothing;
            EXPECT_EQ(all ? "Clear 7 0" : "Clear 1 0", ClearBefore(kCameraEventBeforeGBuffer)) << path << " clear " << clear;
        }
    }
}

// The geometry pass's stencil reference: drawn, unlightmapped (no lightmap, no probes here), the
// bit of a layer some light leaves out, or'd with the reference the object's own pass names.
TEST_P(DeferredPathRecordingTest, TheGeometryStencilReferenceCarriesTheObjectsBitsAndItsPasssOwn)
{
    GameObject* lamp = CreateGameObject("Lamp");
    m_Objects.push_back(lamp);
    Light& light = *static_cast<Light*>(AddComponentByClassID(*lamp, Light::kClassID));
    light.GetWritableLightData().m_Type = kLightPoint;
    light.GetWritableLightData().m_CullingMask.m_Bits = ~(1u << 9);
    light.RefreshLightData();
    struct Case
    {
        int32_t path;
        int32_t layer;
        float passReference;
        int32_t reference;
    };
    const Case cases[] = {
        {Camera::kRenderingPathDeferredShading, 0, 0, 0xC0},
        {Camera::kRenderingPathDeferredShading, 9, 0, 0xC8},
        {Camera::kRenderingPathDeferredShading, 9, 3, 0xCB},
        {Camera::kRenderingPathDeferredLighting, 0, 5, 0xC5},
        {Camera::kRenderingPathDeferredLighting, 9, 0, 0xC8},
    };
    for (const Case& c : cases)
    {
        Camera& camera = NewDeferredScene(c.path);
        m_Quad->GetGameObject().SetLayer(c.layer);
        m_BasePass->state.stencilReference.value = c.passReference;
        Render(camera);
        const std::vector<std::string> pass = Between(kCameraEventBeforeGBuffer, kCameraEventAfterGBuffer);
        EXPECT_NE(pass.end(), std::find(pass.begin(), pass.end(), "SetStencilState " + std::to_string(c.reference)))
            << c.path << " layer " << c.layer << " reference " << c.passReference;
        m_Quad->SetEnabled(false);
    }
}

// Each light's draws between the lighting events, as stencil references and draws: a volume
// between the planes is marked first (0xC0 with no excluded layer) and shaded inside the mark
// (0x90); with the camera inside it, or as a screen quad, it is shaded once (0x80); a mixed light
// once, on unlightmapped pixels only (0xC0). (Baked-only lights never reach the camera's lights.)
TEST_P(DeferredPathRecordingTest, EachLightIsMarkedAndShadedByItsVolumeAndBakeClass)
{
    Mesh& volume = m_Scene.NewQuadMesh(-1, -1, 1, 1, 0);
    for (const char* name : {"icosahedron.fbx", "icosphere.fbx", "pyramid.fbx"})
        SetDeferredLightVolumeMesh(name, &volume);
    PassDescription screen{kUnlitSource, Lumisyn::kLightModeAlways, false};
    // The stencil-write material is made once on the shader found then; this case's is its own.
    DestroySingleObject(Material::GetStencilWriteMaterial());
    m_Mapper->AddShader(&m_Scene.NewShader({screen}), "Hidden/Internal-StencilWrite");
    m_Assets.push_back(Material::GetStencilWriteMaterial());
    struct Case
    {
        int32_t type;
        Vector3f position;
        int32_t bakedIndex, lightmapping;
        std::vector<std::string> draws;
        // Drawn as a volume mesh, whose positions and normals go to input slots 0 and 2.
        bool volume;
    };
    const std::vector<std::string> marked = {"SetStencilState 192", "Draw", "SetStencilState 144", "Draw", "SetStencilState 0"};
    const std::vector<std::string> once = {"SetStencilState 128", "Draw", "SetStencilState 0"};
    const Case cases[] = {
        {kLightPoint, Vector3f(0, 0, 5), -1, kLightmappingRealtime, marked, true},
        {kLightPoint, Vector3f(0, 0, 0), -1, kLightmappingRealtime, once, true},
        {kLightDirectional, Vector3f(0, 0, 0), -1, kLightmappingRealtime, once, false},
        {kLightSpot, Vector3f(0, 0, 3), 0, kLightmappingMixed, {"SetStencilState 192", "Draw", "SetStencilState 0"}, true},
    };
    for (const int32_t path : {Camera::kRenderingPathDeferredShading, Camera::kRenderingPathDeferredLighting})
    {
        Camera& camera = NewDeferredScene(path);
        for (const Case& c : cases)
        {
            GameObject* lamp = CreateGameObject("Lamp");
            lamp->GetTransform<Transform>()->SetPosition(c.position);
            Light& light = *static_cast<Light*>(AddComponentByClassID(*lamp, Light::kClassID));
            SharedLightData& data = light.GetWritableLightData();
            data.m_Type = c.type;
            data.m_Range = 1.0f;
            data.m_BakedIndex = c.bakedIndex;
            data.m_Lightmapping = c.lightmapping;
            light.RefreshLightData();
            Render(camera);
            std::vector<std::string> draws;
            for (const std::string& call : Between(kCameraEventBeforeLighting, kCameraEventAfterLighting))
            {
                if (call.rfind("SetStencilState", 0) == 0 || call.rfind("Draw", 0) == 0)
                    draws.push_back(call.rfind("Draw", 0) == 0 ? "Draw" : call);
                if (c.volume && call.rfind("Inputs", 0) == 0)
                {
                    EXPECT_EQ("Inputs 5", call) << path << " type " << c.type;
                }
            }
            EXPECT_EQ(c.draws, draws) << path << " type " << c.type << " baked " << c.bakedIndex;
            DestroyObjectHighLevel(lamp);
        }
    }
    for (const char* name : {"icosahedron.fbx", "icosphere.fbx", "pyramid.fbx"})
        SetDeferredLightVolumeMesh(name, nullptr);
}

// The lighting and final-pass events run in order on both paths; with HDR deferred shading has no
// final pass, yet its two events still run, with nothing drawn between them.
TEST_P(DeferredPathRecordingTest, TheFinalPassEventsRunWithNothingBetweenThemForHDR)
{
    struct Case
    {
        int32_t path;
        bool hdr;
        bool finalPassDraws;
    };
    for (const Case& c : {Case{Camera::kRenderingPathDeferredShading, false, true}, Case{Camera::kRenderingPathDeferredShading, true, false},
                          Case{Camera::kRenderingPathDeferredLighting, false, true}})
    {
        Camera& camera = NewDeferredScene(c.path);
        camera.SetHDR(c.hdr);
        Render(camera);
        ASSERT_EQ(c.hdr, camera.GetUsingHDR());
        const std::vector<std::string> events = Events();
        const std::vector<std::string> expected = {"Event 4", "Event 5", "Event 6", "Event 7", "Event 8", "Event 9"};
        ASSERT_GE(events.size(), expected.size()) << c.path;
        EXPECT_EQ(expected, std::vector<std::string>(events.begin(), events.begin() + 6)) << c.path << " hdr " << c.hdr;
        EXPECT_EQ(c.finalPassDraws, !Between(kCameraEventBeforeFinalPass, kCameraEventAfterFinalPass).empty())
            << c.path << " hdr " << c.hdr;
    }
}

// The depth texture a camera asks for: a copy of the depth buffer on the ES 3, Metal and desktop
// devices ("Deferred Depth", own buffer), none on ES 2 where deferred shading keeps its RT0 and
// the light pre-pass draws its base passes into a depth texture of its own.
TEST_P(DeferredPathRecordingTest, TheDepthCopyIsMadeByTheDevicesThatCopyDepth)
{
    const bool copies = GetParam() != GfxDeviceRenderer::OpenGLES20;
    for (const int32_t path : {Camera::kRenderingPathDeferredShading, Camera::kRenderingPathDeferredLighting})
    {
        Camera& camera = NewDeferredScene(path);
        camera.SetDepthTextureMode(Camera::kDepthTextureDepth);
        Render(camera);
        const bool copied = std::count(m_Device->calls.begin(), m_Device->calls.end(), "CopyDepthToTexture") == 1;
        EXPECT_EQ(copies, copied) << path;
        const RenderTexture* copy = s_Kept[kBuiltinDeferredDepth];
        EXPECT_EQ(copies, copy != nullptr) << path;
        if (copy != nullptr)
        {
            EXPECT_EQ(std::string("Deferred Depth"), copy->GetName());
        }
        const bool ownPrepassDepth = !copies && path == Camera::kRenderingPathDeferredLighting;
        EXPECT_EQ(ownPrepassDepth, s_Kept[kBuiltinBasePassDepth] != nullptr) << path;
    }
}

// A path shader of one pass is refused with a message. Deferred shading then draws nothing; the
// light pre-pass still draws its base and final passes, but no light (no lighting events).
TEST_P(DeferredPathRecordingTest, APathShaderWithTooFewPassesIsRefused)
{
    PassDescription screen{kUnlitSource, Lumisyn::kLightModeAlways, false};
    screen.fullScreen = true;
    m_Graphics->m_Deferred.m_Shader = PPtr<Object>(&m_Scene.NewShader({screen}));
    m_Graphics->m_LegacyDeferred.m_Shader = PPtr<Object>(&m_Scene.NewShader({screen}));
    struct Case
    {
        int32_t path;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {Camera::kRenderingPathDeferredShading, {"Event 14", "Event 15"}},
        {Camera::kRenderingPathDeferredLighting, {"Event 4", "Event 5", "Event 8", "Event 9", "Event 14", "Event 15"}},
    };
    for (const Case& c : cases)
    {
        Camera& camera = NewDeferredScene(c.path);
        LogCapture log;
        Render(camera);
        const std::vector<std::string> events = Events();
        ASSERT_GE(events.size(), c.events.size()) << c.path;
        EXPECT_EQ(c.events, std::vector<std::string>(events.begin(), events.begin() + std::ptrdiff_t(c.events.size()))) << c.path;
        EXPECT_EQ(1, std::count(log.messages.begin(), log.messages.end(), "This custom render path shader needs to have at least 2 passes."))
            << c.path;
    }
}


// The reflections on the recording device: the shader of the graphics settings' reflections
// entry, the stencil-write shader, a quad standing in for the probes' cube, events 21 and 22 logged
// and each draw's probe values.
class DeferredReflectionsRecordingTest : public DeferredPathRecordingTest
{
protected:
    void SetUp() override
    {
        DeferredPathRecordingTest::SetUp();
        PassDescription screen{kUnlitSource, Lumisyn::kLightModeAlways, false};
        screen.fullScreen = true;
        m_Graphics->m_DeferredReflections.m_Shader = PPtr<Object>(&m_Scene.NewShader({screen, screen}));
        DestroySingleObject(Material::GetStencilWriteMaterial());
        m_Mapper->AddShader(&m_Scene.NewShader({screen}), "Hidden/Internal-StencilWrite");
        m_Assets.push_back(Material::GetStencilWriteMaterial());
        SetDeferredLightVolumeMesh("Cube.fbx", &m_Scene.NewQuadMesh(-0.5f, -0.5f, 0.5f, 0.5f, 0.0f));
        m_Device->logProbeValues = true;
        m_Probes = std::make_unique<probetest::ProbeRecordsForTests>();
    }
    void TearDown() override
    {
        m_Probes.reset();
        GetReflectionProbes()->SetDefaultReflection(0, 1.0f);
        SetDeferredLightVolumeMesh("Cube.fbx", nullptr);
        DeferredPathRecordingTest::TearDown();
    }
    Camera& NewReflectionsScene()
    {
        Camera& camera = NewDeferredScene(Camera::kRenderingPathDeferredShading);
        for (int32_t event : {int32_t(kCameraEventBeforeReflections), int32_t(kCameraEventAfterReflections)})
        {
            RenderingCommandBuffer* buffer = new RenderingCommandBuffer();
            RenderingCommandWriter(*buffer).RunPluginCallback(&LogEvent, event);
            camera.GetCommandBuffers().Add(event, buffer);
            buffer->Release();
        }
        return camera;
    }
    // The stencil references and probe values of the reflections' draws, in order.
    std::vector<std::string> ReflectionDraws() const
    {
        std::vector<std::string> out;
        for (const std::string& call : Between(kCameraEventBeforeReflections, kCameraEventAfterReflections))
            if (call.rfind("SetStencilState", 0) == 0 || call.rfind("Probe", 0) == 0)
                out.push_back(call);
        return out;
    }

    std::unique_ptr<probetest::ProbeRecordsForTests> m_Probes;
};

// One probe in front of the camera (near 0.3, far 1000) by where its sphere lies: between the
// planes it is marked (reference 0x80) and shaded inside the mark (0x90) as a cube; touching the
// near plane it is shaded once without a mark; reaching both planes it is one screen quad. A blend
// distance of 0 still gives 0.001.
TEST_P(DeferredReflectionsRecordingTest, AProbeIsMarkedShadedOrDrawnAsAQuadByItsSphere)
{
    struct Case
    {
        const char* name;
        Vector3f position;
        Vector3f size;
        float blend;
        std::vector<std::string> draws;
    };
    const Case cases[] = {
        {"between the planes", Vector3f(0, 0, 5), Vector3f(2, 2, 2), 1.0f,
         {"SetStencilState 0", "SetStencilState 128", "Probe q=0 max=1 w=1", "SetStencilState 144", "Probe q=0 max=1 w=1", "SetStencilState 0"}},
        {"blend distance 0", Vector3f(0, 0, 5), Vector3f(2, 2, 2), 0.0f,
         {"SetStencilState 0", "SetStencilState 128", "Probe q=0 max=1 w=0.001", "SetStencilState 144", "Probe q=0 max=1 w=0.001",
          "SetStencilState 0"}},
        {"touching the near plane", Vector3f(0, 0, 1), Vector3f(2, 2, 2), 1.0f,
         {"SetStencilState 0", "SetStencilState 128", "Probe q=0 max=1 w=1", "SetStencilState 0"}},
        {"the camera inside a probe reaching the far plane", Vector3f(0, 0, 0), Vector3f(4000, 4000, 4000), 1.0f,
         {"SetStencilState 0", "SetStencilState 128", "Probe q=1 max=2000 w=1", "SetStencilState 0"}},
    };
    Camera& camera = NewReflectionsScene();
    for (const Case& c : cases)
    {
        ReflectionProbe& probe = m_Probes->Add(c.position, c.size);
        probe.m_BlendDistance = c.blend;
        Render(camera);
        EXPECT_EQ(c.draws, ReflectionDraws()) << c.name;
        GetReflectionProbes()->RemoveEnabledProbe(probe);
    }
}

// Of equal importance the larger box is drawn first, so the smaller one blends over it; a more
// important probe comes last whatever its size. A default cubemap is first drawn over the whole
// screen; without one only the probes draw.
TEST_P(DeferredReflectionsRecordingTest, ProbesBlendInImportanceOrderOverTheDefaultReflection)
{
    Camera& camera = NewReflectionsScene();
    m_Probes->Add(Vector3f(0, 0, 20), Vector3f(2, 2, 2), 2);
    m_Probes->Add(Vector3f(0, 0, 20), Vector3f(4, 4, 4), 1);
    m_Probes->Add(Vector3f(0, 0, 20), Vector3f(6, 6, 6), 1);
    Render(camera);
    std::vector<std::string> maxima;
    for (const std::string& call : ReflectionDraws())
        if (call.rfind("Probe", 0) == 0 && std::find(maxima.begin(), maxima.end(), call) == maxima.end())
            maxima.push_back(call);
    EXPECT_EQ((std::vector<std::string>{"Probe q=0 max=3 w=1", "Probe q=0 max=2 w=1", "Probe q=0 max=1 w=1"}), maxima);

    Cubemap* sky = static_cast<Cubemap*>(Object::Produce(Cubemap::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(sky);
    sky->Reset();
    sky->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    ASSERT_TRUE(sky->Allocate(1, 1, kTexFormatRGBA32, 0, Cubemap::kFaceCount, 1, nullptr));
    GetReflectionProbes()->SetDefaultReflection(sky->GetInstanceID(), 1.0f);
    Render(camera);
    const std::vector<std::string> draws = ReflectionDraws();
    ASSERT_GE(draws.size(), 2u);
    const float infinity = std::numeric_limits<float>::infinity();
    char skyDraw[96];
    std::snprintf(skyDraw, sizeof(skyDraw), "Probe q=1 max=%g w=1", infinity);
    EXPECT_EQ("SetStencilState 0", draws[0]);
    EXPECT_EQ(skyDraw, draws[1]);
}

// The buffer is half floats with HDR and 10-bit colour without; the composite after event 22 adds
// it with HDR and multiplies the lighting target by it without.
TEST_P(DeferredReflectionsRecordingTest, TheCompositeMultipliesWithoutHDRAndAddsWithIt)
{
    m_Device->MutableCaps().supportsHDRWithDeferredShading = true;
    Camera& camera = NewReflectionsScene();
    Material* material = GetDeferredPathMaterial(kDeferredPathReflections);
    ASSERT_NE(nullptr, material);
    for (const bool hdr : {false, true})
    {
        camera.SetHDR(hdr);
        Render(camera);
        ASSERT_EQ(hdr, camera.GetUsingHDR());
        ASSERT_NE(nullptr, s_Kept[14]);
        EXPECT_EQ(std::string("Deferred Reflections"), s_Kept[14]->GetName());
        EXPECT_EQ(int32_t(hdr ? GfxRenderTextureFormat::ARGBHalf : GfxRenderTextureFormat::ARGB2101010), s_Kept[14]->GetColorFormat());
        EXPECT_EQ(hdr ? 1.0f : 2.0f, material->GetFloat(ShaderPropertyName::Find("_SrcBlend"))) << hdr;
        EXPECT_EQ(hdr ? 1.0f : 0.0f, material->GetFloat(ShaderPropertyName::Find("_DstBlend"))) << hdr;
        const std::vector<std::string> composite = Between(kCameraEventAfterReflections, kCameraEventBeforeLighting);
        EXPECT_EQ(1, std::count_if(composite.begin(), composite.end(), [](const std::string& call) { return call.rfind("Draw", 0) == 0; }))
            << hdr;
    }
}

TEST(DeferredReflectionsTest, SpheresAndFormats)
{
    struct Sphere
    {
        float depth, radius;
        DeferredSphereClass expected;
    };
    // Near at the quad distance 0.3003, far 1000 (0.999 x 1000 = 999).
    const Sphere spheres[] = {{5, 2, kDeferredSphereBetweenPlanes}, {2, 2, kDeferredSphereTouchesPlane},
                              {998, 2, kDeferredSphereTouchesPlane}, {0, 1000, kDeferredSphereWholeRange}};
    for (const Sphere& s : spheres)
        EXPECT_EQ(s.expected, ClassifyDeferredProbeSphere(s.depth, s.radius, 0.3003f, 1000.0f)) << s.depth << " " << s.radius;
    DeviceCapabilities caps;
    EXPECT_EQ(0, ChooseDeferredReflectionsFormat(caps, true));
    caps.renderTextureFormatSupported[8] = true;
    EXPECT_EQ(8, ChooseDeferredReflectionsFormat(caps, true));
    caps.renderTextureFormatSupported[2] = true;
    EXPECT_EQ(2, ChooseDeferredReflectionsFormat(caps, true));
    EXPECT_EQ(8, ChooseDeferredReflectionsFormat(caps, false));
}

INSTANTIATE_TEST_SUITE_P(Devices, DeferredReflectionsRecordingTest,
                         testing::Values(GfxDeviceRenderer::OpenGLES3x, GfxDeviceRenderer::Metal));

INSTANTIATE_TEST_SUITE_P(Devices, DeferredPathRecordingTest,
                         testing::Values(GfxDeviceRenderer::OpenGLES3x, GfxDeviceRenderer::OpenGLES20, GfxDeviceRenderer::Metal,
                                         GfxDeviceRenderer::OpenGLCore));

class DeferredDepthObjectsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&m_Device);
        ShaderPropertySheet::CreateShared();
    }
    void TearDown() override
    {
        for (auto it = m_Assets.rbegin(); it != m_Assets.rend(); ++it)
            DestroySingleObject(*it);
        DestroyGlobalShaderProperties();
        InstallGfxDevice(m_Previous);
    }

    RecordingGfxDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    ForwardLoopScene m_Scene{m_Objects, m_Assets};
};

// The left-over objects drawn into the depth buffer: all of them when the camera wants a depth
// texture, else (for the main light's screen-space shadows) only the shadow receivers whose
// shader has a shadow-caster pass.
TEST_F(DeferredDepthObjectsTest, AllLeftoversOrOnlyShadowReceiversWithACasterPass)
{
    Shader& caster =
        m_Scene.NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}, {kUnlitSource, Lumisyn::kLightModeShadowCaster, false}});
    Lumisyn::SubShader& sub = caster.GetRuntimeShader()->GetSubShader(0);
    sub.GetPass(1)->tags[kShaderTagLightMode] = ShaderTagMap::GetTagId("SHADOWCASTER");
    sub.shadowCasterPass = sub.FindShadowCasterPass();
    caster.PostLoad();
    Shader& plain = m_Scene.NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    ASSERT_NE(nullptr, caster.GetShadowCasterPass());
    ASSERT_EQ(nullptr, plain.GetShadowCasterPass());
    struct Node
    {
        bool receives;
        Shader* shader;
    };
    const Node table[] = {{true, &caster}, {false, &caster}, {true, &plain}, {false, &plain}, {true, &caster}};
    std::vector<RenderNode> nodes(std::size(table));
    dynamic_array<RenderSortRecord> leftovers(kMemTempAlloc);
    for (uint32_t i = 0; i < std::size(table); ++i)
    {
        nodes[i].SetFlags(table[i].receives ? uint32_t(kRendererReceiveShadows) : 0u);
        RenderSortRecord record{};
        record.nodeIndex = i;
        record.shader = table[i].shader;
        leftovers.push_back(record);
    }
    for (const bool all : {true, false})
    {
        dynamic_array<RenderSortRecord> selected(kMemTempAlloc);
        SelectForwardObjectsForDepth(nodes.data(), leftovers, all, selected);
        std::vector<uint32_t> indices;
        for (const RenderSortRecord& record : selected)
            indices.push_back(record.nodeIndex);
        const std::vector<uint32_t> expected = all ? std::vector<uint32_t>{0, 1, 2, 3, 4} : std::vector<uint32_t>{0, 4};
        EXPECT_EQ(expected, indices) << all;
    }
}
} // namespace
} // namespace forwardlooptest
