// The shader-description parser: state inheritance, tag merging, property forms and flags,
// program slots and their errors, sub-program items and the filter, channel-binding checks,
// syntax errors and the parse-stack limit.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Lumisyn/ShaderParser.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Tests/Runtime/Shaders/ShaderEngineForTests.h"

namespace
{
using namespace Lumisyn;

using shadertest::kNullRenderer;
using shadertest::Property;

// Parses shader descriptions written inline and checks the resulting tree and the reported
// messages. Parsed runs the parser in its constructor, keeps the errors beside the tree and
// destroys the tree at the end of the scope, so references taken from it must not outlive it.
// Tests reach into the tree through Pass and compare complaints through Messages. A text can
// produce errors or warnings and still give a tree; a syntax error gives a null one, so tests
// assert on the pointer before looking inside.
struct Parsed
{
    explicit Parsed(const std::string& text, int32_t renderer = kNullRenderer)
    {
        // The classes must be up before the first parse; a static flag makes later calls return at
        // once.
        shadertest::BringUpShaderClasses();
        shader = ParseShader(text.data(), text.size(), renderer, errors);
    }
    // Also runs after a failed parse, when the pointer is null.
    ~Parsed() { DestroyParsedShader(shader); }
    // A copy would destroy the same tree a second time.
    Parsed(const Parsed&) = delete;
    Parsed& operator=(const Parsed&) = delete;

    // The cast is unchecked, so the indices must name a normal pass; grab and use passes sit in
    // the same list and need their own casts. An index out of range throws from at().
    const ParserPass& Pass(size_t subShader, size_t pass) const
    {
        return *static_cast<const ParserPass*>(shader->subShaders.at(subShader)->passes.at(pass));
    }
    // Follows the iteration order of the error collection, which need not be the order of the
    // text: the '_X' warning in the legacy-stages test is listed before the one for the combiner
    // written ahead of it. Warnings get a suffix so that an expected list also fixes the severity.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const ShaderError& error : errors.GetErrors())
            messages.push_back(std::string(error.message.c_str()) + (error.warning ? " (warning)" : ""));
        return messages;
    }

    ShaderErrors errors;
    ParsedShader* shader = nullptr;
};

// Names and values of tags are ids from the same map, so both sides of a tag comparison go through
// here.
int32_t Tag(const char* text)
{
    return ShaderTagMap::GetTagId(text);
}

