// VornaEngine.UI.Text: a string in a font on a canvas. Its font settings and its rect become the
// engine text generator's settings; the generator's glyph quads are copied into the vertex
// helper, converted from font pixels into canvas units and, on pixel-perfect canvases, moved by
// the sub-pixel offset that puts the anchor point on a pixel. It draws with the font's glyph
// texture and rebuilds when the engine rebuilds that texture. It reports its preferred size,
// measured by a second generator so the displayed layout is kept.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Graphics/UIVertex.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Text/TextGenerationSettings.h"
#include "ScriptingAPI/UI/Graphics/FontSettings.h"
#include "ScriptingAPI/UI/Graphics/MaskableGraphicElement.h"
#include "ScriptingAPI/UI/Layout/LayoutInterfaces.h"

namespace VornaEngine
{
class Font;
class TextGenerator;
}

namespace VornaEngine::UI
{
class Text : public MaskableGraphicElement
{
    VORNA_CLASS(Text, MaskableGraphicElement)
public:
    void Construct();

    // The same font (a destroyed one counts as null) does nothing; another moves the text's
    // registration with the rebuild tracker (also while disabled) and marks everything.
    Font* GetFontAsset() const { return m_FontSettings->GetFontAsset(); }
    void SetFontAsset(Font* value);
    // These mark geometry and layout on a change.
    bool GetMarkupEnabled() const { return m_FontSettings->GetMarkupEnabled(); }
    void SetMarkupEnabled(bool value);
    bool GetAutoSize() const { return m_FontSettings->GetAutoSize(); }
    void SetAutoSize(bool value);
    int32_t GetAutoSizeMin() const { return m_FontSettings->GetAutoSizeMin(); }
    void SetAutoSizeMin(int32_t value);
    int32_t GetAutoSizeMax() const { return m_FontSettings->GetAutoSizeMax(); }
    void SetAutoSizeMax(int32_t value);
    int32_t GetAnchor() const { return m_FontSettings->GetAnchor(); }
    void SetAnchor(int32_t value);
    int32_t GetTextSize() const { return m_FontSettings->GetTextSize(); }
    void SetTextSize(int32_t value);
    WidthOverflowMode GetWidthOverflow() const { return m_FontSettings->GetWidthOverflow(); }
    void SetWidthOverflow(WidthOverflowMode value);
    HeightOverflowMode GetHeightOverflow() const { return m_FontSettings->GetHeightOverflow(); }
    void SetHeightOverflow(HeightOverflowMode value);
    float GetLineHeightScale() const { return m_FontSettings->GetLineHeightScale(); }
    void SetLineHeightScale(float value);
    int32_t GetTextStyle() const { return m_FontSettings->GetTextStyle(); }
    void SetTextStyle(int32_t value);
    // Marks the geometry only.
    bool GetAlignToGlyphBounds() const { return m_FontSettings->GetAlignToGlyphBounds(); }
    void SetAlignToGlyphBounds(bool value);

    virtual Managed::Ref<System::String> GetShownText() { return m_ShownText; }
    // Null or empty empties the text (geometry marked only); another text marks geometry and layout.
    virtual void SetShownText(System::String* value);

    TextGenerator* GetDisplayGenerator();
    TextGenerator* GetLayoutGenerator();
    Managed::Ref<Texture> GetDisplayTexture() override;
    // Font pixels per canvas unit.
    float GetGlyphPixelsPerUnit();
    TextGenerationSettings BuildGenerationSettings(Vector2 extents);
    // The pivot of a text anchor (0 upper left … 8 lower right); (0, 0) for any other value.
    static Vector2 AnchorToPivot(int32_t anchor);
    void RefreshAfterFontRebuild();
    void AssignBuiltinFont();
    void UpdateGeometry() override;
    void OnPopulateMesh(VertexHelper* vertices) override;
    using MaskableGraphicElement::OnPopulateMesh;

    void OnEnable() override;
    void OnDisable() override;

    VORNA_UI_CONTENT_SIZE_SOURCE()
    // The text's width unwrapped, in canvas units.
    float GetIdealWidth();
    // The text's height wrapped at the rect's width (as its overflow says), in canvas units.
    float GetIdealHeight();

    Managed::Ref<FontSettings> m_FontSettings;
    Managed::Ref<System::String> m_ShownText;
    Managed::Ref<TextGenerator> m_DisplayGenerator;
    Managed::Ref<TextGenerator> m_LayoutGenerator;
    bool m_SuppressFontRebuildNotice = false;
    UIVertex m_QuadScratch[4]{};

private:
    // Stores through the settings' accessors; true when the value changed.
    template<class T, class Get, class Set>
    bool ChangeSetting(T value, Get get, Set set);
};
}
