// The conversion of parsed shaders into runtime shaders: defaults, fallbacks, use passes,
// dropped deferred passes, light-mode and shadow-caster adjustments, sub-program sources and
// constant buffers, and the not-supported warnings.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Runtime/Resources/GpuProgramData.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderEngineForTests.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
using namespace Lumisyn;

using shadertest::kNullRenderer;
using shadertest::Property;

// One pass with an inline vertex and fragment program, wrapped with what the case adds.
std::string PassText(const std::string& inside)
{
    // The extra text comes before the programs, so an empty string still gives a pass with both
    // stages and no state or tag of its own.
    return "Pass { " + inside + " Program \"vp\" { SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } }";
}

// Runs one conversion in its constructor and keeps all that it hands out: the error list, the
// parsed shader and the runtime shader. It owns both shaders and frees them at the end of its
// scope, so a pass taken from it must not be used after that unless something else holds a
// reference. Copying is deleted because two copies would free the same pair.
struct Converted
{
    // Without an asset the log messages name the shader '<unknown shader>'. An asset supplies the
    // name's source and the blob that GpuProgramIndex refers to.
    explicit Converted(const std::string& text, const ShaderAssetInfo* asset = nullptr)
    {
        // The classes must be up before anything is parsed. The use-pass test builds these objects
        // while its own finder is installed, so it relies on a repeated start leaving that finder
        // in place.
        shadertest::BringUpShaderClasses();
        runtime = ParseAndCreateShader(text.data(), text.size(), dependencies, false, &parsed, errors, kNullRenderer,
                                       asset);
    }
    ~Converted()
    {
        // Either pointer can be null here: a syntax error leaves both null, and an unsupported
        // shader leaves a parsed shader without a runtime one.
        DestroyParsedShader(parsed);
        if (runtime != nullptr)
            VORNA_DELETE(runtime, kMemShader);
    }
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;

    // Dereferences the runtime shader without a check, so a test has to assert that it is not null
    // first. The pass index counts the passes that survived the conversion, not the ones written
    // in the text.
    Lumisyn::Pass& PassAt(int32_t subShader, int32_t pass) const
    {
        return *runtime->GetSubShader(subShader).GetPass(pass);
    }
    // Flattens the errors into strings in the order they were reported and marks warnings with a
    // suffix, so that one comparison covers text, order and severity: a warning "x" becomes "x
    // (warning)".
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const ShaderError& error : errors.GetErrors())
            messages.push_back(std::string(error.message.c_str()) + (error.warning ? " (warning)" : ""));
        return messages;
    }

    dynamic_array<int32_t> dependencies{kMemShader};
    ShaderErrors errors;
    // Can be set although runtime is null: a shader that parses but is not supported still hands
    // out its parsed form.
    ParsedShader* parsed = nullptr;
    RuntimeShader* runtime = nullptr;
};

// The use-pass tests find shaders by name among the ones converted here.
std::map<std::string, RuntimeShader*>& NamedShaders()
{
    // Holds plain pointers to shaders owned by the Converted objects of a test, so an entry is
    // good only as long as its owner lives.
    static std::map<std::string, RuntimeShader*> s_Shaders;
    return s_Shaders;
}

// Stands in for the engine's lookup and has to keep the ShaderByNameFinder signature, which is why
// the dependency list and the flag are accepted and ignored. A name that is not in the map returns
// the FoundShader just as it was constructed.
FoundShader FindNamedShader(const core::string& name, dynamic_array<int32_t>&, bool)
{
    FoundShader found;
    auto it = NamedShaders().find(name.c_str());
    if (it != NamedShaders().end())
    {
        found.found = true;
        found.runtime = it->second;
    }
    return found;
}

// Routes shader lookups by name to the map for one scope. The destructor puts the earlier finder
// back and empties the map, so later tests see neither this finder nor pointers to shaders that
// are gone.
struct ScopedNamedShaders
{
    // The classes come up first: their start installs the shader asset's own finder.
    ScopedNamedShaders() : previous((shadertest::BringUpShaderClasses(), SetShaderByNameFinder(&FindNamedShader))) {}
    ~ScopedNamedShaders()
    {
        SetShaderByNameFinder(previous);
        NamedShaders().clear();
    }
    ScopedNamedShaders(const ScopedNamedShaders&) = delete;
    ScopedNamedShaders& operator=(const ScopedNamedShaders&) = delete;
    // The finder that was installed before this one, returned by SetShaderByNameFinder.
    ShaderByNameFinder previous;
};

