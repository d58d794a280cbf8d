/*
 * Draws an immediate-mode panel that edits keywords, values, texture and shaders on a list of
 * materials. Start picks the first texture and applies the defaults; from then on OnGUI redraws
 * the controls, which write straight into the fields, and a change in the settings column pushes
 * those fields to every material. Materials whose name contains a marker form a second group with
 * its own keyword, tint and swap shader. The mode flag selects which preview object is shown and
 * which controls are usable.
 */
#include "Game/Scene/GraphicsDebugPanel.h"

#include <algorithm>

#include "Game/Controls/OrbitPanZoomCamera.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/QualitySettings.h"
#include "ScriptingAPI/Core/Screen.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUIContent.h"
#include "ScriptingAPI/GUI/GUILayout.h"
#include "ScriptingAPI/GUI/GUILayoutUtility.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Rect.h"

using gamerequire::Require;
using VornaEngine::GUI;
using VornaEngine::GUILayout;
namespace SceneNames = GameNames::SceneScripts;

namespace debugpanel
{
// Makes a runtime string for a single call. The static reference holds only the latest string, so
// a returned pointer must not be kept across another call to Text, and one call should not take
// two of them.
System::String* Text(const char* text)
{
    static Managed::StaticRef<System::String> s_Last;
    s_Last = System::String::New(text);
    return s_Last.Get();
}

// One width option.
Managed::Ref<System::Array> Width(float width)
{
    Managed::Ref<System::Array> options = System::Array::New(VornaEngine::GUILayoutOption::StaticClass(), 1);
    options->SetRef(0, GUILayout::MakeSizeOption(width).Get());
    return options;
}

// The marker may stand anywhere in the name, and the name is read afresh on each call, so renaming
// a material moves it to the other group.
bool NameHasMarker(VornaEngine::Material& material)
{
    return System::String::ToUTF8(material.GetName().Get()).find(SceneNames::kPanelMarker) != core::string::npos;
}

VornaEngine::Material& MaterialAt(System::Array& materials, int32_t i)
{
    // The cast is unchecked: the array must hold nothing but materials.
    return Require(static_cast<VornaEngine::Material*>(materials.GetRef(i)));
}

// Looks in the current skin, so OnGUI has to set the skin before anything is drawn with a style.
VornaEngine::GUIStyle* Style(const char* name)
{
    return Require(GUI::GetCurrentSkin()).GetStyle(name);
}

// Returns the state after this pass and stores nothing; the caller has to assign the result.
bool Toggle(bool value, const char* label)
{
    return GUILayout::ToggleWithText(value, Text(label), nullptr);
}
}

void GraphicsDebugPanel::Construct()
{
    // Switch 4 starts on and switch 5 is not turned on here, which fits the rule that turning
    // either one on clears the other.
    keywordSwitch1 = keywordSwitch2 = keywordSwitch4 = keywordSwitch6 = true;
    valueA = 0.5f;
    valueB = 1.0f;
    valueC = 0.15f;
    angleY = 80.0f;
    angleX = 25.0f;
    markedSwitch = true;
}

void GraphicsDebugPanel::Start()
{
    viewScript = GetComponent<OrbitPanZoomCamera>();
    // The list needs at least one texture, as its first entry is taken without a check.
    currentTexture = Require(textures)[0];
    // Brings the materials in line with the defaults before a control is touched.
    ApplySettings();
}

void GraphicsDebugPanel::SetKeyword(VornaEngine::Material* material, bool on, const char* keyword)
{
    if (on)
        Require(material).EnableKeyword(debugpanel::Text(keyword));
    else
        Require(material).DisableKeyword(debugpanel::Text(keyword));
}

