// Lights' halos drawn after a camera's scene on the GLES device with the content builder's halo
// shader over the built-in falloff: a disc around the light, nothing for a light too close, on a
// layer the camera does not draw, or in a replacement-shader render; 65 halos (two vertex jobs)
// all reach the one draw.
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopFixture.h"

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Camera/RenderLoops/HaloDrawing.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace forwardlooptest
{
namespace
{
class HaloDrawingGLESTest : public ForwardLightsGLESTest
{
protected:
    void SetUp() override
    {
        ForwardLightsGLESTest::SetUp();
        CreateBuiltinTextures();
        StaticVertexFormat::InitializeAll();
        m_PreviousGraphics = GetManagerFromContext(kGraphicsSettingsSlot);
        m_Graphics = static_cast<GraphicsSettings*>(Object::Produce(GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Graphics->Reset();
        SetManagerInContext(kGraphicsSettingsSlot, m_Graphics);
        m_HaloText = MakeGlesProgramText(LightHaloShaderTemplate().passes[0], {});
        PassDescription pass{m_HaloText.c_str(), Lumisyn::kLightModeAlways, false};
        pass.additive = true;
        m_Graphics->m_LightHalo.m_Shader = PPtr<Object>(&NewShader({pass}, 3000));
        // What the render settings hand every shader.
        const Texture2D* falloff = GetHaloTexture();
        GetGlobalShaderPassContext()->properties.SetTextureId(ShaderPropertyName::Find("_HaloFalloff"), falloff->GetTextureID(),
                                                              falloff->GetDimension());
        InstallHaloDrawing();
    }
    void TearDown() override
    {
        UninstallHaloDrawing();
        ForwardLightsGLESTest::TearDown();
        SetManagerInContext(kGraphicsSettingsSlot, m_PreviousGraphics);
        DestroySingleObject(m_Graphics);
        DestroyBuiltinTextures();
    }

    // A white point light with its halo on, of half its range (the render settings' default
    // strength times the range), on the layer.
    Light& AddHaloLight(const Vector3f& position, uint32_t layer = 0, float range = 1.0f)
    {
        Light& light = AddLight(kLightPoint, position, ColorRGBAf(1, 1, 1, 1), range);
        light.GetGameObject().SetLayer(layer);
        light.GetWritableLightData().m_DrawHalo = true;
        light.RefreshLightData();
        return light;
    }

    GraphicsSettings* m_Graphics = nullptr;
    Object* m_PreviousGraphics = nullptr;
    core::string m_HaloText;
};

TEST_F(HaloDrawingGLESTest, AHaloInFrontBrightensItsDiscAndLeavesTheCorners)
{
    struct Case
    {
        const char* what;
        float z;
        uint32_t layer;
        uint32_t cullingMask;
        bool replacement;
        bool lit;
    } const cases[] = {
        {"in front", 3.0f, 0, ~0u, false, true},
        {"within its size of the camera", 0.4f, 0, ~0u, false, false},
        {"behind the camera", -3.0f, 0, ~0u, false, false},
        {"on a layer the camera draws", 3.0f, 5, 1u << 5, false, true},
        {"on a layer the camera leaves out", 3.0f, 5, ~(1u << 5), false, false},
        {"in a replacement-shader render", 3.0f, 0, ~0u, true, false},
    };
    Shader& replacement = NewShader({{kUnlitSource, Lumisyn::kLightModeAlways, false}});
    for (const Case& c : cases)
    {
        Camera& camera = NewCamera();
        camera.SetCullingMask(c.cullingMask);
        Light& light = AddHaloLight(Vector3f(0.0f, 0.0f, c.z), c.layer);
        if (c.replacement)
            camera.StandaloneRender(Camera::kRenderSetupTarget, &replacement, -1);
        else
            RenderCamera(camera);
        const std::vector<Pixel> pixels = c.lit ? ReadBackFrame("halo-in-front") : ReadBack();
        const Pixel centre = At(pixels, 32, 32);
        if (c.lit)
        {
            // White x the gamma-space strength 0.5 (about 188) at the falloff's peak.
            EXPECT_GE(centre[0], 170) << c.what;
            EXPECT_EQ(centre[0], centre[2]) << c.what;
            // The disc's radius is the size: 16 pixels, fading towards its rim.
            EXPECT_GT(At(pixels, 32, 42)[0], 0) << c.what;
            EXPECT_LT(At(pixels, 32, 42)[0], centre[0]) << c.what;
            EXPECT_EQ(0, At(pixels, 32, 50)[0]) << c.what;
        }
        else
            EXPECT_EQ(0, centre[0]) << c.what;
        for (const Pixel& corner : {At(pixels, 0, 0), At(pixels, 63, 0), At(pixels, 0, 63), At(pixels, 63, 63)})
            EXPECT_EQ((Pixel{0, 0, 0, 255}), corner) << c.what;
        DestroyObjectHighLevel(&light.GetGameObject());
        DestroyObjectHighLevel(&camera.GetGameObject());
        m_Objects.clear();
    }
}

TEST_F(HaloDrawingGLESTest, SixtyFiveHalosAllReachTheDraw)
{
    Camera& camera = NewCamera();
    // A 9 x 8 grid less 7 places, 7 x 8 pixels apart, each disc 3 pixels wide: a batch of 64
    // and one of 1.
    std::vector<Vector2f> places;
    for (int32_t row = 0; row < 8 && places.size() < 65; ++row)
        for (int32_t column = 0; column < 9 && places.size() < 65; ++column)
            places.emplace_back(-0.9f + 0.225f * float(column), -0.9f + 0.25f * float(row));
    for (const Vector2f& place : places)
        AddHaloLight(Vector3f(place.x, place.y, 3.0f), 0, 0.2f);
    RenderCamera(camera);
    const std::vector<Pixel> pixels = ReadBack();
    for (const Vector2f& place : places)
    {
        const int32_t x = int32_t((place.x + 1.0f) * 32.0f), y = int32_t((place.y + 1.0f) * 32.0f);
        EXPECT_GT(At(pixels, x, y)[0], 100) << place.x << ", " << place.y;
    }
}
} // namespace
} // namespace forwardlooptest
