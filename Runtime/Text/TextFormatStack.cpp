/*
 * Tracks nested rich-text formats: the constructor seeds the text's own format, and each opening
 * tag edits a copy of the top entry, so it inherits what surrounds it.
 */
#include "Runtime/Text/TextFormatStack.h"

#include <cstring>

TextFormatStack::TextFormatStack(int32_t style, int32_t color, int32_t size) : m_Entries(kMemFont)
{
    TextFormat first;
    first.style = style;
    first.color = color;
    first.size = size;
    m_Entries.push_back(first);
}

void TextFormatStack::Apply(const FormatChange& change)
{
    if ((change.flags & kFormatClosing) != 0)
    {
        // The first entry is the text's own format; an unbalanced close keeps it.
        if (m_Entries.size() > 1)
            m_Entries.pop_back();
        return;
    }
    TextFormat next = m_Entries.back();
    // Style bits accumulate: bold inside italic turns 2 into 3, and closing the bold returns to 2.
    if ((change.flags & kFormatBold) != 0)
        next.style |= 1;
    if ((change.flags & kFormatItalic) != 0)
        next.style |= 2;
    if ((change.flags & kFormatColor) != 0)
    {
        int32_t packed;
        std::memcpy(&packed, &change.color, sizeof(packed));
        next.color = packed;
    }
    if ((change.flags & kFormatSize) != 0)
        next.size = change.size;
    if ((change.flags & kFormatMaterial) != 0)
        next.material = change.material;
    // Pushed even when nothing changed, because the matching close pops one entry.
    m_Entries.push_back(next);
}
