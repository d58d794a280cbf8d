// XeloText's word wrapping: line breaks at wrap spaces (anywhere in East Asian text), inside a word
// that alone is wider than a line, within the line limit, with an optional ellipsis and colours
// re-opened on every line.
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/BitmapSymbol.h"
#include "UIToolkit/Internal/XeloText.h"

using VornaEngine::Color;
using VornaEngine::Mathf;

namespace
{
// Breaks a text into lines that fit the width, height and line count held in the shared settings.
// The main loop measures one character at a time, keeps the stretch since the last break point
// pending, and copies it to the builder once its line is known; a word that overflows is read
// again on the next line. The small helpers write the break characters and the colour tags around
// them. The builder and the colour stack are shared between calls, so one call must finish before
// another starts.
void XeloWrapAppend(std::u16string& builder, const char16_t* text, int32_t from, int32_t to)
{
    if (to > from)
        builder.append(text + from, size_t(to - from));
}

void XeloWrapColorSymbol(std::u16string& builder, const Color& color)
{
    Managed::Ref<System::String> digits = XeloText::EncodeColor(color);
    builder += u'[';
    builder.append(digits->GetChars(), size_t(digits->GetLength()));
    builder += u']';
}

// Every colour is closed before the line's last character (its break) and opened again after it,
// so each line is markup of its own.
void XeloWrapReopenColors(std::u16string& builder, GrowList<Color>& stack)
{
    // With one open colour, "ab" and its break become "ab[-]", the break, then the colour's tag.
    // The second loop starts at the bottom of the stack, so the colour opened last is also
    // reopened last.
    for (int32_t k = 0; k < stack.size; ++k)
        builder.insert(builder.empty() ? 0 : builder.size() - 1, u"[-]");
    for (int32_t k = 0; k < stack.size; ++k)
        XeloWrapColorSymbol(builder, stack[k]);
}
}

void XeloText::BreakLine(std::u16string& builder)
{
    // "ab " has its space replaced by the break, while "ab" gets the break appended. A space that
    // is the builder's only character is kept.
    if (builder.size() >= 2 && IsWrapSpace(builder.back()))
        builder.back() = u'\n';
    else
        builder += u'\n';
}

void XeloText::TurnTrailingSpaceIntoBreak(std::u16string& builder)
{
    if (builder.size() >= 2 && IsWrapSpace(builder.back()))
        builder.back() = u'\n';
}

