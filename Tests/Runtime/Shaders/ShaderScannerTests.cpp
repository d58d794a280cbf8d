// The shader-description scanner: longest match and word priority per mode, the argument
// modes that last until their word, literals, nested comments, directives and line counting.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Lumisyn/ShaderScanner.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
using namespace Lumisyn;

// One token as text: "kind:value" (integer for words with values, the text of literals).
std::string Describe(int32_t kind, const TokenValue& value)
{
    // Text is tested first because identifiers, property references and quoted strings are
    // compared by their spelling; only tokens without text fall through to the number or the
    // integer.
    std::string text = std::to_string(kind);
    if (value.text != nullptr)
        return text + ":" + value.text;
    // The %g form drops trailing zeros, so a scanned "1." is described as "1" and "-.5" as "-0.5",
    // the spellings handed to Num in the tables.
    if (kind == kTokNumber)
        return text + ":" + FormatString("%g", value.number).c_str();
    return text + ":" + std::to_string(value.integer);
}

// tokens and lines run in parallel, with one entry per token before the end token. Both stay empty
// when the scan stops before its first token.
struct ScanResult
{
    std::vector<std::string> tokens;
    std::vector<int32_t> lines;
    ShaderErrors errors;
};

// The calls pass no scanner object, so the position lives in the scanner between calls and
// BeginScan, NextToken and EndScan must stay in this order, one text at a time. The errors go
// straight into the result, which therefore has to outlive the scan.
void Scan(const char* text, ScanResult& result)
{
    BeginScan(text, std::strlen(text), &result.errors, nullptr);
    TokenValue value;
    for (int32_t kind = NextToken(value); kind != kTokEnd; kind = NextToken(value))
    {
        // The description copies the token's text into a string of its own, so it has to be made
        // before FreeTokenText releases that text.
        result.tokens.push_back(Describe(kind, value));
        // Read right after NextToken and before the next call moves on, so the line belongs to the
        // token just stored.
        result.lines.push_back(GetScanLine());
        FreeTokenText(value.text);
    }
    EndScan();
}

// The default of 0 matches what Describe prints for a word or character that carries no value. A
// single character is its own kind: T('{') gives "123:0".
std::string T(int32_t kind, int32_t value = 0)
{
    return std::to_string(kind) + ":" + std::to_string(value);
}

// A literal 0 as second argument still picks the integer overload, since int is an exact match and
// a null pointer needs a conversion. T(kTokColorMaskValue, 0) thus gives a value of 0 rather than
// reading a null string.
std::string T(int32_t kind, const char* text)
{
    return std::to_string(kind) + ":" + text;
}

// Takes the printed form instead of a float, so the expectation is compared as text with the %g
// output of Describe.
std::string Num(const char* printed)
{
    return std::to_string(int32_t(kTokNumber)) + ":" + printed;
}

