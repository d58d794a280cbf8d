// One light of each type taken through the camera's culling, the shadow-map set-up and its
// drawing on the recording device: the map's targets and clears (six faces for a point light),
// the cascade viewport and its inset scissor, the depth-bias override around the casters and
// culling off for a two-sided caster.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardRecordingFixture.h"
#include "Tests/Runtime/Camera/RenderLoops/ShadowedLightForTests.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace forwardlooptest
{
namespace
{
// Logs the state the shadow-map jobs set.
class ShadowRecordingDevice : public RecordingGfxDevice
{
public:
    // The values are cut to whole numbers for the log, so "DepthBias 1 1" also stands for any bias
    // and slope from 1 up to just below 2. The base class still gets the exact floats.
    void SetDepthBiasOverride(float bias, float slope) override
    {
        calls.push_back("DepthBias " + std::to_string(int(bias)) + " " + std::to_string(int(slope)));
        RecordingGfxDevice::SetDepthBiasOverride(bias, slope);
    }
    void SetCullModeOverride(GfxCullMode mode) override
    {
        calls.push_back("Cull " + std::to_string(int(mode)));
        RecordingGfxDevice::SetCullModeOverride(mode);
    }
    void SetViewport(const GfxRectInt& r) override
    {
        calls.push_back("Viewport " + Rect(r));
        RecordingGfxDevice::SetViewport(r);
    }
    void SetScissorRect(const GfxRectInt& r) override
    {
        calls.push_back("Scissor " + Rect(r));
        RecordingGfxDevice::SetScissorRect(r);
    }
    void DisableScissor() override
    {
        calls.push_back("NoScissor");
        RecordingGfxDevice::DisableScissor();
    }
    void SetRenderTargets(const RenderSurfaceSetup& setup) override
    {
        // The base call has to come first: it appends its own entry for the target change, and the
        // next line overwrites that entry with the face alone. In the other order, calls.back()
        // would replace an earlier, unrelated call, or read an empty list.
        RecordingGfxDevice::SetRenderTargets(setup);
        calls.back() = "Target face=" + std::to_string(setup.cubemapFace);
    }
    void SetUserFrontFaceFlip(bool flip) override
    {
        calls.push_back(std::string("FrontFaceFlip ") + (flip ? "1" : "0"));
        RecordingGfxDevice::SetUserFrontFaceFlip(flip);
    }
private:
    // The order x, y, width, height with single spaces is part of the expected strings, so a
    // change here breaks the literals such as "0 0 16 16" in the tests.
    static std::string Rect(const GfxRectInt& r)
    {
        return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " + std::to_string(r.height);
    }
};

// One text serves both stages, each picking its half through VERTEX or FRAGMENT. The version
// directive has to stay at the very start, because GLSL allows only white space and comments
// before it.
const char kDepthSource[] =
    "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nout vec4 color;\nvoid main() { color = vec4(0.0); }\n#endif\n";

// Runs one light through culling, map set-up and drawing with quality settings of its own, and
// hands the tests a filtered call log. The device log, its counters and the installed quality
// settings are shared state, so each is cleared or put back at a fixed point.
class ShadowMapRecordingTest : public ForwardRecordingTest<ShadowRecordingDevice>
{
protected:
    void SetUp() override
    {
        // The capabilities are written before the base set-up, so whatever it reads of them is
        // already in place. Support for format 14 is what gives the point lights a map: the last
        // test switches it off and the light gets none.
        m_Device.MutableCaps().renderTextureFormatSupported[kRTFormatShadowMap] = true;
        m_Device.MutableCaps().renderTextureFormatSupported[14] = true;
        m_Device.MutableCaps().maxRenderTextureSize = 4096;
        m_Device.MutableCaps().maxCubeMapSize = 2048;
        m_Device.MutableCaps().videoMemoryMB = 256.0f;
        ForwardRecordingTest::SetUp();
        // Remembered so that TearDown can put back the same manager, whatever it was.
        m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Quality->Reset();
        // Each quality level gets the same values, so the tests do not depend on which level is
        // current. A single cascade also makes the directional light's tile as large as its whole
        // map.
        for (QualitySetting& level : m_Quality->m_QualitySettings)
        {
            level.shadows = 2;
            level.shadowDistance = 40.0f;
            level.shadowCascades = 1;
        }
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
    }
    // The order matters. The scene goes while the test's settings are still installed, and the
    // previous manager is back in its slot before m_Quality is destroyed, so the context never
    // points at a dead object.
    void TearDown() override
    {
        DestroyScene();
        SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
        DestroySingleObject(m_Quality);
        StopRecording();
    }

    Shader& CasterShader()
    {
        Shader& shader = m_Scene.NewShader({{kDepthSource, Lumisyn::kLightModeShadowCaster, false}});
        // The pass gets its light-mode tag by hand, and the sub-shader's stored caster pass is
        // looked up again afterwards. Looked up before the tag is written, it could not reflect
        // the new tag.
        Lumisyn::SubShader& sub = shader.GetRuntimeShader()->GetSubShader(0);
        sub.GetPass(0)->tags[kShaderTagLightMode] = ShaderTagMap::GetTagId("SHADOWCASTER");
        sub.shadowCasterPass = sub.FindShadowCasterPass();
        return shader;
    }
    // The same fields are set for each light type. With a spot angle of 120 degrees the cone
    // reaches about 5.2 units from the axis at distance 3 (3 x tan 60), so a quad of half-size 0.3
    // there lies well inside.
    Light& AddShadowedLight(int32_t type, const Vector3f& position)
    {
        Light& light = m_Scene.NewLight(type, position, 20.0f);
        // Writable data can be a fresh copy when someone still reads the old record, so the fields
        // are changed through this reference and not through one fetched earlier. The refresh
        // follows once they are all set.
        SharedLightData& data = light.GetWritableLightData();
        data.m_SpotAngle = 120.0f;
        data.m_Shadows.m_Type = 1;
        light.RefreshLightData();
        return light;
    }
    // The calls of drawing the light's map, from its set-up on.
    std::vector<std::string> DrawShadowMap(Camera& camera)
    {
        const ActiveLight* shadowed = CullForShadowedLight(camera);
        if (shadowed == nullptr)
        {
            ADD_FAILURE() << "no shadowed light";
            return {};
        }
        const CameraCullingResult& result = *camera.GetLastCullingResult();
        // Cleared after culling and before the set-up, so the log holds what PrepareShadowMap and
        // RenderShadowMap do and nothing from the culling.
        m_Device.ClearCalls();
        // The receivers are a flat box at z 5, behind the casters the tests place at z 2 to 3. It
        // has no depth but is not empty; an empty box would get no map.
        ShadowMapJobHeader* header = PrepareShadowMap(result, *shadowed, MinMaxAABB(Vector3f(-1, -1, 5), Vector3f(1, 1, 5)));
        if (header == nullptr)
        {
            ADD_FAILURE() << "no shadow map";
            return {};
        }
        // Copied now because the header is released before the tests compare; the cascade test
        // builds its expected viewport from these two.
        m_Width = header->width;
        m_Height = header->height;
        // The counters restart just before the draw, so the caster count at the end of the log
        // belongs to this map alone.
        m_Device.GetStats().Reset();
        RenderTexture* map = RenderShadowMap(*header, *GetGlobalShaderPassContext());
        EXPECT_NE(nullptr, map);
        GetTemporaryRenderTexturePool().Release(map);
        header->Release(kMemTempJobAlloc);
        // Keeps the calls that start with one of the listed words, in their original order; rfind
        // with position 0 matches only at the start. "NoScissor" therefore needs its own test
        // beside "Scissor". A new kind of state call stays out of the comparison until its prefix
        // is added here.
        std::vector<std::string> calls;
        for (const std::string& call : m_Device.calls)
            if (call.rfind("Target", 0) == 0 || call.rfind("Clear", 0) == 0 || call.rfind("DepthBias", 0) == 0 ||
                call.rfind("Cull", 0) == 0 || call.rfind("Scissor", 0) == 0 || call.rfind("NoScissor", 0) == 0 ||
                call.rfind("FrontFace", 0) == 0 || call.rfind("Viewport", 0) == 0)
                calls.push_back(call);
        // The count goes in as a last line of text, so one vector comparison covers both the state
        // calls and the number of casters drawn.
        calls.push_back("casters " + std::to_string(m_Device.GetStats().Counters().shadowCasters));
        return calls;
    }

    QualitySettings* m_Quality = nullptr;
    Object* m_PreviousQuality = nullptr;
    // Built over lists inherited from the base fixture, which exist before this member does. The
    // last test relies on new scene objects being appended to m_Objects.
    ForwardLoopScene m_Scene{m_Objects, m_Assets};
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

TEST_F(ShadowMapRecordingTest, ASpotLightClearsItsMapAndDrawsItsCasterUnderTheDepthBias)
{
    m_Scene.NewQuad(m_Scene.NewMaterial(CasterShader(), nullptr, Vector4f(1, 1, 1, 1)), -0.3f, -0.3f, 0.3f, 0.3f, 3.0f);
    AddShadowedLight(kLightSpot, Vector3f::zero);
    Camera& camera = m_Scene.NewCamera(0);
    const std::vector<std::string> calls = DrawShadowMap(camera);
    // The target is set twice, once for the clear and once for the casters. Face -1 means no cube
    // face. The bias is on only between its two entries, and the cull override is put back even
    // though no caster here changed it.
    const std::vector<std::string> expected = {"Target face=-1", "Viewport 0 0 16 16", "Clear 7 0", "FrontFaceFlip 0", "Target face=-1",
                                               "Viewport 0 0 16 16", "DepthBias 1 1", "DepthBias 0 0", "Cull -1", "FrontFaceFlip 0",
                                               "casters 1"};
    EXPECT_EQ(expected, calls);
}

TEST_F(ShadowMapRecordingTest, APointLightDrawsSixFacesWithTheFrontFaceFlipped)
{
    m_Scene.NewQuad(m_Scene.NewMaterial(CasterShader(), nullptr, Vector4f(1, 1, 1, 1)), -0.3f, -0.3f, 0.3f, 0.3f, 3.0f);
    AddShadowedLight(kLightPoint, Vector3f(0.0f, 0.0f, 1.0f));
    Camera& camera = m_Scene.NewCamera(0);
    const std::vector<std::string> calls = DrawShadowMap(camera);
    // The flip is switched on once ahead of the six faces and off once behind them, not per face.
    // The full list has 34 entries: the opening flip, five for each of six faces, one extra bias
    // for the face with the caster, and two at the end.
    std::vector<std::string> expected = {"FrontFaceFlip 1"};
    for (int32_t face = 0; face < 6; ++face)
    {
        // Target, viewport and clear are expected for empty faces too; without the clear, a face
        // could keep depths from an earlier use of the pooled map.
        expected.insert(expected.end(), {"Target face=" + std::to_string(face), "Viewport 0 0 16 16", "Clear 7 0"});
        // Only the +z face (4) of a light at z 1 sees the caster at z 3: the casters draw under
        // the bias; an empty face changes nothing but puts the overrides back.
        if (face == 4)
            expected.push_back("DepthBias 1 1");
        expected.insert(expected.end(), {"DepthBias 0 0", "Cull -1"});
    }
    expected.insert(expected.end(), {"FrontFaceFlip 0", "casters 1"});
    EXPECT_EQ(expected, calls);
}

TEST_F(ShadowMapRecordingTest, OneCascadeIsScissoredInsideItsTileAndATwoSidedCasterDrawsWithoutCulling)
{
    Material& material = m_Scene.NewMaterial(CasterShader(), nullptr, Vector4f(1, 1, 1, 1));
    m_Scene.NewQuad(material, -0.3f, -0.3f, 0.3f, 0.3f, 3.0f);
    MeshRenderer& mirrored = m_Scene.NewQuad(material, -0.3f, -0.3f, 0.3f, 0.3f, 2.0f);
    // A negative x scale turns the quad's winding round, yet the expected log has no extra
    // front-face flip or cull change for it. Only the caster set to mode 2 brings a cull entry.
    mirrored.GetGameObject().GetTransform<Transform>()->SetLocalScale(Vector3f(-1.0f, 1.0f, 1.0f));
    m_Scene.NewQuad(material, -0.3f, -0.3f, 0.3f, 0.3f, 2.5f).SetShadowCastingMode(2);
    AddShadowedLight(kLightDirectional, Vector3f::zero);
    Camera& camera = m_Scene.NewCamera(0);
    const std::vector<std::string> calls = DrawShadowMap(camera);
    // Read after DrawShadowMap, which fills in the size. The scissor starts at 1 and loses 2 in
    // each direction, leaving a one-texel border on all sides: a 32 x 32 tile would give "1 1 30
    // 30".
    const std::string tile = std::to_string(m_Width) + " " + std::to_string(m_Height);
    const std::string inset = std::to_string(m_Width - 2) + " " + std::to_string(m_Height - 2);
    // The cascade's viewport with the scissor one texel inside; the two-sided caster sorts last
    // and draws with culling off.
    const std::vector<std::string> expected = {"Target face=-1", "Viewport 0 0 " + tile, "Clear 7 0", "FrontFaceFlip 0",
                                               "Target face=-1", "Viewport 0 0 " + tile, "Viewport 0 0 " + tile, "Scissor 1 1 " + inset,
                                               "DepthBias 1 1", "Cull 0", "DepthBias 0 0", "Cull -1", "NoScissor", "FrontFaceFlip 0",
                                               "casters 3"};
    EXPECT_EQ(expected, calls);
}

TEST_F(ShadowMapRecordingTest, AMapThatCannotBeCreatedGoesBackToThePool)
{
    m_Scene.NewQuad(m_Scene.NewMaterial(CasterShader(), nullptr, Vector4f(1, 1, 1, 1)), -0.3f, -0.3f, 0.3f, 0.3f, 3.0f);
    Light& spot = AddShadowedLight(kLightSpot, Vector3f::zero);
    // A size no other test asks for: the pool holds no map of it that is created already.
    spot.GetWritableLightData().m_Shadows.m_CustomResolution = 200;
    // The custom size of 200 is written after AddShadowedLight has already refreshed the light, so
    // a second refresh is needed. Custom sizes round up to a power of two, which makes this a 256
    // map.
    spot.RefreshLightData();
    Camera& camera = m_Scene.NewCamera(0);
    RendererScene::ForEachDirty(true);
    // Culled by hand here instead of through CullForShadowedLight. Taking lights[0] further down
    // is right only because the spot is the scene's one light.
    ASSERT_TRUE(camera.Cull());
    const CameraCullingResult& result = *camera.GetLastCullingResult();
    const ActiveLight& light = result.activeLights.lights[0];
    ShadowMapJobHeader* header = PrepareShadowMap(result, light, MinMaxAABB(Vector3f(-1, -1, 5), Vector3f(1, 1, 5)));
    ASSERT_NE(nullptr, header);
    // An empty receiver box gets no map at all.
    EXPECT_EQ(nullptr, PrepareShadowMap(result, light, MinMaxAABB()));
    // Counted after the set-up, so the comparison at the end measures the draw alone, whatever
    // else is still in use by then.
    const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
    // The device stops rendering the compared depth format between the set-up and the draw.
    m_Device.MutableCaps().renderTextureFormatSupported[kRTFormatShadowMap] = false;
    {
        // The capture lives in its own block around the draw. The whole message list is compared,
        // so a second message from the failed draw would also fail the test.
        LogCapture log;
        EXPECT_EQ(nullptr, RenderShadowMap(*header, *GetGlobalShaderPassContext()));
        EXPECT_EQ(std::vector<std::string>{"RenderTexture.Create failed: format unsupported - 3."}, log.messages);
    }
    EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount());
    // A failed draw leaves the header with the caller, who still has to release it.
    header->Release(kMemTempJobAlloc);
}

TEST_F(ShadowMapRecordingTest, ALightGetsNoMapWithoutCastersACubeTargetAFormatOrASizeAboveFour)
{
    MeshRenderer& quad = m_Scene.NewQuad(m_Scene.NewMaterial(CasterShader(), nullptr, Vector4f(1, 1, 1, 1)), -0.3f, -0.3f, 0.3f, 0.3f, 3.0f);
    Camera& camera = m_Scene.NewCamera(0);
    // One row is one scene and device set-up with the expected outcome. The first two rows get a
    // map; each later row takes one thing away from its light type's working row, so a failure
    // points at a single condition.
    struct Case
    {
        const char* what;
        int32_t type;
        bool casts;
        bool cubeTargets;
        bool floatFormats;
        // A value of -1 leaves the size to the light type's own rule. The 4 in the last row is
        // also the size at which the memory budget's halving ends when nothing fits.
        int32_t customResolution;
        bool expectMap;
    };
    const Case cases[] = {
        {"a spot light with a caster", kLightSpot, true, true, true, -1, true},
        {"a point light with a caster", kLightPoint, true, true, true, -1, true},
        {"no caster", kLightSpot, false, true, true, -1, false},
        {"a point light without cube render textures", kLightPoint, true, false, true, -1, false},
        {"a point light without a float format", kLightPoint, true, true, false, -1, false},
        {"a custom size of 4", kLightSpot, true, true, true, 4, false},
    };
    for (const Case& c : cases)
    {
        quad.SetShadowCastingMode(c.casts ? 1 : 0);
        // All of the varied capabilities are written afresh for each row, so nothing carries over
        // from the one before. Of the three float formats only 14 is ever offered.
        DeviceCapabilities& caps = m_Device.MutableCaps();
        caps.supportsCubemapRenderTextures = c.cubeTargets;
        for (int32_t format : {12, 14, 15})
            caps.renderTextureFormatSupported[format] = c.floatFormats && format == 14;
        Light& light = AddShadowedLight(c.type, Vector3f::zero);
        light.GetWritableLightData().m_Shadows.m_CustomResolution = c.customResolution;
        light.RefreshLightData();
        const ActiveLight* shadowed = CullForShadowedLight(camera);
        // Culling has to hand out a shadow index even in the rows that expect no map. That shows
        // it is PrepareShadowMap that turns the light down, not an earlier step.
        ASSERT_NE(nullptr, shadowed) << c.what;
        ShadowMapJobHeader* header =
            PrepareShadowMap(*camera.GetLastCullingResult(), *shadowed, MinMaxAABB(Vector3f(-1, -1, 5), Vector3f(1, 1, 5)));
        EXPECT_EQ(c.expectMap, header != nullptr) << c.what;
        if (header != nullptr)
            header->Release(kMemTempJobAlloc);
        // The light is the object added last, so it is the back of the list. It must go before the
        // next row, or culling would find two shadowed lights, and it must leave the list, or the
        // scene's clean-up would meet it again.
        DestroyObjectHighLevel(m_Objects.back());
        m_Objects.pop_back();
    }
}
} // namespace
} // namespace forwardlooptest