// Each block parses its own text, so no state carries over between them except what the program
// shares, such as the tag map.
TEST(ShaderParser, DefaultsInheritanceAndTags)
{
    {
        // The three leading bytes are a UTF-8 byte-order mark, which the parser has to skip before
        // the first word.
        Parsed parsed("\xEF\xBB\xBFShader \"A\" { SubShader { Pass { } } }");
        ASSERT_NE(nullptr, parsed.shader);
        // The name is read from shared state after the parse has ended, not from the parsed tree.
        EXPECT_EQ("A", GetCurrentShaderName());
        const ParseState& state = parsed.Pass(0, 0).state;
        EXPECT_EQ(4.0f, state.depthTest.value);
        EXPECT_EQ(1.0f, state.depthWrite.value);
        EXPECT_EQ(2.0f, state.cull.value);
        EXPECT_EQ(1.0f, state.srcBlend.value);
        EXPECT_EQ(0.0f, state.dstBlend.value);
        EXPECT_EQ(15.0f, state.colorMask.value);
        EXPECT_EQ(8.0f, state.stencil.compare.value);
        EXPECT_EQ(0.0f, state.stencil.pass.value);
        EXPECT_EQ(255.0f, state.stencilReadMask.value);
        EXPECT_EQ(255.0f, state.stencilWriteMask.value);
        // A state value pairs a number with a property id; -1 means the number is a literal and no
        // property drives it.
        EXPECT_EQ(-1, state.depthTest.property);
    }
    {
        Parsed parsed("Shader \"A\" { Category { ZWrite Off SubShader { Pass { ZWrite On } Pass { } } } }");
        ASSERT_NE(nullptr, parsed.shader);
        // The category's ZWrite Off reaches both passes. The first overrides it with 1, and the
        // second still reads 0, so an override does not leak into the next pass.
        EXPECT_EQ(1.0f, parsed.Pass(0, 0).state.depthWrite.value);
        EXPECT_EQ(0.0f, parsed.Pass(0, 1).state.depthWrite.value);
    }
    {
        Parsed parsed("Shader \"A\" { SubShader { Tags { \"Queue\"=\"Geometry\" } LOD 200.7 "
                      "Pass { Tags { \"Queue\"=\"Transparent\" A=B } Name \"base\" } } }");
        ASSERT_NE(nullptr, parsed.shader);
        const ParserPass& pass = parsed.Pass(0, 0);
        // Where subshader and pass both set a tag, the subshader's value wins: Queue stays
        // Geometry although the pass says Transparent. Tags the pass alone has, such as A, are
        // kept.
        EXPECT_EQ(Tag("Geometry"), pass.tags.at(Tag("Queue")));
        EXPECT_EQ(Tag("B"), pass.tags.at(Tag("A")));
        // Pass names are stored in upper case.
        EXPECT_EQ("BASE", pass.name);
        // A fractional LOD loses its fraction: 200.7 becomes 200.
        EXPECT_EQ(200, parsed.shader->subShaders[0]->lod);
        // Merging goes one way; the pass's A tag is not added to the subshader.
        EXPECT_EQ(1u, parsed.shader->subShaders[0]->tags.size());
    }
    // Integers beyond the int range saturate (converting them was undefined, a fuzzer's find).
    for (const auto& [text, lod] : {std::pair{"99999999999", INT32_MAX}, std::pair{"-99999999999", INT32_MIN},
                                   std::pair{"4444444444444444444444444444444444444444444444", INT32_MAX}})
    {
        Parsed parsed(std::string("Shader \"A\" { SubShader { LOD ") + text + " Pass { } } }");
        ASSERT_NE(nullptr, parsed.shader) << text;
        EXPECT_EQ(lod, parsed.shader->subShaders[0]->lod) << text;
    }
    {
        Parsed parsed("Shader \"A\" { SubShader { Pass { Tags { \"A\"=\"1\" \"A\"=\"2\" } } } }");
        ASSERT_NE(nullptr, parsed.shader);
        // Within a single Tags block the last value wins, unlike the merge with the subshader,
        // where the outer value stays.
        EXPECT_EQ(Tag("2"), parsed.Pass(0, 0).tags.at(Tag("A")));
    }
    {
        Parsed parsed("Shader \"A\" { SubShader { Pass { Blend SrcAlpha OneMinusSrcAlpha ZTest [_ZTest] "
                      "Stencil { Ref [_Ref] Comp Equal PassFront Replace } Offset -1, [_Units] } "
                      "Pass { Blend One One, Zero One BlendOp Sub, Max Cull Off ColorMask RG } } "
                      "Fallback \"B\", 1 Dependency \"X\" = \"Y\" CustomEditor \"E\" }");
        ASSERT_NE(nullptr, parsed.shader);
        const ParseState& first = parsed.Pass(0, 0).state;
        EXPECT_EQ(5.0f, first.srcBlend.value);
        EXPECT_EQ(10.0f, first.dstBlend.value);
        // Two blend factors without a second pair serve for alpha as well, so 5 and 10 appear
        // again here.
        EXPECT_EQ(5.0f, first.srcBlendAlpha.value);
        EXPECT_EQ(10.0f, first.dstBlendAlpha.value);
        // A value in brackets stores the property's id and leaves the number at 0, not at the
        // default of 4.
        EXPECT_EQ(0.0f, first.depthTest.value);
        EXPECT_EQ(Property("_ZTest"), first.depthTest.property);
        EXPECT_EQ(Property("_Ref"), first.stencilRef.property);
        EXPECT_EQ(3.0f, first.stencil.compare.value);
        // PassFront changes the front-face operation, while the plain Comp above is read back from
        // the general stencil state.
        EXPECT_EQ(2.0f, first.stencilFront.pass.value);
        // The two offset parts are independent: one is a literal here, the other a property.
        EXPECT_EQ(-1.0f, first.offsetFactor.value);
        EXPECT_EQ(Property("_Units"), first.offsetUnits.property);
        const ParseState& second = parsed.Pass(0, 1).state;
        EXPECT_EQ(1.0f, second.srcBlend.value);
        EXPECT_EQ(1.0f, second.dstBlend.value);
        // The pair after the comma is for alpha: "One One, Zero One" gives 1, 1 for colour and 0,
        // 1 for alpha. BlendOp splits at its comma in the same way, giving 1 and 4.
        EXPECT_EQ(0.0f, second.srcBlendAlpha.value);
        EXPECT_EQ(1.0f, second.dstBlendAlpha.value);
        EXPECT_EQ(1.0f, second.blendOp.value);
        EXPECT_EQ(4.0f, second.blendOpAlpha.value);
        EXPECT_EQ(0.0f, second.cull.value);
        // The full mask is 15; R and G together are its two upper bits, 8 + 4 = 12.
        EXPECT_EQ(12.0f, second.colorMask.value);
        // The number after the fallback name is accepted and does not become part of the name.
        EXPECT_EQ("B", parsed.shader->fallback);
        ASSERT_EQ(1u, parsed.shader->dependencies.size());
        EXPECT_EQ("Y", parsed.shader->dependencies[0].second);
        EXPECT_EQ("E", parsed.shader->customEditor);
    }
}

