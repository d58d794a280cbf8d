// XeloText's printing: glyph and emoticon quads with markup colours, gradients, packed channels,
// bold, italic, sub- and superscript, underline and strike-through, and the alignment of lines.
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/BitmapSymbol.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/Internal/XeloToolkitTexts.h"
#include "UIToolkit/UI/UIFont.h"

using VornaEngine::Color;
using VornaEngine::Color32;
using VornaEngine::Mathf;
using VornaEngine::Rect;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace
{
// A copy of the shared glyph record, which the underline's lookup overwrites.
struct XeloPrintGlyph
{
    // corner0 is the left bottom and corner1 the right top, relative to the pen and the top of the
    // line. uv0 to uv3 run left bottom, left top, right top, right bottom, the vertex order of
    // AddQuad.
    Vector2 corner0, corner1, uv0, uv1, uv2, uv3;
    float advance;
    int32_t channel;
};

// How one print call turns glyph records into quads.
struct XeloPrintPass
{
    // verts must be there, while uvs and cols may be null and are then passed over. The lists that
    // exist have to grow by the same count for each quad, or the vertices lose their matching
    // coordinates and colours.
    GrowList<Vector3>* verts;
    GrowList<Vector2>* uvs;
    GrowList<Color32>* cols;
    bool bitmap;
    Rect uvRect;
    // Texture coordinates per font pixel, set only for a bitmap font.
    float fx;
    float fy;
    // The size reference of the gradient and its two ends.
    float sizeReference;
    Color gradientBottom;
    Color gradientTop;

    // A bitmap glyph's pixel coordinates within the font's rectangle of the texture.
    void ConvertUV(Vector2& uv0, Vector2& uv2) const
    {
        if (!bitmap)
            return;
        // Pixel rows count down from the top of the rectangle while v counts up, hence the
        // subtraction: with a full rectangle of height 1 and a texture 256 high, row 64 becomes 1
        // - 0.25 = 0.75.
        uv0 = Vector2{uvRect.x + fx * uv0.x, uvRect.y + uvRect.height - fy * uv0.y};
        uv2 = Vector2{uvRect.x + fx * uv2.x, uvRect.y + uvRect.height - fy * uv2.y};
    }
    void AddUVs(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d, int32_t copies) const
    {
        if (uvs == nullptr)
            return;
        for (int32_t k = 0; k < copies; ++k)
        {
            uvs->Add(a);
            uvs->Add(b);
            uvs->Add(c);
            uvs->Add(d);
        }
    }
    void AddColor(const Color32& color, int32_t count) const
    {
        for (int32_t k = 0; cols != nullptr && k < count; ++k)
            cols->Add(color);
    }
    // The gradient between the glyph's own bottom and top.
    void AddGradient(float bottomY, float topY, int32_t copies) const
    {
        if (cols == nullptr)
            return;
        const float scale = XeloText::settings.fontScale;
        // Heights are 0 at the top of the line and negative below it. With a size reference of 20
        // and a scale of 1, a bottom at -15 lies at (20 - 15) / 20 = 0.25 of the way from the
        // bottom colour to the top one. The caller passes heights without the line's own offset,
        // so the gradient starts afresh on each line.
        const Color32 c0 = Color32::FromColor(Color::LerpClamped(gradientBottom, gradientTop, (sizeReference + bottomY / scale) / sizeReference));
        const Color32 c1 = Color32::FromColor(Color::LerpClamped(gradientBottom, gradientTop, (sizeReference + topY / scale) / sizeReference));
        for (int32_t k = 0; k < copies; ++k)
        {
            cols->Add(c0);
            cols->Add(c1);
            cols->Add(c1);
            cols->Add(c0);
        }
    }
    void AddQuad(float left, float bottom, float right, float top, float slant, bool bold) const
    {
        // Bold is the same quad drawn four times at small offsets. The caller must pass the
        // matching number of copies to AddUVs and the colour methods.
        const int32_t copies = bold ? 4 : 1;
        for (int32_t k = 0; k < copies; ++k)
        {
            const float dx = bold ? XeloText::kBoldOffsets[k * 2] : 0.0f;
            const float dy = bold ? XeloText::kBoldOffsets[k * 2 + 1] : 0.0f;
            // The slant moves the bottom edge left and the top edge right by the same amount, so
            // the glyph leans about its middle.
            verts->Add(Vector3{left + dx - slant, bottom + dy, 0.0f});
            verts->Add(Vector3{left + dx + slant, top + dy, 0.0f});
            verts->Add(Vector3{right + dx + slant, top + dy, 0.0f});
            verts->Add(Vector3{right + dx - slant, bottom + dy, 0.0f});
        }
    }
};
}

