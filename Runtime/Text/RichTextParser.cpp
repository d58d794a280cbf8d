/*
 * Scans UTF-16 text for markup tags and records each as a format change with its start, length,
 * flags and values. ParseRichText walks the text and tries ParseTag at every index, which matches
 * the tag tables and hands values to ReadKindValue or ReadQuadAttributes. ValidateFormatChanges is
 * a separate later step that checks nesting with a stack. Parsing itself accepts unbalanced tags.
 */
#include "Runtime/Text/RichTextParser.h"

#include <cstdio>
#include <cstdlib>

#include "Runtime/Math/ParseHtmlColor.h"
#include "Runtime/Utilities/EngineString.h"

namespace RichTextMarkup
{
// The values index kTagNames and kTagFlags, so all three must stay in the same order. The last
// four must also stay together, because ReadQuadAttributes uses name - kTagX as an index.
enum TagName
{
    kTagBold,
    kTagItalic,
    kTagColor,
    kTagSize,
    kTagMaterial,
    kTagQuad,
    kTagX,
    kTagY,
    kTagWidth,
    kTagHeight,
    kTagNameCount
};

const char* const kTagNames[kTagNameCount] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
const uint32_t kTagFlags[kTagNameCount] = {kFormatBold, kFormatItalic, kFormatColor, kFormatSize, kFormatMaterial, kFormatQuad, 0, 0, 0, 0};

// Makes tag names case-insensitive, which requires the entries of kTagNames to be lower case.
char Folded(uint16_t unit)
{
    char c = char(unit & 0xFF);
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Whether the name lies at position; end is the index just after it.
bool NameAt(const uint16_t* text, int32_t length, int32_t position, const char* name, int32_t& end)
{
    int32_t i = position;
    for (const char* n = name; *n != 0; ++n, ++i)
        if (i >= length || Folded(text[i]) != *n)
            return false;
    end = i;
    return true;
}

// The value after "=" at position, up to a stop character or the end; one pair of matching
// quotes around a value of three or more characters is dropped.
core::string ReadValue(const uint16_t* text, int32_t length, int32_t& position, bool stopAtSpace)
{
    core::string value;
    while (position < length)
    {
        char c = char(text[position] & 0xFF);
        // The stop character is not consumed: position stays on it, and ParseTag counts the
        // closing bracket from there.
        if (c == '>' || (stopAtSpace && c == ' '))
            break;
        value += c;
        ++position;
    }
    if (value.size() >= 3 && (value[0] == '\'' || value[0] == '"') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return value;
}

// Numbers are read up to the first character that is no digit, so "12px" gives 12, and text
// without a number gives 0.
void ReadKindValue(TagName name, const core::string& value, FormatChange& change)
{
    if (name == kTagColor)
        ParseHtmlColor(value, &change.color);
    else if (name == kTagSize)
        change.size = int32_t(strtol(value.c_str(), nullptr, 10));
    else if (name == kTagMaterial)
        change.material = int32_t(strtol(value.c_str(), nullptr, 10));
}

// Tries every name at each index and steps one character on when none is followed by "=". For "
// size=20 width=0.5>" it skips the space, reads 20 up to the next space, skips that, reads 0.5 and
// stops on the bracket. Values of b, i and quad are read and dropped.
void ReadQuadAttributes(const uint16_t* text, int32_t length, int32_t& position, FormatChange& change)
{
    while (position < length && text[position] != '>')
    {
        int32_t end = 0;
        int32_t name = 0;
        for (; name < kTagNameCount; ++name)
            if (NameAt(text, length, position, kTagNames[name], end) && end < length && text[end] == '=')
                break;
        if (name == kTagNameCount)
        {
            ++position;
            continue;
        }
        position = end + 1;
        core::string value = ReadValue(text, length, position, true);
        if (name == kTagColor || name == kTagSize || name == kTagMaterial)
        {
            // The extra flags become part of the quad's kind, so its closing change has to carry
            // them too.
            change.flags |= kTagFlags[name];
            ReadKindValue(TagName(name), value, change);
        }
        else if (name >= kTagX)
        {
            float* targets[] = {&change.quadX, &change.quadY, &change.quadWidth, &change.quadHeight};
            // A value that is not a number leaves the field at its default.
            sscanf(value.c_str(), "%f", targets[name - kTagX]);
        }
    }
}

// One tag at the "<" at start; false when none starts there.
bool ParseTag(const uint16_t* text, int32_t length, int32_t start, FormatChange& change)
{
    if (text[start] != '<' || start + 1 >= length)
        return false;
    bool closing = text[start + 1] == '/';
    int32_t position = start + (closing ? 2 : 1);
    for (int32_t name = 0; name < kTagNameCount; ++name)
    {
        int32_t end = 0;
        if (!NameAt(text, length, position, kTagNames[name], end) || end >= length)
            continue;
        uint16_t next = text[end];
        // A name counts only when a delimiter follows. For "<bold>" the name b matches, but the
        // next character is "o", so the loop goes on to the other names.
        bool matches = next == '>' || (!closing && next == '=') || (name == kTagQuad && next == ' ');
        if (!matches)
            continue;
        change = FormatChange();
        change.start = start;
        change.flags = closing ? (kTagFlags[name] | kFormatClosing) : kTagFlags[name];
        // An attribute name used as a tag gets the closing flag and no kind, which makes
        // ValidateFormatChanges reject the whole set.
        if (kTagFlags[name] == 0)
            change.flags = kFormatClosing;
        position = end;
        if (name == kTagQuad && !closing)
            ReadQuadAttributes(text, length, position, change);
        else if (next == '=' && name != kTagBold && name != kTagItalic)
        {
            ++position;
            ReadKindValue(TagName(name), ReadValue(text, length, position, false), change);
        }
        // A b or i tag written with "=" ends there, the rest shows as text.
        change.length = position - start + (position < length ? 1 : 0);
        return true;
    }
    return false;
}
}

void ParseRichText(const uint16_t* text, int32_t length, std::vector<FormatChange>& changes)
{
    changes.clear();
    for (int32_t i = 0; i < length;)
    {
        FormatChange change;
        if (!RichTextMarkup::ParseTag(text, length, i, change))
        {
            ++i;
            continue;
        }
        changes.push_back(change);
        if (change.flags & kFormatQuad)
        {
            // A quad has no closing tag in the text, so a copy with zero length closes it. Copying
            // the flags makes it equal to the opening change, as the validation requires.
            FormatChange closer = change;
            closer.length = 0;
            closer.flags |= kFormatClosing;
            changes.push_back(closer);
        }
        // Continues after the whole tag, so characters inside it are not scanned for further tags.
        i += change.length;
    }
}

void ValidateFormatChanges(std::vector<FormatChange>& changes)
{
    std::vector<uint32_t> open;
    for (const FormatChange& change : changes)
    {
        if (!(change.flags & kFormatClosing))
        {
            open.push_back(change.flags);
            continue;
        }
        uint32_t kind = change.flags & ~uint32_t(kFormatClosing);
        // For bold, italic, closing bold, the stack holds bold and italic when the closing bold
        // arrives; italic is on top, so everything is cleared.
        if (open.empty() || open.back() != kind || kind == 0)
        {
            changes.clear();
            return;
        }
        open.pop_back();
    }
    if (!open.empty())
        changes.clear();
}
