// The native style record of the immediate-mode GUI (wrapped by the managed GUIStyle): a
// background and text colour per interaction state, nine-slice border, padding, margins,
// overflow, font settings, alignment, wrapping, clipping and image placement; and how a style
// picks its state, draws, lays out and measures content.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/ScriptSerialization/GUIStyleData.h"

class GUIState;
class TextMeshGenerator;
struct GUIContent;
namespace TextRenderingPrivate
{
class Font;
}

class GUIStyle : public GUIStyleData
{
public:
    static constexpr int32_t kStateCount = 8;
    static constexpr int32_t kOffsetCount = 4;

    // States by index 0-7 (normal, hover, active, focused, then the four on-states); null out of range.
    GUIStyleState* GetState(int32_t index);
    // Offsets by index 0-3 (border, margin, padding, overflow); null out of range.
    RectOffset* GetOffset(int32_t index);

    TextRenderingPrivate::Font* GetCurrentFont() const;
    // Line height of the current font at the style's size; 0 without a font.
    float GetLineHeight() const;

    void Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
              bool hasKeyboardFocus) const;
    void DrawWithControlID(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t controlID, bool on) const;
    void DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t index, const ColorRGBAf& cursorColor) const;
    void DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive,
                               bool on, bool hasKeyboardFocus, bool drawAsComposition, int32_t first, int32_t last,
                               const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const;

    Vector2f GetCursorPixelPosition(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t index) const;
    int32_t GetCursorStringIndex(GUIState& state, const Rectf& rect, const GUIContent& content, const Vector2f& point) const;
    int32_t GetNumCharactersThatFitWithinWidth(const uint16_t* text, int32_t length, float width) const;
    // Constraints (0, 0): none.
    Vector2f CalcSize(GUIState& state, const GUIContent& content, const Vector2f& constraints = Vector2f(0.0f, 0.0f)) const;
    // CalcSize of content that shows nothing, which reads no GUI state: a line of the font high,
    // nothing for an image alone.
    Vector2f CalcSizeOfNothing() const;
    float CalcHeight(GUIState& state, const GUIContent& content, float width) const;
    void CalcMinMaxWidth(GUIState& state, const GUIContent& content, float& minWidth, float& maxWidth) const;

    // The state the flags select (its background and text colour are drawn).
    const GUIStyleState& GetStyleState(const GUIState& state, bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const;
    // Text generator for the content inside the rect (minus padding); color null: the measuring
    // colour. Null without text, font or text module.
    TextMeshGenerator* GetTextGenerator(const GUIState& state, const Rectf& rect, const GUIContent& content,
                                        const ColorRGBAf* color) const;

private:
    // CalcSize's content size before padding and fixed sizes, for content with a text or an image.
    Vector2f CalcShownContentSize(GUIState& state, const GUIContent& content, const Vector2f& constraints) const;
    // A content size with the padding added, or the fixed size where one is set.
    Vector2f PaddedOrFixed(const Vector2f& size) const
    {
        return Vector2f(m_FixedWidth != 0.0f ? m_FixedWidth : size.x + float(m_Padding.left + m_Padding.right),
                        m_FixedHeight != 0.0f ? m_FixedHeight : size.y + float(m_Padding.top + m_Padding.bottom));
    }
    void DrawBackground(GUIState& state, const Rectf& rect, const GUIStyleState& styleState) const;
    void DrawContent(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleState& styleState) const;
};

// The image and text rectangles of content laid out in a content rect; a rect's width stays
// 0 when it has no part.
struct GUIContentLayout
{
    Rectf imageRect;
    Rectf textRect;
    Vector2f contentSize;
};
GUIContentLayout LayoutGUIContent(const Rectf& contentRect, Vector2f imageSize, Vector2f textSize, int32_t imagePosition,
                                  int32_t alignment, const Vector2f& contentOffset);

// The global default font (0 clears it) and the built-in one loaded from "Arial.ttf".
void SetDefaultGUIFont(int32_t fontInstanceID);
int32_t GetDefaultGUIFontID();
TextRenderingPrivate::Font* GetBuiltinGUIFont();

// The native controls.
void DoGUILabel(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
bool DoGUIButton(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyle& style);
bool DoGUIToggle(GUIState& state, const Rectf& rect, int32_t controlID, bool value, const GUIContent& content, const GUIStyle& style);

constexpr int32_t kGUIButtonHint = 2001146706;
