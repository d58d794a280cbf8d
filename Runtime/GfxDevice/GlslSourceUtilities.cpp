/*
 * Splits combined GLSL sources into stage sections and checks uniform names, by plain text search.
 * Extraction finds an opening, has the matcher locate its closing "#endif", then collects the body
 * and the text around it in separate strings.
 */
#include "Runtime/GfxDevice/GlslSourceUtilities.h"

#include <cstring>

namespace
{
bool IsGlslSectionSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// The position of the "#endif" that closes a section whose body starts at `from`, or npos.
size_t FindMatchingGlslEndif(const core::string& source, size_t from)
{
    int depth = 1;
    size_t cursor = from;
    for (;;)
    {
        const size_t endif = source.find("#endif", cursor);
        if (endif == core::string::npos)
            return core::string::npos;
        // Each "#if", "#ifdef" or "#ifndef" before this "#endif" adds a level. With one nested
        // block the depth runs 1, 2, 1, 0, so the second "#endif" is returned.
        for (size_t open = source.find("#if", cursor); open != core::string::npos && open < endif;
             open = source.find("#if", open + 3))
            ++depth;
        if (--depth == 0)
            return endif;
        cursor = endif + 6;
    }
}
}

core::string GlslExtractIfdefSection(const char* define, const core::string& source, core::string* remainder)
{
    core::string opening = "#ifdef ";
    opening += define;
    core::string result;
    core::string rest;
    size_t copiedUpTo = 0;
    size_t search = 0;
    for (;;)
    {
        const size_t found = source.find(opening, search);
        if (found == core::string::npos)
            break;
        const size_t after = found + opening.size();
        // Without this test "VERTEX" would also match "#ifdef VERTEX_LIT".
        if (after >= source.size() || !IsGlslSectionSpace(source[after]))
        {
            search = found + 1;
            continue;
        }
        const size_t body = after + 1;
        const size_t endif = FindMatchingGlslEndif(source, body);
        // copiedUpTo has not moved, so an unclosed section stays in the remainder.
        if (endif == core::string::npos)
            break;
        result.append(source, body, endif - body);
        rest.append(source, copiedUpTo, found - copiedUpTo);
        // Skips the 6 characters of "#endif", so neither directive reaches the remainder.
        copiedUpTo = endif + 6;
        search = copiedUpTo;
    }
    if (remainder != nullptr)
    {
        rest.append(source, copiedUpTo, core::string::npos);
        *remainder = rest;
    }
    return result;
}

bool GlslArrayIndexSuffixLength(const char* name, size_t length, int32_t arraySize, bool* endsInZeroIndex)
{
    // The length test comes first, so memcmp never reads before the name.
    const bool zeroIndex = length >= 4 && std::memcmp(name + length - 3, "[0]", 3) == 0;
    if (endsInZeroIndex != nullptr)
        *endsInZeroIndex = zeroIndex;
    return zeroIndex || arraySize > 1;
}