TEST(ParseAndCreateShader, DefaultsAndPassConversion)
{
    // Declared first so that it is destroyed last: the shader's programs are released while the
    // device they were created on still exists.
    ScopedShaderTestDevice device;
    // Grab passes need render textures.
    device.device.MutableCaps().supportsRenderTextures = true;
    device.device.MutableCaps().npotRenderTextureSupport = 2;
    // Four program passes and a grab pass go in, and four come out. Pass 0 has the states, passes
    // 1 and 2 are shadow casters that differ only in their offset, the deferred pass is removed,
    // and the grab pass moves up to index 3.
    Converted shader("Shader \"A\" { Properties { _Color (\"c\", Color) = (1, 0.5, 0, 1) _F (\"f\", Range(0, 2)) = 1.5 "
                     "_MainTex (\"t\", 2D) = \"white\" { } } SubShader { " +
                     PassText("Lighting On Stencil { Ref [_Ref] } Cull Front") +
                     PassText("Tags { \"LightMode\"=\"ShadowCaster\" } Offset 1, 1") +
                     PassText("Tags { \"LightMode\"=\"ShadowCaster\" } Offset 1, 2") +
                     PassText("Tags { \"LightMode\"=\"Deferred\" }") +
                     " GrabPass { \"_Grabbed\" } } Fallback \"A\" }");
    ASSERT_NE(nullptr, shader.runtime) << ::testing::PrintToString(shader.Messages());
    const std::vector<std::string> expected = {"can't fallback to the same shader name 'A' (warning)"};
    EXPECT_EQ(expected, shader.Messages());
    // A fallback that names the shader itself is cleared as well as reported, so that nothing
    // later tries to resolve it.
    EXPECT_TRUE(shader.runtime->fallbackName.empty());
    const ShaderPropertySheet* defaults = shader.runtime->GetDefaults();
    ASSERT_NE(nullptr, defaults);
    // Each property must be found under the type its declaration maps to: the colour as a vector,
    // the range as a float. Zero is a valid offset, hence the comparison with zero and not a test
    // for a non-zero value.
    EXPECT_GE(defaults->FindVectorOffset(Property("_Color")), 0);
    EXPECT_GE(defaults->FindFloatOffset(Property("_F")), 0);
    EXPECT_GE(defaults->FindPropertyOffset(Property("_MainTex")), 0);

    // The deferred pass is dropped on a device without deferred shading.
    ASSERT_EQ(4, shader.runtime->GetSubShader(0).GetPassCount());
    const Lumisyn::Pass& lit = shader.PassAt(0, 0);
    // The pass text has no LightMode tag, so this value was put there by the conversion.
    EXPECT_EQ(3, lit.GetTag(kShaderTagLightMode));
    EXPECT_EQ(1.0f, lit.state.values[kStateCull].value);
    // A bracketed name is kept as a property id and not as a number, because its value is known
    // only when a material is applied. That is also why the pass lists one draw-time property.
    EXPECT_EQ(Property("_Ref"), lit.state.stencilReference.property);
    EXPECT_EQ(1u, lit.drawTimePropertyIds.size());
    // The conversion already makes one set of device states, before any draw.
    EXPECT_EQ(1, lit.state.GetDeviceStateSets().size());
    ASSERT_NE(nullptr, lit.state.GetProgram(kProgramStageVertex));
    ASSERT_NE(nullptr, lit.state.GetProgram(kProgramStageFragment));
    EXPECT_EQ(1, lit.state.GetProgram(kProgramStageVertex)->GetVariantCount());
    // The first variant's GPU program is made at once.
    EXPECT_NE(nullptr, lit.state.GetProgram(kProgramStageVertex)->GetVariant(0)->GetGpuProgram());

    // Offset is written with the slope factor first and the constant bias second, so "1, 2"
    // arrives as depth bias 2 and slope bias 1. On a shadow caster the pair "1, 1" is reset to
    // zero for both, while "1, 2" is kept.
    EXPECT_EQ(0.0f, shader.PassAt(0, 1).state.values[kStateDepthBias].value);
    EXPECT_EQ(0.0f, shader.PassAt(0, 1).state.values[kStateSlopeDepthBias].value);
    EXPECT_EQ(2.0f, shader.PassAt(0, 2).state.values[kStateDepthBias].value);
    EXPECT_EQ(1.0f, shader.PassAt(0, 2).state.values[kStateSlopeDepthBias].value);
    const Lumisyn::Pass& grab = shader.PassAt(0, 3);
    EXPECT_EQ(kPassGrab, grab.kind);
    EXPECT_EQ(Property("_Grabbed"), grab.grabTextureName);
}

