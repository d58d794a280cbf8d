// The level shader's view of the lighting on llvmpipe: a quad whose fragment shader outputs the
// main light's colour global reads back (r·d, g·d, b·d) of the light; a second shader magnifies
// the red channel around 0.5, so a change of 0.0005 (not pushed) leaves the pixel and a change of
// 0.01 (pushed) moves it.
#include "Game/GameNames.h"
#include "Game/World/Lighting/LevelLighting.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Shaders/ScriptBindings/ShaderScriptBindings.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheetReader.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"
#include "Tests/Runtime/Mesh/opengles/FullTargetQuadGLESTest.h"

namespace
{
std::string LightingShader(const char* fragmentBody)
{
    return std::string(GLES_TEST_PROGRAM_UP_TO_FRAGMENT(GLES_TEST_POSITION_VERTEX) "uniform vec4 ") +
           GameNames::Lighting::kMainColor + ";\nout vec4 color;\nvoid main() { " + fragmentBody + " }\n#endif\n";
}

class LevelLightingGLESTest : public meshglestest::FullTargetQuadGLESTest
{
protected:
    void TearDown() override
    {
        DestroyManagedGameObjects(m_Objects);
        LevelLighting::ClearRegistry();
        LevelLighting::s_MainEntry = nullptr;
        LevelLighting::s_LightingActive = false;
        meshglestest::FullTargetQuadGLESTest::TearDown();
    }
    VornaEngine::GameObject& MakeObject(const char* name)
    {
        return MakeManagedGameObject(m_Objects, name);
    }
    // A full-target quad drawn with the program, its uniforms filled from the global values.
    glestest::Texel DrawLit(const std::string& source)
    {
        const ShaderPropertySheetReader globals(GetGlobalShaderPassContextForScripts().properties);
        return DrawFullTargetQuad(UseProgram(source.c_str(), nullptr, &globals));
    }

    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Objects;
};
}

TEST_F(LevelLightingGLESTest, TheLevelShaderSeesTheMainLightColourAndOnlyChangesPastTheThreshold)
{
    VornaEngine::GameObject& sunObject = MakeObject("Sun");
    auto& sun = *static_cast<::Light*>(sunObject.AddComponentOfType<VornaEngine::Light>()->GetCachedPtr());
    sun.GetWritableLightData().m_Type = 1;
    sun.RefreshLightData();
    sun.SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    sun.SetIntensity(0.8f);
    LevelLighting& lighting = *MakeObject("Lighting").AddComponentOfType<LevelLighting>();
    lighting.Rebuild();
    const std::string plain = LightingShader(("color = vec4(" + std::string(GameNames::Lighting::kMainColor) + ".rgb, 1.0);").c_str());
    EXPECT_EQ(DrawLit(plain), (glestest::Texel{204, 102, 51, 255}));

    // Red 0.5 (d = 1) drawn as (r − 0.5) × 200 + 0.5: a pushed 0.0005 would read 153.
    sun.SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    sun.SetIntensity(1.0f);
    lighting.LateUpdate();
    const std::string magnified = LightingShader(
        ("color = vec4((" + std::string(GameNames::Lighting::kMainColor) + ".r - 0.5) * 200.0 + 0.5, 0.0, 0.0, 1.0);").c_str());
    const glestest::Texel base = DrawLit(magnified);
    EXPECT_NEAR(base[0], 128, 1);
    sun.SetColor(ColorRGBAf(0.5005f, 0.5f, 0.5f, 1.0f));
    lighting.LateUpdate();
    EXPECT_EQ(DrawLit(magnified), base);
    sun.SetColor(ColorRGBAf(0.51f, 0.5f, 0.5f, 1.0f));
    lighting.LateUpdate();
    EXPECT_EQ(DrawLit(magnified)[0], 255);
}
