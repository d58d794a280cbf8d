#include "Runtime/IMGUI/GUIStyle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/PPtr.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextGeneratorSeam.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Utilities/Logging.h"

using TextRenderingPrivate::Font;

namespace guistyle
{
int32_t s_DefaultFont = 0;

// A style font's resolution (GetCurrentFont) and what it was made with.
struct ResolvedFont
{
    int32_t styleFont = 0;
    int32_t defaultFont = 0;
    uint32_t fontsDestroyed = 0;
    Font* font = nullptr;
};
// Styles mostly use the default font, a few their own; instance IDs step by two.
constexpr uint32_t kResolvedFonts = 8;
ResolvedFont s_Resolved[kResolvedFonts];

ResolvedFont& KeptResolution(int32_t styleFont)
{
    return s_Resolved[(uint32_t(styleFont) >> 1) % kResolvedFonts];
}

// The style's font, else the default font, else the built-in one; kept only when every ID tried
// found its font (a failed lookup may load, and a missing built-in font logs, on every call).
// Out of line: the kept resolution's check stays small.
__attribute__((noinline)) Font* ResolveFont(int32_t styleFont)
{
    const uint32_t destroyed = GetFontsDestroyedCount();
    Font* font = nullptr;
    bool failed = false;
    for (const int32_t id : {styleFont, s_DefaultFont})
        if (font == nullptr && id != 0)
        {
            font = PPtr<Font>(id).Get();
            failed = failed || font == nullptr;
        }
    if (font == nullptr)
        font = GetBuiltinGUIFont();
    if (font != nullptr && !failed)
        KeptResolution(styleFont) = ResolvedFont{styleFont, s_DefaultFont, destroyed, font};
    return font;
}

float Round(float value)
{
    return std::floor(value + 0.5f);
}

Vector2f ImageSize(int32_t imageID)
{
    const Texture* image = PPtr<Texture>(imageID).Get();
    return image != nullptr ? Vector2f(float(image->GetDataWidth()), float(image->GetDataHeight())) : Vector2f(0.0f, 0.0f);
}

float Clamp01(float value)
{
    return std::min(std::max(value, 0.0f), 1.0f);
}

bool HasBackground(const GUIStyleState& state)
{
    return state.background != 0 && PPtr<Texture>(state.background).Get() != nullptr;
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}
}


GUIStyleState* GUIStyle::GetState(int32_t index)
{
    GUIStyleState* states[kStateCount] = {&m_Normal, &m_Hover, &m_Active, &m_Focused, &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused};
    return index >= 0 && index < kStateCount ? states[index] : nullptr;
}

RectOffset* GUIStyle::GetOffset(int32_t index)
{
    RectOffset* offsets[kOffsetCount] = {&m_Border, &m_Margin, &m_Padding, &m_Overflow};
    return index >= 0 && index < kOffsetCount ? offsets[index] : nullptr;
}

void SetDefaultGUIFont(int32_t fontInstanceID)
{
    guistyle::s_DefaultFont = fontInstanceID;
}

int32_t GetDefaultGUIFontID()
{
    return guistyle::s_DefaultFont;
}

Font* GetBuiltinGUIFont()
{
    Font* font = GetBuiltinDefaultFont();
    if (font == nullptr)
        ErrorString("Couldn't load default font or font material!");
    return font;
}

// Every draw and measure asks. A font found by its ID stays found until a font is destroyed,
// so the resolution is kept per style font and default font with the count of destroyed fonts.
Font* GUIStyle::GetCurrentFont() const
{
    const guistyle::ResolvedFont& kept = guistyle::KeptResolution(m_Font);
    if (kept.font != nullptr && kept.styleFont == m_Font && kept.defaultFont == guistyle::s_DefaultFont &&
        kept.fontsDestroyed == GetFontsDestroyedCount())
        return kept.font;
    return guistyle::ResolveFont(m_Font);
}

float GUIStyle::GetLineHeight() const
{
    const Font* font = GetCurrentFont();
    if (font == nullptr)
        return 0.0f;
    if (m_FontSize != 0 && font->m_FontSize != 0)
        return font->m_LineSpacing * float(std::min(m_FontSize, Font::kMaxFontSize)) / float(font->m_FontSize);
    return font->m_LineSpacing;
}

