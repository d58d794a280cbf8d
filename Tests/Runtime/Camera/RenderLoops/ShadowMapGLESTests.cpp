// A light's shadow map on the GLES device: a caster cube between the light and a plane is culled
// for the light, its map prepared and drawn through its shadow-caster pass, then a receiver pass
// compares the plane under "vorna_WorldToShadow0" against the map: the plane behind the caster
// reads 0, the lit plane 255.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cmath>
#include <string>

#include "Runtime/Camera/Cameras/CameraCullingResult.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/RenderLoops/ShadowMapJobHeader.h"
#include "Runtime/Camera/RenderLoops/ShadowMapRendering.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Math/Quaternion.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ShadowedLightForTests.h"

namespace forwardlooptest
{
namespace
{
// Depth only; the map keeps no colour.
const char kCasterSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 vorna_ObjectToWorld;\nuniform mat4 vorna_MatrixVP;\n"
    "void main() { gl_Position = vorna_MatrixVP * (vorna_ObjectToWorld * in_POSITION0); }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nout vec4 color;\nvoid main() { color = vec4(0.0); }\n"
    "#endif\n";

// White where the map's depth comparison passes, black where something nearer the light is.
const char kReceiverSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 vorna_ObjectToWorld;\nuniform mat4 vorna_MatrixVP;\nout vec4 worldPosition;\n"
    "void main() { worldPosition = vorna_ObjectToWorld * in_POSITION0; gl_Position = vorna_MatrixVP * worldPosition; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nprecision highp sampler2DShadow;\nuniform sampler2DShadow _ShadowMapTexture;\n"
    "uniform mat4 vorna_WorldToShadow0;\nin vec4 worldPosition;\nout vec4 color;\n"
    "void main() { float lit = textureProj(_ShadowMapTexture, vorna_WorldToShadow0 * worldPosition);\n"
    "  color = vec4(lit, lit, lit, 1.0); }\n"
    "#endif\n";

class ShadowMapGLESTest : public ForwardLightsGLESTest
{
protected:
    void SetUp() override
    {
        ForwardLightsGLESTest::SetUp();
        SetShadowQuality(2, 40.0f, 1);
    }

    // A plane at z 5 over the view, a caster cube of half-size 0.3 around z 3 that only casts.
    void BuildScene()
    {
        Shader& receiver = NewShader({{kReceiverSource, Lumisyn::kLightModeForwardBase, false}});
        m_Receiver = &NewMaterial(receiver, nullptr, Vector4f(1, 1, 1, 1));
        MeshRenderer& plane = NewQuad(*m_Receiver, -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
        plane.SetShadowCastingMode(0);
        Shader& caster = NewShader({{kCasterSource, Lumisyn::kLightModeShadowCaster, false}});
        // The shadow-caster pass is found by its light-mode tag.
        Lumisyn::SubShader& sub = caster.GetRuntimeShader()->GetSubShader(0);
        sub.GetPass(0)->tags[kShaderTagLightMode] = ShaderTagMap::GetTagId("SHADOWCASTER");
        sub.shadowCasterPass = sub.FindShadowCasterPass();
        MeshRenderer& cube = NewCube(NewMaterial(caster, nullptr, Vector4f(1, 1, 1, 1)), Vector3f(0.0f, 0.0f, 3.0f), 0.3f);
        cube.SetShadowCastingMode(3);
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
        EXPECT_EQ(1u, header->casters.size());
        m_Receiver->SetTexture(ShaderPropertyName::Find("_ShadowMapTexture"), map != nullptr ? map->GetInstanceID() : 0);
        m_Device->GetBuiltinParamValues().matrices[kShaderMatWorldToShadow0] = header->worldToShadow[0];
        EXPECT_TRUE(camera.Render());
        std::vector<Pixel> pixels = ReadBack();
        std::vector<uint8_t> bytes;
        for (const Pixel& pixel : pixels)
            bytes.insert(bytes.end(), pixel.begin(), pixel.end());
        WriteFramePNG(frameName, m_Width, m_Height, bytes);
        GetTemporaryRenderTexturePool().Release(map);
        header->Release(kMemTempJobAlloc);
        return pixels;
    }

    // The caster's shadow covers `half` around the centre: inside black, outside white.
    void ExpectShadowSquare(const std::vector<Pixel>& pixels, float half, const char* what)
    {
        ASSERT_EQ(size_t(m_Width * m_Height), pixels.size()) << what;
        int32_t wrong = 0;
        for (int32_t y = 0; y < m_Height; ++y)
            for (int32_t x = 0; x < m_Width; ++x)
            {
                // Pixel centres in view units; a texel of margin around the edge.
                const float u = (float(x) + 0.5f) / float(m_Width) * 2.0f - 1.0f;
                const float v = (float(y) + 0.5f) / float(m_Height) * 2.0f - 1.0f;
                const float edge = std::max(std::fabs(u), std::fabs(v));
                if (std::fabs(edge - half) < 0.08f)
                    continue;
                const int32_t expected = edge < half ? 0 : 255;
                wrong += At(pixels, x, y)[0] != expected;
            }
        EXPECT_EQ(0, wrong) << what << ": centre " << int(At(pixels, 32, 32)[0]) << ", corner " << int(At(pixels, 2, 2)[0]);
    }

    // Hard shadows, and for a spot light its cone.
    Light& AddShadowedLight(int32_t type, float spotAngle = 30.0f)
    {
        Light& light = AddLight(type, Vector3f(0.0f, 0.0f, 0.0f), ColorRGBAf(1, 1, 1, 1), 20.0f);
        SharedLightData& data = light.GetWritableLightData();
        data.m_Shadows.m_Type = 1;
        data.m_SpotAngle = spotAngle;
        light.RefreshLightData();
        return light;
    }

    Material* m_Receiver = nullptr;
};

TEST_F(ShadowMapGLESTest, AHardShadowedSpotLightDarkensThePlaneBehindTheCaster)
{
    BuildScene();
    AddShadowedLight(kLightSpot, 120.0f);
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
} // namespace
} // namespace forwardlooptest