void XeloText::PrintGlyphs(System::String* text, GrowList<Vector3>* verts, GrowList<Vector2>* uvs, GrowList<Color32>* cols)
{
    if (text == nullptr || text->GetLength() == 0)
        return;
    if (verts == nullptr)
        Managed::Raise<System::NullReferenceException>();
    const Settings& s = settings;
    // Output is appended, so the first line may start behind vertices the caller already had;
    // alignment must not move those.
    int32_t lineStart = verts->size;
    RequestGlyphs(text);

    XeloPrintPass pass{verts, uvs, cols, false, Rect{}, 0.0f, 0.0f, 0.0f, Color{}, Color{}};
    if (VornaEngine::Object::OperatorBool(s.bitmapFont.Get()))
    {
        const int32_t textureWidth = s.bitmapFont->GetTextureWidth();
        const int32_t textureHeight = s.bitmapFont->GetTextureHeight();
        // A zero size would make the divisions below meaningless. Returning here, before the
        // colour stack is filled, leaves nothing to clean up.
        if (textureWidth <= 0 || textureHeight <= 0)
        {
            VornaEngine::Debug::LogErrorMessageWithContext(System::String::New(XeloToolkitTexts::kBadFontTextureSize).Get(), s.bitmapFont.Get());
            return;
        }
        pass.bitmap = true;
        pass.uvRect = s.bitmapFont->GetUVRect();
        pass.fx = pass.uvRect.width / float(textureWidth);
        pass.fy = pass.uvRect.height / float(textureHeight);
    }
    GrowList<Color>& stack = ColorStack();
    // This white base is never popped by ParseSymbol, so the stack has a top whenever a symbol is
    // handled. The stack outlives the call, which is why it is cleared at the end.
    stack.Add(Color{1.0f, 1.0f, 1.0f, 1.0f});
    alpha = 1.0f;
    pass.gradientBottom = s.tint * s.gradientBottom;
    pass.gradientTop = s.tint * s.gradientTop;
    pass.sizeReference = float(s.renderSize) * s.densityFactor;
    Color32 current = Color32::FromColor(s.tint);
    const Color32 white{255, 255, 255, 255};

    const char16_t* chars = text->GetChars();
    const int32_t length = text->GetLength();
    const float lineHeight = s.renderLineHeight;
    float x = 0.0f, y = 0.0f;
    int32_t p = 0;
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
    // Moves to the next line when a glyph of width w does not fit; false when it fits no line.
    const auto breakBefore = [&](float w, float& left, float& right, float& bottom, float& top) {
        // Called before the glyph is added to the lists. With a wrap width of 100, the pen at 95
        // and w = 10, the line ends and a left edge of 96 becomes 1, one line lower.
        if (Mathf::RoundToInteger(x + w) <= s.wrapWidth)
            return true;
        // A glyph too wide for an empty line would not fit the next one either, so the caller
        // stops printing altogether.
        if (x == 0.0f)
            return false;
        // The pen already includes the spacing after the last glyph, which is not part of the
        // visible width.
        if (s.alignment != Left && lineStart < verts->size)
            AlignLine(verts, lineStart, x - s.renderSpacingX, 4);
        lineStart = verts->size;
        left -= x;
        right -= x;
        bottom -= lineHeight;
        top -= lineHeight;
        y += lineHeight;
        x = 0.0f;
        return true;
    };

    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t ch = chars[i];
        if (ch == u'\n')
        {
            if (s.alignment != Left)
                AlignLine(verts, lineStart, x - s.renderSpacingX, 4);
            lineStart = verts->size;
            x = 0.0f;
            y += lineHeight;
            p = 0;
            continue;
        }
        if (ch < u' ')
        {
            p = ch;
            continue;
        }
        if (s.encoding)
        {
            int32_t next = i;
            if (ParseSymbol(chars, length, next, &stack, s.premultiply, sub, bold, italic, underline, strike, ignoreColor))
            {
                // The colour is worked out again after any symbol, since a style symbol can switch
                // ignoreColor and a two-digit one changes alpha.
                const Color top = stack[stack.size - 1];
                // With ignoreColor the tint gives only its alpha. For a red top, alpha 0.5 and a
                // tint of (0.5, 0.5, 0.5, 0.8), the result is (1, 0, 0, 0.4); otherwise it is
                // (0.5, 0, 0, 0.4).
                Color color = ignoreColor ? Color{top.r, top.g, top.b, top.a * alpha * s.tint.a} : s.tint * top;
                if (!ignoreColor)
                    color.a *= alpha;
                current = Color32::FromColor(color);
                if (s.gradient)
                {
                    Color faded = color;
                    // The top's alpha is already in color. The loop adds the alphas of the entries
                    // lower than the one directly beneath the top: with white, A, B and C stacked,
                    // those of white and A.
                    for (int32_t k = 0; k + 2 < stack.size; ++k)
                        faded.a *= stack[k].a;
                    pass.gradientBottom = s.gradientBottom * faded;
                    pass.gradientTop = s.gradientTop * faded;
                }
                // The loop's own increment then lands on the first character after the symbol.
                i = next - 1;
                continue;
            }
        }
        BitmapSymbol* symbol = s.symbolsActive ? MatchSymbolAt(chars, i, length) : nullptr;
        if (symbol != nullptr)
        {
            float left = x + float(symbol->offsetX) * s.fontScale;
            float right = left + float(symbol->width) * s.fontScale;
            // y grows downwards from line to line while vertex heights grow upwards, hence the
            // sign.
            float top = -(y + float(symbol->offsetY) * s.fontScale);
            float bottom = top - float(symbol->height) * s.fontScale;
            if (!breakBefore(float(symbol->advance) * s.fontScale, left, right, bottom, top))
                break;
            pass.AddQuad(left, bottom, right, top, 0.0f, false);
            x += s.renderSpacingX + float(symbol->advance) * s.fontScale;
            i += symbol->GetLength() - 1;
            p = 0;
            const Rect r = symbol->uvRect;
            pass.AddUVs(Vector2{r.x, r.y}, Vector2{r.x, r.y + r.height}, Vector2{r.x + r.width, r.y + r.height}, Vector2{r.x + r.width, r.y}, 1);
            Color32 symbolColor = white;
            // Unless the style is Colored, an emoticon keeps its own colours and follows the text
            // only in its transparency.
            symbolColor.a = current.a;
            pass.AddColor(s.symbolStyle == Colored ? current : symbolColor, 4);
            continue;
        }
        GlyphQuad* found = LookupGlyph(ch, p);
        if (found == nullptr)
            continue;
        XeloPrintGlyph g{found->corner0, found->corner1, found->uv0, found->uv1, found->uv2, found->uv3, found->advance, found->channel};
        if (sub != 0)
        {
            g.corner0 = Vector2{g.corner0.x * 0.75f, g.corner0.y * 0.75f};
            g.corner1 = Vector2{g.corner1.x * 0.75f, g.corner1.y * 0.75f};
            // Scaling about the top of the line already pulls the glyph upwards, so superscript
            // needs only a slight lift. At font size 20 and scale 1, a glyph from -16 to -4
            // shrinks to -12 to -3, then goes to -20 to -11 as subscript or -11 to -2 as
            // superscript.
            const float shift = sub == 1 ? -float(s.fontSize) * s.fontScale * 0.4f : float(s.fontSize) * s.fontScale * 0.05f;
            g.corner0.y += shift;
            g.corner1.y += shift;
        }
        // Positive spacing is left out of the fit test, because it falls after the glyph: at pen
        // 90 with advance 10 and spacing 2, the glyph still fits a width of 100.
        const float w = g.advance + (s.renderSpacingX < 0.0f ? s.renderSpacingX : 0.0f);
        float left = x + g.corner0.x, right = x + g.corner1.x;
        float bottom = g.corner0.y - y, top = g.corner1.y - y;
        if (!breakBefore(w, left, right, bottom, top))
            break;
        float step = s.renderSpacingX + g.advance;
        if (sub != 0)
            step *= 0.75f;
        // A space moves the pen without a quad. Under an underline or strike-through it goes on,
        // so that the line is drawn across the gap.
        if (IsWrapSpace(ch) && !underline && !strike)
        {
            x += step;
            p = ch;
            continue;
        }
        const int32_t copies = bold ? 4 : 1;
        Vector2 uv0 = g.uv0, uv2 = g.uv2;
        if (pass.bitmap)
        {
            // A bitmap glyph is an upright rectangle given by two opposite corners; otherwise the
            // record's four coordinates are used as they are.
            pass.ConvertUV(uv0, uv2);
            pass.AddUVs(uv0, Vector2{uv0.x, uv2.y}, uv2, Vector2{uv2.x, uv0.y}, copies);
        }
        else
            pass.AddUVs(g.uv0, g.uv1, g.uv2, g.uv3, copies);
        if (g.channel == 0 || g.channel == 15)
        {
            if (s.gradient)
                pass.AddGradient(g.corner0.y, g.corner1.y, copies);
            else
                pass.AddColor(current, 4 * copies);
        }
        else
        {
            // The glyph lies in a single channel of the texture, and the vertex colour also says
            // which. The chosen component ends at 0.51 or more and the others at 0.49 or less:
            // white with channel 4 gives red 1.0 and 0.49 elsewhere. The gradient is not applied
            // here.
            Color packed = Color32::ToColor(current) * 0.49f;
            if (g.channel == 1)
                packed.b += 0.51f;
            else if (g.channel == 2)
                packed.g += 0.51f;
            else if (g.channel == 4)
                packed.r += 0.51f;
            else if (g.channel == 8)
                packed.a += 0.51f;
            pass.AddColor(Color32::FromColor(packed), 4 * copies);
        }
        // The font size cancels out, leaving a tenth of the glyph's height: a quad 20 high shifts
        // by 2 each way.
        const float slant = italic ? float(s.fontSize) * 0.1f * ((top - bottom) / float(s.fontSize)) : 0.0f;
        pass.AddQuad(left, bottom, right, top, slant, bold);
        if (underline || strike)
        {
            // This lookup overwrites the record that found points to, so from here on only the
            // copy g holds the glyph. Strike-through wins when both styles are on.
            if (GlyphQuad* line = LookupGlyph(strike ? u'-' : u'_', ch))
            {
                Vector2 l0 = line->uv0, l2 = line->uv2;
                pass.ConvertUV(l0, l2);
                // Taking one column from the middle of the line glyph lets it stretch to any width
                // without its ends showing. The quad spans the whole pen step, so the pieces of
                // neighbouring characters meet.
                const float mx = (l0.x + l2.x) * 0.5f;
                pass.AddUVs(Vector2{mx, l0.y}, Vector2{mx, l2.y}, Vector2{mx, l2.y}, Vector2{mx, l0.y}, copies);
                pass.AddQuad(x, line->corner0.y - y, x + step, line->corner1.y - y, 0.0f, bold);
                if (s.gradient)
                    pass.AddGradient(line->corner0.y, line->corner1.y, copies);
                else
                    pass.AddColor(current, 4 * copies);
            }
        }
        x += step;
        p = ch;
    }
    // The last line has no newline or overflow to align it. Both early exits from the loop come
    // through here as well.
    if (s.alignment != Left && lineStart < verts->size)
        AlignLine(verts, lineStart, x - s.renderSpacingX, 4);
    stack.Clear();
}

