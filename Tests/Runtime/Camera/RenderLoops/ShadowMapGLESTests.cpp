// A light's shadow map on the GLES device: a caster cube between the light and a plane is culled
// for the light, its map prepared and drawn through its shadow-caster pass, then a receiver pass
// compares the plane under "vorna_WorldToShadow0" against the map: the plane behind the caster
// reads 0, the lit plane 255.
#include "Tests/Runtime/Camera/RenderLoops/ShadowSettingsFixture.h"

#include <cmath>
#include <functional>
#include <string>

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/CommandBuffers/LightCommandBuffers.h"
#include "Runtime/Camera/Cameras/CommandBuffers/RenderingCommandWriter.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderLoops/ShadowMapJobHeader.h"
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Math/Quaternion.h"
#include "Tests/Runtime/Camera/RenderLoops/ShadowedLightForTests.h"

namespace forwardlooptest
{
namespace
{
class ShadowMapGLESTest : public ShadowSettingsGLESTest
{
protected:
    // A plane at z 5 over the view, a caster cube of half-size 0.3 around z 3 that only casts.
    void BuildScene()
    {
        Shader& receiver = NewShader({{kShadowSamplingSource, Lumisyn::kLightModeForwardBase, false}});
        m_Receiver = &NewMaterial(receiver, nullptr, Vector4f(1, 1, 1, 1));
        MeshRenderer& plane = NewQuad(*m_Receiver, -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
        plane.SetShadowCastingMode(0);
        AddCasterCube();
    }

    // Culls, draws the light's map, then renders the camera sampling it.
    std::vector<Pixel> RenderWithShadowMap(Camera& camera, const char* frameName)
    {
        const ActiveLight* shadowed = CullForShadowedLight(camera);
        if (shadowed == nullptr)
        {
            ADD_FAILURE() << "no light got a shadow index";
            return {};
        }
        const CameraCullingResult& result = *camera.GetLastCullingResult();
        const MinMaxAABB receivers(Vector3f(-1.0f, -1.0f, 5.0f), Vector3f(1.0f, 1.0f, 5.0f));
        ShadowMapJobHeader* header = PrepareShadowMap(result, *shadowed, receivers);
        if (header == nullptr)
        {
            ADD_FAILURE() << "no shadow map prepared";
            return {};
        }
        RenderTexture* map = RenderShadowMap(*header, *GetGlobalShaderPassContext());
        EXPECT_NE(nullptr, map);
        if (m_AfterShadowMap)
            m_AfterShadowMap();
        EXPECT_EQ(1u, header->casters.size());
        m_Receiver->SetTexture(ShaderPropertyName::Find("_ShadowMapTexture"), map != nullptr ? map->GetInstanceID() : 0);
        m_Device->GetBuiltinParamValues().matrices[kShaderMatWorldToShadow0] = header->worldToShadow[0];
        EXPECT_TRUE(camera.Render());
        std::vector<Pixel> pixels = ReadBackFrame(frameName);
        GetTemporaryRenderTexturePool().Release(map);
        header->Release(kMemTempJobAlloc);
        return pixels;
    }

    Material* m_Receiver = nullptr;
    // Runs between the shadow map and the camera's render.
    std::function<void()> m_AfterShadowMap;
};

TEST_F(ShadowMapGLESTest, AHardShadowedSpotLightDarkensThePlaneBehindTheCaster)
{
    BuildScene();
    AddShadowedLight(kLightSpot);
    Camera& camera = NewCamera();
    // From the apex at the origin the cube's near face (z 2.7) casts the shadow: 0.3 · 5 / 2.7.
    ExpectShadowSquare(RenderWithShadowMap(camera, "ShadowMapSpotLight"), 0.3f * 5.0f / 2.7f, "spot");
}

TEST_F(ShadowMapGLESTest, AOneCascadeDirectionalLightDarkensThePlaneBehindTheCaster)
{
    BuildScene();
    AddShadowedLight(kLightDirectional);
    Camera& camera = NewCamera();
    for (int32_t projection : {0, 1})
    {
        for (QualitySetting& level : m_Quality->m_QualitySettings)
            level.shadowProjection = projection;
        const std::string name = "ShadowMapDirectionalLight" + std::to_string(projection);
        // Parallel light: the shadow has the caster's own size.
        ExpectShadowSquare(RenderWithShadowMap(camera, name.c_str()), 0.3f, projection == 0 ? "close fit" : "stable fit");
    }
}
TEST_F(ShadowMapGLESTest, LightEventBuffersRunWithTheMapBeforeAndAfterTheCastersAndGiveBackTheirTemporaries)
{
    BuildScene();
    Light& light = AddShadowedLight(kLightSpot);
    Camera& camera = NewCamera();
    const int32_t temporary = ShaderPropertyName::Find("_LightEventTemporary");
    const int32_t global = ShaderPropertyName::Find("_AfterShadowMap");
    const struct
    {
        int32_t event;
        float depth;
        // Half-size of the dark square: a map cleared to the near plane before the casters
        // shadows everything, one cleared to the far plane after them nothing.
        float shadowHalf;
        const char* frame;
    } kCases[] = {{kLightEventBeforeShadowMap, 0.0f, 2.0f, "LightEventBeforeShadowMap"},
                  {kLightEventAfterShadowMap, 1.0f, 0.0f, "LightEventAfterShadowMap"}};
    for (const auto& c : kCases)
    {
        auto* buffer = new RenderingCommandBuffer();
        RenderingCommandWriter writer(*buffer);
        writer.SetShadowFlag(true);
        writer.AcquireTemporaryTexture(temporary, 16, 16, kRTFormatARGB32, kDepthFormatNone, 0, 0, 1);
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        writer.ClearRenderTarget(uint32_t(GfxClearFlags::Color | GfxClearFlags::Depth), white, c.depth, 0);
        writer.SetGlobalFloat(global, float(c.event + 3));
        ASSERT_TRUE(AddLightCommandBuffer(light, c.event, buffer));
        m_AfterShadowMap = [&] {
            EXPECT_EQ(1u, buffer->GetTemporaries().size()) << "acquired at the light event";
            // Only event 1's values reach the pass context, through the shadow execution.
            ShaderPropertySheet& properties = GetGlobalShaderPassContext()->properties;
            const int32_t index = properties.FindIndex(kShaderPropFloat, global);
            EXPECT_EQ(c.event == kLightEventAfterShadowMap, index >= 0 && properties.GetFloat(index) == 4.0f) << c.frame;
        };
        ExpectShadowSquare(RenderWithShadowMap(camera, c.frame), c.shadowHalf, c.frame);
        EXPECT_TRUE(buffer->GetTemporaries().empty()) << "given back after the camera rendered";
        EXPECT_TRUE(RemoveLightCommandBuffer(light, c.event, buffer));
        buffer->Release();
    }
}
TEST_F(ShadowMapGLESTest, ALightCopiedBeforeWritingKeepsItsBuffersAndLeavesItsReadersCopies)
{
    Light& light = AddShadowedLight(kLightSpot);
    auto* buffer = new RenderingCommandBuffer();
    RenderingCommandWriter(*buffer).SetGlobalFloat(ShaderPropertyName::Find("_Copied"), 1.0f);
    ASSERT_TRUE(AddLightCommandBuffer(light, kLightEventAfterScreenspaceMask, buffer));
    // A render job still reads the data when the light writes.
    SharedLightData* reader = const_cast<SharedLightData*>(&light.GetLightData());
    reader->AddRef();
    light.GetWritableLightData().m_Intensity = 2.0f;
    ASSERT_NE(reader, &light.GetLightData());
    const RenderingCommandBuffer* kept = light.GetLightData().lightEventCommandBuffers->GetBuffers(kLightEventAfterScreenspaceMask)[0];
    const RenderingCommandBuffer* left = reader->lightEventCommandBuffers->GetBuffers(kLightEventAfterScreenspaceMask)[0];
    EXPECT_EQ(buffer, kept);
    EXPECT_NE(buffer, left);
    EXPECT_EQ(buffer->GetStreamSize(), left->GetStreamSize());
    EXPECT_EQ(2, buffer->GetRefCount()) << "the caller's and the light's";
    reader->Release(kMemLightData);
    EXPECT_TRUE(RemoveLightCommandBuffer(light, kLightEventAfterScreenspaceMask, buffer));
    EXPECT_EQ(1, buffer->GetRefCount());
    buffer->Release();
}
} // namespace
} // namespace forwardlooptest