TEST(ParseAndCreateShader, UsePasses)
{
    ScopedShaderTestDevice device;
    ScopedNamedShaders named;
    // The pass is named in lower case here and requested as BASE below, so the first case also
    // shows that the difference in case does not prevent a match.
    Converted other("Shader \"Other\" { SubShader { " + PassText("Name \"base\" Cull Off") + PassText("Name \"add\"") +
                    " } }");
    ASSERT_NE(nullptr, other.runtime);
    NamedShaders()["Other"] = other.runtime;
    struct Case
    {
        const char* usePass;
        // The number of sub-shaders left. The second one in the text always stays; the first has
        // nothing but the use pass, so it goes when that pass cannot be resolved. Hence 2 for a
        // match and 1 for a failure.
        int32_t subShaders;
        const char* error;
    };
    // A name without a slash and a name with nothing before the slash are both malformed and give
    // an error. A well-formed name whose shader or pass does not exist gives no message at all;
    // only the sub-shader count shows it.
    const Case cases[] = {
        {"Other/BASE", 2, nullptr},
        {"NoSlash", 1, "UsePass: unable to separate shader/passname part in 'NoSlash'"},
        {"/BASE", 1, "UsePass: unable to separate shader/passname part in '/BASE'"},
        {"Other/Missing", 1, nullptr},
        {"Nobody/BASE", 1, nullptr},
    };
    for (const Case& c : cases)
    {
        Converted shader(std::string("Shader \"U\" { SubShader { UsePass \"") + c.usePass + "\" } SubShader { " +
                         PassText("") + " } }");
        ASSERT_NE(nullptr, shader.runtime) << c.usePass;
        EXPECT_EQ(c.subShaders, shader.runtime->GetSubShaderCount()) << c.usePass;
        std::vector<std::string> expected;
        if (c.error != nullptr)
            expected.push_back(c.error);
        EXPECT_EQ(expected, shader.Messages()) << c.usePass;
        if (c.subShaders == 2)
        {
            Lumisyn::Pass& borrowed = shader.PassAt(0, 0);
            // The borrowed pass is the very same object, not a copy, and is held by two owners:
            // the shader that declares it and the one that uses it.
            EXPECT_EQ(&other.PassAt(0, 0), &borrowed);
            EXPECT_EQ(2, borrowed.GetRefCount());
        }
    }
    // The borrowing shader was destroyed at the end of its loop iteration and gave its reference
    // back, so only the declaring shader still holds the pass.
    EXPECT_EQ(1, other.PassAt(0, 0).GetRefCount());
}

TEST(ParseAndCreateShader, SubProgramSourcesAndConstantBuffers)
{
    ScopedShaderTestDevice device;
    LogCapture log;
    // No asset is passed, so there is no blob in which program 3 could be found, and the
    // conversion falls back to the inline code. The first buffer declares 20 bytes, which is
    // rounded up to the next multiple of 16, 32, and so misses the expected 16. The second
    // declares exactly 16 and raises no message.
    Converted shader("Shader \"C\" { SubShader { Pass { Program \"vp\" { SubProgram { GpuProgramIndex 3 \"inline\" "
                     "ConstBuffer \"VornaDrawCallInfo\" 20 Vector 0 [_A] Vector 16 [_B] "
                     "ConstBuffer \"VornaStereoEyeIndex\" 16 Vector 0 [_Eye] SetTexture 0 [_T] 2D } } "
                     "Program \"fp\" { SubProgram { \"f\" } } } } }");
    ASSERT_NE(nullptr, shader.runtime);
    const std::vector<std::string> expected = {
        "Failed to find expected binary shader data in '<unknown shader>'.",
        "Expected size of VornaDrawCallInfo constant buffer is 16, but found 32 in shader '<unknown shader>'. Stereo "
        "rendering may not work."};
    // These messages go to the log and not to the conversion's error list, hence the LogCapture
    // set up before the conversion.
    EXPECT_EQ(expected, log.messages);
    const Program* vertex = shader.PassAt(0, 0).state.GetProgram(kProgramStageVertex);
    ASSERT_NE(nullptr, vertex);
    SubProgram* variant = vertex->GetVariant(0);
    // The inline code went to the device.
    ASSERT_FALSE(device.device.createdPrograms.empty());
    // The vertex program is created before the fragment program, so its code is the first one
    // recorded.
    EXPECT_EQ("inline", device.device.createdPrograms.front());
    const ProgramParameterSet& parameters = variant->GetParameters();
    ASSERT_EQ(2u, parameters.GetConstantBuffers().size());
    EXPECT_EQ(2u, parameters.GetConstantBuffers()[0].values.params.size());
    EXPECT_EQ(1u, parameters.GetTextures().size());
    // Each buffer is announced to the device with its size rounded up to 16 and no data.
    const std::vector<ShaderTestDevice::ConstantBufferCall> announced = {
        {Property("VornaDrawCallInfo"), 32, false}, {Property("VornaStereoEyeIndex"), 16, false}};
    EXPECT_EQ(announced, device.device.constantBuffers);
    // No channel binding: the position feeds the position input.
    EXPECT_EQ(1u, variant->GetVertexInputs().inputMask);
}