// Works in two passes: the first writes keywords and values to all materials, the second chooses a
// shader for each. The shader lookup takes the material itself, so its keywords must be complete
// by then.
void GraphicsDebugPanel::ApplySettings()
{
    System::Array& all = Require(materials);
    // The order must match kPanelDetailKeywords: entry 0 belongs to switch 3, entry 3 to switch 6.
    const bool detail[] = {keywordSwitch3, keywordSwitch4, keywordSwitch5, keywordSwitch6};
    for (int32_t i = 0; i < all.GetLength(); ++i)
    {
        VornaEngine::Material& material = debugpanel::MaterialAt(all, i);
        // Marked materials skip keyword 2, which is left as it stands on them, and get the marked
        // keyword at the end instead.
        const bool marked = debugpanel::NameHasMarker(material);
        SetKeyword(&material, keywordSwitch1, SceneNames::kPanelKeyword1);
        if (!marked)
            SetKeyword(&material, keywordSwitch2, SceneNames::kPanelKeyword2);
        for (int32_t k = 0; k < 4; ++k)
            SetKeyword(&material, detail[k], SceneNames::kPanelDetailKeywords[k]);
        SetKeyword(&material, textureSwitch, SceneNames::kPanelTextureKeyword);
        material.SetFloatByName(debugpanel::Text(SceneNames::kPanelValueC), valueC);
        material.SetTextureByName(debugpanel::Text(SceneNames::kPanelTexture), currentTexture.Get());
        material.SetFloatByName(debugpanel::Text(SceneNames::kPanelValueA), valueA);
        material.SetFloatByName(debugpanel::Text(SceneNames::kPanelValueB), valueB);
        if (marked)
            SetKeyword(&material, markedSwitch, SceneNames::kPanelMarkedKeyword);
    }
    for (int32_t i = 0; i < all.GetLength(); ++i)
    {
        VornaEngine::Material& material = debugpanel::MaterialAt(all, i);
        Managed::Ref<VornaEngine::Shader> shader = OrbitPanZoomCamera::FindKeywordShader(&material);
        // A material without a matching shader keeps its current one and is reported below; the
        // loop goes on with the rest.
        if (VornaEngine::Object::OperatorBool(shader.Get()))
        {
            material.SetShader(shader.Get());
            continue;
        }
        core::string line = SceneNames::kPanelNoShader;
        line += System::String::ToUTF8(material.GetName().Get());
        line += SceneNames::kPanelKeywordsText;
        Managed::Ref<System::Array> keywords = material.GetShaderKeywords();
        // A null keyword array counts as empty, so the line then ends after the heading text.
        for (int32_t k = 0; keywords && k < keywords->GetLength(); ++k)
        {
            // The comma goes before every entry but the first: two keywords A and B come out as
            // "A,B".
            if (k > 0)
                line += ",";
            line += System::String::ToUTF8(static_cast<System::String*>(keywords->GetRef(k)));
        }
        VornaEngine::Debug::LogErrorMessage(System::String::New(line).Get());
    }
}

void GraphicsDebugPanel::ApplyColoursAndSettings()
{
    // ApplySettings does not choose a tint, so the colours have to be set by a separate call.
    SetTintColours();
    ApplySettings();
}

void GraphicsDebugPanel::SetTintColours()
{
    System::Array& all = Require(materials);
    for (int32_t i = 0; i < all.GetLength(); ++i)
    {
        VornaEngine::Material& material = debugpanel::MaterialAt(all, i);
        // Marked materials get a half-transparent blue, the others white at a quarter opacity.
        const VornaEngine::Color tint =
            debugpanel::NameHasMarker(material) ? VornaEngine::Color{0.2f, 0.6f, 1.0f, 0.5f} : VornaEngine::Color{1.0f, 1.0f, 1.0f, 0.25f};
        material.SetColorByName(debugpanel::Text(SceneNames::kPanelTint), tint);
    }
}

// Unlike SetTintColours, this gives both groups the same opaque black.
void GraphicsDebugPanel::SetBlackTint()
{
    System::Array& all = Require(materials);
    for (int32_t i = 0; i < all.GetLength(); ++i)
        debugpanel::MaterialAt(all, i).SetColorByName(debugpanel::Text(SceneNames::kPanelTint), VornaEngine::Color{0.0f, 0.0f, 0.0f, 1.0f});
}

// Replaces only the shaders and leaves keywords and values alone. Both shaders are looked up once,
// ahead of the loop. ApplySettings undoes the swap for each material it finds a keyword shader
// for.
void GraphicsDebugPanel::SwapShaders()
{
    Managed::Ref<VornaEngine::Shader> plain = VornaEngine::Shader::Find(debugpanel::Text(SceneNames::kPanelSwapShader));
    Managed::Ref<VornaEngine::Shader> marked = VornaEngine::Shader::Find(debugpanel::Text(SceneNames::kPanelSwapShaderMarked));
    System::Array& all = Require(materials);
    for (int32_t i = 0; i < all.GetLength(); ++i)
    {
        VornaEngine::Material& material = debugpanel::MaterialAt(all, i);
        material.SetShader(debugpanel::NameHasMarker(material) ? marked.Get() : plain.Get());
    }
}

// Moves currentTexture through the list and wraps at both ends: with three textures, -1 from index
// 0 gives 2, and +1 from index 2 gives 0. The list must not be empty. Only the field changes here;
// the materials receive the texture from ApplySettings.
void GraphicsDebugPanel::StepTexture(int32_t direction)
{
    TextureList& list = Require(textures);
    const int32_t count = list.GetCount();
    // A current texture that is not in the list counts as index 0. If a texture is listed twice,
    // the first position is used.
    int32_t index = 0;
    for (int32_t i = 0; i < count; ++i)
        if (list[i].Get() == currentTexture.Get())
        {
            index = i;
            break;
        }
    index += direction;
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    currentTexture = list[index];
}

