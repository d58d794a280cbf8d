/*
 * Turns the shared settings into derived metrics and uses them to look up glyphs, add up advances
 * and measure or trim a string. The derived values must be refreshed after a setting changes,
 * because the lookups read them as they stand. With a dynamic font, a string's characters are
 * requested first and read back one by one into the shared probe record. A bitmap font wins when
 * both kinds are set. The tables at the end register the classes, their fields and their
 * operations with the managed runtime by name.
 */
#include "UIToolkit/Internal/XeloText.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/Font.h"
#include "UIToolkit/Internal/BitmapFont.h"
#include "UIToolkit/Internal/BitmapSymbol.h"
#include "UIToolkit/UI/UIFont.h"

using VornaEngine::Mathf;
using VornaEngine::Vector2;

XeloText::Settings XeloText::settings;
float XeloText::alpha = 1.0f;
const float XeloText::kBoldOffsets[8] = {-0.25f, 0.0f, 0.25f, 0.0f, 0.0f, -0.25f, 0.0f, 0.25f};
// This and the two lists below stay null until their accessors first run, so code here goes
// through Glyph(), ColorStack() and Advances().
Managed::Ref<XeloText::GlyphQuad> XeloText::s_Glyph;
Managed::Ref<GrowList<VornaEngine::Color>> XeloText::s_ColorStack;
Managed::Ref<GrowList<float>> XeloText::s_Advances;
VornaEngine::CharacterInfo XeloText::s_Probe{};
Managed::Ref<System::String> XeloText::s_ProbeClose;
Managed::Ref<System::String> XeloText::s_ProbeLetter;
std::u16string XeloText::s_Builder;

namespace
{
// FindBitmapGlyph draws this character with the ordinary space glyph at half its advance.
constexpr char16_t kXeloTextThinSpace = u'\u2009';
}

GrowList<VornaEngine::Color>& XeloText::ColorStack()
{
    if (!s_ColorStack)
        s_ColorStack = Managed::New<GrowList<VornaEngine::Color>>();
    return *s_ColorStack;
}

GrowList<float>& XeloText::Advances()
{
    if (!s_Advances)
        s_Advances = Managed::New<GrowList<float>>();
    return *s_Advances;
}

XeloText::GlyphQuad& XeloText::Glyph()
{
    if (!s_Glyph)
        s_Glyph = Managed::New<GlyphQuad>();
    return *s_Glyph;
}

void XeloText::ResetSettings()
{
    // This drops both font references and sets the derived values to 0 as well, so RefreshMetrics
    // has to run again before anything is measured.
    settings = Settings();
    alpha = 1.0f;
    ColorStack().Clear();
}

// --- Metrics ---

void XeloText::RequestProbe(char16_t ch)
{
    // One kept probe string per character, so refreshing allocates nothing after the first time.
    Managed::Ref<System::String>& probe = ch == u')' ? s_ProbeClose : s_ProbeLetter;
    // The letter slot serves every character but ')' and keeps the first one it was given. Probing
    // a second letter through it would request the old string again.
    if (!probe)
        probe = System::String::New(&ch, 1);
    settings.dynamicFont->RequestCharactersInTexture(probe.Get(), settings.renderSize, settings.fontStyle);
}

// Overwrites s_Probe, so a caller must take what it needs before the next read. Size and style
// match those of the requests, since a dynamic font keeps its characters per size and style. The
// caller has already checked that dynamicFont is there.
bool XeloText::ReadCharacter(int32_t ch)
{
    return settings.dynamicFont->GetCharacterInfo(char16_t(ch), s_Probe, settings.renderSize, settings.fontStyle);
}

