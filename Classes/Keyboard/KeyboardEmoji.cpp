/*
 * Decodes the text to UTF-16 and walks it one composed sequence at a time, a base character with
 * the marks that follow it. The first two units of a sequence decide: a surrogate pair is tested
 * by its code point, anything else by the keycap mark or the table. The walk stops at the first
 * emoji, and empty text has none.
 */
#include "Classes/Keyboard/KeyboardEmoji.h"

#include <cstdint>
#include <vector>

namespace
{
struct KeyboardEmojiRange
{
    char16_t first;
    char16_t last;
};
// Both ends of a range are included. An entry holds single UTF-16 units, so it can only name
// characters up to U+FFFF; those above arrive as surrogate pairs and are tested by range in
// KeyboardTextHasEmoji.
const KeyboardEmojiRange kKeyboardEmojiSingles[] = {
    {0x00A9, 0x00A9}, {0x00AE, 0x00AE}, {0x203C, 0x203C}, {0x2049, 0x2049}, {0x2122, 0x2122}, {0x2139, 0x2139},
    {0x2194, 0x2199}, {0x21A9, 0x21AA}, {0x231A, 0x231B}, {0x2328, 0x2328}, {0x23CF, 0x23CF}, {0x23E9, 0x23F3},
    {0x23F8, 0x23FA}, {0x25AA, 0x25AB}, {0x25B6, 0x25B6}, {0x25C0, 0x25C0}, {0x25FB, 0x25FE}, {0x2600, 0x2604},
    {0x260E, 0x260E}, {0x2611, 0x2611}, {0x2614, 0x2615}, {0x2618, 0x2618}, {0x261D, 0x261D}, {0x2620, 0x2620},
    {0x2622, 0x2623}, {0x2626, 0x2626}, {0x262A, 0x262A}, {0x262E, 0x262F}, {0x2638, 0x263A}, {0x2648, 0x2653},
    {0x2660, 0x2660}, {0x2663, 0x2663}, {0x2665, 0x2666}, {0x2668, 0x2668}, {0x267B, 0x267B}, {0x267F, 0x267F},
    {0x2692, 0x2694}, {0x2696, 0x2697}, {0x2699, 0x2699}, {0x269B, 0x269C}, {0x26A0, 0x26A1}, {0x26AA, 0x26AB},
    {0x26B0, 0x26B1}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26C8, 0x26C8}, {0x26CE, 0x26CF}, {0x26D1, 0x26D1},
    {0x26D3, 0x26D4}, {0x26E9, 0x26EA}, {0x26F0, 0x26F5}, {0x26F7, 0x26FA}, {0x26FD, 0x26FD}, {0x2702, 0x2702},
    {0x2705, 0x2705}, {0x2708, 0x270D}, {0x270F, 0x270F}, {0x2712, 0x2712}, {0x2714, 0x2714}, {0x2716, 0x2716},
    {0x271D, 0x271D}, {0x2721, 0x2721}, {0x2728, 0x2728}, {0x2733, 0x2734}, {0x2744, 0x2744}, {0x2747, 0x2747},
    {0x274C, 0x274C}, {0x274E, 0x274E}, {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2763, 0x2764}, {0x2795, 0x2797},
    {0x27A1, 0x27A1}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF}, {0x2934, 0x2935}, {0x2B05, 0x2B07}, {0x2B1B, 0x2B1C},
    {0x2B50, 0x2B50}, {0x2B55, 0x2B55}, {0x3030, 0x3030}, {0x303D, 0x303D}, {0x3297, 0x3297}, {0x3299, 0x3299},
};

bool KeyboardEmojiIsHigh(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool KeyboardEmojiIsLow(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Marks that join the character before them into one composed sequence.
bool KeyboardEmojiIsCombining(char16_t unit)
{
    return (unit >= 0x0300 && unit <= 0x036F) || (unit >= 0x1AB0 && unit <= 0x1AFF) || (unit >= 0x20D0 && unit <= 0x20FF) ||
           (unit >= 0xFE00 && unit <= 0xFE0F) || (unit >= 0xFE20 && unit <= 0xFE2F);
}

bool KeyboardEmojiIsSingle(char16_t unit)
{
    for (const KeyboardEmojiRange& range : kKeyboardEmojiSingles)
        if (unit >= range.first && unit <= range.last)
            return true;
    return false;
}

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD so that it can never read as an emoji.
std::vector<char16_t> KeyboardEmojiUnits(const std::string& text)
{
    std::vector<char16_t> units;
    size_t i = 0;
    while (i < text.size())
    {
        const uint8_t lead = uint8_t(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one, such as a stray continuation byte.
        const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        // Checked before the loop, so a sequence cut off by the end of the text is never read past
        // it.
        bool valid = length != 0 && i + length <= text.size();
        for (size_t k = 1; valid && k < length; ++k)
        {
            const uint8_t next = uint8_t(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: E2 9D A4 starts as 0x2, becomes 0x9D and ends
            // as 0x2764, which is in the table.
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid || code > 0x10FFFF)
        {
            units.push_back(0xFFFD);
            // Only one byte is skipped, so a valid character right after the bad byte is still
            // decoded.
            ++i;
            continue;
        }
        i += length;
        if (code >= 0x10000)
        {
            code -= 0x10000;
            // U+1F600 leaves 0xF600 after the subtraction; its upper bits 0x3D give D83D and its
            // lower ten bits 0x200 give DE00.
            units.push_back(char16_t(0xD800 + (code >> 10)));
            units.push_back(char16_t(0xDC00 + (code & 0x3FF)));
        }
        else
            units.push_back(char16_t(code));
    }
    return units;
}
}

bool KeyboardTextHasEmoji(const std::string& utf8)
{
    const std::vector<char16_t> units = KeyboardEmojiUnits(utf8);
    size_t start = 0;
    while (start < units.size())
    {
        size_t end = start + 1;
        // A pair counts as one base character, so the marks after it are looked for behind the low
        // half.
        if (KeyboardEmojiIsHigh(units[start]) && end < units.size() && KeyboardEmojiIsLow(units[end]))
            ++end;
        // U+20E3 is among these marks, so the digit 1 followed by it forms one sequence whose
        // second unit is the keycap mark tested below.
        while (end < units.size() && KeyboardEmojiIsCombining(units[end]))
            ++end;
        const char16_t u0 = units[start];
        const bool hasSecond = end - start > 1;
        const char16_t u1 = hasSecond ? units[start + 1] : 0;
        if (KeyboardEmojiIsHigh(u0))
        {
            if (hasSecond && KeyboardEmojiIsLow(u1))
            {
                const uint32_t code = 0x10000 + ((uint32_t(u0) - 0xD800) << 10) + (uint32_t(u1) - 0xDC00);
                // D83D DE00 gives 0x1F600 and is refused, while a pair outside the range, such as
                // U+20000, passes.
                if (code >= 0x1D000 && code <= 0x1F9FF)
                    return true;
            }
        }
        else if ((hasSecond && u1 == 0x20E3) || KeyboardEmojiIsSingle(u0))
            return true;
        start = end;
    }
    return false;
}
