// The markup symbols of XeloText and the colour codec they rest on.

#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloText.h"

using VornaEngine::Color;
using VornaEngine::Mathf;

namespace
{
// The keys, each exactly as long as its form.
const char* const kXeloMarkupStyleOn[5] = {"[b]", "[i]", "[u]", "[s]", "[c]"};
// Entry k here and entry k of the opening keys stand for the same style, and ParseSymbol uses k as
// the index into its flags array. Reordering one of the three means reordering the other two.
const char* const kXeloMarkupStyleOff[5] = {"[/b]", "[/i]", "[/u]", "[/s]", "[/c]"};
const char* const kXeloMarkupScriptOn[2] = {"[sub]", "[sup]"};
// The position carries meaning: entries 0 and 1 put sub back to 0, while entry 2 is consumed
// without touching it.
const char* const kXeloMarkupScriptOff[3] = {"[/sub]", "[/sup]", "[/url]"};

// The key among count keys of that length that the text holds at index, else −1.
int32_t XeloMarkupKey(const char16_t* text, int32_t index, const char* const* keys, int32_t count, int32_t length)
{
    // Reads up to length characters from index without a bounds check, so the caller must already
    // know that they lie within the text. ParseSymbol's length tests before each group of keys
    // ensure that.
    for (int32_t k = 0; k < count; ++k)
    {
        bool same = true;
        for (int32_t c = 0; c < length && same; ++c)
            same = text[index + c] == char16_t(keys[k][c]);
        if (same)
            return k;
    }
    return -1;
}

float XeloMarkupByte(const char16_t* text, int32_t at)
{
    // High digit first: "80" gives 16 * 8 + 0 = 128, about 0.502 after the division. The
    // characters aren't tested for being hexadecimal here.
    return float(16 * XeloMath::HexDigitValue(text[at]) + XeloMath::HexDigitValue(text[at + 1])) / 255.0f;
}

Color XeloMarkupRgb(const char16_t* text, int32_t offset)
{
    return Color{XeloMarkupByte(text, offset), XeloMarkupByte(text, offset + 2), XeloMarkupByte(text, offset + 4), 1.0f};
}

Color XeloMarkupRgba(const char16_t* text, int32_t offset)
{
    return Color{XeloMarkupByte(text, offset), XeloMarkupByte(text, offset + 2), XeloMarkupByte(text, offset + 4),
                 XeloMarkupByte(text, offset + 6)};
}

char16_t XeloMarkupUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// Whether the digits re-encode to the characters at the index (upper-cased): only then were they
// all hexadecimal digits.
bool XeloMarkupReencodes(uint32_t value, int32_t digits, const char16_t* text, int32_t at)
{
    for (int32_t k = 0; k < digits; ++k)
    {
        // The first character belongs to the most significant nibble: with 6 digits, k = 0 shifts
        // by 20 and k = 5 by 0.
        const int32_t nibble = int32_t((value >> (4 * (digits - 1 - k))) & 0xFu);
        if (XeloMath::HexDigitChar(nibble) != XeloMarkupUpper(text[at + k]))
            return false;
    }
    return true;
}

void XeloMarkupCheckRange(System::String* text, int32_t offset, int32_t count)
{
    // The codec reads raw characters after this call, so a null string or a range past the end has
    // to raise here. A range that ends exactly at the text's end passes.
    if (text == nullptr)
        Managed::Raise<System::NullReferenceException>();
    if (offset < 0 || offset + count > text->GetLength())
        Managed::Raise<System::IndexOutOfRangeException>();
}
}