// Called on every GUI pass with the toggle's state, so it acts only on the change from off to on.
// Switch 5 is then cleared and the normal tints return. Turning the switch off changes neither
// switch 5 nor the tint, so both switches can be off together.
void GraphicsDebugPanel::SetSwitch4(bool on)
{
    const bool turnedOn = on && !keywordSwitch4;
    keywordSwitch4 = on;
    if (!turnedOn)
        return;
    keywordSwitch5 = false;
    SetTintColours();
}

void GraphicsDebugPanel::SetSwitch5(bool on)
{
    // The old value has to be read before the field is overwritten, or the change could not be
    // seen.
    const bool turnedOn = on && !keywordSwitch5;
    keywordSwitch5 = on;
    if (!turnedOn)
        return;
    // The mirror image of SetSwitch4, with the black tint in place of the normal ones.
    keywordSwitch4 = false;
    SetBlackTint();
}

// Keeps mode, the active preview and the camera pivot in step. Changing mode elsewhere would leave
// the camera turning around a hidden object.
void GraphicsDebugPanel::ShowPreview(bool first)
{
    mode = first;
    Require(preview1).SetActive(first);
    Require(preview2).SetActive(!first);
    Require(viewScript).Pivot = (first ? preview1 : preview2)->GetTransform();
}

void GraphicsDebugPanel::DrawModeButtons(float width)
{
    // Anchored to the right edge with a margin of 20: at a width of 1000 the area runs from 690 to
    // 980.
    GUILayout::BeginAreaInRect(VornaEngine::Rect{width - 310.0f, 20.0f, 290.0f, 30.0f});
    GUILayout::BeginHorizontalGroup(nullptr);
    // The button of the current mode gets the "on" style; the first button stands for mode false,
    // the second for mode true.
    if (GUILayout::ButtonWithTextAndStyle(debugpanel::Text(SceneNames::kPanelModeA), debugpanel::Style(mode ? SceneNames::kPanelStyleOff : SceneNames::kPanelStyleOn), nullptr))
        ShowPreview(false);
    if (GUILayout::ButtonWithTextAndStyle(debugpanel::Text(SceneNames::kPanelModeB), debugpanel::Style(mode ? SceneNames::kPanelStyleOn : SceneNames::kPanelStyleOff), nullptr))
        ShowPreview(true);
    GUILayout::EndHorizontalGroup();
    GUILayout::EndArea();
}

void GraphicsDebugPanel::DrawMarkedToggles(float width, float height)
{
    // Sits between the mode buttons and the quality row: at a height of 600 it covers 55 to 525,
    // while the row starts at 540. The area is opened and closed even when mode is false and it
    // stays empty.
    GUILayout::BeginAreaInRect(VornaEngine::Rect{width - 310.0f, 55.0f, 290.0f, height - 130.0f});
    if (mode)
    {
        // Two exclusive toggles: the first shows the switch's inverse.
        if (debugpanel::Toggle(!markedSwitch, SceneNames::kPanelMarkedOff) && markedSwitch)
            markedSwitch = false;
        // Reads markedSwitch after the first toggle may have cleared it, so both agree within the
        // pass. Clicking the toggle that is already on changes nothing, so one of the two is
        // always selected.
        if (debugpanel::Toggle(markedSwitch, SceneNames::kPanelMarkedOn) && !markedSwitch)
            markedSwitch = true;
        GUILayout::LabelWithTextAndStyle(debugpanel::Text(SceneNames::kPanelMarkedNote), debugpanel::Style(SceneNames::kPanelStyleNote), nullptr);
    }
    GUILayout::EndArea();
}

void GraphicsDebugPanel::DrawQualityRow(float width, float height)
{
    GUILayout::BeginAreaInRect(VornaEngine::Rect{width - 210.0f, height - 60.0f, 190.0f, 50.0f});
    GUILayout::BeginHorizontalGroup(nullptr);
    using VornaEngine::QualitySettings;
    if (GUILayout::ButtonWithText(debugpanel::Text(SceneNames::kPanelLower), debugpanel::Width(26.0f).Get()))
        QualitySettings::DecreaseLevel(true);
    Managed::Ref<System::Array> names = QualitySettings::GetNames();
    // The level is read after the lower button has been handled, so a decrease is already
    // reflected in this name. The names array is indexed by the level.
    GUILayout::LabelWithTextAndStyle(static_cast<System::String*>(Require(names).GetRef(QualitySettings::GetQualityLevel())),
                                     debugpanel::Style(SceneNames::kPanelStyleNote), nullptr);
    if (GUILayout::ButtonWithText(debugpanel::Text(SceneNames::kPanelHigher), debugpanel::Width(26.0f).Get()))
        QualitySettings::IncreaseLevel(true);
    GUILayout::EndHorizontalGroup();
    GUILayout::EndArea();
}