// Derives the render values from the caller's settings. The sizes and symbolsActive are computed
// on each call; baseline changes only for a dynamic font with request true, and otherwise keeps
// its earlier value.
void XeloText::RefreshMetrics(bool request)
{
    Settings& s = settings;
    // A densityFactor below 1 asks for larger glyphs: fontSize 16 at 0.5 gives 32, and the lookups
    // multiply by 0.5 again to return to layout size.
    s.renderSize = Mathf::RoundToInteger(float(s.fontSize) / s.densityFactor);
    s.renderSpacingX = s.spacingX * s.fontScale;
    // spacingY is added before scaling: fontSize 16, spacingY 2 and fontScale 1.5 give a line of
    // 27.
    s.renderLineHeight = (float(s.fontSize) + s.spacingY) * s.fontScale;
    s.symbolsActive = VornaEngine::Object::OperatorBool(s.bitmapFont.Get()) && s.bitmapFont->GetHasSymbols() && s.encoding && s.symbolStyle != None;
    if (!VornaEngine::Object::OperatorBool(s.dynamicFont.Get()) || !request)
        return;
    RequestProbe(u')');
    // The closing bracket is the first choice for the vertical extent. If it can't be read or its
    // bottom is 0, 'A' is tried, and if that fails too the baseline is 0.
    if (!ReadCharacter(u')') || s_Probe.GetVertBottomInt() == 0)
    {
        RequestProbe(u'A');
        if (!ReadCharacter(u'A'))
        {
            s.baseline = 0.0f;
            return;
        }
    }
    const float b = float(s_Probe.GetVertBottomInt());
    const float t = float(s_Probe.GetVertTopInt());
    // Centres the probe's extent in a row of renderSize below the pen. With renderSize 20, bottom
    // -4 and top 14 this is -4 + 38 * 0.5 = 15; LookupGlyph subtracts it, so the probe spans -1 to
    // -19.
    s.baseline = float(Mathf::RoundToInteger(b + (float(s.renderSize) - b + t) * 0.5f));
}

void XeloText::RequestGlyphs(System::String* text)
{
    if (VornaEngine::Object::OperatorBool(settings.dynamicFont.Get()) && text != nullptr)
        settings.dynamicFont->RequestCharactersInTexture(text, settings.renderSize, settings.fontStyle);
}

// Tests only for a font, not whether symbols are wanted; callers check symbolsActive first.
BitmapSymbol* XeloText::MatchSymbolAt(const char16_t* text, int32_t index, int32_t textLength)
{
    if (!VornaEngine::Object::OperatorBool(settings.bitmapFont.Get()))
        return nullptr;
    return settings.bitmapFont->Final().MatchSymbol(text, index, textLength);
}

// --- Glyphs ---

BitmapGlyph* XeloText::FindBitmapGlyph(int32_t ch, int32_t& advance)
{
    BitmapFont* data = settings.bitmapFont->GetBitmapFontData().Get();
    const bool thin = ch == kXeloTextThinSpace;
    BitmapGlyph* glyph = data != nullptr ? data->FindGlyph(thin ? u' ' : ch, false) : nullptr;
    // advance is written only when a glyph is found, so callers start it at 0. The shift rounds
    // down: a space of 9 gives a thin space of 4.
    if (glyph != nullptr)
        advance = thin ? glyph->advance >> 1 : glyph->advance;
    return glyph;
}

// Returns the scaled advance without renderSpacingX, which callers add themselves. The result is 0
// when the glyph or the font is missing. A prev of 0 means no kerning; only the bitmap branch
// kerns. Advance 10 with kerning -2 at fontScale 1.5 gives 12.
float XeloText::GlyphAdvance(int32_t ch, int32_t prev)
{
    const Settings& s = settings;
    if (VornaEngine::Object::OperatorBool(s.bitmapFont.Get()))
    {
        int32_t width = 0;
        BitmapGlyph* glyph = FindBitmapGlyph(ch, width);
        if (glyph == nullptr)
            return 0.0f;
        if (prev != 0)
            width += glyph->GetKerning(prev);
        return float(width) * s.fontScale;
    }
    if (VornaEngine::Object::OperatorBool(s.dynamicFont.Get()))
        return ReadCharacter(ch) ? float(s_Probe.GetAdvanceInt()) * s.fontScale * s.densityFactor : 0.0f;
    return 0.0f;
}

