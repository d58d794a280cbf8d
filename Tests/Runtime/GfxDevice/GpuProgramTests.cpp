// Program kinds by renderer and context level, creation through the back ends' factories,
// and the GLSL section helpers over shader text from data.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GlslSourceUtilities.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"

namespace
{
std::vector<std::string> s_ProgramErrors;
int s_GlslCreated = 0;
int s_MetalCreated = 0;

class CountedProgram : public GpuProgram
{
};

// The stand-in programs report their type's number as their kind.
GpuProgram* MakeGlslProgram(GpuProgramType type, const char*, GpuProgramCreationOutputs&)
{
    // Counted before anything else, so a request the device turns down without calling the factory
    // leaves the number unchanged.
    ++s_GlslCreated;
    // Ownership passes to the caller. The test gives the program back through DeleteGpuProgram on
    // the device that made it.
    GpuProgram* program = VORNA_NEW(CountedProgram, kMemShader)();
    // The number passes straight through, which lets a test see which type reached the factory: a
    // GlslES31AEP request is expected to read back as GpuProgramKind(2).
    program->SetKind(GpuProgramKind(int32_t(type)));
    return program;
}

GpuProgram* MakeMetalProgram(GpuProgramType type, const char*, GpuProgramCreationOutputs&)
{
    // Kept apart from the GLSL count, so a test can tell which of the two factories was chosen and
    // not merely that one ran.
    ++s_MetalCreated;
    GpuProgram* program = VORNA_NEW(CountedProgram, kMemShader)();
    program->SetKind(GpuProgramKind(int32_t(type)));
    return program;
}

// Sets the fields that the table varies and leaves the rest of the capabilities at their defaults.
// The accept flags default to false, so a row has to ask for them by name.
DeviceCapabilities CapsFor(GfxDeviceRenderer renderer, int32_t level, bool es30 = false, bool es31 = false)
{
    DeviceCapabilities caps;
    caps.renderer = renderer;
    caps.glContextLevel = level;
    caps.acceptsES30Shaders = es30;
    caps.acceptsES31Shaders = es31;
    return caps;
}

TEST(GpuProgramKinds, CreationAndUseFollowRendererLevelAndAcceptFlags)
{
    struct Case
    {
        GpuProgramType type;
        DeviceCapabilities caps;
        // The two answers are independent. An ES type on a desktop core device with its accept
        // flag may be created but not used (true, false), while an unknown type gives the reverse
        // (false, true).
        bool create;
        bool usable;
    };
    // Several rows sit on either side of a limit: GlslES31AEP is taken at level 4 and refused at
    // 3, Glsl41 is taken at 9 and refused at 8, and Glsl43 is taken at 13 and refused at 14. The
    // level counts only together with the renderer, as GlslES30 is refused on Metal at level 3.
    const Case cases[] = {
        {GpuProgramType::GlslES31AEP, CapsFor(GfxDeviceRenderer::OpenGLES3x, 4), true, true},
        {GpuProgramType::GlslES31AEP, CapsFor(GfxDeviceRenderer::OpenGLES3x, 3), false, false},
        {GpuProgramType::GlslES31AEP, CapsFor(GfxDeviceRenderer::OpenGLCore, 11, false, true), true, false},
        {GpuProgramType::GlslES31, CapsFor(GfxDeviceRenderer::OpenGLES3x, 3), true, true},
        {GpuProgramType::GlslES30, CapsFor(GfxDeviceRenderer::OpenGLES3x, 2), true, true},
        {GpuProgramType::GlslES30, CapsFor(GfxDeviceRenderer::OpenGLCore, 8, true), true, false},
        {GpuProgramType::GlslES20, CapsFor(GfxDeviceRenderer::OpenGLES20, 1), true, true},
        {GpuProgramType::GlslES20, CapsFor(GfxDeviceRenderer::OpenGLES20, 6), false, false},
        {GpuProgramType::Glsl32, CapsFor(GfxDeviceRenderer::OpenGLCore, 6), true, true},
        {GpuProgramType::Glsl41, CapsFor(GfxDeviceRenderer::OpenGLCore, 8), false, false},
        {GpuProgramType::Glsl41, CapsFor(GfxDeviceRenderer::OpenGLCore, 9), true, true},
        {GpuProgramType::Glsl43, CapsFor(GfxDeviceRenderer::OpenGLCore, 13), true, true},
        {GpuProgramType::Glsl43, CapsFor(GfxDeviceRenderer::OpenGLCore, 14), false, false},
        {GpuProgramType::GlslES30, CapsFor(GfxDeviceRenderer::Metal, 3), false, false},
        {GpuProgramType::MetalVertex, CapsFor(GfxDeviceRenderer::Metal, 0), true, true},
        {GpuProgramType::MetalFragment, CapsFor(GfxDeviceRenderer::OpenGLES3x, 3), false, false},
        {GpuProgramType::Obsolete, CapsFor(GfxDeviceRenderer::OpenGLES3x, 3), false, false},
        {GpuProgramType(15), CapsFor(GfxDeviceRenderer::Metal, 0), false, false},
        // Unknown types pass the filter and fail at creation.
        {GpuProgramType::None, CapsFor(GfxDeviceRenderer::OpenGLES3x, 3), false, true},
        {GpuProgramType(30), CapsFor(GfxDeviceRenderer::Metal, 0), false, true},
    };
    for (const Case& c : cases)
    {
        // The capabilities come in as an argument, so the table runs without installing a device.
        const GpuProgramTypeSupport support = GetGpuProgramTypeSupport(c.type, c.caps);
        // All rows fail at the same source line, so the type's number and the level are printed to
        // find the row.
        EXPECT_EQ(c.create, support.create) << int32_t(c.type) << " level " << c.caps.glContextLevel;
        EXPECT_EQ(c.usable, support.usable) << int32_t(c.type) << " level " << c.caps.glContextLevel;
    }
}

// Swaps the installed device, both factories and the log callback for the length of one test and
// puts things back afterwards, since code outside the test reaches the same settings.
class GpuProgramCreateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        s_ProgramErrors.clear();
        s_GlslCreated = s_MetalCreated = 0;
        // Must be read before the test body installs its own device, or TearDown would have
        // nothing to go back to.
        m_Previous = CurrentGfxDevice();
        RegisterLogMessageCallback(&RecordError);
        SetGlslGpuProgramFactory(&MakeGlslProgram);
        SetMetalGpuProgramFactory(&MakeMetalProgram);
    }
    void TearDown() override
    {
        // The test's device is a local of the test body and has already ended when TearDown runs,
        // so the current device is moved off it here. TearDown also runs when an ASSERT leaves the
        // body early.
        InstallGfxDevice(m_Previous);
        SetGlslGpuProgramFactory(nullptr);
        SetMetalGpuProgramFactory(nullptr);
        // Needs the same function address that SetUp registered.
        UnregisterLogMessageCallback(&RecordError);
    }
    static void RecordError(const char* message, const char*, LogType type, bool)
    {
        // Other log levels are dropped, so the tests can compare the complete list of errors.
        if (type == kLogTypeError)
            s_ProgramErrors.push_back(message);
    }
    GfxDevice* m_Previous = nullptr;
};

