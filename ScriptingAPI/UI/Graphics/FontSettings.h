// VornaEngine.UI.FontSettings: how a text element sets its text: font, size, style, the range
// automatic sizing may choose from, the anchor in the rect, markup, what happens to lines that
// do not fit the rect's width or height, and the line height factor. The accessors store
// without checks; after a load the sizes are clamped so that 0 ≤ minimum ≤ size ≤ maximum ≤ 300.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace VornaEngine
{
class Font;
}

namespace VornaEngine::UI
{
enum class WidthOverflowMode : int32_t
{
    WrapLines = 0,
    SpillWidth = 1,
};

enum class HeightOverflowMode : int32_t
{
    ClipLines = 0,
    SpillHeight = 1,
};

class FontSettings : public System::Object
{
    VORNA_CLASS(FontSettings, System::Object)
public:
    static constexpr int32_t kLargestTextSize = 300;

    static Managed::Ref<FontSettings> CreateDefault();

    Font* GetFontAsset() const { return m_FontAsset.Get(); }
    void SetFontAsset(Font* value) { m_FontAsset = value; }
    int32_t GetTextSize() const { return m_TextSize; }
    void SetTextSize(int32_t value) { m_TextSize = value; }
    int32_t GetTextStyle() const { return m_TextStyle; }
    void SetTextStyle(int32_t value) { m_TextStyle = value; }
    bool GetAutoSize() const { return m_AutoSize; }
    void SetAutoSize(bool value) { m_AutoSize = value; }
    int32_t GetAutoSizeMin() const { return m_AutoSizeMin; }
    void SetAutoSizeMin(int32_t value) { m_AutoSizeMin = value; }
    int32_t GetAutoSizeMax() const { return m_AutoSizeMax; }
    void SetAutoSizeMax(int32_t value) { m_AutoSizeMax = value; }
    // The text anchor: 0 upper left … 8 lower right, row by row.
    int32_t GetAnchor() const { return m_Anchor; }
    void SetAnchor(int32_t value) { m_Anchor = value; }
    bool GetAlignToGlyphBounds() const { return m_AlignToGlyphBounds; }
    void SetAlignToGlyphBounds(bool value) { m_AlignToGlyphBounds = value; }
    bool GetMarkupEnabled() const { return m_MarkupEnabled; }
    void SetMarkupEnabled(bool value) { m_MarkupEnabled = value; }
    WidthOverflowMode GetWidthOverflow() const { return m_WidthOverflow; }
    void SetWidthOverflow(WidthOverflowMode value) { m_WidthOverflow = value; }
    HeightOverflowMode GetHeightOverflow() const { return m_HeightOverflow; }
    void SetHeightOverflow(HeightOverflowMode value) { m_HeightOverflow = value; }
    float GetLineHeightScale() const { return m_LineHeightScale; }
    void SetLineHeightScale(float value) { m_LineHeightScale = value; }

    void OnBeforeSerialize() {}
    void OnAfterDeserialize();

    Managed::Ref<Font> m_FontAsset;
    int32_t m_TextSize = 0;
    int32_t m_TextStyle = 0;
    bool m_AutoSize = false;
    int32_t m_AutoSizeMin = 0;
    int32_t m_AutoSizeMax = 0;
    int32_t m_Anchor = 0;
    bool m_AlignToGlyphBounds = false;
    bool m_MarkupEnabled = false;
    WidthOverflowMode m_WidthOverflow = WidthOverflowMode::WrapLines;
    HeightOverflowMode m_HeightOverflow = HeightOverflowMode::ClipLines;
    float m_LineHeightScale = 0.0f;
};
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::WidthOverflowMode)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UI::HeightOverflowMode)
