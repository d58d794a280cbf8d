// The text markup: the nine symbol forms in their order, colour digits that must re-encode, the
// alpha symbol, pops that keep the base colour, premultiplied pushes, link starts, stripping and
// the colour codec, plus the toolkit's older text entries.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/XeloText.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::Color;

namespace
{
std::u16string MarkupUnits(const char* text)
{
    std::u16string units;
    for (const char* c = text; *c != 0; ++c)
        units.push_back(char16_t(uint8_t(*c)));
    return units;
}

std::string MarkupUtf8(System::String* text)
{
    return text == nullptr ? "(null)" : System::String::ToUTF8(text).c_str();
}

// The flags and sub mode one parse leaves, written as a short text: "B I U S C" for the set
// flags, then the sub mode.
struct MarkupFlags
{
    int32_t sub = 0;
    bool bold = false, italic = false, underline = false, strike = false, ignoreColor = false;
    std::string Describe() const
    {
        std::string d;
        d += bold ? "B" : "-";
        d += italic ? "I" : "-";
        d += underline ? "U" : "-";
        d += strike ? "S" : "-";
        d += ignoreColor ? "C" : "-";
        return d + std::to_string(sub);
    }
};

class XeloTextMarkup : public testing::Test
{
protected:
    void SetUp() override
    {
        XeloText::ResetSettings();
        m_Stack = Managed::New<GrowList<Color>>();
        m_Stack->Add(Color{1.0f, 1.0f, 1.0f, 0.5f});
    }
    void TearDown() override { XeloText::ResetSettings(); }

    // Parses once at 0 (after setting the flags to `before`); the index it ends at, or −1.
    int32_t Parse(const char* text, MarkupFlags& flags, bool premultiply = false, bool withStack = true)
    {
        const std::u16string units = MarkupUnits(text);
        int32_t index = 0;
        const bool found = XeloText::ParseSymbol(units.data(), int32_t(units.size()), index, withStack ? m_Stack.Get() : nullptr, premultiply,
                                                 flags.sub, flags.bold, flags.italic, flags.underline, flags.strike, flags.ignoreColor);
        if (!found)
        {
            EXPECT_EQ(0, index) << text << ": a failed parse moved the index";
        }
        return found ? index : -1;
    }

    Managed::Ref<GrowList<Color>> m_Stack;
};
}

TEST_F(XeloTextMarkup, EachFormIsRecognisedInItsOrderAndMalformedOnesStayText)
{
    struct Case
    {
        const char* text;
        int32_t end;             // −1: not a symbol
        const char* flagsBefore; // flags set before parsing ("B" sets bold, "*" all five, sub from a digit)
        const char* flagsAfter;
        int32_t stackSize; // after the parse, starting from one colour
    };
    const Case cases[] = {
        {"[-]", 3, "", "-----0", 1},         // a pop never takes the base colour
        {"[b]x", 3, "", "B----0", 1},
        {"[i]", 3, "", "-I---0", 1},
        {"[u]", 3, "", "--U--0", 1},
        {"[s]", 3, "", "---S-0", 1},
        {"[c]", 3, "", "----C0", 1},
        {"[x]", -1, "", "-----0", 1},        // no style key, and too short for the others
        {"[/b]", 4, "*", "-IUSC0", 1},
        {"[/c]", 4, "*", "BIUS-0", 1},
        {"[80]", 4, "", "-----0", 1},        // alpha
        {"[8]", -1, "", "-----0", 1},
        {"[sub]", 5, "", "-----1", 1},
        {"[sup]", 5, "", "-----2", 1},
        {"[/sub]", 6, "2", "-----0", 1},
        {"[/sup]", 6, "1", "-----0", 1},
        {"[/url]", 6, "2", "-----2", 1},     // the link end changes nothing
        {"[url=a.b]rest", 9, "", "-----0", 1},
        {"[url=never closed", 17, "", "-----0", 1}, // swallows to the end
        {"[FF0000]red", 8, "", "-----0", 2},
        {"[ff0000]", 8, "", "-----0", 2},    // lower case re-encodes in upper case
        {"[FF00ZZ]", -1, "", "-----0", 1},   // not all digits
        {"[FF000080]", 10, "", "-----0", 2},
        {"[FF0000ZZ]", -1, "", "-----0", 1},
        {"[FF00", -1, "", "-----0", 1},      // the text ends inside the symbol
        {"[", -1, "", "-----0", 1},
        {"x[b]", -1, "", "-----0", 1},       // no "[" at the index
    };
    for (const Case& c : cases)
    {
        SetUp();
        MarkupFlags flags;
        const std::string before = c.flagsBefore;
        const bool all = before == "*";
        flags.bold = flags.italic = flags.underline = flags.strike = flags.ignoreColor = all;
        if (!before.empty() && before[0] >= '0' && before[0] <= '9')
            flags.sub = before[0] - '0';
        EXPECT_EQ(c.end, Parse(c.text, flags)) << c.text;
        EXPECT_EQ(c.flagsAfter, flags.Describe()) << c.text;
        EXPECT_EQ(c.stackSize, m_Stack->size) << c.text;
    }
}

