// A directional light lights a plane facing the camera by N·L through the forward base pass, and
// additional pixel lights draw the additive pass once each, only when there are any.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cmath>
#include <cstdlib>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"

namespace forwardlooptest
{
namespace
{
// Albedo times the main light's colour by N·L in world space; no ambient.
const char kLitSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nin vec3 in_NORMAL0;\nin vec2 in_TEXCOORD0;\n"
    "uniform mat4 vorna_ObjectToWorld;\nuniform mat4 vorna_MatrixVP;\nout vec2 uv;\nout vec3 normal;\n"
    "void main() { gl_Position = vorna_MatrixVP * (vorna_ObjectToWorld * in_POSITION0);\n"
    "  normal = mat3(vorna_ObjectToWorld) * in_NORMAL0; uv = in_TEXCOORD0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform sampler2D _MainTex;\nuniform vec4 _Color;\n"
    "uniform vec4 _WorldSpaceLightPos0;\nuniform vec4 _LightColor0;\nin vec2 uv;\nin vec3 normal;\nout vec4 color;\n"
    "void main() { float ndl = max(dot(normalize(normal), _WorldSpaceLightPos0.xyz), 0.0);\n"
    "  color = vec4(texture(_MainTex, uv).rgb * _Color.rgb * _LightColor0.rgb * ndl, 1.0); }\n"
    "#endif\n";

TEST_F(ForwardLoopGLESTest, ADirectionalLightLightsAPlaneByNDotL)
{
    Texture2D& white = NewTexture(1, 1, {Pixel{255, 255, 255, 255}});
    Shader& shader = NewShader({{kLitSource, Lumisyn::kLightModeForwardBase, false}});
    Material& material = NewMaterial(shader, &white, Vector4f(1, 1, 1, 1));
    NewQuad(material, -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    GameObject* lamp = CreateGameObject("Lamp");
    m_Objects.push_back(lamp);
    Light& light = *static_cast<Light*>(AddComponentByClassID(*lamp, Light::kClassID));
    SharedLightData& data = light.GetWritableLightData();
    data.m_Type = kLightDirectional;
    light.RefreshLightData();
    light.SetColor(ColorRGBAf(1, 1, 1, 1));
    light.SetIntensity(1.0f);
    Camera& camera = NewCamera();
    struct Case
    {
        // Yaw of the light about y in degrees: it shines along (sin, 0, cos) onto the plane's -z face,
        // so N·L = cos(yaw).
        float yaw;
        float ndl;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{53.13f, 0.6f}, Case{-60.0f, 0.5f}, Case{90.0f, 0.0f}})
    {
        lamp->GetTransform<Transform>()->SetRotation(EulerToQuaternion(Vector3f(0, c.yaw * 3.14159265f / 180.0f, 0)));
        RenderCamera(camera);
        const std::vector<Pixel> pixels = ReadBack();
        const int32_t expected = int32_t(std::lround(255.0f * c.ndl));
        int32_t wrong = 0;
        for (const Pixel& pixel : pixels)
            wrong += std::abs(pixel[0] - expected) > 1 || pixel[0] != pixel[1] || pixel[1] != pixel[2];
        EXPECT_EQ(0, wrong) << "yaw " << c.yaw << ": " << int(pixels[2080][0]) << " for " << expected;
    }
}

// The base pass draws black; each additional light adds a quarter of its colour.
const char kAddSource[] =
    GLES_TEST_PROGRAM(GLES_TEST_POSITION_VERTEX,
        "precision highp float;\nuniform vec4 _LightColor0;\nout vec4 color;\n"
        "void main() { color = vec4(_LightColor0.rgb * 0.25, 1.0); }\n");
const char kBlackSource[] =
    GLES_TEST_PROGRAM(GLES_TEST_POSITION_VERTEX,
        "precision highp float;\nout vec4 color;\nvoid main() { color = vec4(0.0, 0.0, 0.0, 1.0); }\n");

class ForwardAddTest : public ForwardLightsGLESTest
{
};

TEST_F(ForwardAddTest, EachAdditionalPixelLightDrawsTheAdditivePassOnce)
{
    Shader& shader = NewShader({{kBlackSource, Lumisyn::kLightModeForwardBase, false},
                                {kAddSource, Lumisyn::kLightModeForwardAdd, false}});
    Lumisyn::PassState& add = shader.GetRuntimeShader()->GetSubShader(0).GetPass(1)->state;
    add.values[Lumisyn::kStateDstBlend].value = 1.0f;
    add.values[Lumisyn::kStateDepthWrite].value = 0.0f;
    NewQuad(NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    AddPointLight(Vector3f(0, 0, 4), ColorRGBAf(1, 0, 0, 1));
    AddPointLight(Vector3f(0, 0, 4.5f), ColorRGBAf(0, 1, 0, 1));
    Camera& camera = NewCamera();
    struct Case
    {
        int32_t pixelLights;
        int32_t draws;
        int32_t red;
        int32_t green;
    };
    // No pixel lights: the additive pass is not drawn. Two: one additive draw per light.
    for (const Case& c : {Case{0, 1, 0, 0}, Case{2, 3, 64, 64}})
    {
        for (QualitySetting& level : m_Quality->m_QualitySettings)
            level.pixelLightCount = c.pixelLights;
        m_Device->GetStats().Reset();
        RenderCamera(camera);
        EXPECT_EQ(c.draws, m_Device->GetStats().Counters().drawCalls) << c.pixelLights;
        const Pixel centre = At(ReadBack(), 32, 32);
        EXPECT_NEAR(c.red, centre[0], 1) << c.pixelLights;
        EXPECT_NEAR(c.green, centre[1], 1) << c.pixelLights;
        EXPECT_EQ(0, centre[2]);
    }
}
} // namespace
} // namespace forwardlooptest