bool XeloText::WrapToWidth(System::String* text, Managed::Ref<System::String>& wrapped, bool preserveLength, bool carryColors,
                           bool addEllipsis)
{
    const Settings& s = settings;
    if (s.wrapWidth < 1 || s.wrapHeight < 1 || s.renderLineHeight < 1.0f)
    {
        wrapped = System::String::New("");
        return false;
    }
    const float height = s.maxLines > 0 ? Mathf::MinFloat(float(s.wrapHeight), s.renderLineHeight * float(s.maxLines)) : float(s.wrapHeight);
    // A height of 100 with lines of 30 gives 3.33, so 3 lines. The added 0.01 keeps a quotient
    // such as 2.999 from being floored to 2.
    const int32_t limit =
        Mathf::FloorToInteger(Mathf::MinFloat(float(s.maxLines > 0 ? s.maxLines : 1000000), height / s.renderLineHeight) + 0.01f);
    if (limit == 0)
    {
        wrapped = System::String::New("");
        return false;
    }
    Managed::Ref<System::String> source = text != nullptr && text->GetLength() > 0 ? Managed::Ref<System::String>(text) : System::String::New(" ");
    RequestGlyphs(source.Get());
    const char16_t* chars = source->GetChars();
    const int32_t length = source->GetLength();

    std::u16string& builder = s_Builder;
    builder.clear();
    GrowList<Color>& stack = ColorStack();
    const bool colorWrap = s.symbolsActive && carryColors;
    if (colorWrap)
    {
        stack.Add(s.tint);
        XeloWrapColorSymbol(builder, s.tint);
    }
    const auto breakLine = [&]() {
        if (preserveLength)
            TurnTrailingSpaceIntoBreak(builder);
        else
            BreakLine(builder);
        if (colorWrap)
            XeloWrapReopenColors(builder, stack);
    };

    float remaining = float(s.wrapWidth);
    int32_t lineCount = 1;
    // Characters from start up to i are measured but not yet copied. lineEmpty stays true until a
    // break point has been copied on the current line; previous is 0 at a line's start and after a
    // symbol.
    int32_t start = 0;
    int32_t previous = 0;
    bool lineEmpty = true;
    bool eastAsian = false;
    bool fits = true;
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
    int32_t i = 0;
    bool cut = false;
    for (; i < length; ++i)
    {
        const char16_t ch = chars[i];
        // Stays set for the rest of the text: from here on spaces are no longer break points, and
        // a line may be cut at any character.
        if (ch >= u'\u3000')
            eastAsian = true;
        if (ch == u'\n')
        {
            if (lineCount == limit)
                break;
            remaining = float(s.wrapWidth);
            XeloWrapAppend(builder, chars, start, i + 1);
            if (colorWrap)
                XeloWrapReopenColors(builder, stack);
            lineEmpty = true;
            ++lineCount;
            start = i + 1;
            previous = 0;
            continue;
        }
        if (s.encoding)
        {
            int32_t next = i;
            const bool symbol = colorWrap ? ParseSymbol(chars, length, next, &stack, s.premultiply, sub, bold, italic, underline, strike, ignoreColor)
                                          : SkipSymbol(chars, length, next);
            if (symbol)
            {
                i = next - 1;
                continue;
            }
        }
        BitmapSymbol* symbol = s.symbolsActive ? MatchSymbolAt(chars, i, length) : nullptr;
        float w;
        if (symbol != nullptr)
            w = s.renderSpacingX + float(symbol->advance) * s.fontScale;
        else
        {
            w = GlyphAdvance(ch, previous);
            if (w == 0.0f && !IsWrapSpace(ch))
                continue;
            w += s.renderSpacingX;
        }
        remaining -= w;
        // The word and its space are copied together. In "ab  cd" the second space finds start
        // equal to i, so it stays pending and is copied with "cd".
        if (IsWrapSpace(ch) && !eastAsian && start < i)
        {
            const bool dropSpace = lineCount == limit && remaining <= 0.0f && i < length;
            XeloWrapAppend(builder, chars, start, dropSpace ? i : i + 1);
            lineEmpty = false;
            start = i + 1;
        }
        // Rounding tolerates a small overrun: -0.4 still fits, -0.6 does not.
        if (Mathf::RoundToInteger(remaining) >= 0)
        {
            previous = symbol != nullptr ? 0 : ch;
            if (symbol != nullptr)
                i += symbol->GetLength() - 1;
            continue;
        }
        if (!lineEmpty && lineCount != limit)
        {
            // The word since the last break point is read again on the next line.
            remaining = float(s.wrapWidth);
            // With characters one unit wide and a width of 8, "hello world" overflows at its
            // second r. "hello " is already copied, its space becomes the break, and the loop's
            // ++i resumes at the w.
            i = start - 1;
            ++lineCount;
            breakLine();
            lineEmpty = true;
            previous = 0;
            continue;
        }
        if (addEllipsis && lineCount == limit && i >= 2)
        {
            const float dots = GlyphAdvance(u'.', u'.') * 3.0f;
            if (dots < float(s.wrapWidth))
            {
                // The width that was free before the overflowing character. With 2 free, dots 9
                // wide and characters of 5, two steps back give 12, which is enough.
                float room = w + remaining;
                int32_t j = i;
                int32_t removed = 0;
                while (j >= 2 && room < dots)
                {
                    --j;
                    // A space that exactly filled the last line was not copied (dropSpace), so it
                    // must not be counted for removal from the builder.
                    const bool counts = room != 0.0f || !IsWrapSpace(chars[j]);
                    room += GlyphAdvance(chars[j], chars[j - 1]);
                    if (j < start && counts)
                        ++removed;
                }
                if (room >= dots)
                {
                    builder.resize(size_t(removed) < builder.size() ? builder.size() - size_t(removed) : 0);
                    XeloWrapAppend(builder, chars, start, j);
                    while (!builder.empty() && IsWrapSpace(builder.back()))
                        builder.pop_back();
                    builder += u"...";
                    ++lineCount;
                    i = j;
                    cut = true;
                    break;
                }
            }
        }
        XeloWrapAppend(builder, chars, start, i);
        if (colorWrap && stack.size > 0)
            builder += u"[-]";
        // Cutting a word outside East Asian text makes the method return false at the end,
        // although wrapped is still filled.
        fits = fits && (eastAsian || IsWrapSpace(ch));
        if (lineCount == limit)
        {
            ++lineCount;
            cut = true;
            break;
        }
        breakLine();
        if (IsWrapSpace(ch))
        {
            start = i + 1;
            remaining = float(s.wrapWidth);
        }
        else
        {
            // The character opens the new line.
            start = i;
            remaining = float(s.wrapWidth) - w;
        }
        lineEmpty = true;
        ++lineCount;
        previous = 0;
        if (symbol != nullptr)
            i += symbol->GetLength() - 1;
    }
    if (!cut)
        XeloWrapAppend(builder, chars, start, i);
    if (colorWrap && stack.size > 0)
        builder += u"[-]";
    wrapped = System::String::New(builder.data(), int32_t(builder.size()));
    // The stack is shared, and the next call adds its tint without clearing first.
    stack.Clear();
    if (!fits)
        return false;
    if (i == length)
        return true;
    // Reading stopped early. Both cuts above leave lineCount at limit + 1, which fails here; with
    // maxLines at 0 the smaller value is 0, so the test fails too.
    return lineCount <= Mathf::MinInt(s.maxLines, limit);
}
