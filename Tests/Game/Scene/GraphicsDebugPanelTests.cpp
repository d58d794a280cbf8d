// The graphics debug panel's operations: texture stepping with wrap and a texture not in the
// list, the two tint switches that exclude each other (and govern the two sliders), the settings
// on the materials and the error of a material without a matching shader variant.
#include "Game/GameNames.h"
#include "Game/Scene/GraphicsDebugPanel.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Game/Scene/SceneTest.h"

namespace Names = GameNames::SceneScripts;

namespace
{
class GraphicsDebugPanelTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_Panel = MakeObject("DebugPanel").AddComponentOfType<GraphicsDebugPanel>().Get();
        m_Panel->SetEnabled(false);
        m_Panel->textures = Managed::New<GraphicsDebugPanel::TextureList>();
        for (Managed::Ref<VornaEngine::Texture2D>& texture : m_Textures)
        {
            texture = Managed::New<VornaEngine::Texture2D>();
            texture->ConstructSized(2, 2);
            m_Panel->textures->Add(texture.Get());
        }
        m_Plain = MakeMaterial();
        m_Plain->SetName(System::String::New("rock").Get());
        m_Marked = MakeMaterial();
        m_Marked->SetName(System::String::New("rider_marked").Get());
        m_Panel->materials = System::Array::New(VornaEngine::Material::StaticClass(), 2);
        m_Panel->materials->SetRef(0, m_Plain.Get());
        m_Panel->materials->SetRef(1, m_Marked.Get());
    }
    void TearDown() override
    {
        for (Managed::Ref<VornaEngine::Texture2D>& texture : m_Textures)
            VornaEngine::Object::DestroyImmediateDefault(texture.Get());
        SceneTest::TearDown();
    }
    static bool HasKeyword(VornaEngine::Material& material, const char* keyword)
    {
        Managed::Ref<System::Array> keywords = material.GetShaderKeywords();
        for (int32_t i = 0; keywords && i < keywords->GetLength(); ++i)
            if (static_cast<System::String*>(keywords->GetRef(i))->Equals(keyword))
                return true;
        return false;
    }
    VornaEngine::Color Tint(VornaEngine::Material& material)
    {
        return material.GetColorByName(System::String::New(Names::kPanelTint).Get());
    }

    GraphicsDebugPanel* m_Panel = nullptr;
    Managed::Ref<VornaEngine::Texture2D> m_Textures[3];
    Managed::Ref<VornaEngine::Material> m_Plain;
    Managed::Ref<VornaEngine::Material> m_Marked;
};
}

TEST_F(GraphicsDebugPanelTest, TextureSteppingWrapsBothWaysAndCountsAnUnknownTextureAsTheFirst)
{
    m_Panel->currentTexture = m_Textures[0];
    m_Panel->StepTexture(-1);
    EXPECT_EQ(m_Textures[2].Get(), m_Panel->currentTexture.Get());
    m_Panel->StepTexture(1);
    EXPECT_EQ(m_Textures[0].Get(), m_Panel->currentTexture.Get());
    m_Panel->StepTexture(1);
    EXPECT_EQ(m_Textures[1].Get(), m_Panel->currentTexture.Get());
    m_Panel->currentTexture = nullptr;
    m_Panel->StepTexture(-1);
    EXPECT_EQ(m_Textures[2].Get(), m_Panel->currentTexture.Get());
    m_Panel->currentTexture = nullptr;
    m_Panel->StepTexture(1);
    EXPECT_EQ(m_Textures[1].Get(), m_Panel->currentTexture.Get());
    // A list of one: both ways select it.
    m_Panel->textures->RemoveAt(2);
    m_Panel->textures->RemoveAt(1);
    for (const int32_t direction : {-1, 1})
    {
        m_Panel->StepTexture(direction);
        EXPECT_EQ(m_Textures[0].Get(), m_Panel->currentTexture.Get());
    }
}

