// The UI on llvmpipe: a sprite widget's quads go through its panel's draw call (dynamic mesh,
// mesh renderer, material copy) and a camera's forward loop into a 64 × 64 target; a soft-clipped
// panel draws through the content builder's clip variant, which fades alpha over the soft edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <list>
#include <vector>

#include "Runtime/Camera/RenderLoops/RenderLoopContext.h"
#include "Runtime/Camera/Cameras/RenderManager.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Camera/Cameras/RendererScene/RendererScene.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Player/RenderTextureCameraWiring.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestContext.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"
#include "Tools/ContentBuilder/Assets/UIToolkitShaderContent.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/UI/UIFont.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UITexture.h"

namespace
{
using forwardlooptest::Pixel;

// Vertex colour times texture, blended over what is there.
const char kUIColoredSource[] =
    GLES_TEST_PROGRAM("in vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\nin vec4 in_COLOR0;\nuniform mat4 glstate_matrix_mvp;\nout vec2 uv;\nout vec4 tint;\n"
                      "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0; tint = in_COLOR0; }\n",
        GLES_TEST_TINTED_TEXTURE_FRAGMENT);

class UIPanelGLESTest : public UISpriteScene, protected forwardlooptest::ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SetupGLESContextFromShell(3));
        StartForwardLoop();
    }

    void TearDown() override
    {
        UIDrawCall::DestroyAll();
        if (m_Mapper != nullptr)
        {
            SetManagerInContext(kScriptMapperSlot, m_PreviousMapper);
            DestroySingleObject(m_Mapper);
        }
        UISpriteScene::TearDown();
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        DestroySceneAndStop(m_NativeObjects, m_Assets);
    }

    // An atlas whose material draws vertex colour times a white texture, with one sprite over it.
    Managed::Ref<UIAtlas> UIAtlasOnGLES()
    {
        Shader& shader = m_Scene.NewShader({{kUIColoredSource, Lumisyn::kLightModeAlways, true}}, 3000);
        return UIAtlasWithShader(shader);
    }

    Managed::Ref<UIAtlas> UIAtlasWithShader(Shader& shader)
    {
        Texture2D& white = m_Scene.NewTexture(4, 4, std::vector<Pixel>(16, Pixel{255, 255, 255, 255}));
        Material& material = m_Scene.NewMaterial(shader, &white, Vector4f(1, 1, 1, 1));
        Managed::Ref<UIAtlas> atlas = MakeObject("atlas")->AddComponentOfType<UIAtlas>();
        atlas->SetDrawMaterial(static_cast<VornaEngine::Material*>(GetOrCreateScriptingWrapper(&material)));
        AddSprite(*atlas, "white", 0, 0, 4, 4);
        return atlas;
    }

    // The content builder's shader made from its template's GLES text, named and listed in a
    // script mapper so that the draw calls find it by name.
    Shader& BuilderShader(const ShaderTemplate& shaderTemplate)
    {
        if (m_Mapper == nullptr)
        {
            m_PreviousMapper = GetManagerFromContext(kScriptMapperSlot);
            m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            m_Mapper->Reset();
            SetManagerInContext(kScriptMapperSlot, m_Mapper);
        }
        m_Texts.push_back(MakeGlesProgramText(shaderTemplate.passes[0], {}));
        // A shader takes its name from the one being parsed when it adopts its runtime shader.
        const core::string saved = GetCurrentShaderName();
        GetCurrentShaderName() = shaderTemplate.name;
        Shader& shader = m_Scene.NewShader({{m_Texts.back().c_str(), Lumisyn::kLightModeAlways, true}}, 3000);
        GetCurrentShaderName() = saved;
        m_Mapper->AddShader(&shader, shaderTemplate.name);
        return shader;
    }

    std::vector<Pixel> Render()
    {
        UIToolkitUITest::NextFrame();
        UIPanel::GetAllPanels()[0]->LateUpdate();
        RenderCamera(m_Scene.NewCamera(m_Target->GetInstanceID()));
        return ReadBack();
    }

    ScriptMapper* m_Mapper = nullptr;
    Object* m_PreviousMapper = nullptr;
    std::list<core::string> m_Texts;
    std::vector<GameObject*> m_NativeObjects;
    std::vector<Object*> m_Assets;
    forwardlooptest::ForwardLoopScene m_Scene{m_NativeObjects, m_Assets};
};