// One property per form, in a fixed order, so the indices below match the order of the lines in
// the text.
TEST(ShaderParser, Properties)
{
    Parsed parsed("Shader \"A\" { Properties { "
                  "_C (\"c\", Color) = (1,0,0) "
                  "_V (\"v\", Float) = (1,2,3,4) "
                  "[HideInInspector] [Toggle] [gamma] _F (\"f\", Float) = 0.5 "
                  "_R (\"r\", Range(-1, 2)) = 1 "
                  "_T (\"t\", 2D) = \"white\" { TexGen EyeLinear } "
                  "_M (\"m\", Cube) = \"\" { Matrix [_Mat] LightmapMode 3D } "
                  "_I (\"i\", Int) = 3 "
                  "} SubShader { Pass { } } }");
    ASSERT_NE(nullptr, parsed.shader);
    const std::vector<ParsedProperty>& properties = parsed.shader->properties;
    ASSERT_EQ(7u, properties.size());
    EXPECT_EQ(kParsedPropColor, properties[0].type);
    // The colour was given three components; the fourth is filled in as 1.
    EXPECT_EQ(1.0f, properties[0].defaultValue[3]);
    // Declared as Float, but the four-part default makes it a vector: the form of the value
    // decides here, not the word.
    EXPECT_EQ(kParsedPropVector, properties[1].type);
    EXPECT_EQ(4.0f, properties[1].defaultValue[3]);
    EXPECT_EQ(kParsedPropFloat, properties[2].type);
    // HideInInspector and gamma turn into flag bits and leave the attribute list, so of three
    // attributes just Toggle remains as text.
    EXPECT_EQ(kParsedPropFlagHideInInspector | kParsedPropFlagGamma, properties[2].flags);
    ASSERT_EQ(1u, properties[2].attributes.size());
    EXPECT_EQ("Toggle", properties[2].attributes[0]);
    EXPECT_EQ(kParsedPropRange, properties[3].type);
    // A range keeps its default first and its limits after it: "Range(-1, 2) = 1" is stored as 1,
    // -1, 2.
    EXPECT_EQ(1.0f, properties[3].defaultValue[0]);
    EXPECT_EQ(-1.0f, properties[3].defaultValue[1]);
    EXPECT_EQ(2.0f, properties[3].defaultValue[2]);
    EXPECT_EQ(kParsedPropTexture, properties[4].type);
    EXPECT_EQ(2, properties[4].textureDimension);
    EXPECT_EQ("white", properties[4].defaultTextureName);
    EXPECT_EQ(4, properties[5].textureDimension);
    // Int has no type of its own in the result and is stored as a float.
    EXPECT_EQ(kParsedPropFloat, properties[6].type);
    // The old texture options are still parsed, and they cost a warning, not the shader.
    const std::vector<std::string> expected = {
        "Fixed function TexGen used; it doesn't do anything now (warning)",
        "Fixed function texture matrix '_Mat' used; they don't do anything now (warning)"};
    EXPECT_EQ(expected, parsed.Messages());
}