// Draws the column in two parts, each with its own change check: first the material settings, then
// the angles of the turned object. The enabled state is global to the GUI, so it is set again
// before each group that needs a different condition.
void GraphicsDebugPanel::DrawSettingsColumn(float width, float height)
{
    using debugpanel::Text;
    using debugpanel::Toggle;
    GUILayout::BeginAreaInRect(VornaEngine::Rect{20.0f, 110.0f, width - 40.0f, height - 40.0f});
    GUILayout::BeginVerticalGroup(nullptr);
    // Drops changes reported by controls drawn earlier, so the check further down covers only the
    // ones from here on.
    GUI::SetChanged(false);
    core::string swapLabel = SceneNames::kPanelSwapLabel;
    swapLabel += mode ? SceneNames::kPanelSwapWordB : SceneNames::kPanelSwapWordA;
    shaderSwapMode = Toggle(shaderSwapMode, swapLabel.c_str());
    GUILayout::AddSpace(10.0f);
    // While shader swap is on, the settings below are shown but cannot be edited; the swap toggle
    // itself stays usable.
    GUI::SetEnabled(!shaderSwapMode);
    GUILayout::LabelWithText(Text(SceneNames::kPanelKeywordsHeading), nullptr);
    keywordSwitch1 = Toggle(keywordSwitch1, SceneNames::kPanelKeyword1);
    GUI::SetEnabled(!shaderSwapMode && !mode);
    // In mode true the toggle is drawn off and disabled, and its result is thrown away.
    // keywordSwitch2 therefore keeps its value for the return to the other mode.
    const bool second = Toggle(mode ? false : keywordSwitch2, SceneNames::kPanelKeyword2);
    if (!mode)
        keywordSwitch2 = second;
    GUI::SetEnabled(!shaderSwapMode);
    keywordSwitch3 = Toggle(keywordSwitch3, SceneNames::kPanelDetailKeywords[0]);
    // Switch 4 is handled before the next line reads switch 5. If 5 was on and the user turns 4
    // on, 5 is already false when its toggle is drawn, so it is not switched back on.
    SetSwitch4(Toggle(keywordSwitch4, SceneNames::kPanelDetailKeywords[1]));
    SetSwitch5(Toggle(keywordSwitch5, SceneNames::kPanelDetailKeywords[2]));
    GUI::SetEnabled(!shaderSwapMode && SlidersEnabled());
    // Both sliders share one body; the address of the field decides which label is shown.
    for (float* value : {&valueA, &valueB})
    {
        GUILayout::BeginHorizontalGroup(nullptr);
        GUILayout::LabelWithText(Text(value == &valueA ? SceneNames::kPanelValueALabel : SceneNames::kPanelValueBLabel), debugpanel::Width(70.0f).Get());
        *value = GUILayout::SliderWithSkinStyles(*value, 0.0f, 1.0f, debugpanel::Width(130.0f).Get());
        GUILayout::EndHorizontalGroup();
    }
    GUI::SetEnabled(!shaderSwapMode);
    keywordSwitch6 = Toggle(keywordSwitch6, SceneNames::kPanelDetailKeywords[3]);
    GUILayout::AddSpace(6.0f);
    GUILayout::LabelWithText(Text(SceneNames::kPanelTextureHeading), nullptr);
    textureSwitch = Toggle(textureSwitch, SceneNames::kPanelTextureKeyword);
    // The texture picker and the value C slider below are alternatives: textureSwitch enables one
    // and disables the other.
    GUI::SetEnabled(!shaderSwapMode && textureSwitch);
    GUILayout::BeginHorizontalGroup(nullptr);
    VornaEngine::Rect shown = VornaEngine::GUILayoutUtility::GetRectOfSize(200.0f, 20.0f, nullptr);
    // Shifts only the drawn image down; the space reserved in the layout stays where it was.
    shown.y += 4.0f;
    GUI::LabelWithStyle(shown, VornaEngine::GUIContent::TempFromImage(currentTexture.Get()), Require(GUI::GetCurrentSkin()).GetLabel());
    if (GUILayout::ButtonWithText(Text(SceneNames::kPanelLower), debugpanel::Width(26.0f).Get()))
        StepTexture(-1);
    if (GUILayout::ButtonWithText(Text(SceneNames::kPanelHigher), debugpanel::Width(26.0f).Get()))
        StepTexture(1);
    GUILayout::EndHorizontalGroup();
    GUI::SetEnabled(!shaderSwapMode && !textureSwitch);
    GUILayout::BeginHorizontalGroup(nullptr);
    GUILayout::LabelWithText(Text(SceneNames::kPanelValueCLabel), debugpanel::Width(85.0f).Get());
    // The slider stops at 0.01, so it cannot set value C to zero.
    valueC = GUILayout::SliderWithSkinStyles(valueC, 0.01f, 1.0f, debugpanel::Width(115.0f).Get());
    GUILayout::EndHorizontalGroup();
    // The angle controls stay usable in swap mode, and the disabled state does not carry over to
    // whatever is drawn next.
    GUI::SetEnabled(true);
    if (GUI::GetChanged())
    {
        // Turning swap mode off also lands here, and ApplySettings then looks up the keyword
        // shaders again.
        if (shaderSwapMode)
            SwapShaders();
        else
            ApplySettings();
    }

    // Cleared a second time so that only the angle sliders trigger the rotation; otherwise any
    // toggle above would also turn the object.
    GUI::SetChanged(false);
    GUILayout::AddSpace(10.0f);
    GUILayout::LabelWithText(Text(SceneNames::kPanelAnglesHeading), nullptr);
    angleY = GUILayout::SliderWithSkinStyles(angleY, 0.0f, 360.0f, debugpanel::Width(200.0f).Get());
    angleX = GUILayout::SliderWithSkinStyles(angleX, 0.0f, 360.0f, debugpanel::Width(200.0f).Get());
    GUILayout::AddSpace(4.0f);
    for (const char* note : SceneNames::kPanelNotes)
        GUILayout::LabelWithTextAndStyle(Text(note), debugpanel::Style(SceneNames::kPanelStyleNote), nullptr);
    if (GUI::GetChanged())
    {
        VornaEngine::Transform& turned = Require(Require(turnedObject).GetTransform());
        // Both angles are written together and the object's own z is kept. If angleY is moved to
        // 90 first, the object also takes angleX, 25 by default.
        turned.SetEulerAngles(VornaEngine::Vector3{angleX, angleY, turned.GetEulerAngles().z});
    }
    GUILayout::EndVerticalGroup();
    GUILayout::EndArea();
}

