#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Utilities/SystemLanguage.h"
#include "Runtime/Utilities/UnicodeConversion.h"

namespace
{
struct Utf8Result
{
    bool ok;
    std::vector<uint16_t> units;
};

Utf8Result Decode(const std::string& bytes)
{
    std::vector<uint16_t> out(bytes.size() + 1, 0xAAAA);
    size_t count = 99;
    const bool ok = UTF8ToUTF16(bytes.data(), bytes.size(), out.data(), &count);
    out.resize(count);
    return { ok, out };
}

std::string Encode(const std::vector<uint16_t>& units)
{
    std::string out(units.size() * 4, '\0');
    size_t count = 0;
    EXPECT_TRUE(UTF16ToUTF8(units.data(), units.size(), out.data(), &count));
    out.resize(count);
    return out;
}
}

TEST(SystemLanguage, MapsValuesToCodesAndOthersToEmpty)
{
    EXPECT_EQ(SystemLanguageToISOCode(0), "af");
    EXPECT_EQ(SystemLanguageToISOCode(10), "en");
    EXPECT_EQ(SystemLanguageToISOCode(26), "no");
    EXPECT_EQ(SystemLanguageToISOCode(31), "hr");
    EXPECT_EQ(SystemLanguageToISOCode(39), "vi");
    EXPECT_EQ(SystemLanguageToISOCode(40), "");
    EXPECT_EQ(SystemLanguageToISOCode(-1), "");
}

TEST(UTF8ToUTF16, LenientDecodingTable)
{
    const struct
    {
        const char* name;
        std::string bytes;
        bool ok;
        std::vector<uint16_t> units;
    } cases[] = {
        { "ascii", "abc", true, { 'a', 'b', 'c' } },
        { "two and three bytes", "\xC3\xA9\xE2\x82\xAC", true, { 0x00E9, 0x20AC } },
        { "above U+FFFF becomes U+FFFD", "\xF0\x9F\x98\x80", true, { 0xFFFD } },
        { "encoded surrogate is illegal", "\xED\xA0\x80", false, {} },
        { "overlong NUL is illegal", std::string("\xC0\x80", 2), false, {} },
        { "lone continuation byte", "\x80", false, {} },
        { "illegal after good text gives count 0", "ab\x80", false, {} },
        { "truncated tail ends the conversion", "a\xE2\x82", true, { 'a' } },
        { "truncated lead alone", "\xF0", true, {} },
        { "trailing byte out of range", "\xE2\x28\xA1", false, {} },
        { "above U+10FFFF lead", "\xF5\x80\x80\x80", false, {} },
        { "E0 needs A0 or more", "\xE0\x9F\x80", false, {} },
        { "F4 needs below 90", "\xF4\x90\x80\x80", false, {} },
        { "last code point", "\xF4\x8F\xBF\xBF", true, { 0xFFFD } },
        { "five-byte lead", "\xF8\x88\x80\x80\x80", false, {} },
    };
    for (const auto& c : cases)
    {
        const Utf8Result r = Decode(c.bytes);
        EXPECT_EQ(r.ok, c.ok) << c.name;
        EXPECT_EQ(r.units, c.units) << c.name;
    }
}

TEST(ConvertUTF8toUTF16, StrictRefusesSurrogateValuesAndReportsCursors)
{
    EXPECT_TRUE(IsLegalUTF8(reinterpret_cast<const uint8_t*>("\xED\x9F\xBF"), 3));
    EXPECT_FALSE(IsLegalUTF8(reinterpret_cast<const uint8_t*>("\xED\xA0\x80"), 3));
    EXPECT_FALSE(IsLegalUTF8(reinterpret_cast<const uint8_t*>("\xED\x00\x80"), 3));

    const uint8_t input[] = { 'x', 0xE2, 0x82 };
    const uint8_t* source = input;
    uint16_t out[4];
    uint16_t* target = out;
    EXPECT_EQ(ConvertUTF8toUTF16(&source, input + 3, &target, kConversionStrict), kConversionSourceExhausted);
    EXPECT_EQ(source, input + 1);
    EXPECT_EQ(target, out + 1);

    const uint8_t bad[] = { 'y', 0xC1, 0xBF };
    source = bad;
    target = out;
    EXPECT_EQ(ConvertUTF8toUTF16(&source, bad + 3, &target, kConversionLenient), kConversionSourceIllegal);
    EXPECT_EQ(source, bad + 1);
    EXPECT_EQ(out[0], 'y');
}