bool Near(const Pixel& pixel, int32_t r, int32_t g, int32_t b)
{
    return std::abs(pixel[0] - r) <= 1 && std::abs(pixel[1] - g) <= 1 && std::abs(pixel[2] - b) <= 1;
}
}

TEST_F(UIPanelGLESTest, ASpriteDrawsItsColourInsideItsRectangleThroughThePanelsDrawCall)
{
    Managed::Ref<UIAtlas> atlas = UIAtlasOnGLES();
    // The camera sees -1 .. 1 over 64 pixels: a panel scaled by 1/32 at depth 5 draws a widget
    // pixel on a screen pixel.
    UIPanel& panel = ScenePanel();
    panel.GetTransform()->SetPosition(VornaEngine::Vector3{0.0f, 0.0f, 5.0f});
    panel.GetTransform()->SetLocalScale(VornaEngine::Vector3{1.0f / 32, 1.0f / 32, 1.0f / 32});
    Managed::Ref<UISprite> sprite = MakeSprite(atlas.Get(), "white", 20, 20);
    sprite->GetTransform()->SetLocalPosition(VornaEngine::Vector3{-10.0f, 6.0f, 0.0f});
    sprite->SetColor(VornaEngine::Color{1.0f, 0.5f, 0.0f, 1.0f});
    const std::vector<Pixel> pixels = Render();
    ASSERT_EQ(1, panel.drawCallList->size);
    auto at = [&](int32_t x, int32_t y) { return pixels[size_t(y * 64 + x)]; };
    // The widget spans x -20 .. 0 and y -4 .. 16 around the centre (32, 32).
    int32_t inside = 0, outside = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
        {
            const bool in = x >= 12 && x < 32 && y >= 28 && y < 48;
            if (in)
                inside += Near(at(x, y), 255, 127, 0) ? 1 : 0;
            else
                outside += Near(at(x, y), 0, 0, 0) ? 1 : 0;
        }
    EXPECT_EQ(400, inside) << int(at(20, 36)[0]) << " " << int(at(20, 36)[1]) << " " << int(at(20, 36)[2]);
    EXPECT_EQ(64 * 64 - 400, outside);
}

// A soft-clipped panel (clip region 32 × 64 around its centre, soft edge 8 pixels) holds a white
// sprite that runs 24 pixels past its right edge: its draw call takes the one-level clip variant,
// the sprite is full white well inside, alpha falls linearly over the last 8 pixels before the
// edge, and nothing is drawn past it.
TEST_F(UIPanelGLESTest, ASoftClippedPanelFadesItsContentOverTheSoftEdgeAndDrawsNothingPastIt)
{
    Shader& base = BuilderShader(UIColoredShaderTemplate());
    BuilderShader(UIColoredClipShaderTemplate<1>());
    Managed::Ref<UIAtlas> atlas = UIAtlasWithShader(base);
    UIPanel& panel = ScenePanel();
    panel.GetTransform()->SetPosition(VornaEngine::Vector3{0.0f, 0.0f, 5.0f});
    panel.GetTransform()->SetLocalScale(VornaEngine::Vector3{1.0f / 32, 1.0f / 32, 1.0f / 32});
    panel.SetClipping(UIPanel::Soft);
    panel.SetBaseClipRegion(VornaEngine::Vector4{0.0f, 0.0f, 32.0f, 64.0f});
    panel.softEdge = VornaEngine::Vector2{8.0f, 8.0f};
    // x -8 .. 40 in the panel: the clip region ends at 16.
    Managed::Ref<UISprite> sprite = MakeSprite(atlas.Get(), "white", 48, 20);
    sprite->GetTransform()->SetLocalPosition(VornaEngine::Vector3{16.0f, 0.0f, 0.0f});
    const std::vector<Pixel> pixels = Render();
    ASSERT_EQ(1, panel.drawCallList->size);
    Managed::Ref<UIDrawCall> drawCall = (*panel.drawCallList)[0];
    EXPECT_EQ("Hidden/Vorna/UI Colored 1", System::String::ToUTF8(drawCall->dynamicMaterial->GetShader()->GetName().Get()));
    // The middle row, screen x = 32 + panel x.
    auto red = [&](int32_t x) { return int32_t(pixels[size_t(32 * 64 + x)][0]); };
    std::string row;
    for (int32_t x = 20; x < 56; ++x)
        row += std::to_string(red(x)) + " ";
    for (int32_t x = 24; x < 40; ++x)
        EXPECT_NEAR(255, red(x), 1) << "x " << x << ": " << row;
    for (int32_t x = 48; x < 64; ++x)
        EXPECT_EQ(0, red(x)) << "x " << x << ": " << row;
    // Across the soft edge alpha falls linearly: a pixel centre d pixels inside the edge has d / 8.
    for (int32_t x = 40; x < 48; ++x)
        EXPECT_NEAR(255.0f * (48.0f - (float(x) + 0.5f)) / 8.0f, float(red(x)), 2.0f) << "x " << x << ": " << row;
    // Left of the sprite the background shows.
    EXPECT_EQ(0, red(22)) << row;
}

