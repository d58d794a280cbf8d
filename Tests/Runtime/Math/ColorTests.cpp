/*
 * Checks the conversion of float colours to bytes, the packed byte order, and the parsing of HTML
 * colour codes and names, including what a failed parse leaves in the output.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/ParseHtmlColor.h"

namespace
{
TEST(ColorToRGBA32, ClampsRoundsAndCaps)
{
    // 0.5 * 255 = 127.5 rounds up to 128, while 1.5 and -0.2 are clamped to 255 and 0.
    ColorRGBA32 c = ColorToRGBA32(ColorRGBAf(0.5f, 1.0f, 1.5f, -0.2f));
    EXPECT_EQ(c, ColorRGBA32(128, 255, 255, 0));
    // 0.999 * 255 = 254.7 gives 255 and 0.998 * 255 = 254.5, just under the half, gives 254. NaN
    // becomes 0.
    EXPECT_EQ(ColorToRGBA32(ColorRGBAf(1.0000001f, 0.999f, 0.998f, NAN)), ColorRGBA32(255, 255, 254, 0));
}

TEST(ColorRGBA32, PackedWordHasRedInTheLowByte)
{
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255).GetUInt32(), 0xff0000ffu);
}

struct HtmlCase
{
    const char* text;
    bool ok;
    ColorRGBA32 color;
};

TEST(ParseHtmlColor, ParsesCodesAndNames)
{
    const ColorRGBA32 white(255, 255, 255, 255);
    // Short codes double each digit, so A becomes 0xAA = 170.
    const HtmlCase cases[] = {
        {"#ABC", true, ColorRGBA32(170, 187, 204, 255)},
        {"#abcd", true, ColorRGBA32(170, 187, 204, 221)},
        {"#f80", true, ColorRGBA32(255, 136, 0, 255)},
        {"#102030", true, ColorRGBA32(16, 32, 48, 255)},
        {"#10203040", true, ColorRGBA32(16, 32, 48, 64)},
        {"RED", true, ColorRGBA32(255, 0, 0, 255)},
        {"Red", true, ColorRGBA32(255, 0, 0, 255)},
        {"red", true, ColorRGBA32(255, 0, 0, 255)},
        {"grey", true, ColorRGBA32(128, 128, 128, 255)},
        {"lightblue", true, ColorRGBA32(173, 216, 230, 255)},
        {"magenta", true, ColorRGBA32(255, 0, 255, 255)},
        {"gray", false, white},
        {"#12345", false, white},
        {"#1234567", false, white},
        {"#", false, white},
        {"#GGGGGG", false, white},
        {"#1234567890", false, white},
        {"", false, white},
        {"reds", false, white},
    };
    for (const HtmlCase& c : cases)
    {
        // The start value is not white, so a failing case proves that the parser itself wrote
        // white.
        ColorRGBA32 out(1, 2, 3, 4);
        EXPECT_EQ(ParseHtmlColor(c.text, &out), c.ok) << c.text;
        EXPECT_EQ(out, c.color) << c.text;
    }
}
}