void XeloText::AlignLine(GrowList<Vector3>* verts, int32_t lineStart, float printedWidth, int32_t perCharacter)
{
    // Moves the vertices from lineStart to the end of the list, so it has to run after a line's
    // last vertex and before the next line's first. perCharacter is 4 for printed quads, 2 for
    // character boxes and 1 for positions.
    if (verts == nullptr || perCharacter < 1)
        return;
    const Settings& s = settings;
    const float box = float(s.boxWidth);
    switch (s.alignment)
    {
    case Center:
    case Right:
    {
        float pad = s.alignment == Right ? box - printedWidth : (box - printedWidth) * 0.5f;
        // A line wider than the box stays at the left instead of being pushed out of it.
        if (pad < 0.0f)
            return;
        // An odd remainder against an even box (or the reverse) would put glyphs on half pixels.
        if (s.alignment == Center && (Mathf::RoundToInteger(box - printedWidth) & 1) != (s.boxWidth & 1))
            pad += 0.5f * s.fontScale;
        for (int32_t i = lineStart; i < verts->size; ++i)
            (*verts)[i].x += pad;
        return;
    }
    case Justified:
    {
        // Short lines, such as the end of a paragraph, would be torn apart, and nearly full ones
        // gain nothing. With a box of 200, widths below 130 or above 198 stay as they are.
        if (printedWidth < box * 0.65f || (box - printedWidth) * 0.5f < 1.0f)
            return;
        const int32_t count = (verts->size - lineStart) / perCharacter;
        // A single character has no gap to widen, and count - 1 would be a zero divisor.
        if (count < 2)
            return;
        const float step = 1.0f / float(count - 1);
        const float scale = box / printedWidth;
        const int32_t half = perCharacter / 2;
        for (int32_t k = 1; k < count; ++k)
        {
            const int32_t j = lineStart + k * perCharacter;
            const float a = (*verts)[j].x;
            const float b = (*verts)[j + half].x;
            const float w = b - a;
            const float t = float(k) * step;
            // The blend keeps each character's width, apart from rounding to whole pixels, while
            // the last one's right edge meets the box. For a box of 100, a width of 80 and a last
            // character from 70 to 80, scale is 1.25 and t is 1, giving 90 to 100. The first
            // character is not moved.
            const float left = float(Mathf::RoundToInteger(Mathf::LerpClamped(a * scale, b * scale - w, t)));
            const float right = float(Mathf::RoundToInteger(Mathf::LerpClamped(a * scale + w, b * scale, t)));
            if (perCharacter == 1)
                (*verts)[j].x = left;
            else if (perCharacter == 2)
            {
                (*verts)[j].x = left;
                (*verts)[j + 1].x = right;
            }
            else if (perCharacter == 4)
            {
                (*verts)[j].x = left;
                (*verts)[j + 1].x = left;
                (*verts)[j + 2].x = right;
                (*verts)[j + 3].x = right;
            }
        }
        return;
    }
    default:
        return;
    }
}