// Fills the one shared GlyphQuad and returns it. Because the record is reused, both font branches
// must write every field, or a value from the previous glyph would remain.
XeloText::GlyphQuad* XeloText::LookupGlyph(int32_t ch, int32_t prev)
{
    const Settings& s = settings;
    GlyphQuad& g = Glyph();
    if (VornaEngine::Object::OperatorBool(s.bitmapFont.Get()))
    {
        int32_t advance = 0;
        BitmapGlyph* glyph = FindBitmapGlyph(ch, advance);
        if (glyph == nullptr)
            return nullptr;
        const int32_t kerning = prev != 0 ? glyph->GetKerning(prev) : 0;
        // Kerning shifts the whole quad and also goes into the advance. Offsets 1 and 3, size 8 by
        // 10 and kerning -1 give corner0 (0, -13) and corner1 (8, -3), since y runs negative below
        // the pen.
        g.corner0.x = float(glyph->offsetX + kerning);
        g.corner1.y = float(-glyph->offsetY);
        g.corner1.x = g.corner0.x + float(glyph->width);
        g.corner0.y = float(-glyph->offsetY - glyph->height);
        g.uv0 = Vector2{float(glyph->x), float(glyph->y + glyph->height)};
        g.uv1 = Vector2{float(glyph->x), float(glyph->y)};
        g.uv2 = Vector2{float(glyph->x + glyph->width), float(glyph->y)};
        g.uv3 = Vector2{float(glyph->x + glyph->width), float(glyph->y + glyph->height)};
        g.advance = float(kerning + advance);
        g.channel = glyph->channel;
        if (s.fontScale != 1.0f)
        {
            g.corner0 = Vector2{g.corner0.x * s.fontScale, g.corner0.y * s.fontScale};
            g.corner1 = Vector2{g.corner1.x * s.fontScale, g.corner1.y * s.fontScale};
            g.advance *= s.fontScale;
        }
        return &g;
    }
    if (!VornaEngine::Object::OperatorBool(s.dynamicFont.Get()) || !ReadCharacter(ch))
        return nullptr;
    const VornaEngine::CharacterInfo& info = s_Probe;
    // Positions are rounded to whole font pixels before scaling, so the rounding is done at
    // renderSize and not at layout size.
    g.corner0 = Vector2{float(Mathf::RoundToInteger(float(info.GetVertLeftInt()))),
                        float(Mathf::RoundToInteger(float(info.GetVertBottomInt()) - s.baseline))};
    g.corner1 = Vector2{float(Mathf::RoundToInteger(float(info.GetVertRightInt()))),
                        float(Mathf::RoundToInteger(float(info.GetVertTopInt()) - s.baseline))};
    g.uv0 = info.GetUVTopLeft();
    g.uv1 = info.GetUVBottomLeft();
    g.uv2 = info.GetUVBottomRight();
    g.uv3 = info.GetUVTopRight();
    g.advance = float(info.GetAdvanceInt());
    // Clears the channel that an earlier bitmap glyph may have left in the shared record.
    g.channel = 0;
    const float scale = s.fontScale * s.densityFactor;
    if (scale != 1.0f)
    {
        g.corner0 = Vector2{g.corner0.x * scale, g.corner0.y * scale};
        g.corner1 = Vector2{g.corner1.x * scale, g.corner1.y * scale};
        g.advance *= scale;
    }
    return &g;
}

// --- Measuring ---

