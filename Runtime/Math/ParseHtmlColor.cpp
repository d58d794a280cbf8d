/*
 * Turns a colour name or a hexadecimal form starting with '#' into a 32-bit colour. The first
 * character decides which of the two is tried, and there is no fallback from one to the other. The
 * output is set to opaque white before any check, so every refused text leaves white behind
 * together with false.
 */
#include "Runtime/Math/ParseHtmlColor.h"

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Utilities/HexString.h"
#include "Runtime/Utilities/Word.h"

namespace
{
struct NamedColor
{
    const char* name;
    ColorRGBA32 color;
};

// Searched in this order; only the spelling "grey" is known.
const NamedColor kNamedColors[] = {
    {"red", ColorRGBA32(255, 0, 0, 255)},
    {"cyan", ColorRGBA32(0, 255, 255, 255)},
    {"blue", ColorRGBA32(0, 0, 255, 255)},
    {"darkblue", ColorRGBA32(0, 0, 160, 255)},
    {"lightblue", ColorRGBA32(173, 216, 230, 255)},
    {"purple", ColorRGBA32(128, 0, 128, 255)},
    {"yellow", ColorRGBA32(255, 255, 0, 255)},
    {"lime", ColorRGBA32(0, 255, 0, 255)},
    {"fuchsia", ColorRGBA32(255, 0, 255, 255)},
    {"white", ColorRGBA32(255, 255, 255, 255)},
    {"silver", ColorRGBA32(192, 192, 192, 255)},
    {"grey", ColorRGBA32(128, 128, 128, 255)},
    {"black", ColorRGBA32(0, 0, 0, 255)},
    {"orange", ColorRGBA32(255, 165, 0, 255)},
    {"brown", ColorRGBA32(165, 42, 42, 255)},
    {"maroon", ColorRGBA32(128, 0, 0, 255)},
    {"green", ColorRGBA32(0, 128, 0, 255)},
    {"olive", ColorRGBA32(128, 128, 0, 255)},
    {"navy", ColorRGBA32(0, 0, 128, 255)},
    {"teal", ColorRGBA32(0, 128, 128, 255)},
    {"aqua", ColorRGBA32(0, 255, 255, 255)},
    {"magenta", ColorRGBA32(255, 0, 255, 255)},
};
}

bool ParseHtmlColor(const core::string& text, ColorRGBA32* outColor)
{
    *outColor = ColorRGBA32(255, 255, 255, 255);

    if (text.empty() || text[0] != '#')
    {
        // A name: the whole text, ignoring ASCII case. Embedded zeros never match a name.
        if (text.find('\0') != core::string::npos)
            return false;
        for (const NamedColor& named : kNamedColors)
        {
            // This comparison sees the text up to its first zero, which is why embedded zeros are
            // refused beforehand.
            if (CompareStringsIgnoreCase(text.c_str(), named.name) == 0)
            {
                *outColor = named.color;
                return true;
            }
        }
        // Empty text also ends here, since it equals no name.
        return false;
    }

    size_t length = text.size();
    // Must come before the loop, because digits has room for eight values after the '#'.
    if (length > 9)
        return false;
    int digits[8];
    for (size_t i = 1; i < length; ++i)
    {
        digits[i - 1] = HexDigitValue(text[i]);
        if (digits[i - 1] < 0)
            return false;
    }

    // Alpha stays 255 when the text gives none.
    uint8_t bytes[4] = {0, 0, 0, 255};
    int byteCount = 0;
    switch (length)
    {
        case 4:
        case 5: // #RGB and #RGBA: every digit doubled
            byteCount = static_cast<int>(length) - 1;
            // Multiplying by 17 repeats the digit: 8 becomes 136, which is hexadecimal 88, and f
            // becomes 255.
            for (int i = 0; i < byteCount; ++i)
                bytes[i] = static_cast<uint8_t>(digits[i] * 17);
            break;
        case 7:
        case 9:
            // Two digits make one byte: #FF8000 has length 7, so 3 bytes are read as 255, 128, 0.
            byteCount = static_cast<int>(length - 1) / 2;
            for (int i = 0; i < byteCount; ++i)
                bytes[i] = static_cast<uint8_t>(digits[2 * i] * 16 + digits[2 * i + 1]);
            break;
        // Lengths 1, 2, 3, 6 and 8 end here, even when all their digits are valid.
        default:
            return false;
    }
    *outColor = ColorRGBA32(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}