const GUIStyleState& GUIStyle::GetStyleState(const GUIState& state, bool isHover, bool isActive, bool on, bool hasKeyboardFocus) const
{
    const GUIStyleState& hover = on ? m_OnHover : m_Hover;
    const GUIStyleState& active = on ? m_OnActive : m_Active;
    const GUIStyleState& focused = on ? m_OnFocused : m_Focused;
    const GUIStyleState* chosen = isHover && guistyle::HasBackground(hover) ? &hover : nullptr;
    if (hasKeyboardFocus)
        chosen = guistyle::HasBackground(focused) ? &focused : (guistyle::HasBackground(hover) ? &hover : chosen);
    if (isHover && isActive && guistyle::HasBackground(active))
        chosen = &active;
    if (state.m_Enabled == 0)
        chosen = nullptr;
    if (chosen != nullptr && guistyle::HasBackground(*chosen))
        return *chosen;
    return on && guistyle::HasBackground(m_OnNormal) ? m_OnNormal : m_Normal;
}

TextMeshGenerator* GUIStyle::GetTextGenerator(const GUIState& state, const Rectf& rect, const GUIContent& content,
                                              const ColorRGBAf* color) const
{
    TextRendering::ITextRendering* text = GetTextRenderingModule();
    Font* font = GetCurrentFont();
    if (text == nullptr || font == nullptr)
        return nullptr;
    ColorRGBAf tint;
    if (color != nullptr)
    {
        tint = *color;
    }
    else
    {
        tint = guistyle::Multiply(guistyle::Multiply(state.m_Color, state.m_ContentColor), m_Normal.textColor);
        if (state.m_Enabled == 0)
            tint.a *= 0.5f;
    }
    const Rectf contentRect = m_Padding.Remove(rect);
    float wrapWidth = 0.0f;
    if (m_WordWrap != 0)
    {
        if (m_ImagePosition == kGUIImageOnly)
            return nullptr;
        wrapWidth = contentRect.width;
        const Vector2f image = guistyle::ImageSize(content.image);
        if (m_ImagePosition == kGUIImageLeft && image.x > 0.0f)
        {
            const float k = guistyle::Clamp01(std::min(contentRect.height / image.y, contentRect.width / image.x));
            wrapWidth -= guistyle::Round(image.x * k);
        }
    }
    TextGeneratorRequest request;
    request.text = &content.text;
    request.font = font;
    request.anchor = m_Alignment;
    request.alignment = m_Alignment % 3;
    request.richText = m_RichText != 0;
    request.pixelSnap = true;
    request.color = ColorToRGBA32(tint);
    request.fontSize = m_FontSize;
    request.wrapWidth = wrapWidth;
    request.tabSize = 16.0f;
    request.lineSpacing = 1.0f;
    request.pixelGrid = state.m_PixelsPerPoint;
    request.fontStyle = m_FontStyle;
    return text->GetTextGenerator(request);
}

GUIContentLayout LayoutGUIContent(const Rectf& r, Vector2f image, Vector2f text, int32_t imagePosition, int32_t alignment,
                                  const Vector2f& offset)
{
    using guistyle::Round;
    auto scaleImage = [&image](float k) {
        image.x = Round(k * image.x);
        image.y = Round(k * image.y);
    };
    GUIContentLayout layout;
    switch (imagePosition)
    {
        case kGUIImageLeft:
            if (image.x > 0.0f)
                scaleImage(guistyle::Clamp01(std::min(r.height / image.y, (r.width - text.x) / image.x)));
            layout.contentSize = Vector2f(image.x + text.x, std::max(image.y, text.y));
            break;
        case kGUIImageAbove:
            if (image.x > 0.0f)
                scaleImage(guistyle::Clamp01(std::min(r.width / image.x, (r.height - text.y) / image.y)));
            layout.contentSize = Vector2f(std::max(image.x, text.x), image.y + text.y);
            break;
        case kGUIImageOnly:
            if (image.x > 0.0f)
                scaleImage(std::min(std::min(r.height / image.y, r.width / image.x), 1.0f));
            layout.contentSize = image;
            break;
        default:
            layout.contentSize = text;
            break;
    }
    static const float kHorizontal[9] = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
    static const float kVertical[9] = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1};
    const bool known = alignment >= 0 && alignment < 9;
    const float h = known ? kHorizontal[alignment] : 0.0f;
    const float v = known ? kVertical[alignment] : 0.0f;
    const Vector2f size = layout.contentSize;
    const float x0 = Round(offset.x + r.x + h * (r.width - size.x));
    const float y0 = Round(offset.y + r.y + v * (r.height - size.y));
    switch (imagePosition)
    {
        case kGUIImageLeft:
            if (image.x > 0.0f)
                layout.imageRect = Rectf(x0, y0 + (size.y - image.y) * 0.5f, image.x, image.y);
            if (text.x > 0.0f)
                layout.textRect = Rectf(image.x > 0.0f ? x0 + image.x + 1.0f : x0, y0 + (size.y - text.y) * 0.5f, text.x, text.y);
            break;
        case kGUIImageAbove:
            if (image.x > 0.0f)
                layout.imageRect = Rectf(Round(x0 + (size.x - image.x) * 0.5f), y0, image.x, image.y);
            if (text.x > 0.0f)
                layout.textRect = Rectf(Round(x0 + (size.x - text.x) * 0.5f), y0 + image.y, text.x, text.y);
            break;
        case kGUIImageOnly:
            if (image.x > 0.0f)
                layout.imageRect = Rectf(Round(x0 + (size.x - image.x) * 0.5f), y0, image.x, image.y);
            break;
        default:
            if (text.x > 0.0f)
                layout.textRect = Rectf(x0, y0, text.x, text.y);
            break;
    }
    return layout;
}