TEST_F(GpuProgramCreateTest, TheRealDeviceDecidesWhichFactoryBuildsTheProgram)
{
    RecordingGfxDeviceOptions options;
    options.renderer = GfxDeviceRenderer::OpenGLCore;
    options.glContextLevel = 11;
    RecordingGfxDevice device(options);
    // At level 11 a desktop core device takes GlslES31AEP only through this flag; clearing it
    // further down makes the same request fail.
    device.MutableCaps().acceptsES31Shaders = true;
    InstallGfxDevice(&device);
    GpuProgramCreationOutputs outputs;
    // A freshly built outputs object already owns both parts. The check stops the test early
    // because the same object goes into each creation below.
    ASSERT_NE(nullptr, outputs.parameters);
    ASSERT_NE(nullptr, outputs.inputBindings);

    GpuProgram* program = device.NewGpuProgram(GpuProgramType::GlslES31AEP, "void main(){}", outputs);
    ASSERT_NE(nullptr, program);
    EXPECT_EQ(GpuProgramKind(2), program->GetKind());
    // The program's own answer is true although its type is skipped on this device, as the check
    // on IsShaderProgramTypeSkipped below shows.
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(program, GpuProgram::Self(program));
    device.DeleteGpuProgram(program);
    // Null is accepted, so the result of a refused creation can be passed on without a test.
    device.DeleteGpuProgram(nullptr);
    EXPECT_EQ(1, s_GlslCreated);
    // Skipped is the opposite of usable, given as 1 or 0. The call takes no device and goes by the
    // installed one, so InstallGfxDevice has to come first.
    EXPECT_EQ(1, IsShaderProgramTypeSkipped(GpuProgramType::GlslES31AEP));
    EXPECT_EQ(0, IsShaderProgramTypeSkipped(GpuProgramType::Glsl41));

    device.MutableCaps().acceptsES31Shaders = false;
    device.MutableCaps().glContextLevel = 3;
    // A known type that this device cannot take gives null quietly: neither factory runs and no
    // error is logged.
    EXPECT_EQ(nullptr, device.NewGpuProgram(GpuProgramType::GlslES31AEP, "", outputs));
    EXPECT_EQ(nullptr, device.NewGpuProgram(GpuProgramType::MetalVertex, "", outputs));
    EXPECT_EQ(1, s_GlslCreated);
    EXPECT_EQ(0, s_MetalCreated);
    EXPECT_TRUE(s_ProgramErrors.empty());

    // Types outside the known set get past the filter and fail at creation, each with one logged
    // error.
    EXPECT_EQ(nullptr, device.NewGpuProgram(GpuProgramType(30), "", outputs));
    EXPECT_EQ(nullptr, device.NewGpuProgram(GpuProgramType::None, "", outputs));
    const std::string unknown = "GpuProgram creation error: shader program type is unrecognised. You might have a "
                                "precompiled shader asset from an old Vorna version.";
    // Comparing the whole list also shows that the quiet refusals above added nothing.
    EXPECT_EQ((std::vector<std::string>{unknown, unknown}), s_ProgramErrors);

    // Changing the renderer on the same device is enough to send the next request to the other
    // factory.
    device.MutableCaps().renderer = GfxDeviceRenderer::Metal;
    GpuProgram* metal = device.NewGpuProgram(GpuProgramType::MetalFragment, "", outputs);
    EXPECT_EQ(1, s_MetalCreated);
    device.DeleteGpuProgram(metal);
}