bool XeloText::IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool XeloText::ParseSymbol(const char16_t* text, int32_t length, int32_t& index, GrowList<Color>* colors, bool premultiply, int32_t& sub,
                           bool& bold, bool& italic, bool& underline, bool& strike, bool& ignoreColor)
{
    // The forms are told apart by where the closing bracket stands, nearest first, with a length
    // test before each further character is read. On success index moves just past the symbol; on
    // failure index and the outputs keep their values, so the caller can treat the bracket as
    // ordinary text.
    const int32_t i = index;
    if (text == nullptr || i < 0 || i + 3 > length || text[i] != u'[')
        return false;
    bool* const flags[5] = {&bold, &italic, &underline, &strike, &ignoreColor};
    if (text[i + 2] == u']')
    {
        if (text[i + 1] == u'-')
        {
            // The base colour stays.
            if (colors != nullptr && colors->size > 1)
                colors->Pop();
            // The symbol is consumed even when nothing was popped, so a surplus [-] is not
            // printed.
            index = i + 3;
            return true;
        }
        const int32_t key = XeloMarkupKey(text, i, kXeloMarkupStyleOn, 5, 3);
        if (key >= 0)
        {
            *flags[key] = true;
            index = i + 3;
            return true;
        }
    }
    if (i + 4 > length)
        return false;
    if (text[i + 3] == u']')
    {
        const int32_t key = XeloMarkupKey(text, i, kXeloMarkupStyleOff, 5, 4);
        if (key >= 0)
        {
            *flags[key] = false;
            index = i + 4;
            return true;
        }
        if (IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]))
        {
            // alpha is not an output parameter but state of XeloText that outlasts the call:
            // PrintGlyphs resets it to 1 and multiplies it into the colours it works out after a
            // symbol.
            alpha = XeloMarkupByte(text, i + 1);
            index = i + 4;
            return true;
        }
    }
    if (i + 5 > length)
        return false;
    if (text[i + 4] == u']')
    {
        const int32_t key = XeloMarkupKey(text, i, kXeloMarkupScriptOn, 2, 5);
        if (key >= 0)
        {
            // [sub] gives 1 and [sup] gives 2, which PrintGlyphs uses to choose between lowering
            // and raising; 0 is normal text.
            sub = key + 1;
            index = i + 5;
            return true;
        }
    }
    if (i + 6 > length)
        return false;
    if (text[i + 5] == u']')
    {
        const int32_t key = XeloMarkupKey(text, i, kXeloMarkupScriptOff, 3, 6);
        if (key >= 0)
        {
            if (key < 2)
                sub = 0;
            index = i + 6;
            return true;
        }
    }
    if (text[i + 1] == u'u' && text[i + 2] == u'r' && text[i + 3] == u'l' && text[i + 4] == u'=')
    {
        // The search stops at the first closing bracket: for "[url=a]b" read from 0, close is 6
        // and index becomes 7. With no bracket left, the rest of the text counts as part of the
        // symbol.
        int32_t close = i + 4;
        while (close < length && text[close] != u']')
            ++close;
        index = close < length ? close + 1 : length;
        return true;
    }
    if (i + 8 > length)
        return false;
    if (text[i + 7] == u']')
    {
        Color c = XeloMarkupRgb(text, i + 1);
        // Decoding accepts any six characters, so this comparison is what rejects something like
        // "[abcxyz]". The shift drops the alpha byte: FF8000 packs to FF8000FF and is compared as
        // FF8000.
        if (!XeloMarkupReencodes(uint32_t(XeloMath::PackColor(c)) >> 8, 6, text, i + 1))
            return false;
        if (colors != nullptr)
        {
            // An empty stack has no colour below to take the alpha from.
            const float a = colors->size > 0 ? (*colors)[colors->size - 1].a : 1.0f;
            // Six digits carry no alpha, so the new colour keeps that of the colour it covers; a
            // half-transparent section stays so when its colour changes.
            c.a = a;
            if (premultiply && a != 1.0f)
                c = Color::LerpClamped(Color{0.0f, 0.0f, 0.0f, 0.0f}, c, a);
            colors->Add(c);
        }
        index = i + 8;
        return true;
    }
    if (i + 10 > length)
        return false;
    if (text[i + 9] == u']')
    {
        Color c = XeloMarkupRgba(text, i + 1);
        // All eight digits are compared here, because this form brings its own alpha instead of
        // taking it from the stack.
        if (!XeloMarkupReencodes(uint32_t(XeloMath::PackColor(c)), 8, text, i + 1))
            return false;
        if (colors != nullptr)
        {
            if (premultiply && c.a != 1.0f)
                c = Color::LerpClamped(Color{0.0f, 0.0f, 0.0f, 0.0f}, c, c.a);
            colors->Add(c);
        }
        index = i + 10;
        return true;
    }
    return false;
}

