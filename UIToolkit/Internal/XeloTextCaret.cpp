// XeloText's character positions, hit tests and caret geometry: walks that break lines exactly as
// printing does but emit boundary positions, character boxes, the caret and selection quads.
#include <cmath>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/BitmapSymbol.h"
#include "UIToolkit/Internal/XeloText.h"

using VornaEngine::Mathf;
using VornaEngine::Vector3;

namespace
{
// One printable step of a walk: the width the pen moves (without spacing) and how many characters
// it covers; false for a character that prints nothing.
struct XeloCaretStep
{
    float width = 0.0f;
    int32_t characters = 1;
    bool symbol = false;
};

bool XeloCaretMeasure(const char16_t* chars, int32_t i, int32_t length, int32_t previous, XeloCaretStep& step)
{
    const XeloText::Settings& s = XeloText::settings;
    if (BitmapSymbol* symbol = s.symbolsActive ? XeloText::MatchSymbolAt(chars, i, length) : nullptr)
    {
        step.width = float(symbol->advance) * s.fontScale;
        step.characters = symbol->GetLength();
        step.symbol = true;
        return true;
    }
    step.width = XeloText::GlyphAdvance(chars[i], previous);
    step.characters = 1;
    step.symbol = false;
    return step.width != 0.0f;
}

// The text a walk reads (a single space for none or an empty one), its glyphs requested.
struct XeloCaretSource
{
    Managed::Ref<System::String> text;
    const char16_t* chars;
    int32_t length;
};

XeloCaretSource XeloCaretPrepare(System::String* text)
{
    Managed::Ref<System::String> source =
        text != nullptr && text->GetLength() > 0 ? Managed::Ref<System::String>(text) : System::String::New(" ");
    XeloText::RequestGlyphs(source.Get());
    return {source, source->GetChars(), source->GetLength()};
}

// The text a walk that fills boundary or box lists reads, once both lists are there.
XeloCaretSource XeloCaretPrepareLists(System::String* text, const GrowList<Vector3>* verts, const GrowList<int32_t>* indices)
{
    if (verts == nullptr || indices == nullptr)
        Managed::Raise<System::NullReferenceException>();
    return XeloCaretPrepare(text);
}

// What a walk does with the character at i, as printing does: break the line, pass over it (a
// control character, a skipped symbol code with i moved to its last character, or a character
// that prints nothing), or print the step. previous is the kerning partner (0 after a control).
enum class XeloCaretChar
{
    kNewLine,
    kSkip,
    kPrint,
};

XeloCaretChar XeloCaretClassify(const char16_t* chars, int32_t& i, int32_t length, int32_t& previous, XeloCaretStep& step)
{
    const char16_t ch = chars[i];
    if (ch == u'\n')
        return XeloCaretChar::kNewLine;
    if (ch < u' ')
    {
        previous = 0;
        return XeloCaretChar::kSkip;
    }
    int32_t next = i;
    if (XeloText::settings.encoding && XeloText::SkipSymbol(chars, length, next))
    {
        i = next - 1;
        return XeloCaretChar::kSkip;
    }
    return XeloCaretMeasure(chars, i, length, previous, step) ? XeloCaretChar::kPrint : XeloCaretChar::kSkip;
}

// After a printed step: the kerning partner for the next character, and i on the step's last
// character.
void XeloCaretAdvance(const XeloCaretStep& step, char16_t ch, int32_t& previous, int32_t& i)
{
    previous = step.symbol ? 0 : ch;
    i += step.characters - 1;
}

// What a walk does with the character at i, given the pen at x: as XeloCaretClassify, and for a
// printed step its advance with spacing and whether it fits on the line, wraps to the next one or
// stops the walk (it overflows an empty line).
enum class XeloCaretMove
{
    kNewLine,
    kSkip,
    kFits,
    kWraps,
    kStop,
};

XeloCaretMove XeloCaretRead(const char16_t* chars, int32_t& i, int32_t length, int32_t& previous, float x, XeloCaretStep& step,
                            float& advance)
{
    const XeloCaretChar kind = XeloCaretClassify(chars, i, length, previous, step);
    if (kind != XeloCaretChar::kPrint)
        return kind == XeloCaretChar::kNewLine ? XeloCaretMove::kNewLine : XeloCaretMove::kSkip;
    advance = step.width + XeloText::settings.renderSpacingX;
    if (Mathf::RoundToInteger(x + advance) <= XeloText::settings.wrapWidth)
        return XeloCaretMove::kFits;
    return x == 0.0f ? XeloCaretMove::kStop : XeloCaretMove::kWraps;
}

void XeloCaretAlign(GrowList<Vector3>* list, int32_t lineStart, float x, int32_t perCharacter)
{
    if (XeloText::settings.alignment != XeloText::Left && list != nullptr && lineStart < list->size)
        XeloText::AlignLine(list, lineStart, x - XeloText::settings.renderSpacingX, perCharacter);
}

// A walk's line break: the line just ended aligned, the next one started at the left.
void XeloCaretBreakLine(GrowList<Vector3>* list, int32_t& lineStart, float& x, float& y, int32_t& previous, int32_t perCharacter)
{
    XeloCaretAlign(list, lineStart, x, perCharacter);
    lineStart = list->size;
    x = 0.0f;
    y += XeloText::settings.renderLineHeight;
    previous = 0;
}

void XeloCaretQuad(GrowList<Vector3>& list, float left, float bottom, float right, float top)
{
    list.Add(Vector3{left, bottom, 0.0f});
    list.Add(Vector3{left, top, 0.0f});
    list.Add(Vector3{right, top, 0.0f});
    list.Add(Vector3{right, bottom, 0.0f});
}
}

