// The graphics debug panel's operations: texture stepping with wrap and a texture not in the
// list, the two tint switches that exclude each other (and govern the two sliders), the settings
// on the materials and the error of a material without a matching shader variant.
#include "Game/Controls/OrbitPanZoomCamera.h"
#include "Game/GameNames.h"
#include "Game/Scene/GraphicsDebugPanel.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "ScriptingAPI/Core/ScriptableObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/GUIStyle.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Game/Scene/SceneTest.h"

namespace Names = GameNames::SceneScripts;

namespace
{
// The panel stays disabled in these cases, so they call its operations directly and no GUI pass
// interferes. It works on three small textures and two materials held by the fixture, and the
// checks read the results back from the materials.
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
        // The two materials are made the same way and differ in their names. The panel treats them
        // differently in the cases below, so the name is what marks a material.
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
        // GetShaderKeywords may answer null; the loop condition then ends the search at once and
        // the result is false.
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
    // Three textures in the list: from index 0 a step of -1 goes to 2, a step of 1 from there
    // returns to 0, and one more reaches 1.
    m_Panel->currentTexture = m_Textures[0];
    m_Panel->StepTexture(-1);
    EXPECT_EQ(m_Textures[2].Get(), m_Panel->currentTexture.Get());
    m_Panel->StepTexture(1);
    EXPECT_EQ(m_Textures[0].Get(), m_Panel->currentTexture.Get());
    m_Panel->StepTexture(1);
    EXPECT_EQ(m_Textures[1].Get(), m_Panel->currentTexture.Get());
    // No texture counts as index 0, so -1 wraps to the last one and 1 goes to the second, not to
    // the first.
    m_Panel->currentTexture = nullptr;
    m_Panel->StepTexture(-1);
    EXPECT_EQ(m_Textures[2].Get(), m_Panel->currentTexture.Get());
    m_Panel->currentTexture = nullptr;
    m_Panel->StepTexture(1);
    EXPECT_EQ(m_Textures[1].Get(), m_Panel->currentTexture.Get());
    // A list of one: both ways select it.
    m_Panel->textures->RemoveAt(2);
    // The current texture is the one removed here, so the loop below also begins with a texture
    // that is no longer in the list. It counts as index 0, and in a list of one a step either way
    // comes back to 0.
    m_Panel->textures->RemoveAt(1);
    for (const int32_t direction : {-1, 1})
    {
        m_Panel->StepTexture(direction);
        EXPECT_EQ(m_Textures[0].Get(), m_Panel->currentTexture.Get());
    }
}

TEST_F(GraphicsDebugPanelTest, TheTintSwitchesExcludeEachOtherAndBothOffDisableTheSliders)
{
    // A new panel has the fourth switch on and the fifth off, so the case turns on the fifth first
    // to see a change.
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
    // The same switch gives the two materials different tints, so one component of each is
    // checked.
    EXPECT_EQ(0.25f, Tint(*m_Plain).a);
    EXPECT_EQ(0.6f, Tint(*m_Marked).g);
    // Holding a switch on sets nothing again; turning it off leaves the other off.
    m_Marked->SetColorByName(System::String::New(Names::kPanelTint).Get(), VornaEngine::Color{});
    // The marked material's tint was overwritten just before. If this call wrote the tints again,
    // its green would return to 0.6; it stays 0 because the switch is already on.
    m_Panel->SetSwitch4(true);
    EXPECT_EQ(0.0f, Tint(*m_Marked).g);
    m_Panel->SetSwitch4(false);
    EXPECT_FALSE(m_Panel->keywordSwitch5);
    EXPECT_FALSE(m_Panel->SlidersEnabled());
}