// A texture widget without material finds the toolkit's default shader by name and draws a
// generated 4 × 4 texture one texel per screen pixel: the block read back is the texture.
TEST_F(UIPanelGLESTest, ATextureWidgetDrawsItsGeneratedTextureTexelForTexelThroughThePanel)
{
    BuilderShader(UIColoredShaderTemplate());
    std::vector<Pixel> texels(16);
    for (int32_t i = 0; i < 16; ++i)
        texels[size_t(i)] = Pixel{uint8_t(i * 16), uint8_t(255 - i * 16), uint8_t(i % 4 * 80), 255};
    Texture2D& texture = m_Scene.NewTexture(4, 4, texels);
    UIPanel& panel = ScenePanel();
    panel.GetTransform()->SetPosition(VornaEngine::Vector3{0.0f, 0.0f, 5.0f});
    panel.GetTransform()->SetLocalScale(VornaEngine::Vector3{1.0f / 32, 1.0f / 32, 1.0f / 32});
    Managed::Ref<UITexture> widget = MakeObject("texture", panel.GetGameObject().Get())->AddComponentOfType<UITexture>();
    widget->SetPivotNoMove(UIWidgetPivot::BottomLeft);
    widget->SetMainTexture(static_cast<VornaEngine::Texture*>(GetOrCreateScriptingWrapper(&texture)));
    widget->SnapToPixels();
    widget->Start();
    const std::vector<Pixel> pixels = Render();
    ASSERT_EQ(1, panel.drawCallList->size);
    EXPECT_EQ("Vorna/UI Colored", System::String::ToUTF8(widget->GetShader()->GetName().Get()));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
        {
            const Pixel& expected = texels[size_t(y * 4 + x)];
            EXPECT_TRUE(Near(pixels[size_t((32 + y) * 64 + 32 + x)], expected[0], expected[1], expected[2])) << "texel " << x << ", " << y;
        }
    // Nothing around the block.
    EXPECT_TRUE(Near(pixels[size_t(31 * 64 + 31)], 0, 0, 0));
    EXPECT_TRUE(Near(pixels[size_t(36 * 64 + 36)], 0, 0, 0));
}

// An opaque picture drawn with the unblended shader shows the same pixels as with the blended
// one: side by side, the two blocks read back are both the texture, and the background around
// them is untouched.
TEST_F(UIPanelGLESTest, AnOpaquePictureDrawsTheSamePixelsWithTheUnblendedShaderAsWithTheBlendedOne)
{
    BuilderShader(UIColoredShaderTemplate());
    Shader& opaque = BuilderShader(UIOpaqueShaderTemplate());
    std::vector<Pixel> texels(16);
    for (int32_t i = 0; i < 16; ++i)
        texels[size_t(i)] = Pixel{uint8_t(255 - i * 16), uint8_t(i % 4 * 80), uint8_t(i * 16), 255};
    Texture2D& texture = m_Scene.NewTexture(4, 4, texels);
    UIPanel& panel = ScenePanel();
    panel.GetTransform()->SetPosition(VornaEngine::Vector3{0.0f, 0.0f, 5.0f});
    panel.GetTransform()->SetLocalScale(VornaEngine::Vector3{1.0f / 32, 1.0f / 32, 1.0f / 32});
    const struct
    {
        const char* name;
        float x;
        Shader* shader;
    } cases[] = {{"blended", 0.0f, nullptr}, {"opaque", 8.0f, &opaque}};
    std::vector<Managed::Ref<UITexture>> widgets;
    for (const auto& entry : cases)
    {
        Managed::Ref<UITexture> widget = MakeObject(entry.name, panel.GetGameObject().Get())->AddComponentOfType<UITexture>();
        widget->SetPivotNoMove(UIWidgetPivot::BottomLeft);
        widget->GetTransform()->SetLocalPosition(VornaEngine::Vector3{entry.x, 0.0f, 0.0f});
        widget->SetMainTexture(static_cast<VornaEngine::Texture*>(GetOrCreateScriptingWrapper(&texture)));
        if (entry.shader != nullptr)
            widget->SetShader(static_cast<VornaEngine::Shader*>(GetOrCreateScriptingWrapper(entry.shader)));
        widget->SnapToPixels();
        widget->Start();
        widgets.push_back(widget);
    }
    const std::vector<Pixel> pixels = Render();
    EXPECT_EQ(2, panel.drawCallList->size);
    EXPECT_EQ("Vorna/UI Opaque", System::String::ToUTF8(widgets[1]->GetShader()->GetName().Get()));
    for (const auto& entry : cases)
    {
        const int32_t left = 32 + int32_t(entry.x);
        for (int32_t y = 0; y < 4; ++y)
            for (int32_t x = 0; x < 4; ++x)
            {
                const Pixel& expected = texels[size_t(y * 4 + x)];
                EXPECT_TRUE(Near(pixels[size_t((32 + y) * 64 + left + x)], expected[0], expected[1], expected[2]))
                    << entry.name << " texel " << x << ", " << y;
            }
        EXPECT_TRUE(Near(pixels[size_t(32 * 64 + left + 5)], 0, 0, 0)) << entry.name;
    }
}