Vector2 XeloText::MeasureText(System::String* text)
{
    if (text == nullptr || text->GetLength() == 0)
        return Vector2{0.0f, 0.0f};
    const Settings& s = settings;
    // Markup is removed before measuring so that it adds no width. The local reference keeps the
    // stripped string alive while chars points into it.
    Managed::Ref<System::String> plain = s.encoding ? StripSymbols(text) : Managed::Ref<System::String>(text);
    RequestGlyphs(plain.Get());
    const char16_t* chars = plain->GetChars();
    const int32_t length = plain->GetLength();
    float x = 0.0f, y = 0.0f, w = 0.0f;
    int32_t p = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t ch = chars[i];
        if (ch == u'\n')
        {
            if (x > w)
                w = x;
            x = 0.0f;
            y += s.renderLineHeight;
            continue;
        }
        // Other control characters take no width and leave p alone, so kerning still pairs the
        // characters on either side.
        if (ch < u' ')
            continue;
        float step;
        BitmapSymbol* symbol = s.symbolsActive ? MatchSymbolAt(chars, i, length) : nullptr;
        if (symbol != nullptr)
        {
            step = s.renderSpacingX + float(symbol->advance) * s.fontScale;
            // The loop's own increment supplies the last step past the symbol. Clearing p keeps
            // the next glyph from kerning against a character before the symbol.
            i += symbol->GetLength() - 1;
            p = 0;
        }
        else
        {
            step = GlyphAdvance(ch, p);
            // A character without an advance adds no spacing either, and p stays at the last
            // character that had one.
            if (step == 0.0f)
                continue;
            step += s.renderSpacingX;
            p = ch;
        }
        // Breaks at any character, not at words. With wrapWidth 100, x 95 and step 10, 105 is too
        // wide, so the step opens a new line at x 10. The spacing after the line's last glyph is
        // left out of its width.
        if (Mathf::RoundToInteger(x + step) > s.wrapWidth)
        {
            if (x > w)
                w = x - s.renderSpacingX;
            x = step;
            y += s.renderLineHeight;
        }
        else
            x += step;
    }
    if (x > w)
        w = x - s.renderSpacingX;
    // y counts finished lines, so the open one is added here: two lines at a renderLineHeight of
    // 20 give 40.
    return Vector2{w, y + s.renderLineHeight};
}

int32_t XeloText::FitFromEnd(System::String* text)
{
    const Settings& s = settings;
    if (text == nullptr || text->GetLength() == 0 || s.wrapWidth < 1)
        return 0;
    // The text is measured as it stands, without StripSymbols, so any markup in it counts towards
    // the width.
    RequestGlyphs(text);
    const char16_t* chars = text->GetChars();
    const int32_t length = text->GetLength();
    GrowList<float>& advances = Advances();
    int32_t p = 0;
    for (int32_t i = 0; i < length; ++i)
    {
        BitmapSymbol* symbol = s.symbolsActive ? MatchSymbolAt(chars, i, length) : nullptr;
        if (symbol != nullptr)
        {
            advances.Add(s.renderSpacingX + float(symbol->advance) * s.fontScale);
            // Zero entries for the rest of the symbol give it one list entry per character.
            for (int32_t k = 1; k < symbol->GetLength(); ++k)
                advances.Add(0.0f);
            i += symbol->GetLength() - 1;
            p = 0;
            continue;
        }
        const float advance = GlyphAdvance(chars[i], p);
        if (advance != 0.0f)
            advances.Add(advance + s.renderSpacingX);
        p = chars[i];
    }
    float remaining = float(s.wrapWidth);
    int32_t index = advances.size;
    // Walks back from the end until the width is used up. An overshoot means the last entry taken
    // did not fit, hence the + 1 below: three advances of 10 in a width of 25 leave -5 at index 0,
    // giving 1. An exact fit leaves 0 and keeps that entry.
    while (index > 0 && remaining > 0.0f)
        remaining -= advances[--index];
    // The list is shared and the loop above only appends, so leftovers would corrupt the next
    // call.
    advances.Clear();
    return remaining < 0.0f ? index + 1 : index;
}

Managed::Ref<System::String> XeloText::TailThatFits(System::String* text)
{
    const int32_t from = FitFromEnd(text);
    // An index of 0 hands back the original string without a copy; a wrapWidth below 1 also ends
    // here.
    if (text == nullptr || from == 0)
        return text;
    return System::String::New(text->GetChars() + from, text->GetLength() - from);
}

