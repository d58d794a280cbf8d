// What the forward loop asks of a lit shader, read back from the variant the device drew: the base
// pass of a directionally lit quad runs with DIRECTIONAL, LIGHTMAP_OFF and DYNAMICLIGHTMAP_OFF;
// one point light in range adds exactly one additive draw; linear fog selects FOG_LINEAR and
// hands the render settings' fog vector to the shader.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include <cstdlib>

#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Core/ManagerContext.h"

namespace forwardlooptest
{
namespace
{
#define FORWARDPASSKEYWORD_SOURCE(uniforms, output)                                                                    \
    "#version 300 es\n"                                                                                                \
    "#ifdef VERTEX\n"                                                                                                  \
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"                                                        \
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"                                               \
    "#endif\n"                                                                                                         \
    "#ifdef FRAGMENT\n"                                                                                                \
    "precision highp float;\n" uniforms "out vec4 color;\nvoid main() { color = " output "; }\n"                        \
    "#endif\n"

const char kBlack[] = FORWARDPASSKEYWORD_SOURCE("", "vec4(0.0, 0.0, 0.0, 1.0)");
const char kGreen[] = FORWARDPASSKEYWORD_SOURCE("", "vec4(0.0, 1.0, 0.0, 1.0)");
// A quarter of the light's colour, added.
const char kQuarterLight[] = FORWARDPASSKEYWORD_SOURCE("uniform vec4 _LightColor0;\n", "vec4(_LightColor0.rgb * 0.25, 1.0)");
// Linear fog's (-1 / (end - start), end / (end - start)) as red and green.
const char kFogVector[] = FORWARDPASSKEYWORD_SOURCE("uniform vec4 vorna_FogParams;\n",
                                                    "vec4(-vorna_FogParams.z, vorna_FogParams.w, 0.0, 1.0)");
#undef FORWARDPASSKEYWORD_SOURCE

class ForwardPassKeywordTest : public ForwardLightsGLESTest
{
protected:
    void SetUp() override
    {
        ForwardLightsGLESTest::SetUp();
        m_Settings = static_cast<RenderSettings*>(Object::Produce(RenderSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Settings->Reset();
        m_PreviousSettings = GetManagerFromContext(kRenderSettingsSlot);
        SetManagerInContext(kRenderSettingsSlot, m_Settings);
        // A directional light shining along +z onto the quads' -z faces.
        AddLight(kLightDirectional, Vector3f(0, 0, 0), ColorRGBAf(1, 1, 1, 1));
    }
    void TearDown() override
    {
        m_Settings->SetFog(false);
        SetManagerInContext(kRenderSettingsSlot, m_PreviousSettings);
        DestroySingleObject(m_Settings);
        ForwardLightsGLESTest::TearDown();
    }
    Pixel RenderCentre()
    {
        Camera& camera = NewCamera();
        m_Device->GetStats().Reset();
        RenderCamera(camera);
        return At(ReadBack(), 32, 32);
    }
    static bool Near(const Pixel& pixel, int32_t r, int32_t g, int32_t b)
    {
        return std::abs(pixel[0] - r) <= 1 && std::abs(pixel[1] - g) <= 1 && std::abs(pixel[2] - b) <= 1;
    }

    RenderSettings* m_Settings = nullptr;
    Object* m_PreviousSettings = nullptr;
};

TEST_F(ForwardPassKeywordTest, TheBasePassRunsWithTheDirectionalAndLightmapOffKeywordsAndOnePointLightAddsOneDraw)
{
    Shader& shader = NewShader({{kBlack, Lumisyn::kLightModeForwardBase, false, kGreen, "DIRECTIONAL LIGHTMAP_OFF DYNAMICLIGHTMAP_OFF"},
                                {kQuarterLight, Lumisyn::kLightModeForwardAdd, false}});
    Lumisyn::PassState& add = shader.GetRuntimeShader()->GetSubShader(0).GetPass(1)->state;
    add.values[Lumisyn::kStateDstBlend].value = 1.0f;
    add.values[Lumisyn::kStateDepthWrite].value = 0.0f;
    NewQuad(NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    SetPixelLightCount(4);
    // The green variant needs all three keywords; no extra light, no additive draw.
    Pixel centre = RenderCentre();
    EXPECT_TRUE(Near(centre, 0, 255, 0)) << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
    EXPECT_EQ(1, m_Device->GetStats().Counters().drawCalls);
    // A red point light in range: one additive draw of a quarter of its colour.
    AddPointLight(Vector3f(0, 0, 4), ColorRGBAf(1, 0, 0, 1));
    centre = RenderCentre();
    EXPECT_TRUE(Near(centre, 64, 255, 0)) << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
    EXPECT_EQ(2, m_Device->GetStats().Counters().drawCalls);
    EXPECT_FALSE(m_Device->IsScissorEnabled());
}

TEST_F(ForwardPassKeywordTest, LinearFogSelectsFogLinearWithTheRenderSettingsFogVector)
{
    Shader& shader = NewShader({{kBlack, Lumisyn::kLightModeForwardBase, false, kFogVector, "FOG_LINEAR"}});
    NewQuad(NewMaterial(shader, nullptr, Vector4f(1, 1, 1, 1)), -1.0f, -1.0f, 1.0f, 1.0f, 5.0f);
    // Fog off: the plain variant.
    Pixel centre = RenderCentre();
    EXPECT_TRUE(Near(centre, 0, 0, 0)) << int(centre[0]) << " " << int(centre[1]);
    // Start 0, end 4: (-1/4, 4/4) reach the shader as 64 and 255.
    m_Settings->SetLinearFogStart(0.0f);
    m_Settings->SetLinearFogEnd(4.0f);
    m_Settings->SetFogMode(RenderSettings::kFogLinear);
    m_Settings->SetFog(true);
    centre = RenderCentre();
    EXPECT_TRUE(Near(centre, 64, 255, 0)) << int(centre[0]) << " " << int(centre[1]) << " " << int(centre[2]);
}
} // namespace
} // namespace forwardlooptest