TEST(ShaderScanner, TokensPerModeAndLiteral)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> tokens;
    };
    // In the first row ZTEST opens the argument mode, "less" yields 2 and closes it, so the second
    // "Less" is a plain identifier. The mask rows add up by bits: RGB is 14, A is 1 and rgba is
    // 15. RGBX is one identifier because the longest match wins over the shorter mask word.
    const Case cases[] = {
        {"ZTEST less Less", {T(kTokZTest), T(kTokCompareFuncValue, 2), T(kTokIdentifier, "Less")}},
        {"ztest Less", {T(kTokZTest), T(kTokCompareFuncValue, 2)}},
        // A property reference does not end the argument mode.
        {"ZTest [_ZTest] Less", {T(kTokZTest), T(kTokPropertyRef, "_ZTest"), T(kTokCompareFuncValue, 2)}},
        {"ColorMask RGB", {T(kTokColorMask), T(kTokColorMaskValue, 14)}},
        {"ColorMask 0", {T(kTokColorMask), T(kTokColorMaskValue, 0)}},
        {"ColorMask A", {T(kTokColorMask), T(kTokColorMaskValue, 1)}},
        {"ColorMask 0.5 rgba", {T(kTokColorMask), Num("0.5"), T(kTokColorMaskValue, 15)}},
        {"ColorMask RGBX", {T(kTokColorMask), T(kTokIdentifier, "RGBX")}},
        {"Blend ConstantColor OneMinusConstantAlpha", {T(kTokBlend), T(kTokBlendFactorValue, 1), T(kTokBlendFactorValue, 0)}},
        {"SetTexture [_A] { combine Previous Alpha }",
         {T(kTokSetTexture), T(kTokPropertyRef, "_A"), T('{'), T(kTokCombine), T(kTokCombinerSourceValue, 4), T('}')}},
        {"SetTexture [_A] { Combine Previous  Alpha }",
         {T(kTokSetTexture), T(kTokPropertyRef, "_A"), T('{'), T(kTokCombine), T(kTokCombinerSourceValue, 0),
          T(kTokIdentifier, "Alpha"), T('}')}},
        {"Fog { Mode Off } Off", {T(kTokFog), T('{'), T(kTokMode), T(kTokFogModeValue, 0), T('}'), T(kTokOff)}},
        {"Stencil { Pass Zero } Pass Zero",
         {T(kTokStencil), T('{'), T(kTokStencilPass), T(kTokStencilOpValue, 1), T('}'), T(kTokPass),
          T(kTokBlendFactorValue, 0)}},
        {"/* a /* b */ c */ Shader", {T(kTokShader)}},
        {"/* a **/ Shader // Pass\nName", {T(kTokShader), T(kTokName)}},
        {"[_Color] [_A B] [ A]", {T(kTokPropertyRef, "_Color"), T(kTokPropertyRef, "_A B"), T('['), T(kTokIdentifier, "A"), T(']')}},
        {"-.5 - 5 1.", {Num("-0.5"), T('-'), Num("5"), Num("1")}},
        {"1.5e3", {Num("1.5"), T(kTokIdentifier, "e3")}},
        {"Culling Cull", {T(kTokIdentifier, "Culling"), T(kTokCull)}},
        {"On True Off False", {T(kTokOn), T(kTokOn), T(kTokOff), T(kTokOff)}},
        {"2D 2DArray Cube", {T(kTokTextureDimValue, 2), T(kTokTextureDimValue, 5), T(kTokTextureDimValue, 4)}},
        // Inside a texture block the general keywords are identifiers.
        {"2D Color }", {T(kTokTextureDimValue, 2), T(kTokIdentifier, "Color"), T('}')}},
        {"Bind \"a\", Color Color", {T(kTokBind), T(kTokQuotedString, "a"), T(','), T(kTokChannelValue, 1), T(kTokColor)}},
        {"TexGen SphereMap TexGen", {T(kTokIdentifier, "TexGen"), T(kTokIdentifier, "SphereMap"), T(kTokIdentifier, "TexGen")}},
        {"SetTexture TexGen CubeNormal }", {T(kTokSetTexture), T(kTokTexGen), T(kTokTexGenModeValue, 0), T('}')}},
        {"ColorMaterial x Pass AmbientAndDiffuse Pass", {T(kTokColorMaterial), T(kTokColorMaterialValue, 2), T(kTokPass)}},
        {"\"a\nb\" $", {T(kTokQuotedString, "a\nb"), T('$')}},
        {"\"open", {T('"'), T(kTokIdentifier, "open")}},
    };
    for (const Case& c : cases)
    {
        ScanResult result;
        Scan(c.text, result);
        // Whole vectors are compared, so a surplus or missing token fails the row as well as a
        // wrong one.
        EXPECT_EQ(c.tokens, result.tokens) << c.text;
        // Odd input in this table must still scan without errors: an unclosed quote comes out as a
        // bare '"' token followed by an identifier.
        EXPECT_FALSE(result.errors.HasErrors()) << c.text;
    }
}

TEST(ShaderScanner, LinesDirectivesAndStreamEnds)
{
    struct Case
    {
        const char* text;
        std::vector<int32_t> lines;
        // Null means that the row expects no report at all; otherwise exactly one report with this
        // text and the warning flag below.
        const char* message;
        bool warning;
    };
    const Case cases[] = {
        {"A\r\nB\n\rC\rD\nE", {1, 2, 3, 4, 5}, nullptr, false},
        {"#line 40\nA\nB", {40, 41}, nullptr, false},
        {"#LINE 40\r\nA", {40}, nullptr, false},
        // More digits than an int holds saturate.
        {"#line 99999999999999999999\nA", {INT_MAX}, nullptr, false},
        {"/* a\r\nb\nc */ A", {3}, nullptr, false},
        {"A /* a", {1}, "Parse error: Block comment not closed (EOF in comment)", false},
        {"A #line 4", {1}, "Parse error: EOF in #LINE directive", false},
        {"#warning careful here\nA", {2}, "careful here", true},
        {"#error broken\nA", {2}, "broken", false},
        {"#warning\nA", {}, "Parse error: #warning not terminated", false},
        {"A #error broken", {1}, "Parse error: #error not terminated", false},
    };
    for (const Case& c : cases)
    {
        ScanResult result;
        Scan(c.text, result);
        EXPECT_EQ(c.lines, result.lines) << c.text;
        if (c.message == nullptr)
        {
            // Emptiness is checked instead of HasErrors, so a lone warning fails the row too.
            EXPECT_TRUE(result.errors.GetErrors().empty()) << c.text;
            continue;
        }
        // An assertion, because the next line dereferences begin(), which is invalid on an empty
        // container.
        ASSERT_EQ(1u, result.errors.GetErrors().size()) << c.text;
        const ShaderError& error = *result.errors.GetErrors().begin();
        EXPECT_EQ(c.message, error.message) << c.text;
        EXPECT_EQ(c.warning, error.warning) << c.text;
    }
}
}