TEST(ShaderParser, ProgramsAndSubPrograms)
{
    {
        // One long text covers a repeated program, a sub-program filtered out by tier, one
        // sub-program with many kinds of items, and an unknown program name.
        Parsed parsed("Shader \"A\" { SubShader { Pass { "
                      "Program \"vp\" { SubProgram \"x\" { \"one\" } } "
                      "Program \"vp\" { SubProgram \"gles hw_tier02\" { \"skipped\" } SubProgram \"gles hw_tier03\" { "
                      "Keywords { \"FOG_LINEAR\" \"POINT\" } GpuProgramIndex 7 Bind \"normal\" Normal "
                      "Vector 0 [_A] Float 4 [_B] ConstBuffer \"CB\" 20 Matrix 1 [_M] 3 2 ScalarHalf 5 [_H] BindCB \"CB\" 2 "
                      "SetTexture 0 [_T] 2D 3 SetTexture [_U] Cube SetBuffer 1 [_Buf] \"code\" } } "
                      "Program \"xp\" { SubProgram { } } } } }");
        ASSERT_NE(nullptr, parsed.shader);
        // Both are errors, yet the tree is still returned.
        const std::vector<std::string> expected = {"Shader program had errors", "Shader program of type 'vp' already exists"};
        EXPECT_EQ(expected, parsed.Messages());
        // Slot 1 belongs to "vp" and slot 2 to "fp". The code and index checked below come from
        // the second "vp" block, so a repeated program is reported and then replaces the earlier
        // one.
        const ParsedProgram& program = parsed.Pass(0, 0).programs[1];
        // The default hardware tier is 2: only the hw_tier03 sub-program is kept.
        ASSERT_EQ(2, GetDeviceCapabilities().hardwareTier);
        ASSERT_EQ(1u, program.size());
        const ParsedSubProgram& sub = *program[0];
        EXPECT_EQ(std::string("code"), std::string(sub.code.begin(), sub.code.end()));
        EXPECT_EQ(7, sub.gpuProgramIndex);
        EXPECT_EQ(2, sub.keywords.Count());
        EXPECT_TRUE(sub.keywords.IsEnabled(ShaderKeywordMap::Create("POINT")));
        // The array is indexed by the target channel and holds the source: "normal" is source 1,
        // bound to target 2.
        EXPECT_EQ(1, sub.channels.sources[2]);
        // Parameters written before ConstBuffer belong to the sub-program itself. Those after it,
        // _M and _H, go into the buffer "CB", so two values remain here.
        ASSERT_EQ(2u, sub.values.size());
        EXPECT_EQ(4, sub.values[0].columns);
        EXPECT_EQ(1, sub.values[1].columns);
        EXPECT_EQ("_B", sub.values[1].name);
        ASSERT_EQ(1u, sub.constantBuffers.size());
        const ParsedConstantBuffer& buffer = sub.constantBuffers[0];
        EXPECT_EQ(20, buffer.size);
        ASSERT_EQ(1u, buffer.matrices.size());
        // The numbers after the name are rows and array size: "[_M] 3 2" is three rows, two
        // elements.
        EXPECT_EQ(3, buffer.matrices[0].rows);
        EXPECT_EQ(2, buffer.matrices[0].arraySize);
        ASSERT_EQ(1u, buffer.values.size());
        EXPECT_EQ(3, buffer.values[0].type);
        ASSERT_EQ(1u, sub.constantBufferBindings.size());
        ASSERT_EQ(2u, sub.textures.size());
        // The optional number after the dimension is the sampler unit.
        EXPECT_EQ(3, sub.textures[0].samplerUnit);
        // _U names no unit and gets 1, following _T at 0.
        EXPECT_EQ(1, sub.textures[1].unit);
        EXPECT_EQ(4, sub.textures[1].dimension);
        ASSERT_EQ(1u, sub.buffers.size());
    }
    {
        // The renderer words: a d3d11 renderer keeps only names that carry its word.
        Parsed parsed("Shader \"A\" { SubShader { Pass { Program \"fp\" { SubProgram \"gles \" { } "
                      "SubProgram \"d3d11 \" { } SubProgram { } } } } }", 2);
        ASSERT_NE(nullptr, parsed.shader);
        // "gles " lacks the word and is dropped; "d3d11 " and the sub-program without a name stay,
        // which makes two.
        EXPECT_EQ(2u, parsed.Pass(0, 0).programs[2].size());
    }
    {
        // Code longer than the temporary-string block overflows it and still arrives whole.
        const std::string code(40000, 'x');
        Parsed parsed("Shader \"A\" { SubShader { Pass { Program \"vp\" { SubProgram { \"" + code + "\" } } } } }");
        ASSERT_NE(nullptr, parsed.shader);
        const ParsedSubProgram& sub = *parsed.Pass(0, 0).programs[1].at(0);
        EXPECT_EQ(code, std::string(sub.code.begin(), sub.code.end()));
    }
    {
        // A program outside a pass is dropped when the next pass begins.
        Parsed parsed("Shader \"A\" { SubShader { Program \"vp\" { SubProgram { } } Pass { } } }");
        ASSERT_NE(nullptr, parsed.shader);
        EXPECT_TRUE(parsed.Pass(0, 0).programs[1].empty());
    }
}