void XeloText::PrintCharacterPositions(System::String* text, GrowList<Vector3>* verts, GrowList<int32_t>* indices)
{
    const XeloCaretSource source = XeloCaretPrepareLists(text, verts, indices);
    const Settings& s = settings;
    const char16_t* chars = source.chars;
    const int32_t length = source.length;
    const float mid = float(s.fontSize) * s.fontScale * 0.5f;
    float x = 0.0f, y = 0.0f;
    int32_t p = 0;
    int32_t lineStart = verts->size;
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t ch = chars[i];
        verts->Add(Vector3{x, -y - mid, 0.0f});
        indices->Add(i);
        XeloCaretStep step;
        float w = 0.0f;
        const XeloCaretMove move = XeloCaretRead(chars, i, length, p, x, step, w);
        if (move == XeloCaretMove::kNewLine)
            XeloCaretBreakLine(verts, lineStart, x, y, p, 1);
        if (move == XeloCaretMove::kNewLine || move == XeloCaretMove::kSkip)
            continue;
        if (move == XeloCaretMove::kStop)
            break;
        float newX = x + w;
        if (move == XeloCaretMove::kWraps)
        {
            XeloCaretAlign(verts, lineStart, x, 1);
            lineStart = verts->size;
            y += s.renderLineHeight;
            newX = w;
        }
        verts->Add(Vector3{newX, -y - mid, 0.0f});
        indices->Add(i + 1);
        x = newX;
        XeloCaretAdvance(step, ch, p, i);
    }
    XeloCaretAlign(verts, lineStart, x, 1);
}

void XeloText::PrintCharacterBoxes(System::String* text, GrowList<Vector3>* verts, GrowList<int32_t>* indices)
{
    const XeloCaretSource source = XeloCaretPrepareLists(text, verts, indices);
    const Settings& s = settings;
    const char16_t* chars = source.chars;
    const int32_t length = source.length;
    const float lineHeight = float(s.fontSize) * s.fontScale;
    float x = 0.0f, y = 0.0f;
    int32_t p = 0;
    int32_t lineStart = verts->size;
    for (int32_t i = 0; i < length; ++i)
    {
        const char16_t ch = chars[i];
        XeloCaretStep step;
        float w = 0.0f;
        const XeloCaretMove move = XeloCaretRead(chars, i, length, p, x, step, w);
        if (move == XeloCaretMove::kStop)
            break;
        if (move == XeloCaretMove::kNewLine || move == XeloCaretMove::kWraps)
        {
            XeloCaretBreakLine(verts, lineStart, x, y, p, 2);
            // An overflowing character is read again at the start of the next line.
            if (move == XeloCaretMove::kWraps)
                --i;
        }
        if (move != XeloCaretMove::kFits)
            continue;
        indices->Add(i);
        verts->Add(Vector3{x, -y - lineHeight, 0.0f});
        verts->Add(Vector3{x + w, -y, 0.0f});
        x += w;
        XeloCaretAdvance(step, ch, p, i);
    }
    XeloCaretAlign(verts, lineStart, x, 2);
}

int32_t XeloText::CharacterIndexInBoxes(GrowList<Vector3>* verts, GrowList<int32_t>* indices, float x, float y)
{
    if (verts == nullptr || indices == nullptr)
        return 0;
    for (int32_t k = 0; k < indices->size && 2 * k + 1 < verts->size; ++k)
    {
        const Vector3 low = (*verts)[2 * k];
        const Vector3 high = (*verts)[2 * k + 1];
        if (low.x <= x && x <= high.x && low.y <= y && y <= high.y)
            return (*indices)[k];
    }
    return 0;
}