bool XeloText::SkipSymbol(const char16_t* text, int32_t length, int32_t& index)
{
    // The style outputs land in locals that are thrown away, and the null colour list means
    // nothing is pushed or popped.
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
    return ParseSymbol(text, length, index, nullptr, false, sub, bold, italic, underline, strike, ignoreColor);
}

bool XeloText::ParseSymbolInString(System::String* text, int32_t& index, GrowList<Color>* colors, bool premultiply, int32_t& sub, bool& bold,
                                   bool& italic, bool& underline, bool& strike, bool& ignoreColor)
{
    if (text == nullptr)
        return false;
    return ParseSymbol(text->GetChars(), text->GetLength(), index, colors, premultiply, sub, bold, italic, underline, strike, ignoreColor);
}

bool XeloText::SkipSymbolInString(System::String* text, int32_t& index)
{
    return text != nullptr && SkipSymbol(text->GetChars(), text->GetLength(), index);
}

Managed::Ref<System::String> XeloText::StripSymbols(System::String* text)
{
    if (text == nullptr)
        return nullptr;
    const char16_t* chars = text->GetChars();
    const int32_t length = text->GetLength();
    // The builder is shared, so whatever an earlier call left in it has to go first.
    s_Builder.clear();
    bool removed = false;
    for (int32_t i = 0; i < length;)
    {
        int32_t next = i;
        if (chars[i] == u'[' && SkipSymbol(chars, length, next))
        {
            removed = true;
            i = next;
            continue;
        }
        s_Builder.push_back(chars[i++]);
    }
    // Text without symbols comes back as the same string object, with no new allocation.
    if (!removed)
        return text;
    return System::String::New(s_Builder.data(), int32_t(s_Builder.size()));
}

// --- The colour codec ---

float XeloText::ParseAlphaHex(System::String* text, int32_t index)
{
    // index is the position before the two digits, such as that of the bracket in "[80]".
    XeloMarkupCheckRange(text, index + 1, 2);
    return Mathf::ClampToUnit(XeloMarkupByte(text->GetChars(), index + 1));
}

Color XeloText::ParseColorRgb(System::String* text, int32_t offset)
{
    XeloMarkupCheckRange(text, offset, 6);
    return XeloMarkupRgb(text->GetChars(), offset);
}

Color XeloText::ParseColorRgba(System::String* text, int32_t offset)
{
    XeloMarkupCheckRange(text, offset, 8);
    return XeloMarkupRgba(text->GetChars(), offset);
}

Managed::Ref<System::String> XeloText::EncodeColorRgb(const Color& color)
{
    // Red, green and blue sit above the alpha byte, so shifting by 8 leaves the six digits that
    // ParseSymbol reads back.
    return XeloMath::ToHex6(int32_t((uint32_t(XeloMath::PackColor(color)) >> 8) & 0xFFFFFFu));
}

Managed::Ref<System::String> XeloText::EncodeColorRgba(const Color& color)
{
    return XeloMath::ToHex8(XeloMath::PackColor(color));
}

Managed::Ref<System::String> XeloText::EncodeAlphaHex(float a)
{
    // Clamping after rounding keeps the result to two digits: 0.5 gives 128, and 1.5 gives 255
    // rather than 383 or 382.
    return XeloMath::ToHex2(Mathf::ClampInt(Mathf::RoundToInteger(a * 255.0f), 0, 255));
}

Managed::Ref<System::String> XeloText::EncodeColoredText(System::String* text, const Color& color)
{
    std::u16string symbol = u"[";
    Managed::Ref<System::String> digits = EncodeColorRgb(color);
    symbol.append(digits->GetChars(), size_t(digits->GetLength()));
    symbol += u"]";
    if (text != nullptr)
        symbol.append(text->GetChars(), size_t(text->GetLength()));
    // The closing symbol pops the colour that the opening one pushed, so text appended later
    // returns to the colour before. A null text yields just the two symbols.
    symbol += u"[-]";
    return System::String::New(symbol.data(), int32_t(symbol.size()));
}