TEST_F(GraphicsDebugPanelTest, ApplyingSetsTheKeywordsAndPropertiesAndReportsEachMaterialWithoutAVariant)
{
    // The fields are set directly, which changes no material until ApplySettings runs. The first
    // keyword and the values A and B are left at the panel's defaults, which is why the checks
    // expect that keyword on and the values 0.5 and 1.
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
    // A search backwards from position 0 can match just at the start, so this tests that the line
    // begins with the expected text. The keywords follow it, separated by commas.
    EXPECT_EQ(0u, s_Logged[0].rfind(expected, 0)) << s_Logged[0];
    EXPECT_NE(std::string::npos, s_Logged[0].find(std::string(Names::kPanelKeyword1) + ",")) << s_Logged[0];
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(m_Plain->GetShader().Get()));
    m_Panel->keywordSwitch1 = false;
    // A second apply has to take a keyword away as well as add them. It reports both materials
    // again, so the log grows from 2 lines to 4.
    m_Panel->ApplySettings();
    EXPECT_FALSE(HasKeyword(*m_Plain, Names::kPanelKeyword1));
    EXPECT_EQ(4u, s_Logged.size());
}

namespace
{
// The panel drawn by the GUI pass.
class GraphicsDebugPanelGUITest : public GraphicsDebugPanelTest
{
protected:
    void SetUp() override
    {
        // The GUI and the quality settings are in place before the panel exists. The manager that
        // was in the slot is kept so that TearDown can put it back.
        StartGUI();
        m_PreviousQuality = GetManagerFromContext(kQualitySettingsSlot);
        m_Quality = static_cast<QualitySettings*>(Object::Produce(QualitySettings::kClassID, 0, kMemManager, kCreateObjectDefault));
        m_Quality->Reset();
        SetManagerInContext(kQualitySettingsSlot, m_Quality);
        GraphicsDebugPanelTest::SetUp();
        VornaEngine::GameObject& own = *m_Panel->GetGameObject();
        // The camera script is added while the panel is still disabled, so the panel finds it on
        // its own object when it starts. It is itself off, so clicks do not move the view.
        own.AddComponentOfType<OrbitPanZoomCamera>()->SetEnabled(false);
        m_Panel->preview1 = &MakeObject("PreviewA");
        m_Panel->preview2 = &MakeObject("PreviewB");
        m_Panel->turnedObject = MakeObject("Turned").GetTransform();
        m_Panel->skin = MakeSkin();
        m_Panel->SetEnabled(true);
        // The panel starts in this frame. The log is cleared afterwards so that a case sees just
        // the lines of its own drawing.
        RunFrames(1);
        s_Logged.clear();
    }
    void TearDown() override
    {
        // The skin is reached through the panel, so it goes before the base TearDown, which takes
        // the scene's objects away.
        VornaEngine::Object::DestroyImmediateDefault(m_Panel->skin.Get());
        GraphicsDebugPanelTest::TearDown();
        StopGUI();
        // The slot gets its previous manager back before the case's own one is destroyed, so it
        // does not point to a deleted object in between.
        SetManagerInContext(kQualitySettingsSlot, m_PreviousQuality);
        DestroySingleObject(m_Quality);
    }
    Object* m_PreviousQuality = nullptr;
    QualitySettings* m_Quality = nullptr;
    // A style of fixed height that takes the width it is given.
    static Managed::Ref<VornaEngine::GUIStyle> RowStyle(const char* name, float height)
    {
        Managed::Ref<VornaEngine::GUIStyle> style = Managed::New<VornaEngine::GUIStyle>();
        style->SetName(System::String::New(name).Get());
        style->SetFixedHeight(height);
        style->SetStretchWidth(true);
        return style;
    }
    // The panel's skin: rows of 20 and its three named styles.
    static Managed::Ref<VornaEngine::GUISkin> MakeSkin()
    {
        // The cases click at screen positions worked out from these heights, 30 for buttons and 20
        // for the other rows. A changed height moves the rows below it and with them the points to
        // click.
        Managed::Ref<VornaEngine::GUISkin> skin = VornaEngine::ScriptableObject::CreateInstanceOf<VornaEngine::GUISkin>();
        skin->SetButton(RowStyle("button", 30.0f).Get());
        skin->SetToggle(RowStyle("toggle", 20.0f).Get());
        skin->SetLabel(RowStyle("label", 20.0f).Get());
        skin->SetHorizontalSlider(RowStyle("horizontalSlider", 20.0f).Get());
        Managed::Ref<VornaEngine::GUIStyle> thumb = RowStyle("horizontalSliderThumb", 20.0f);
        // RowStyle makes a style that stretches. The thumb must not, or it would fill the track
        // and leave no distance for the slider to move.
        thumb->SetStretchWidth(false);
        thumb->SetFixedWidth(10.0f);
        skin->SetHorizontalSliderThumb(thumb.Get());
        Managed::Ref<System::Array> custom = System::Array::New(VornaEngine::GUIStyle::StaticClass(), 3);
        // The first two styles are drawn in the button rows and so get 30, the third is a line of
        // text and gets 20.
        const char* names[] = {Names::kPanelStyleOn, Names::kPanelStyleOff, Names::kPanelStyleNote};
        for (int32_t i = 0; i < 3; ++i)
            custom->SetRef(i, RowStyle(names[i], i < 2 ? 30.0f : 20.0f).Get());
        skin->SetCustomStyles(custom.Get());
        return skin;
    }
};
}