int32_t XeloText::NearestCharacterIndex(GrowList<Vector3>* verts, GrowList<int32_t>* indices, float x, float y)
{
    if (indices == nullptr || indices->size == 0)
        return 0;
    int32_t best = 0;
    float bestY = INFINITY, bestX = INFINITY;
    for (int32_t k = 0; verts != nullptr && k < verts->size && k < indices->size; ++k)
    {
        const float dy = std::fabs(y - (*verts)[k].y);
        const float dx = std::fabs(x - (*verts)[k].x);
        if (dy < bestY || (dy == bestY && dx < bestX))
        {
            best = k;
            bestY = dy;
            bestX = dx;
        }
    }
    return (*indices)[best];
}

void XeloText::BuildCaretGeometry(System::String* text, int32_t start, int32_t end, GrowList<Vector3>* caret, GrowList<Vector3>* highlight)
{
    const Settings& s = settings;
    const XeloCaretSource source = XeloCaretPrepare(text);
    const char16_t* chars = source.chars;
    const int32_t length = source.length;
    const int32_t s0 = Mathf::MinInt(start, end), s1 = Mathf::MaxInt(start, end);
    const float lineHeight = float(s.fontSize) * s.fontScale;
    const int32_t caretStart = caret != nullptr ? caret->size : 0;
    int32_t highlightStart = highlight != nullptr ? highlight->size : 0;
    bool caretPending = caret != nullptr;
    // The caret is placed and its line not yet aligned.
    bool caretOnLine = false;
    bool runOpen = false;
    float runRight = 0.0f, runTop = 0.0f, runBottom = 0.0f;
    float x = 0.0f, y = 0.0f;
    int32_t p = 0;

    // What ends a line (a newline or an overflow) does to the caret and the selection.
    const auto endLine = [&](int32_t i) {
        if (caretOnLine)
        {
            XeloCaretAlign(caret, caretStart, x, 4);
            caretOnLine = false;
        }
        if (highlight == nullptr)
            return;
        if (runOpen)
        {
            highlight->Add(Vector3{runRight, runTop, 0.0f});
            highlight->Add(Vector3{runRight, runBottom, 0.0f});
            runOpen = false;
        }
        else if (s0 <= i && i < s1)
            XeloCaretQuad(*highlight, x, -y - lineHeight, x + 2.0f, -y);
        XeloCaretAlign(highlight, highlightStart, x, 4);
        highlightStart = highlight->size;
    };

    for (int32_t i = 0; i < length; ++i)
    {
        if (caretPending && i >= end)
        {
            XeloCaretQuad(*caret, x - 1.0f, -y - lineHeight, x + 1.0f, -y);
            caretPending = false;
            caretOnLine = true;
        }
        const char16_t ch = chars[i];
        XeloCaretStep step;
        float advance = 0.0f;
        const XeloCaretMove move = XeloCaretRead(chars, i, length, p, x, step, advance);
        if (move == XeloCaretMove::kNewLine)
        {
            endLine(i);
            x = 0.0f;
            y += s.renderLineHeight;
            p = 0;
            continue;
        }
        if (move == XeloCaretMove::kSkip)
            continue;
        if (move == XeloCaretMove::kStop)
            break;
        if (move == XeloCaretMove::kWraps)
        {
            endLine(i);
            x = 0.0f;
            y += s.renderLineHeight;
        }
        const float top = -y, bottom = -y - lineHeight;
        if (highlight != nullptr)
        {
            if (i < s0 || i >= s1)
            {
                if (runOpen)
                {
                    highlight->Add(Vector3{runRight, runTop, 0.0f});
                    highlight->Add(Vector3{runRight, runBottom, 0.0f});
                    runOpen = false;
                }
            }
            else if (!runOpen)
            {
                highlight->Add(Vector3{x, bottom, 0.0f});
                highlight->Add(Vector3{x, top, 0.0f});
                runOpen = true;
            }
        }
        runRight = x + step.width;
        runTop = top;
        runBottom = bottom;
        x += advance;
        XeloCaretAdvance(step, ch, p, i);
    }
    if (caretPending)
    {
        XeloCaretQuad(*caret, x - 1.0f, -y - lineHeight, x + 1.0f, -y);
        caretOnLine = true;
    }
    if (caretOnLine)
        XeloCaretAlign(caret, caretStart, x, 4);
    if (highlight != nullptr)
    {
        if (runOpen)
        {
            highlight->Add(Vector3{runRight, runTop, 0.0f});
            highlight->Add(Vector3{runRight, runBottom, 0.0f});
        }
        else if (s0 < length && length == s1)
            XeloCaretQuad(*highlight, x, -y - lineHeight, x + 2.0f, -y);
        XeloCaretAlign(highlight, highlightStart, x, 4);
    }
}