TEST_F(UIPanelGLESTest, ALabelsShadowDrawsBehindItsGlyphInsideTheLabel)
{
    // A bitmap font over the white atlas: every glyph quad draws solid in its vertex colour.
    Managed::Ref<UIAtlas> atlas = UIAtlasOnGLES();
    AddSprite(*atlas, "font", 0, 0, 4, 4);
    Managed::Ref<UIFont> font = MakeObject("font")->AddComponentOfType<UIFont>();
    font->fontData->glyphSize = 16;
    font->fontData->textureWidth = 4;
    font->fontData->textureHeight = 4;
    font->fontData->spriteName = System::String::New("font");
    BitmapGlyph* glyph = font->fontData->FindGlyph('a', true);
    glyph->width = 8;
    glyph->height = 10;
    glyph->offsetX = 1;
    glyph->offsetY = 2;
    glyph->advance = 10;
    font->SetAtlas(atlas.Get());

    UIPanel& panel = ScenePanel();
    panel.GetTransform()->SetPosition(VornaEngine::Vector3{0.0f, 0.0f, 5.0f});
    panel.GetTransform()->SetLocalScale(VornaEngine::Vector3{1.0f / 32, 1.0f / 32, 1.0f / 32});
    Managed::Ref<UILabel> label = MakeObject("label", panel.GetGameObject().Get())->AddComponentOfType<UILabel>();
    label->SetBitmapFont(font.Get());
    label->SetPivotNoMove(UIWidget::Pivot::TopLeft);
    label->SetDimensions(40, 20);
    label->SetText(System::String::New("a").Get());
    label->SetColor(VornaEngine::Color{1.0f, 0.5f, 0.0f, 1.0f});
    label->SetEffectKind(UILabel::Shadow);
    label->SetEffectTint(VornaEngine::Color{0.0f, 0.0f, 1.0f, 1.0f});
    label->Start();
    label->GetTransform()->SetLocalPosition(VornaEngine::Vector3{-10.0f, 6.0f, 0.0f});
    const std::vector<Pixel> pixels = Render();
    auto at = [&](int32_t x, int32_t y) { return pixels[size_t(y * 64 + x)]; };
    // The glyph covers x 23 .. 30 and rows 26 .. 35; its shadow one pixel right and down shows
    // along its right and bottom edges; nothing is drawn elsewhere.
    int32_t glyphPixels = 0, shadowPixels = 0, stray = 0;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
        {
            const bool inGlyph = x >= 23 && x < 31 && y >= 26 && y < 36;
            const bool inShadow = !inGlyph && x >= 24 && x < 32 && y >= 25 && y < 35;
            if (inGlyph)
                glyphPixels += Near(at(x, y), 255, 127, 0) ? 1 : 0;
            else if (inShadow)
                shadowPixels += Near(at(x, y), 0, 0, 255) ? 1 : 0;
            else
                stray += Near(at(x, y), 0, 0, 0) ? 0 : 1;
        }
    EXPECT_EQ(80, glyphPixels) << int(at(26, 30)[0]) << " " << int(at(26, 30)[1]) << " " << int(at(26, 30)[2]);
    EXPECT_EQ(17, shadowPixels);
    EXPECT_EQ(0, stray);
}