Vector2f GUIStyle::CalcSize(GUIState& state, const GUIContent& content, const Vector2f& constraints) const
{
    if (content.ShowsNothing())
        return CalcSizeOfNothing();
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    return PaddedOrFixed(CalcShownContentSize(state, content, constraints));
}

// What the general steps give content that shows nothing, for a fraction of their cost.
Vector2f GUIStyle::CalcSizeOfNothing() const
{
    if (m_FixedWidth != 0.0f && m_FixedHeight != 0.0f)
        return Vector2f(m_FixedWidth, m_FixedHeight);
    return PaddedOrFixed(Vector2f(0.0f, m_ImagePosition != kGUIImageOnly ? GetLineHeight() : 0.0f));
}

// Out of line: the empty content's measure stays small.
__attribute__((noinline)) Vector2f GUIStyle::CalcShownContentSize(GUIState& state, const GUIContent& content,
                                                                  const Vector2f& constraints) const
{
    Vector2f text(0.0f, 0.0f);
    if (!content.text.empty() && m_ImagePosition != kGUIImageOnly)
        if (const TextMeshGenerator* generator = GetTextGenerator(state, Rectf(), content, nullptr))
            text = Vector2f(generator->GetRect().width, generator->GetRect().height);
    Vector2f image = m_ImagePosition != kGUITextOnly ? guistyle::ImageSize(content.image) : Vector2f(0.0f, 0.0f);
    const float cw = constraints.x, ch = constraints.y;
    auto toWidth = [&image](float w) {
        image.y = image.y * w / image.x;
        image.x = w;
    };
    auto toHeight = [&image](float h) {
        image.x = image.x * h / image.y;
        image.y = h;
    };
    Vector2f size;
    switch (m_ImagePosition)
    {
        case kGUIImageLeft:
            if (image.x > 0.0f)
            {
                if (ch > 0.0f && image.y > ch)
                {
                    if (cw > 0.0f && text.x + image.x > cw && cw / image.x <= ch / image.y)
                        toWidth(cw - text.x);
                    else
                        toHeight(ch);
                }
                else if (cw > 0.0f && cw < text.x + image.x)
                {
                    toWidth(cw - text.x);
                }
            }
            size = Vector2f(text.x + image.x, std::max(image.y, text.y));
            break;
        case kGUIImageAbove:
            if (image.y > 0.0f)
            {
                if (ch > 0.0f && text.y + image.y > ch)
                {
                    if (cw > 0.0f && image.x > cw && cw / image.x <= ch / image.y)
                        toWidth(cw);
                    else
                        toHeight(ch - text.y);
                }
                else if (cw > 0.0f && cw < text.x)
                {
                    toWidth(cw);
                }
            }
            size = Vector2f(std::max(image.x, text.x), text.y + image.y);
            break;
        case kGUIImageOnly:
            size = image;
            break;
        default:
            size = text;
            break;
    }
    if (m_ImagePosition != kGUIImageOnly && image.x == 0.0f && text.x == 0.0f)
        size.y = GetLineHeight();
    return size;
}

