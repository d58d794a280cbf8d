// A directional light lights a plane facing the camera by N·L through the forward base pass.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cmath>
#include <cstdlib>

#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightData.h"
#include "Runtime/Math/Quaternion.h"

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
} // namespace
} // namespace forwardlooptest
