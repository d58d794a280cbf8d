/*
 * Paints a GUI control from its style: the background texture, then text and image, with an
 * optional text cursor, selection or composition underline. Draw rounds the rectangle, culls it
 * vertically, picks one style state and hands both to DrawBackground and DrawContent.
 * DrawWithControlID first works out the hover, active and focus flags from the GUI state, while
 * DrawWithTextSelection puts its marks between background and content so that the text lies over
 * them. The clip rect set by LoadGUIClipRect stays in force for later draws, so code that narrows
 * it loads the visible rect again when it is done.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/RenderLoops/DrawGUITexture.h"
#include "Runtime/Core/InputEvent.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDrawing.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"

namespace guistyledrawing
{
// Multiplies channel by channel, alpha included, so white changes nothing and the order of chained
// tints does not matter: alphas of 0.5 and 0.5 give 0.25.
ColorRGBAf Tint(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. A rectangle moved across zero thus keeps its rounding direction.
float Round(float value)
{
    return std::floor(value + 0.5f);
}

// A filled rectangle in one colour (cursor, selection, composition underline).
void DrawSolidRect(const Rectf& rect, const ColorRGBAf& color)
{
    DrawGUITexture(rect, GetWhiteTexture(), ColorToRGBA32(color), GetGUIClipMaterial());
}

// The text of a generator at the text rectangle through the clip-text material.
void DrawGUIText(const Rectf& textRect, TextMeshGenerator& generator, TextRenderingPrivate::Font& font)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    Material* material = GetGUIClipTextMaterial();
    ShaderPassContext* context = GetGlobalShaderPassContext();
    Mesh* mesh = generator.GetMesh();
    // Checked before the material or the view matrix is touched, so that leaving here needs no
    // restore.
    if (device == nullptr || material == nullptr || context == nullptr || mesh == nullptr || mesh->GetIndexBuffer().empty())
        return;
    // The property IDs are looked up once, on the first call that gets this far, and then reused.
    static const int32_t s_Color = ShaderPropertyName::Find("_Color");
    static const int32_t s_MainTex = ShaderPropertyName::Find("_MainTex");
    // White, because the text colour was already given to GetTextGenerator by DrawContent and must
    // not be applied a second time.
    material->SetColor(s_Color, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    material->SetTexture(s_MainTex, font.GetTexture());
    if (const Texture* texture = PPtr<Texture>(font.GetTexture()).Get())
        material->SetTextureIdAndScaleNoSize(s_MainTex, texture->GetTextureID(), texture->GetDimension(), Vector2f(1.0f, 1.0f));
    // Both matrices are read before the view is replaced and put back after the last pass, so
    // later GUI draws find the device as it was.
    const Matrix4x4f view = device->GetViewMatrix();
    const Matrix4x4f world = device->GetWorldMatrix();
    // The mesh is placed by the view matrix alone: the translation replaces the current view
    // instead of being multiplied with it, and the mesh's vertices stay untouched.
    const Vector2f offset = generator.GetTextOffset(textRect);
    Matrix4x4f translation;
    translation.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    device->SetViewMatrix(translation);
    const Shader* shader = material->GetShader();
    const int32_t subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int32_t passes = material->GetPassCount();
    // A pass for which SetPass yields no bindings is skipped; the passes after it are still tried.
    for (int32_t pass = 0; pass < passes; ++pass)
        if (const VertexInputBindings* bindings = material->SetPass(pass, *context, subShader))
            DrawMeshForText(*bindings, *mesh);
    device->SetViewMatrix(view);
    device->SetWorldMatrix(world);
}

// The clip rect for clipped content: (content rect moved by the offsets) within the visible rect.
Rectf ClippedContentRect(const GUIState& state, const GUIStyle& style, const Rectf& contentRect)
{
    // For example, content from x 10 to 110 with a clip offset of 5 moves to 15 to 115; a visible
    // rect from 0 to 50 leaves 15 to 50, a width of 35. Without an overlap there is no positive
    // size, which DrawContent tests for.
    Rectf moved = contentRect;
    moved.x += style.m_ContentOffset.x + style.m_ClipOffset.x;
    moved.y += style.m_ContentOffset.y + style.m_ClipOffset.y;
    return moved.Intersect(state.m_Clip.GetVisibleRect());
}
}

void GUIStyle::Draw(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive, bool on,
                    bool hasKeyboardFocus) const
{
    using guistyledrawing::Round;
    // A fixed size of 0 means not fixed. Any other value replaces the caller's size, so the
    // control can be larger or smaller than the rectangle it was given.
    const float width = m_FixedWidth != 0.0f ? m_FixedWidth : rect.width;
    const float height = m_FixedHeight != 0.0f ? m_FixedHeight : rect.height;
    const float x = Round(rect.x), y = Round(rect.y);
    // The edges are rounded, not the size, so that neighbours meet. With x 0.4 and width 10.3 the
    // right edge 10.7 becomes 11, giving a width of 11, and a control starting at 10.7 also starts
    // at 11. Rounding the width alone would give 10 and leave a gap.
    const Rectf rounded(x, y, Round(rect.x + width) - x, Round(rect.y + height) - y);
    // Only vertical culling: rows of controls scroll vertically far more often than sideways.
    const Rectf& visible = state.m_Clip.GetVisibleRect();
    // The comparisons are strict, so a control that only touches the edge of the visible rect is
    // still drawn.
    if (rounded.GetYMax() < visible.y || rounded.y > visible.GetYMax())
        return;
    // The window code clears hoverAllowed while it draws windows other than the one under the
    // mouse, so covered controls do not light up.
    const bool hover = isHover && state.GetIDs().hoverAllowed != 0;
    const GUIStyleState& styleState = GetStyleState(state, hover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, rounded, styleState);
    DrawContent(state, rounded, content, styleState);
}

void GUIStyle::DrawBackground(GUIState& state, const Rectf& rect, const GUIStyleState& styleState) const
{
    // Loaded even when there is no background to draw: the marks of DrawWithTextSelection rely on
    // this clip rect when the style does not clip its text.
    LoadGUIClipRect(state.m_Clip.GetVisibleRect());
    Texture* background = PPtr<Texture>(styleState.background).Get();
    if (background == nullptr)
        return;
    ColorRGBAf color = guistyledrawing::Tint(state.m_Color, state.m_BackgroundColor);
    // A disabled control keeps its colours and loses half its opacity, as the text and image do in
    // DrawContent.
    if (state.m_Enabled == 0)
        color.a *= 0.5f;
    // Overflow grows the background outwards without moving the content: x 10 and width 100 with 2
    // on the left and 3 on the right become x 8 and width 105.
    const Rectf outer(rect.x - float(m_Overflow.left), rect.y - float(m_Overflow.top),
                      rect.width + float(m_Overflow.left + m_Overflow.right), rect.height + float(m_Overflow.top + m_Overflow.bottom));
    DrawGUITexture(outer, background, m_Border.left, m_Border.right, m_Border.top, m_Border.bottom, ColorToRGBA32(color),
                   GetGUIClipMaterial());
}

void GUIStyle::DrawContent(GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleState& styleState) const
{
    // The image gets this tint only; the text is multiplied by the style state's text colour as
    // well.
    ColorRGBAf tint = guistyledrawing::Tint(state.m_Color, state.m_ContentColor);
    ColorRGBAf textColor = guistyledrawing::Tint(styleState.textColor, tint);
    if (state.m_Enabled == 0)
    {
        tint.a *= 0.5f;
        textColor.a *= 0.5f;
    }
    TextMeshGenerator* generator = nullptr;
    Vector2f textSize(0.0f, 0.0f);
    // Without text to show, the generator stays null and the text size zero, so the layout
    // reserves no room for it.
    if (m_ImagePosition != kGUIImageOnly && !content.text.empty())
    {
        generator = GetTextGenerator(state, rect, content, &textColor);
        if (generator != nullptr)
            textSize = Vector2f(generator->GetRect().width, generator->GetRect().height);
    }
    Texture* image = m_ImagePosition != kGUITextOnly ? PPtr<Texture>(content.image).Get() : nullptr;
    const Vector2f imageSize = image != nullptr ? Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight())) : Vector2f();
    const Rectf contentRect = m_Padding.Remove(rect);
    const GUIContentLayout layout = LayoutGUIContent(contentRect, imageSize, textSize, m_ImagePosition, m_Alignment, m_ContentOffset);

    bool narrowed = false;
    // The clip rect is narrowed only if the content is larger than the padded rectangle: 120 in a
    // width of 100 is clipped, exactly 100 is not.
    if (m_TextClipping != 0 && (layout.contentSize.x > contentRect.width || layout.contentSize.y > contentRect.height))
    {
        const Rectf clip = guistyledrawing::ClippedContentRect(state, *this, contentRect);
        // Nothing of the content can be seen. Returning before the load leaves the clip rect of
        // the caller in force.
        if (clip.width <= 0.0f || clip.height <= 0.0f)
            return;
        LoadGUIClipRect(clip);
        narrowed = true;
    }
    else
    {
        LoadGUIClipRect(state.m_Clip.GetVisibleRect());
    }
    TextRenderingPrivate::Font* font = GetCurrentFont();
    // The text goes first, so an image that overlaps it covers it.
    if (generator != nullptr && font != nullptr && layout.textRect.width > 0.0f)
        guistyledrawing::DrawGUIText(layout.textRect, *generator, *font);
    if (image != nullptr && layout.imageRect.width > 0.0f)
        DrawGUITexture(layout.imageRect, image, ColorToRGBA32(tint), GetGUIClipMaterial());
    if (narrowed)
        LoadGUIClipRect(state.m_Clip.GetVisibleRect());
}

void GUIStyle::DrawWithControlID(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t controlID, bool on) const
{
    const InputEvent& event = state.GetEvent();
    const int32_t hot = state.GetIDs().hotControl;
    const bool pointerInside = rect.Contains(event.mousePosition.x, event.mousePosition.y);
    bool isHover = false;
    // The clip test is needed as well: a control scrolled out of its group can have the pointer
    // within its rectangle without being visible there.
    if (pointerInside && state.m_Clip.IsMouseInsideClip())
    {
        state.m_MouseUsed = 1;
        // While a control is hot, only that one may show hover. If 7 is being dragged across 9,
        // then 9 stays plain; with no hot control, whichever is under the pointer may light up.
        isHover = controlID == hot || hot == 0;
    }
    const bool enabled = state.m_Enabled != 0;
    // A pressed control looks released as soon as the pointer leaves it, though it remains the hot
    // control.
    const bool isActive = controlID == hot && pointerInside && enabled;
    // DoWindowGUI sets m_InFocusedWindow around each window function, so the same keyboard control
    // shows no focus in a window that is not focused.
    const bool hasKeyboardFocus = controlID == state.m_KeyboardControl && enabled && state.m_InFocusedWindow != 0;
    Draw(state, rect, content, isHover, isActive, on, hasKeyboardFocus);
}

void GUIStyle::DrawCursor(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t index, const ColorRGBAf& cursorColor) const
{
    const Vector2f position = GetCursorPixelPosition(state, rect, content, index);
    const ColorRGBAf color = guistyledrawing::Tint(cursorColor, state.m_Color);
    // The clip offset is taken off the cursor position here, as it is for the marks in
    // DrawWithTextSelection.
    guistyledrawing::DrawSolidRect(Rectf(position.x - m_ClipOffset.x, position.y - m_ClipOffset.y, 1.0f, GetLineHeight()), color);
}

// Here first and last may come in either order, and equal values mean a plain cursor. Unlike Draw,
// this neither culls the control nor asks hoverAllowed; isHover counts as passed.
void GUIStyle::DrawWithTextSelection(GUIState& state, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive,
                                     bool on, bool hasKeyboardFocus, bool drawAsComposition, int32_t first, int32_t last,
                                     const ColorRGBAf& cursorColor, const ColorRGBAf& selectionColor) const
{
    using guistyledrawing::Round;
    const float width = m_FixedWidth != 0.0f ? m_FixedWidth : rect.width;
    const float height = m_FixedHeight != 0.0f ? m_FixedHeight : rect.height;
    const Rectf rounded(Round(rect.x), Round(rect.y), Round(width), Round(height));
    const GUIStyleState& styleState = GetStyleState(state, isHover, isActive, on, hasKeyboardFocus);
    DrawBackground(state, rounded, styleState);
    if (hasKeyboardFocus)
    {
        const Rectf contentRect = m_Padding.Remove(rounded);
        const bool clipped = m_TextClipping != 0;
        // The marks are clipped whenever the style clips, whereas DrawContent does so only when
        // the content is too large.
        if (clipped)
            LoadGUIClipRect(guistyledrawing::ClippedContentRect(state, *this, contentRect));
        const float lineHeight = GetLineHeight();
        const ColorRGBAf guiColor = state.m_Color;
        if (drawAsComposition)
        {
            const ColorRGBAf color =
                guistyledrawing::Tint(guistyledrawing::Tint(styleState.textColor, guiColor), state.m_ContentColor);
            // Three percent of the line height, but at least 1: a height of 20 gives 1, a height
            // of 50 gives 1.5.
            const float thickness = std::max(lineHeight * 0.03f, 1.0f);
            Vector2f start = GetCursorPixelPosition(state, rounded, content, first) - m_ClipOffset;
            const Vector2f end = GetCursorPixelPosition(state, rounded, content, last) - m_ClipOffset;
            const float right = contentRect.GetXMax() + 1.0f;
            // Draws the lines before the one holding the end. The half unit keeps small float
            // differences from counting as another line, and the height test prevents an endless
            // loop, since a height of 0 would never move start down.
            while (start.y + 0.5f < end.y && lineHeight > 0.0f)
            {
                // The lower edge of the underline sits at 95 percent of the line: with height 20
                // and thickness 1 it covers 18 to 19.
                guistyledrawing::DrawSolidRect(Rectf(start.x, start.y + lineHeight * 0.95f - thickness, right - start.x, thickness), color);
                start = Vector2f(contentRect.x, start.y + std::ceil(lineHeight));
            }
            guistyledrawing::DrawSolidRect(Rectf(start.x, start.y + lineHeight * 0.95f - thickness, end.x + 1.0f - start.x, thickness), color);
            // Folding the range to its end makes the next test draw a cursor there instead of a
            // selection over the composed text.
            first = last;
        }
        if (first == last)
        {
            if (state.m_Enabled != 0)
            {
                Vector2f position = GetCursorPixelPosition(state, rounded, content, last) - m_ClipOffset;
                // Behind the last character the cursor can land exactly on the right edge; one
                // step back keeps the bar inside, for example at 99 to 100 for an edge at 100.
                if (last >= content.text.GetLength() && position.x >= rounded.GetXMax())
                    position.x -= 1.0f;
                guistyledrawing::DrawSolidRect(Rectf(position.x, position.y, 1.0f, lineHeight), guistyledrawing::Tint(cursorColor, guiColor));
            }
        }
        else
        {
            const ColorRGBAf color = guistyledrawing::Tint(selectionColor, guiColor);
            // Ordering the indices makes a selection dragged backwards, from 5 to 2, look the same
            // as one from 2 to 5.
            const Vector2f a = GetCursorPixelPosition(state, rounded, content, std::min(first, last)) - m_ClipOffset;
            const Vector2f b = GetCursorPixelPosition(state, rounded, content, std::max(first, last)) - m_ClipOffset;
            if (std::fabs(a.y - b.y) < 0.5f)
            {
                guistyledrawing::DrawSolidRect(Rectf(a.x, a.y, b.x - a.x + 1.0f, lineHeight), color);
            }
            else
            {
                // A selection over several lines takes up to three rectangles. With line height
                // 20, a.y 0 and b.y 60, the first covers 0 to 20, the middle 20 to 60 and the last
                // starts at 60. On adjacent lines the middle one has no height.
                guistyledrawing::DrawSolidRect(Rectf(a.x, a.y, contentRect.GetXMax() - a.x, lineHeight), color);
                guistyledrawing::DrawSolidRect(Rectf(contentRect.x, a.y + lineHeight, contentRect.width, b.y - a.y - lineHeight), color);
                // A selection ending right at the start of a line marks nothing there; the extra
                // unit of width would otherwise leave a thin sliver.
                if (b.x != contentRect.x)
                    guistyledrawing::DrawSolidRect(Rectf(contentRect.x, b.y, b.x - contentRect.x + 1.0f, lineHeight), color);
            }
        }
        // Undone before DrawContent, which can return without loading a clip rect of its own.
        if (clipped)
            LoadGUIClipRect(state.m_Clip.GetVisibleRect());
    }
    DrawContent(state, rounded, content, styleState);
}