float GUIStyle::CalcHeight(GUIState& state, const GUIContent& content, float width) const
{
    if (m_FixedHeight != 0.0f)
        return m_FixedHeight;
    float text = 0.0f;
    if (!content.text.empty() && m_ImagePosition != kGUIImageOnly)
        if (const TextMeshGenerator* generator = GetTextGenerator(state, Rectf(0.0f, 0.0f, width, 1000.0f), content, nullptr))
            text = generator->GetRect().height;
    const float image = m_ImagePosition != kGUITextOnly ? guistyle::ImageSize(content.image).y : 0.0f;
    float height = text;
    if (m_ImagePosition == kGUIImageLeft)
        height = std::max(image, text);
    else if (m_ImagePosition == kGUIImageAbove)
        height = image + text;
    else if (m_ImagePosition == kGUIImageOnly)
        height = image;
    return height + float(m_Padding.top + m_Padding.bottom);
}

void GUIStyle::CalcMinMaxWidth(GUIState& state, const GUIContent& content, float& minWidth, float& maxWidth) const
{
    if (m_FixedWidth != 0.0f)
    {
        minWidth = maxWidth = m_FixedWidth;
        return;
    }
    if (GetTextRenderingModule() == nullptr)
        return;
    float widest = 0.0f;
    if (!content.text.empty() && m_ImagePosition != kGUIImageOnly)
    {
        GUIStyle unwrapped = *this;
        unwrapped.m_WordWrap = 0;
        if (const TextMeshGenerator* generator = unwrapped.GetTextGenerator(state, Rectf(), content, nullptr))
            widest = generator->GetRect().width;
    }
    maxWidth = widest;
    minWidth = m_WordWrap != 0 ? std::min(widest, 32.0f) : widest;
    const float image = m_ImagePosition != kGUITextOnly ? guistyle::ImageSize(content.image).x : 0.0f;
    if (image > 0.0f)
    {
        if (m_ImagePosition == kGUIImageOnly)
        {
            minWidth = maxWidth = image;
        }
        else if (m_ImagePosition == kGUIImageAbove)
        {
            minWidth = std::max(minWidth, image);
            maxWidth = std::max(maxWidth, image);
        }
        else
        {
            minWidth += image;
            maxWidth += image;
        }
    }
    minWidth += float(m_Padding.left + m_Padding.right);
    maxWidth += float(m_Padding.left + m_Padding.right);
}

Vector2f GUIStyle::GetCursorPixelPosition(GUIState& state, const Rectf& rect, const GUIContent& content, int32_t index) const
{
    TextRendering::ITextRendering* text = GetTextRenderingModule();
    TextMeshGenerator* generator = GetTextGenerator(state, rect, content, nullptr);
    if (text == nullptr || generator == nullptr)
        return Vector2f(0.0f, 0.0f);
    const Vector2f position = text->GetCursorPosition(*generator, m_Padding.Remove(rect), index);
    return Vector2f(position.x + m_ContentOffset.x + m_ClipOffset.x, position.y + m_ContentOffset.y + m_ClipOffset.y);
}

int32_t GUIStyle::GetCursorStringIndex(GUIState& state, const Rectf& rect, const GUIContent& content, const Vector2f& point) const
{
    TextRendering::ITextRendering* text = GetTextRenderingModule();
    TextMeshGenerator* generator = GetTextGenerator(state, rect, content, nullptr);
    if (text == nullptr || generator == nullptr)
        return 0;
    const Vector2f local(point.x - (m_ContentOffset.x + m_ClipOffset.x), point.y - (m_ContentOffset.y + m_ClipOffset.y));
    return text->GetCursorIndexAtPosition(*generator, m_Padding.Remove(rect), local);
}

int32_t GUIStyle::GetNumCharactersThatFitWithinWidth(const uint16_t* text, int32_t length, float width) const
{
    TextRendering::ITextRendering* module = GetTextRenderingModule();
    Font* font = GetCurrentFont();
    if (module == nullptr || font == nullptr)
        return 0;
    return module->GetCharacterCountThatFits(*font, text, length, m_FontSize, m_FontStyle,
                                             width - float(m_Padding.left + m_Padding.right));
}