TEST_F(GraphicsDebugPanelTest, TheTintSwitchesExcludeEachOtherAndBothOffDisableTheSliders)
{
    EXPECT_TRUE(m_Panel->keywordSwitch4);
    EXPECT_FALSE(m_Panel->keywordSwitch5);
    m_Panel->SetSwitch5(true);
    EXPECT_FALSE(m_Panel->keywordSwitch4);
    EXPECT_TRUE(m_Panel->keywordSwitch5);
    EXPECT_EQ(0.0f, Tint(*m_Plain).r);
    EXPECT_EQ(0.0f, Tint(*m_Marked).b);
    EXPECT_TRUE(m_Panel->SlidersEnabled());
    m_Panel->SetSwitch4(true);
    EXPECT_TRUE(m_Panel->keywordSwitch4);
    EXPECT_FALSE(m_Panel->keywordSwitch5);
    EXPECT_EQ(0.25f, Tint(*m_Plain).a);
    EXPECT_EQ(0.6f, Tint(*m_Marked).g);
    // Holding a switch on sets nothing again; turning it off leaves the other off.
    m_Marked->SetColorByName(System::String::New(Names::kPanelTint).Get(), VornaEngine::Color{});
    m_Panel->SetSwitch4(true);
    EXPECT_EQ(0.0f, Tint(*m_Marked).g);
    m_Panel->SetSwitch4(false);
    EXPECT_FALSE(m_Panel->keywordSwitch5);
    EXPECT_FALSE(m_Panel->SlidersEnabled());
}

TEST_F(GraphicsDebugPanelTest, ApplyingSetsTheKeywordsAndPropertiesAndReportsEachMaterialWithoutAVariant)
{
    m_Panel->keywordSwitch2 = true;
    m_Panel->markedSwitch = true;
    m_Panel->textureSwitch = true;
    m_Panel->valueC = 0.4f;
    m_Panel->currentTexture = m_Textures[1];
    m_Panel->ApplySettings();
    EXPECT_TRUE(HasKeyword(*m_Plain, Names::kPanelKeyword1));
    EXPECT_TRUE(HasKeyword(*m_Plain, Names::kPanelKeyword2));
    EXPECT_FALSE(HasKeyword(*m_Marked, Names::kPanelKeyword2)) << "marked materials keep their own";
    EXPECT_TRUE(HasKeyword(*m_Marked, Names::kPanelMarkedKeyword));
    EXPECT_FALSE(HasKeyword(*m_Plain, Names::kPanelMarkedKeyword));
    EXPECT_FALSE(HasKeyword(*m_Plain, Names::kPanelDetailKeywords[0]));
    EXPECT_TRUE(HasKeyword(*m_Plain, Names::kPanelDetailKeywords[1]));
    EXPECT_TRUE(HasKeyword(*m_Plain, Names::kPanelTextureKeyword));
    EXPECT_EQ(0.4f, m_Plain->GetFloatByName(System::String::New(Names::kPanelValueC).Get()));
    EXPECT_EQ(0.5f, m_Marked->GetFloatByName(System::String::New(Names::kPanelValueA).Get()));
    EXPECT_EQ(1.0f, m_Marked->GetFloatByName(System::String::New(Names::kPanelValueB).Get()));
    // No variant shaders exist here: each material keeps its shader, one error line each apply.
    ASSERT_EQ(2u, s_Logged.size());
    const std::string expected = std::string(Names::kPanelNoShader) + "rock" + Names::kPanelKeywordsText;
    EXPECT_EQ(0u, s_Logged[0].rfind(expected, 0)) << s_Logged[0];
    EXPECT_NE(std::string::npos, s_Logged[0].find(std::string(Names::kPanelKeyword1) + ",")) << s_Logged[0];
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(m_Plain->GetShader().Get()));
    m_Panel->keywordSwitch1 = false;
    m_Panel->ApplySettings();
    EXPECT_FALSE(HasKeyword(*m_Plain, Names::kPanelKeyword1));
    EXPECT_EQ(4u, s_Logged.size());
}