TEST(UTF16ToUTF8, PairsSurrogatesAndKeepsLoneOnesInLenientMode)
{
    EXPECT_EQ(Encode({ 'a', 0x00E9, 0x20AC }), "a\xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(Encode({ 0xD83D, 0xDE00 }), "\xF0\x9F\x98\x80");
    EXPECT_EQ(Encode({ 0xDE00 }), "\xED\xB8\x80");
    EXPECT_EQ(Encode({ 0xD83D, 'a' }), "\xED\xA0\xBD" "a");
    EXPECT_EQ(Encode({ 'a', 0xD83D }), "a\xED\xA0\xBD");
}

TEST(ConvertUTF16toUTF8, StrictRefusesLoneSurrogatesAndStopsAtTargetEnd)
{
    uint8_t out[8];
    {
        const uint16_t input[] = { 'a', 0xDE00 };
        const uint16_t* source = input;
        uint8_t* target = out;
        EXPECT_EQ(ConvertUTF16toUTF8(&source, input + 2, &target, out + 8, kConversionStrict), kConversionSourceIllegal);
        EXPECT_EQ(source, input + 1);
        EXPECT_EQ(target, out + 1);
    }
    {
        const uint16_t input[] = { 0xD83D, 'b' };
        const uint16_t* source = input;
        uint8_t* target = out;
        EXPECT_EQ(ConvertUTF16toUTF8(&source, input + 2, &target, out + 8, kConversionStrict), kConversionSourceIllegal);
        EXPECT_EQ(source, input);
    }
    {
        // A high surrogate as the last unit is encoded unchanged even in strict mode.
        const uint16_t input[] = { 0xD83D };
        const uint16_t* source = input;
        uint8_t* target = out;
        EXPECT_EQ(ConvertUTF16toUTF8(&source, input + 1, &target, out + 8, kConversionStrict), kConversionOK);
        EXPECT_EQ(target, out + 3);
    }
    {
        const uint16_t input[] = { 'a', 0xD83D, 0xDE00 };
        const uint16_t* source = input;
        uint8_t* target = out;
        EXPECT_EQ(ConvertUTF16toUTF8(&source, input + 3, &target, out + 4, kConversionStrict), kConversionTargetExhausted);
        EXPECT_EQ(source, input + 1);
        EXPECT_EQ(target, out + 1);
    }
}

// Long ASCII runs (shorter and longer than the sixteen- and eight-unit steps) around multi-byte
// characters, illegal bytes and the ends of the input and the output convert as they do one
// character at a time.
TEST(UTF8ToUTF16, AsciiRunsOfEveryLengthAroundOtherCharacters)
{
    for (size_t run = 0; run < 40; ++run)
    {
        const std::string ascii(run, 'k');
        std::vector<uint16_t> expected(run, 'k');
        expected.push_back(0x00E9);
        expected.insert(expected.end(), run, 'k');
        expected.push_back(0x20AC);
        expected.insert(expected.end(), run, 'k');
        const Utf8Result decoded = Decode(ascii + "\xC3\xA9" + ascii + "\xE2\x82\xAC" + ascii);
        EXPECT_TRUE(decoded.ok);
        EXPECT_EQ(decoded.units, expected) << run;
        EXPECT_EQ(Encode(expected), ascii + "\xC3\xA9" + ascii + "\xE2\x82\xAC" + ascii) << run;

        // An illegal byte after the run stops the conversion there.
        const std::string bad = ascii + "\xC1\xBF" + ascii;
        const uint8_t* source = reinterpret_cast<const uint8_t*>(bad.data());
        std::vector<uint16_t> out(bad.size() + 1);
        uint16_t* target = out.data();
        EXPECT_EQ(ConvertUTF8toUTF16(&source, source + bad.size(), &target, kConversionLenient), kConversionSourceIllegal);
        EXPECT_EQ(source, reinterpret_cast<const uint8_t*>(bad.data()) + run);
        EXPECT_EQ(target, out.data() + run);

        // A lead byte whose trailing bytes are cut off ends the conversion after the run.
        const std::string cut = ascii + "\xE2\x82";
        source = reinterpret_cast<const uint8_t*>(cut.data());
        target = out.data();
        EXPECT_EQ(ConvertUTF8toUTF16(&source, source + cut.size(), &target, kConversionStrict), kConversionSourceExhausted);
        EXPECT_EQ(target, out.data() + run);
    }
}

TEST(ConvertUTF16toUTF8, AsciiRunsStopWhereTheTargetEnds)
{
    const std::vector<uint16_t> units(12, 'q');
    for (size_t room = 0; room <= units.size(); ++room)
    {
        uint8_t out[16];
        const uint16_t* source = units.data();
        uint8_t* target = out;
        const ConversionResult result = ConvertUTF16toUTF8(&source, units.data() + units.size(), &target, out + room, kConversionStrict);
        EXPECT_EQ(result, room < units.size() ? kConversionTargetExhausted : kConversionOK) << room;
        EXPECT_EQ(source, units.data() + room);
        EXPECT_EQ(target, out + room);
    }
}