// The bodies of all sections for the define are joined into the result and the rest of the text
// goes to the remainder. The opening, the one whitespace character after it and the closing #endif
// are dropped, but the newline after #endif stays. That is why "head\n", the section and "\ntail"
// leave "head\n\ntail".
TEST(GlslExtractIfdefSection, TakesTheStagesSectionsAndLeavesTheRest)
{
    struct Case
    {
        const char* define;
        const char* source;
        const char* section;
        const char* remainder;
    };
    // Whitespace must follow the define: a newline or a tab will do, while VERTEXLIGHT or the end
    // of the text does not open a section.
    const Case cases[] = {
        {"VERTEX", "head\n#ifdef VERTEX\nv;\n#endif\ntail", "v;\n", "head\n\ntail"},
        // VERTEXLIGHT is not the VERTEX section.
        {"VERTEX", "#ifdef VERTEXLIGHT\nx;\n#endif\n#ifdef VERTEX\nv;\n#endif", "v;\n", "#ifdef VERTEXLIGHT\nx;\n#endif\n"},
        // A nested #if stays in the body.
        {"VERTEX", "#ifdef VERTEX\na;\n#if B\nb;\n#endif\nc;\n#endif\nrest", "a;\n#if B\nb;\n#endif\nc;\n", "\nrest"},
        // Every section of the define, in order.
        {"FRAGMENT", "#ifdef FRAGMENT\nf1;\n#endif\nmid\n#ifdef FRAGMENT\tf2;\n#endif", "f1;\nf2;\n", "\nmid\n"},
        // An opening without its #endif ends the search.
        {"VERTEX", "#ifdef VERTEX\nv;\n#endif\n#ifdef VERTEX\nunclosed", "v;\n", "\n#ifdef VERTEX\nunclosed"},
        {"GEOMETRY", "no sections", "", "no sections"},
        {"VERTEX", "#ifdef VERTEX", "", "#ifdef VERTEX"},
        {"HULL", "", "", ""},
    };
    for (const Case& c : cases)
    {
        core::string remainder;
        EXPECT_EQ(c.section, GlslExtractIfdefSection(c.define, c.source, &remainder)) << c.source;
        EXPECT_EQ(c.remainder, remainder) << c.source;
        // The remainder is optional, and passing null must not change the section.
        EXPECT_EQ(c.section, GlslExtractIfdefSection(c.define, c.source, nullptr)) << c.source;
    }
}

TEST(GlslExtractIfdefSection, AnyTextGivesPiecesOfTheSource)
{
    // Shader text comes from data: random mixtures of the markers must never read outside the
    // source, and section plus remainder never exceed it (openings and #endif are dropped).
    const char* const pieces[] = {"#ifdef VERTEX", "#ifdef VERTEX\n", "#if", "#endif", "\n", " ", "x", "#", "VERTEX", "#ifdef"};
    // A fixed seed makes a failing round repeatable. Taking the raw output modulo a count avoids
    // the standard distributions, whose results may differ between libraries.
    std::mt19937 random(1234);
    for (int round = 0; round < 2000; ++round)
    {
        core::string source;
        // From 0 to 15 pieces, so the empty source is covered as well.
        const int count = int(random() % 16);
        for (int i = 0; i < count; ++i)
            source += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        core::string remainder;
        const core::string section = GlslExtractIfdefSection("VERTEX", source, &remainder);
        EXPECT_LE(section.size() + remainder.size(), source.size()) << source;
        // Without an #endif no section can close, so the text must come back whole, including its
        // openings.
        if (source.find("#endif") == core::string::npos)
        {
            EXPECT_TRUE(section.empty()) << source;
            EXPECT_EQ(source, remainder);
        }
    }
}

// The result is true for a name that ends in [0] or for an array size such as 4; sizes 0 and 1 do
// not count as arrays. The flag reports the [0] ending alone. A bare "[0]" has no name in front of
// it and gives false for both.
TEST(GlslArrayIndexSuffixLength, ZeroIndexSuffixOrAnArray)
{
    struct Case
    {
        const char* name;
        int32_t arraySize;
        bool result;
        bool zeroIndex;
    };
    for (const Case& c : {Case{"a[0]", 1, true, true}, Case{"lights[0]", 0, true, true}, Case{"[0]", 1, false, false},
                          Case{"lights", 4, true, false}, Case{"lights[1]", 1, false, false}, Case{"x", 0, false, false}})
    {
        // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
        // fails.
        bool zero = !c.zeroIndex;
        EXPECT_EQ(c.result, GlslArrayIndexSuffixLength(c.name, std::string(c.name).size(), c.arraySize, &zero)) << c.name;
        EXPECT_EQ(c.zeroIndex, zero) << c.name;
    }
}
}