TEST_F(GraphicsDebugPanelGUITest, ThePanelDrawsWithoutErrorsAndItsModeButtonsSwitchThePreviews)
{
    GUIRepaint();
    // Without the game's data the default skin and font are missing; nothing else is reported.
    for (const std::string& line : s_Logged)
        EXPECT_TRUE(line.find("skin") != std::string::npos || line.find("font") != std::string::npos) << line;
    // The mode row spans x 490 to 780 at y 20 to 50 on the 800 x 600 screen: two buttons.
    GUIClick(690.0f, 35.0f);
    EXPECT_TRUE(m_Panel->mode);
    EXPECT_TRUE(m_Panel->preview1->GetActiveSelf());
    EXPECT_FALSE(m_Panel->preview2->GetActiveSelf());
    EXPECT_EQ(m_Panel->preview1->GetTransform().Get(), m_Panel->viewScript->Pivot.Get());
    GUIClick(505.0f, 35.0f);
    EXPECT_FALSE(m_Panel->mode);
    EXPECT_FALSE(m_Panel->preview1->GetActiveSelf());
    EXPECT_TRUE(m_Panel->preview2->GetActiveSelf());
    EXPECT_EQ(m_Panel->preview2->GetTransform().Get(), m_Panel->viewScript->Pivot.Get());
    // The quality row (x 590 to 780, y 540 to 590): the first button lowers the level.
    const int32_t level = m_Quality->GetQualityLevel();
    // At level 0 there would be nothing to lower and the click would prove nothing, so the case
    // stops here in that event.
    ASSERT_GT(level, 0);
    GUIClick(600.0f, 555.0f);
    EXPECT_EQ(level - 1, m_Quality->GetQualityLevel());
}

TEST_F(GraphicsDebugPanelGUITest, TheTintTogglesExcludeEachOtherAndWithBothOffTheSlidersIgnoreClicks)
{
    // The column from y 110 with rows of 20: swap toggle, space 10, heading, switches 1 to 5 (the
    // fourth at 230, the fifth at 250), then the rows of values A (270) and B (290).
    const float switch4 = 230.0f;
    // The numbers are the middles of the rows. The swap toggle takes 110 to 130, the space ends at
    // 140 and the heading at 160, so the first switch has its middle at 170 and the fifth, four
    // rows of 20 below, at 250.
    const float switch5 = 250.0f;
    const float sliderA = 270.0f;
    GUIRepaint();
    GUIClick(30.0f, switch5);
    EXPECT_TRUE(m_Panel->keywordSwitch5);
    EXPECT_FALSE(m_Panel->keywordSwitch4);
    GUIClick(30.0f, switch4);
    EXPECT_TRUE(m_Panel->keywordSwitch4);
    EXPECT_FALSE(m_Panel->keywordSwitch5);
    // Enabled: a click near the track's left end moves value A down.
    GUIClick(100.0f, sliderA);
    EXPECT_LT(m_Panel->valueA, 0.5f);
    // The value after the click is kept, since the later check is for no change at all and not for
    // a certain number.
    const float moved = m_Panel->valueA;
    GUIClick(30.0f, switch4);
    EXPECT_FALSE(m_Panel->keywordSwitch4);
    EXPECT_FALSE(m_Panel->keywordSwitch5);
    // This point lies far to the right of the earlier click, so an enabled slider would raise the
    // value. Equality with the kept value shows that the click was ignored.
    GUIClick(210.0f, sliderA);
    EXPECT_EQ(moved, m_Panel->valueA) << "both switches off: the slider is disabled";
}