TEST_F(XeloTextMarkup, ColoursTakeTheAlphaBelowAndPremultiplyAsTheyArePushed)
{
    MarkupFlags flags;
    // The six-digit form takes the alpha of the colour below (0.5 here).
    ASSERT_EQ(8, Parse("[FF0000]", flags));
    Color top = (*m_Stack)[1];
    EXPECT_FLOAT_EQ(1.0f, top.r);
    EXPECT_FLOAT_EQ(0.0f, top.g);
    EXPECT_FLOAT_EQ(0.5f, top.a);
    // The pop restores the colour below.
    ASSERT_EQ(3, Parse("[-]", flags));
    EXPECT_EQ(1, m_Stack->size);

    // Premultiplied: (r, g, b) × a and a × a.
    ASSERT_EQ(8, Parse("[FF8000]", flags, true));
    top = (*m_Stack)[1];
    EXPECT_FLOAT_EQ(0.5f, top.r);
    EXPECT_FLOAT_EQ(128.0f / 255.0f * 0.5f, top.g);
    EXPECT_FLOAT_EQ(0.25f, top.a);
    m_Stack->Pop();

    const float a = 128.0f / 255.0f;
    ASSERT_EQ(10, Parse("[FF000080]", flags));
    top = (*m_Stack)[1];
    EXPECT_FLOAT_EQ(1.0f, top.r);
    EXPECT_FLOAT_EQ(a, top.a);
    m_Stack->Pop();
    ASSERT_EQ(10, Parse("[FF000080]", flags, true));
    top = (*m_Stack)[1];
    EXPECT_FLOAT_EQ(a, top.r);
    EXPECT_FLOAT_EQ(0.0f, top.g);
    EXPECT_FLOAT_EQ(a * a, top.a);

    // The alpha symbol sets the shared alpha; an opaque premultiplied push stays as it is.
    ASSERT_EQ(4, Parse("[80]", flags));
    EXPECT_FLOAT_EQ(a, XeloText::alpha);
    ASSERT_EQ(10, Parse("[00FF00FF]", flags, true));
    EXPECT_FLOAT_EQ(1.0f, (*m_Stack)[m_Stack->size - 1].g);

    // Without a stack the symbols are consumed and nothing is pushed or popped; an empty stack
    // gives a six-digit colour an alpha of 1.
    m_Stack->Clear();
    EXPECT_EQ(3, Parse("[-]", flags, false, false));
    EXPECT_EQ(8, Parse("[FF0000]", flags, false, false));
    EXPECT_EQ(0, m_Stack->size);
    ASSERT_EQ(8, Parse("[0000FF]", flags));
    EXPECT_FLOAT_EQ(1.0f, (*m_Stack)[0].a);
}

TEST_F(XeloTextMarkup, StrippingAndTheColourCodec)
{
    struct Strip
    {
        const char* text;
        const char* stripped;
    };
    const Strip strips[] = {
        {"a[FF0000]b[-]c", "abc"},
        {"[b][i]bold italic[/i][/b]", "bold italic"},
        {"[FF00ZZ]x", "[FF00ZZ]x"},
        {"[url=http://x][u]link[/u][/url]", "link"},
        {"[80]half[-", "half[-"},
        {"no symbols", "no symbols"},
        {"[sub]2[/sub]", "2"},
    };
    for (const Strip& s : strips)
        EXPECT_EQ(s.stripped, MarkupUtf8(XeloText::StripSymbols(System::String::New(s.text).Get()).Get())) << s.text;
    EXPECT_EQ(nullptr, XeloText::StripSymbols(nullptr).Get());
    EXPECT_EQ("abc", MarkupUtf8(XeloTools::StripSymbols(System::String::New("a[b]b[/b]c").Get()).Get()));

    // 0.5 × 255 = 127.5 rounds to 128.
    EXPECT_EQ("FF8000", MarkupUtf8(XeloText::EncodeColor(Color{1.0f, 0.5f, 0.0f, 1.0f}).Get()));
    EXPECT_EQ("FF8000", MarkupUtf8(XeloTools::EncodeColor(Color{1.0f, 0.5f, 0.0f, 0.2f}).Get()));
    EXPECT_EQ("FF800033", MarkupUtf8(XeloText::EncodeColorRgba(Color{1.0f, 0.5f, 0.0f, 0.2f}).Get()));
    EXPECT_EQ("[FF8000]x[-]", MarkupUtf8(XeloText::EncodeColoredText(System::String::New("x").Get(), Color{1.0f, 0.5f, 0.0f, 1.0f}).Get()));
    EXPECT_EQ("80", MarkupUtf8(XeloText::EncodeAlphaHex(0.5f).Get()));
    EXPECT_EQ("00", MarkupUtf8(XeloText::EncodeAlphaHex(-2.0f).Get()));
    EXPECT_EQ("FF", MarkupUtf8(XeloText::EncodeAlphaHex(7.0f).Get()));

    Managed::Ref<System::String> code = System::String::New("[80]");
    EXPECT_FLOAT_EQ(128.0f / 255.0f, XeloText::ParseAlphaHex(code.Get(), 0));
    const Color parsed = XeloText::ParseColor(System::String::New("x33CC99").Get(), 1);
    EXPECT_FLOAT_EQ(0.2f, parsed.r);
    EXPECT_FLOAT_EQ(0.8f, parsed.g);
    EXPECT_FLOAT_EQ(0.6f, parsed.b);
    EXPECT_FLOAT_EQ(1.0f, parsed.a);
    EXPECT_FLOAT_EQ(0.6f, XeloTools::ParseColor(System::String::New("33CC99").Get(), 0).b);
    EXPECT_FLOAT_EQ(0.2f, XeloText::ParseColorRgba(System::String::New("33CC9933").Get(), 0).a);
    // Digits past the end are refused rather than read.
    EXPECT_THROW(XeloText::ParseColorRgb(System::String::New("33CC").Get(), 0), Managed::Thrown<System::IndexOutOfRangeException>);
    EXPECT_TRUE(XeloText::IsHexDigit(u'f'));
    EXPECT_FALSE(XeloText::IsHexDigit(u'g'));
}