// The quoted and stringized names are what the runtime sees, so renaming a field here also changes
// its registered name.
VORNA_CLASS_BEGIN(XeloText::GlyphQuad, "", "GlyphQuad", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_NESTED_IN(XeloText);
    VORNA_FIELD(corner0).Public();
    VORNA_FIELD(corner1).Public();
    VORNA_FIELD(uv0).Public();
    VORNA_FIELD(uv1).Public();
    VORNA_FIELD(uv2).Public();
    VORNA_FIELD(uv3).Public();
    VORNA_FIELD(advance).Public();
    VORNA_FIELD(channel).Public();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(XeloText, "", "XeloText", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Static("bitmapFont", &settings.bitmapFont).Public();
    // Each entry binds a name to the address of the live static, so a write through the runtime
    // changes the same settings the operations read.
    c.Static("dynamicFont", &settings.dynamicFont).Public();
    c.Static("fontSize", &settings.fontSize).Public();
    c.Static("fontScale", &settings.fontScale).Public();
    c.Static("densityFactor", &settings.densityFactor).Public();
    c.Static("fontStyle", &settings.fontStyle).Public();
    c.Static("alignment", &settings.alignment).Public();
    c.Static("tint", &settings.tint).Public();
    c.Static("boxWidth", &settings.boxWidth).Public();
    c.Static("boxHeight", &settings.boxHeight).Public();
    c.Static("wrapWidth", &settings.wrapWidth).Public();
    c.Static("wrapHeight", &settings.wrapHeight).Public();
    c.Static("maxLines", &settings.maxLines).Public();
    c.Static("gradient", &settings.gradient).Public();
    c.Static("gradientBottom", &settings.gradientBottom).Public();
    c.Static("gradientTop", &settings.gradientTop).Public();
    c.Static("encoding", &settings.encoding).Public();
    c.Static("spacingX", &settings.spacingX).Public();
    c.Static("spacingY", &settings.spacingY).Public();
    c.Static("premultiply", &settings.premultiply).Public();
    c.Static("symbolStyle", &settings.symbolStyle).Public();
    c.Static("renderSize", &settings.renderSize).Public();
    c.Static("renderSpacingX", &settings.renderSpacingX).Public();
    c.Static("renderLineHeight", &settings.renderLineHeight).Public();
    c.Static("baseline", &settings.baseline).Public();
    c.Static("symbolsActive", &settings.symbolsActive).Public();
    c.Static("alpha", &alpha).Public();
    c.Static("glyph", &s_Glyph);
    c.Static("colorStack", &s_ColorStack);
    c.Static("advances", &s_Advances);
    c.Static("probeClose", &s_ProbeClose);
    c.Static("probeLetter", &s_ProbeLetter);
    VORNA_METHOD(RefreshMetrics);
    // Registered under the same name as the method above, which makes two overloads; this one
    // takes no argument and passes true.
    VORNA_NAMED_METHOD("RefreshMetrics", RefreshMetricsRequesting);
    VORNA_METHOD(RequestGlyphs);
    VORNA_METHOD(GlyphAdvance);
    VORNA_METHOD(LookupGlyph);
    VORNA_METHOD(MeasureText);
    VORNA_METHOD(FitFromEnd);
    VORNA_METHOD(TailThatFits);
    // Both String versions share this name and differ in their parameters; the raw-pointer
    // ParseSymbol and SkipSymbol are not in the table.
    VORNA_NAMED_METHOD("ParseSymbol", ParseSymbolInString);
    VORNA_NAMED_METHOD("ParseSymbol", SkipSymbolInString);
    VORNA_METHOD(StripSymbols);
    VORNA_METHOD(IsHexDigit);
    VORNA_METHOD(ParseAlphaHex);
    VORNA_METHOD(ParseColor);
    VORNA_METHOD(ParseColorRgb);
    VORNA_METHOD(ParseColorRgba);
    VORNA_METHOD(EncodeColor);
    VORNA_METHOD(EncodeColorRgb);
    VORNA_METHOD(EncodeColorRgba);
    VORNA_METHOD(EncodeAlphaHex);
    VORNA_NAMED_METHOD("EncodeColor", EncodeColoredText);
    VORNA_METHOD(WrapToWidth);
    VORNA_NAMED_METHOD("WrapToWidth", WrapToWidthShort);
    VORNA_METHOD(IsWrapSpace);
    VORNA_METHOD(PrintGlyphs);
    VORNA_METHOD(AlignLine);
    VORNA_METHOD(PrintCharacterPositions);
    VORNA_METHOD(PrintCharacterBoxes);
    VORNA_METHOD(CharacterIndexInBoxes);
    VORNA_METHOD(NearestCharacterIndex);
    VORNA_METHOD(BuildCaretGeometry);
VORNA_CLASS_END