// Old fixed-function syntax has to parse without stopping the shader, so the test looks at both
// the messages and what is left in the tree.
TEST(ShaderParser, BindingsLegacyStagesAndGrabPasses)
{
    Parsed parsed("Shader \"A\" { SubShader { Pass { BindChannels { Bind \"vertex\", normal Bind \"texcoord\", texcoord1 } "
                  "SetTexture [_A] { Combine Texture * Primary + - Previous Double } "
                  "SetTexture [_B] { Combine Texture Dot3 One - Primary, Texture Lerp(Constant) Previous "
                  "Matrix [_X] Matrix [vorna_LightmapMatrix] ConstantColor (1, 1, 1) } } "
                  "GrabPass { \"_Grab\" Name \"g\" Tags { A=B } } UsePass \"Other/BASE\" } }");
    ASSERT_NE(nullptr, parsed.shader);
    // vorna_LightmapMatrix is used in the same way as _X but draws no warning.
    const std::vector<std::string> expected = {
        "Invalid channel binding (0 to 2)",
        "Fixed function texture matrix '_X' used; they don't do anything now (warning)",
        "Support for SetTexture combiner *+- has been removed (warning)",
        "Support for SetTexture combiner dot3 has been removed (warning)"};
    EXPECT_EQ(expected, parsed.Messages());
    const ChannelBindings& channels = parsed.Pass(0, 0).state.channels;
    // "texcoord" is source 3 and texcoord1 is target 5. The refused binding, source 0 to target 2,
    // leaves its target at -1.
    EXPECT_EQ(3, channels.sources[5]);
    EXPECT_EQ(-1, channels.sources[2]);
    const auto& passes = parsed.shader->subShaders[0]->passes;
    // Normal, grab and use passes share one list in the order of the text, so each cast below
    // relies on the position.
    ASSERT_EQ(3u, passes.size());
    const ParserGrabPass& grab = *static_cast<const ParserGrabPass*>(passes[1]);
    // The pass name is put in upper case, while the texture name keeps its spelling.
    EXPECT_EQ("G", grab.name);
    EXPECT_EQ("_Grab", grab.textureName);
    EXPECT_EQ(1u, grab.tags.size());
    EXPECT_EQ("Other/BASE", static_cast<const ParserUsePass*>(passes[2])->name);
}

// Each bad text must give a null tree and exactly one error, so nothing further is reported after
// the first syntax error.
TEST(ShaderParser, SyntaxErrorsStopTheParse)
{
    struct Case
    {
        std::string text;
        const char* message;
        // Lines count from 1; the second case has a line break before its mistake and so expects
        // 2.
        int32_t line;
    };
    std::string deep = "Shader \"A\" {";
    // The categories are never closed, but the parse stack runs out before the end of the text is
    // reached, so the message is about memory and not syntax.
    for (int i = 0; i < 2600; ++i)
        deep += " Category {";
    const Case cases[] = {
        {"Shader \"A\" { SubShader { } }", "Parse error: syntax error", 1},
        {"Shader \"A\" {\n SubShader { Pass { } ZWrite On } }", "Parse error: syntax error", 2},
        {"Shader \"A\" { SubShader { Pass { } } } trailing", "Parse error: syntax error", 1},
        // Without its options block the texture property leaves the scanner in the texture-block
        // mode, where "Color" is an identifier.
        {"Shader \"A\" { Properties { _T (\"t\", 2D) = \"white\" _C (\"c\", Color) = (1,1,1,1) } "
         "SubShader { Pass { } } }",
         "Parse error: syntax error", 1},
        {"Shader \"A\" { SubShader { Pass { SetTexture [_A] ZWrite On } } }", "Parse error: syntax error", 1},
        {deep, "Parse error: memory exhausted", 1},
    };
    for (const Case& c : cases)
    {
        Parsed parsed(c.text);
        // The deep text is 12 + 2600 * 11 = 28612 characters long, so failure output shows just
        // the first 80.
        EXPECT_EQ(nullptr, parsed.shader) << c.text.substr(0, 80);
        // Must hold before begin() is dereferenced below.
        ASSERT_EQ(1u, parsed.errors.GetErrors().size()) << c.text.substr(0, 80);
        EXPECT_EQ(c.message, parsed.errors.GetErrors().begin()->message) << c.text.substr(0, 80);
        EXPECT_EQ(c.line, parsed.errors.GetErrors().begin()->line) << c.text.substr(0, 80);
    }
    // The counterpart of the failing texture case: the same text with an empty options block
    // parses, so the missing block alone causes that error.
    Parsed withOptions("Shader \"A\" { Properties { _T (\"t\", 2D) = \"white\" { } _C (\"c\", Color) = (1,1,1,1) } "
                       "SubShader { Pass { } } }");
    EXPECT_NE(nullptr, withOptions.shader);
}
}
