/*
 * Turns a string and its font settings into glyph quads and reports the size the text would like
 * to have. Setters compare, store and mark geometry or layout dirty. On a rebuild OnPopulateMesh
 * has the display generator lay the text out in pixels, then scales the vertices back to canvas
 * units and pushes them four at a time. A second generator does the measuring for layout, with
 * settings from the same BuildGenerationSettings. The text is registered with the font tracker
 * while enabled, so that a rebuilt font leads to new geometry.
 */
#include "ScriptingAPI/UI/Graphics/Text.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Events/UIAssembly.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/FontRebuildTracker.h"
#include "ScriptingAPI/UI/Graphics/InterfaceCalls.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"
#include "ScriptingAPI/UI/RectTransform.h"

namespace VornaEngine::UI
{
void Text::Construct()
{
    m_FontSettings = FontSettings::CreateDefault();
    m_ShownText = System::String::New("");
    // Both generators stay null until their getters are first called.
    m_DisplayGenerator = nullptr;
    m_LayoutGenerator = nullptr;
    m_SuppressFontRebuildNotice = false;
    for (UIVertex& vertex : m_QuadScratch)
        vertex = UIVertex{};
    MaskableGraphicElement::Construct();
    // Comes after the base Construct, so that nothing set there can replace it.
    SetPopulateThroughMesh(false);
}

template<class T, class Get, class Set>
bool Text::ChangeSetting(T value, Get get, Set set)
{
    // Reads and writes through the given member pointers and returns true only if the value was
    // stored, which tells the setters whether to mark anything.
    FontSettings& settings = *m_FontSettings;
    if ((settings.*get)() == value)
        return false;
    (settings.*set)(value);
    return true;
}

void Text::SetFontAsset(Font* value)
{
    if (VornaEngine::Object::OperatorEquals(GetFontAsset(), value))
        return;
    // Unregistering happens while the old font is still set, and registering once the new one is,
    // so on both calls the tracker sees this text with the font that the call concerns.
    FontRebuildTracker::Unregister(this);
    m_FontSettings->SetFontAsset(value);
    FontRebuildTracker::Register(this);
    MarkAllDirty();
}

// Defines one setter per setting. TextSize, for example, becomes Text::SetTextSize and needs
// GetTextSize and SetTextSize on FontSettings. Both geometry and layout are marked, as these
// settings can change the measured size as well as the glyphs.
#define VORNA_TEXT_SETTING(Name, Type)                                                           \
    void Text::Set##Name(Type value)                                                             \
    {                                                                                            \
        if (!ChangeSetting(value, &FontSettings::Get##Name, &FontSettings::Set##Name))           \
            return;                                                                              \
        MarkGeometryDirty();                                                                     \
        MarkLayoutDirty();                                                                       \
    }
VORNA_TEXT_SETTING(MarkupEnabled, bool)
VORNA_TEXT_SETTING(AutoSize, bool)
VORNA_TEXT_SETTING(AutoSizeMin, int32_t)
VORNA_TEXT_SETTING(AutoSizeMax, int32_t)
VORNA_TEXT_SETTING(Anchor, int32_t)
VORNA_TEXT_SETTING(TextSize, int32_t)
VORNA_TEXT_SETTING(WidthOverflow, WidthOverflowMode)
VORNA_TEXT_SETTING(HeightOverflow, HeightOverflowMode)
VORNA_TEXT_SETTING(LineHeightScale, float)
VORNA_TEXT_SETTING(TextStyle, int32_t)
#undef VORNA_TEXT_SETTING

void Text::SetAlignToGlyphBounds(bool value)
{
    // Only the geometry is marked here, so this setter stands outside the macro.
    if (ChangeSetting(value, &FontSettings::GetAlignToGlyphBounds, &FontSettings::SetAlignToGlyphBounds))
        MarkGeometryDirty();
}

void Text::SetShownText(System::String* value)
{
    // Null and the empty string count as the same value, and an empty string is what gets stored
    // for either.
    const bool empty = value == nullptr || value->GetLength() == 0;
    if (empty)
    {
        if (m_ShownText == nullptr || m_ShownText->GetLength() == 0)
            return;
        m_ShownText = System::String::New("");
        MarkGeometryDirty();
        return;
    }
    // Compares the characters, so a different string object with the same content triggers no
    // rebuild.
    if (m_ShownText != nullptr && m_ShownText->Equals(value))
        return;
    m_ShownText = value;
    MarkGeometryDirty();
    MarkLayoutDirty();
}

TextGenerator* Text::GetDisplayGenerator()
{
    if (m_DisplayGenerator == nullptr)
    {
        // The length only matters at creation: a generator made for a short text is kept when the
        // text grows.
        const int32_t length = m_ShownText != nullptr ? m_ShownText->GetLength() : 0;
        m_DisplayGenerator = length != 0 ? Managed::New<TextGenerator>(length) : Managed::New<TextGenerator>();
    }
    return m_DisplayGenerator.Get();
}

TextGenerator* Text::GetLayoutGenerator()
{
    if (m_LayoutGenerator == nullptr)
        m_LayoutGenerator = Managed::New<TextGenerator>();
    return m_LayoutGenerator.Get();
}

// The font's own texture comes first, because it holds the glyphs. Next is the assigned material,
// whose main texture is returned even if it is null, and last the base class's choice.
Managed::Ref<Texture> Text::GetDisplayTexture()
{
    if (Font* font = GetFontAsset(); VornaEngine::Object::OperatorBool(font))
    {
        Managed::Ref<Material> material = Managed::Cast<Material>(font->GetMaterial().Get());
        if (VornaEngine::Object::OperatorBool(material.Get()))
            if (Managed::Ref<Texture> main = material->GetMainTexture(); VornaEngine::Object::OperatorBool(main.Get()))
                return main;
    }
    if (VornaEngine::Object::OperatorBool(m_AssignedMaterial.Get()))
        return m_AssignedMaterial->GetMainTexture();
    return MaskableGraphicElement::GetDisplayTexture();
}

// The number of generator pixels in one canvas unit. Generated positions and measured sizes are
// divided by it, so it must match the scale factor in the settings.
float Text::GetGlyphPixelsPerUnit()
{
    Canvas* canvas = GetOwningCanvas();
    if (!VornaEngine::Object::OperatorBool(canvas))
        return 1.0f;
    Font* font = GetFontAsset();
    // A dynamic font can make glyphs at any size, so the canvas scale alone decides.
    if (!VornaEngine::Object::OperatorBool(font) || font->GetDynamic())
        return canvas->GetScaleFactor();
    const int32_t textSize = GetTextSize();
    const int32_t fontSize = font->GetFontSize();
    // Keeps a zero size from causing a division by zero here or, through a result of 0, in the
    // callers.
    if (textSize < 1 || fontSize < 1)
        return 1.0f;
    // A fixed font of size 32 shown at text size 16 has 2 pixels per unit, so its glyphs are drawn
    // at half size.
    return float(fontSize) / float(textSize);
}

TextGenerationSettings Text::BuildGenerationSettings(Vector2 extents)
{
    // Value-initialized, so the three sizes below stay 0 when the font is missing or not dynamic.
    TextGenerationSettings settings{};
    Font* font = GetFontAsset();
    // A font that is missing or not dynamic is laid out at its own size.
    if (VornaEngine::Object::OperatorBool(font) && font->GetDynamic())
    {
        settings.fontSize = GetTextSize();
        settings.bestFitMinSize = GetAutoSizeMin();
        settings.bestFitMaxSize = GetAutoSizeMax();
    }
    settings.anchor = GetAnchor();
    settings.alignToGeometry = GetAlignToGlyphBounds();
    settings.scaleFactor = GetGlyphPixelsPerUnit();
    settings.color = GetTintColor();
    settings.font = font;
    settings.pivot = GetOwnRectTransform()->GetPivot();
    settings.richText = GetMarkupEnabled();
    settings.lineSpacing = GetLineHeightScale();
    settings.fontStyle = GetTextStyle();
    settings.bestFit = GetAutoSize();
    settings.computeBounds = false;
    settings.horizontalOverflowMode = int32_t(GetWidthOverflow());
    settings.verticalOverflowMode = int32_t(GetHeightOverflow());
    settings.extents = extents;
    settings.generateOutsideExtents = false;
    return settings;
}

Vector2 Text::AnchorToPivot(int32_t anchor)
{
    // Row by row from the top left, with y pointing up: 0 is (0, 1), 4 the centre (0.5, 0.5) and 8
    // is (1, 0). An anchor outside 0 to 8 gives the bottom left corner.
    static constexpr Vector2 kPivots[9] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {0.5f, 0.5f},
                                           {1.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}};
    return anchor >= 0 && anchor < 9 ? kPivots[anchor] : Vector2{0.0f, 0.0f};
}

void Text::RefreshAfterFontRebuild()
{
    if (!VornaEngine::Object::OperatorBool(this) || m_SuppressFontRebuildNotice)
        return;
    // Invalidated even if the text is not operating now, so that a later rebuild does not reuse
    // glyph coordinates from the old font texture.
    GetDisplayGenerator()->Invalidate();
    if (!IsOperating())
        return;
    // During a rebuild pass the geometry is updated at once; outside one it is marked and left to
    // the next pass.
    if (CanvasRebuildRegistry::IsGraphicPassRunning() || CanvasRebuildRegistry::IsLayoutPassRunning())
        UpdateGeometry();
    else
        MarkAllDirty();
}

void Text::AssignBuiltinFont()
{
    // Going through SetFontAsset also updates the tracker registration and marks the text dirty.
    SetFontAsset(Resources::GetBuiltinResourceOf<Font>(System::String::New(Texts::kBuiltinFontName).Get()).Get());
}

void Text::UpdateGeometry()
{
    // Without a font the base update is skipped, so this call leaves the existing geometry as it
    // was.
    if (VornaEngine::Object::OperatorEquals(GetFontAsset(), nullptr))
        return;
    MaskableGraphicElement::UpdateGeometry();
}

void Text::OnPopulateMesh(VertexHelper* vertices)
{
    if (VornaEngine::Object::OperatorEquals(GetFontAsset(), nullptr))
        return;
    // The generator may rebuild the font's texture; this text is rebuilding already.
    struct SuppressNotice
    {
        // The flag is cleared by the destructor, so it is reset on every way out of the method, an
        // exception included. Left set, it would make RefreshAfterFontRebuild ignore all later
        // rebuilds.
        bool& flag;
        explicit SuppressNotice(bool& f) : flag(f) { flag = true; }
        ~SuppressNotice() { flag = false; }
    } suppress(m_SuppressFontRebuildNotice);
    RectTransform* rectTransform = GetOwnRectTransform();
    const TextGenerationSettings settings = BuildGenerationSettings(rectTransform->GetRect().GetSize());
    TextGenerator* generator = GetDisplayGenerator();
    generator->PopulateIfChanged(GetShownText().Get(), settings);
    const Rect rect = rectTransform->GetRect();
    const Vector2 pivot = AnchorToPivot(GetAnchor());
    // The anchor's point within the rectangle: with x from -50 to 50, a centred anchor gives x = 0
    // and a right one x = 50.
    const Vector2 reference{Mathf::LerpClamped(rect.GetXMin(), rect.GetXMax(), pivot.x),
                            Mathf::LerpClamped(rect.GetYMin(), rect.GetYMax(), pivot.y)};
    // How far that point lies from the pixel grid. If 10.3 snaps to 10, the whole text moves by
    // -0.3, keeping the glyphs' distances to each other.
    const Vector2 offset = SnapPointToPixels(reference) - reference;
    const bool moved = offset != Vector2{0.0f, 0.0f};
    Managed::Ref<TextGenerator::ListOf<UIVertex>> generated = generator->GetVertexList();
    const float unitsPerPixel = 1.0f / GetGlyphPixelsPerUnit();
    // The generator's last four vertices are never drawn.
    const int32_t count = generated->GetCount() - 4;
    // Emptied before the loop, so a text with four generated vertices or fewer ends up with no
    // geometry. Twelve vertices leave 8 to draw, which is two quads.
    vertices->ResetStreams();
    for (int32_t i = 0; i < count; ++i)
    {
        // The remainder of i divided by 4, so vertex 7 fills slot 3 and completes the second quad.
        // The scratch array is then reused for the next one.
        const int32_t slot = i & 3;
        UIVertex& vertex = m_QuadScratch[slot];
        vertex = (*generated)[i];
        // Scaling comes before the shift, because the offset is already in canvas units. At 2
        // pixels per unit, 30 becomes 15.
        vertex.position = vertex.position * unitsPerPixel;
        if (moved)
        {
            vertex.position.x += offset.x;
            vertex.position.y += offset.y;
        }
        if (slot == 3)
            vertices->PushQuad(m_QuadScratch);
    }
}

void Text::OnEnable()
{
    MaskableGraphicElement::OnEnable();
    // The text hears of no font rebuilds while it is disabled, so a layout kept from before may no
    // longer fit the font's texture.
    GetDisplayGenerator()->Invalidate();
    FontRebuildTracker::Register(this);
}

void Text::OnDisable()
{
    // Unregistered first, so the tracker no longer holds this text while the base class shuts it
    // down.
    FontRebuildTracker::Unregister(this);
    MaskableGraphicElement::OnDisable();
}

float Text::GetIdealWidth()
{
    // Zero extents, as the ideal width does not depend on the rectangle's present size. A measured
    // 240 pixels at 2 pixels per unit gives 120.
    const TextGenerationSettings settings = BuildGenerationSettings(Vector2{0.0f, 0.0f});
    return GetLayoutGenerator()->GetPreferredWidth(m_ShownText.Get(), settings) / GetGlyphPixelsPerUnit();
}

float Text::GetIdealHeight()
{
    // The height depends on where lines wrap, so the present width is passed in. The answer
    // therefore holds only for that width, which must be settled first.
    const TextGenerationSettings settings = BuildGenerationSettings(Vector2{GetOwnRectTransform()->GetRect().width, 0.0f});
    return GetLayoutGenerator()->GetPreferredHeight(m_ShownText.Get(), settings) / GetGlyphPixelsPerUnit();
}
}

using namespace VornaEngine::UI;

VORNA_CLASS_BEGIN(Text, "VornaEngine.UI", "Text", GetUIAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>(Texts::kTextMenu, 10);
    VORNA_UI_IMPLEMENTS(ILayoutSizeSource);
    VORNA_FIELD(m_FontSettings).Attribute<VornaEngine::SerializeField>();
    VORNA_FIELD(m_ShownText).Attribute<VornaEngine::SerializeField>();
    // Registered without SerializeField, unlike the settings and the string above, from which the
    // getters can create the generators again.
    VORNA_FIELD(m_DisplayGenerator);
    VORNA_FIELD(m_LayoutGenerator);
    VORNA_FIELD(m_SuppressFontRebuildNotice);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_fontAsset", GetFontAsset);
    VORNA_NAMED_METHOD("set_fontAsset", SetFontAsset);
    VORNA_NAMED_METHOD("get_markupEnabled", GetMarkupEnabled);
    VORNA_NAMED_METHOD("set_markupEnabled", SetMarkupEnabled);
    VORNA_NAMED_METHOD("get_autoSize", GetAutoSize);
    VORNA_NAMED_METHOD("set_autoSize", SetAutoSize);
    VORNA_NAMED_METHOD("get_autoSizeMin", GetAutoSizeMin);
    VORNA_NAMED_METHOD("set_autoSizeMin", SetAutoSizeMin);
    VORNA_NAMED_METHOD("get_autoSizeMax", GetAutoSizeMax);
    VORNA_NAMED_METHOD("set_autoSizeMax", SetAutoSizeMax);
    VORNA_NAMED_METHOD("get_anchor", GetAnchor);
    VORNA_NAMED_METHOD("set_anchor", SetAnchor);
    VORNA_NAMED_METHOD("get_textSize", GetTextSize);
    VORNA_NAMED_METHOD("set_textSize", SetTextSize);
    VORNA_NAMED_METHOD("get_widthOverflow", GetWidthOverflow);
    VORNA_NAMED_METHOD("set_widthOverflow", SetWidthOverflow);
    VORNA_NAMED_METHOD("get_heightOverflow", GetHeightOverflow);
    VORNA_NAMED_METHOD("set_heightOverflow", SetHeightOverflow);
    VORNA_NAMED_METHOD("get_lineHeightScale", GetLineHeightScale);
    VORNA_NAMED_METHOD("set_lineHeightScale", SetLineHeightScale);
    VORNA_NAMED_METHOD("get_textStyle", GetTextStyle);
    VORNA_NAMED_METHOD("set_textStyle", SetTextStyle);
    VORNA_NAMED_METHOD("get_alignToGlyphBounds", GetAlignToGlyphBounds);
    VORNA_NAMED_METHOD("set_alignToGlyphBounds", SetAlignToGlyphBounds);
    VORNA_NAMED_METHOD("get_shownText", GetShownText).Virtual();
    VORNA_NAMED_METHOD("set_shownText", SetShownText).Virtual();
    VORNA_NAMED_METHOD("get_displayGenerator", GetDisplayGenerator);
    VORNA_NAMED_METHOD("get_layoutGenerator", GetLayoutGenerator);
    VORNA_NAMED_METHOD("get_displayTexture", GetDisplayTexture).Override();
    VORNA_NAMED_METHOD("get_glyphPixelsPerUnit", GetGlyphPixelsPerUnit);
    VORNA_METHOD(BuildGenerationSettings);
    VORNA_METHOD(AnchorToPivot);
    VORNA_METHOD(RefreshAfterFontRebuild);
    VORNA_METHOD(AssignBuiltinFont);
    VORNA_METHOD(UpdateGeometry).Override();
    // The cast selects the VertexHelper overload of OnPopulateMesh for the override.
    c.Method<static_cast<void (Self::*)(VertexHelper*)>(&Self::OnPopulateMesh)>("OnPopulateMesh").Override();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDisable).Override();
    VORNA_UI_SIZE_SOURCE_METHODS();
VORNA_CLASS_END