void GraphicsDebugPanel::OnGUI()
{
    // Must come first, because the draw methods fetch their styles from the current skin.
    GUI::SetSkin(skin.Get());
    // The size is read on each pass, so the areas follow a resized screen.
    const float width = static_cast<float>(VornaEngine::Screen::GetWidth());
    const float height = static_cast<float>(VornaEngine::Screen::GetHeight());
    DrawModeButtons(width);
    DrawMarkedToggles(width, height);
    DrawQualityRow(width, height);
    DrawSettingsColumn(width, height);
}

VORNA_CLASS_BEGIN(GraphicsDebugPanel, "", "GraphicsDebugPanel", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(materials).Public();
    VORNA_FIELD(textures).Public();
    VORNA_FIELD(skin).Public();
    VORNA_FIELD(turnedObject).Public();
    VORNA_FIELD(preview1).Public();
    VORNA_FIELD(preview2).Public();
    // The fields from here on are filled by Construct, Start or the controls. The six above are
    // only read in this class and have to be supplied from outside.
    VORNA_FIELD(shaderSwapMode);
    VORNA_FIELD(keywordSwitch1);
    VORNA_FIELD(keywordSwitch2);
    VORNA_FIELD(keywordSwitch3);
    VORNA_FIELD(keywordSwitch4);
    VORNA_FIELD(keywordSwitch5);
    VORNA_FIELD(keywordSwitch6);
    VORNA_FIELD(valueA);
    VORNA_FIELD(valueB);
    VORNA_FIELD(textureSwitch);
    VORNA_FIELD(currentTexture);
    VORNA_FIELD(valueC);
    VORNA_FIELD(angleY);
    VORNA_FIELD(angleX);
    VORNA_FIELD(mode);
    VORNA_FIELD(markedSwitch);
    VORNA_FIELD(viewScript);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnGUI);
    VORNA_METHOD(ApplyColoursAndSettings);
    VORNA_METHOD(ApplySettings);
    VORNA_METHOD(SetTintColours);
    VORNA_METHOD(SetBlackTint);
    VORNA_METHOD(SwapShaders);
    VORNA_METHOD(StepTexture);
VORNA_CLASS_END