// A stored sub-program of an obsolete or unknown program type was compiled by an older engine:
// it is left out with a warning naming the shader, and the program keeps its other variants.
TEST(ParseAndCreateShader, StoredSubProgramsOfAnOutdatedTypeAreReported)
{
    ScopedShaderTestDevice device;
    for (const uint32_t type : {uint32_t(GpuProgramType::Obsolete), 99u})
    {
        SCOPED_TRACE(type);
        // One blob entry: the stored program's magic and type, then nothing a reader would need.
        const uint32_t words[] = {1, 12, 16, kGpuProgramDataMagic, type, 0, 0};
        ShaderAssetInfo asset;
        asset.instanceID = 7;
        // The asset only points at the array, so words has to stay alive through the conversion.
        // The three leading words take 12 bytes, which puts the magic at byte 12, and the four
        // words from there on fill 16 bytes.
        asset.blob = reinterpret_cast<const uint8_t*>(words);
        asset.blobSize = sizeof(words);
        LogCapture log;
        // The first vertex sub-program refers to the stored entry and the second is inline only,
        // so exactly one variant must remain.
        Converted shader("Shader \"Old/Blobbed\" { SubShader { Pass { Program \"vp\" { SubProgram { GpuProgramIndex 0 "
                         "\"stored\" } SubProgram { \"v\" } } Program \"fp\" { SubProgram { \"f\" } } } } }",
                         &asset);
        ASSERT_NE(nullptr, shader.runtime);
        const std::vector<std::string> expected = {
            "Failed to create a shader variant in 'Old/Blobbed'. You probably have precompiled shader asset from an "
            "old Vorna version."};
        EXPECT_EQ(expected, log.messages);
        const Program* vertex = shader.PassAt(0, 0).state.GetProgram(kProgramStageVertex);
        ASSERT_NE(nullptr, vertex);
        EXPECT_EQ(1, vertex->GetVariantCount());
        // Unlike a missing entry, an entry of an outdated type does not fall back to the inline
        // text beside its index. The device lives across both iterations, so the list covers the
        // programs made for both types.
        for (const std::string& created : device.device.createdPrograms)
            EXPECT_NE("stored", created);
    }
}

TEST(ParseAndCreateShader, UnsupportedShaders)
{
    ScopedShaderTestDevice device;
    struct Case
    {
        const char* text;
        // Whether the caller receives a parsed shader although no runtime shader is made.
        bool parsedHandedOut;
        std::vector<std::string> messages;
    };
    // The warning appears only when the shader does not say Fallback Off. The third text lacks its
    // last closing brace, so parsing fails and nothing is handed out. An #error line still lets
    // the rest be parsed, and its own text is then the only message.
    const Case cases[] = {
        // A pass without programs is unsupported, so nothing remains.
        {"Shader \"N\" { SubShader { Pass { } } }", true,
         {"Shader is not supported on this GPU (none of subshaders/fallbacks are suitable) (warning)"}},
        {"Shader \"N\" { SubShader { Pass { } } Fallback Off }", true, {}},
        {"Shader \"N\" { SubShader { Pass { } }", false, {"Parse error: syntax error"}},
        {"#error stop\nShader \"N\" { SubShader { Pass { } } }", true, {"stop"}},
    };
    for (const Case& c : cases)
    {
        Converted shader(c.text);
        EXPECT_EQ(nullptr, shader.runtime) << c.text;
        EXPECT_EQ(c.parsedHandedOut, shader.parsed != nullptr) << c.text;
        EXPECT_EQ(c.messages, shader.Messages()) << c.text;
    }
}
}
