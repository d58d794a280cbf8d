// The builder's shaders: every table entry reads back as the record its template meant, every
// text parses with each sub-program naming an entry, every GLES entry compiles and links on the
// GLES 3 context, and every Metal entry compiles in the Metal layer and makes its pipeline.
#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <memory>
#include <set>
#include <string>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalFunction.h"
#include "Platform/Metal/MetalLibrary.h"
#include "Platform/Metal/MetalPipelineState.h"
#include "Platform/Shell/ShellGLES.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/Resources/GpuProgramData.h"
#include "Runtime/Shaders/Lumisyn/ParsedShader.h"
#include "Runtime/Shaders/Lumisyn/ShaderErrors.h"
#include "Runtime/Shaders/Lumisyn/ShaderParser.h"
#include "Runtime/Shaders/Lumisyn/ParseAndCreateShader.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tools/ContentBuilder/Assets/CanvasShaderContent.h"
#include "Tools/ContentBuilder/Assets/ImageEffectShaderContent.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderAssetWriter.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
constexpr int32_t kNullRenderer = 4;

// Decodes a writer's entries back into records. The table is built once, in the constructor, so a
// reader has to be made after EmitShaderTemplate has filled the writer; entries added later would
// not show up in it.
struct EntryReader
{
    explicit EntryReader(const ShaderAssetWriter& writer) : table(kMemTempAlloc) { writer.BuildTable(table); }

    // Looks the entry up by index, then parses just its byte range. An index the table can't
    // resolve gives null, so callers check before dereferencing. The caller owns the record.
    std::unique_ptr<CompiledProgramParameters> Read(int32_t index) const
    {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
        if (!Lumisyn::FindSubProgramBlobEntry(table.data(), table.size(), index, &data, &size))
            return nullptr;
        return std::unique_ptr<CompiledProgramParameters>(ParseGpuProgramData(data, data + size));
    }

    dynamic_array<uint8_t> table;
};

// Builds the string from the array's own range, so the length comes from the array and not from a
// terminator. The exact comparisons with the expected text depend on that.
std::string Code(const CompiledProgramParameters& record)
{
    return std::string(record.code.begin(), record.code.end());
}

// The data's shaders and both effect families' (which the data leaves out).
static std::vector<const ShaderTemplate*> EveryShaderTemplate()
{
    // Holds pointers and not copies: the templates stay owned by whatever the three getters hand
    // out.
    std::vector<const ShaderTemplate*> all;
    for (const ContentShader& content : GetContentShaders())
        all.push_back(&content.shaderTemplate());
    for (const ShaderTemplate* effect : GetImageEffectShaders())
        all.push_back(effect);
    for (const ShaderTemplate* effect : GetPostEffectShaders())
        all.push_back(effect);
    return all;
}

// Walks each template the way its entries are expected to be laid out, pass by pass and variant by
// variant, then parses the emitted text and checks it against the same template.
TEST(ShaderContent, EveryEntryReadsBackAsItsTemplateMeantAndEveryTextParses)
{
    for (const ShaderTemplate* each : EveryShaderTemplate())
    {
        const ShaderTemplate& shaderTemplate = *each;
        ShaderAssetWriter writer;
        // One call yields both halves under test: the shader text it returns and the entries it
        // adds to the writer.
        const core::string text = EmitShaderTemplate(shaderTemplate, writer);
        const EntryReader reader(writer);
        // Runs on across variants and passes without a reset, so an entry that is missing or out
        // of order shifts all later comparisons. With two variants in the first pass, the second
        // pass starts at entry 8.
        int32_t index = 0;
        for (const ShaderTemplatePass& pass : shaderTemplate.passes)
        {
            for (const std::vector<const char*>& keywords : pass.variants)
            {
                // Per variant: GLES vertex, Metal vertex, GLES fragment, Metal fragment.
                const int32_t expectedTypes[] = {4, 23, 4, 24};
                // The GLES program text holds both stages, so it is expected whole in the vertex
                // entry while the GLES fragment entry is present but empty. Metal has a separate
                // text for each stage.
                const std::string expectedCode[] = {MakeGlesProgramText(pass, keywords),
                                                    MakeMetalStageText(pass, keywords, true), "",
                                                    MakeMetalStageText(pass, keywords, false)};
                for (int32_t i = 0; i < 4; ++i, ++index)
                {
                    const std::unique_ptr<CompiledProgramParameters> record = reader.Read(index);
                    ASSERT_NE(nullptr, record) << shaderTemplate.name << " entry " << index;
                    EXPECT_EQ(expectedTypes[i], record->programType) << shaderTemplate.name << " entry " << index;
                    EXPECT_EQ(expectedCode[i], Code(*record)) << shaderTemplate.name << " entry " << index;
                    // Counts the bits set over all words of the mask. Two keywords must give two
                    // bits, so a keyword that got no bit, or two that share one, fails here. Which
                    // bits they are is not checked.
                    int32_t keywordCount = 0;
                    for (uint64_t word : record->keywordMask)
                        keywordCount += __builtin_popcountll(word);
                    EXPECT_EQ(int32_t(keywords.size()), keywordCount) << shaderTemplate.name << " entry " << index;
                    // GLES entries carry no parameter tables: the device reflects them.
                    if (expectedTypes[i] == 4)
                    {
                        EXPECT_TRUE(record->constantBuffers.empty() && record->textureParameters.empty());
                    }
                }
            }
        }
        // The loop only proves that the expected entries exist; this catches surplus ones at the
        // end.
        EXPECT_EQ(index, writer.GetEntryCount());

        Lumisyn::ShaderErrors errors;
        Lumisyn::ParsedShader* parsed = Lumisyn::ParseShader(text.data(), text.size(), kNullRenderer, errors);
        ASSERT_NE(nullptr, parsed) << text;
        EXPECT_TRUE(errors.GetErrors().empty()) << shaderTemplate.name;
        EXPECT_EQ(shaderTemplate.name, parsed->name);
        ASSERT_EQ(1u, parsed->subShaders.size());
        ASSERT_EQ(shaderTemplate.passes.size(), parsed->subShaders[0]->passes.size());
        for (const Lumisyn::ParserBasePass* base : parsed->subShaders[0]->passes)
        {
            const auto& pass = *static_cast<const Lumisyn::ParserPass*>(base);
            // Both program slots must hold at least one sub-program, in each pass.
            for (int32_t slot : {1, 2})
            {
                EXPECT_FALSE(pass.programs[slot].empty());
                // An index is in range when it is below the entry count: with 8 entries the last
                // valid one is 7.
                for (const Lumisyn::ParsedSubProgram* sub : pass.programs[slot])
                    EXPECT_LT(sub->gpuProgramIndex, writer.GetEntryCount());
            }
        }
        // Frees the whole parsed tree, so the checks on its passes and programs come before it.
        Lumisyn::DestroyParsedShader(parsed);
    }
}

// Returns the shader object even when compiling fails, with the messages appended to the log. The
// failure then shows at link time, since a program with an uncompiled stage does not link. The
// caller deletes the shader.
GLuint CompileStage(GLenum type, const std::string& source, std::string& log)
{
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    // A null length array makes GL read the source up to its terminator, which c_str() provides.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status != GL_TRUE)
    {
        char buffer[4096] = {};
        glGetShaderInfoLog(shader, sizeof(buffer) - 1, nullptr, buffer);
        // Appends, so one log can carry the messages of both stages.
        log += buffer;
    }
    return shader;
}

// The stage's source as the device makes it: its define right after the version line.
std::string StageSource(const std::string& combined, const char* define)
{
    // GLSL ES wants the version directive first, so the define can't simply be put in front.
    // "#version 300 es\nX" with VERTEX becomes "#version 300 es\n#define VERTEX 1\nX". Text
    // without a newline gets the define at its start, because npos + 1 wraps to 0.
    const size_t lineEnd = combined.find('\n');
    return combined.substr(0, lineEnd + 1) + "#define " + define + " 1\n" + combined.substr(lineEnd + 1);
}

TEST(ShaderContent, EveryGlesEntryCompilesAndLinks)
{
    // The GL calls below need a current context, so the test stops here without one.
    ASSERT_TRUE(SetupGLESContextFromShell(3));
    for (const ShaderTemplate* each : EveryShaderTemplate())
    {
        const ShaderTemplate& shaderTemplate = *each;
        for (const ShaderTemplatePass& pass : shaderTemplate.passes)
        {
            for (const std::vector<const char*>& keywords : pass.variants)
            {
                const std::string combined = MakeGlesProgramText(pass, keywords);
                std::string log;
                // Both stages come from the same combined text; only the define differs and picks
                // the part that is compiled.
                const GLuint vertex = CompileStage(GL_VERTEX_SHADER, StageSource(combined, "VERTEX"), log);
                const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, StageSource(combined, "FRAGMENT"), log);
                const GLuint program = glCreateProgram();
                glAttachShader(program, vertex);
                glAttachShader(program, fragment);
                glLinkProgram(program);
                GLint linked = GL_FALSE;
                glGetProgramiv(program, GL_LINK_STATUS, &linked);
                EXPECT_EQ(GL_TRUE, linked) << shaderTemplate.name << " " << keywords.size() << ": " << log << "\n"
                                           << combined;
                // Deleting the program first detaches the shaders, so the two deletes after it can
                // free them at once.
                glDeleteProgram(program);
                glDeleteShader(vertex);
                glDeleteShader(fragment);
            }
        }
    }
}

// Each variant's two Metal entries as the Metal device takes them: the section of each compiles,
// its function is "xlatMtlMain", and the pair makes a pipeline reading every attribute the
// vertex entry binds (four floats at 16-byte steps of one buffer).
TEST(ShaderContent, EveryMetalEntryCompilesAndMakesItsPipeline)
{
    const std::shared_ptr<MetalDevice> device = MetalDevice::CreateSystemDefaultDevice();
    ASSERT_TRUE(device);
    for (const ShaderTemplate* each : EveryShaderTemplate())
    {
        const ShaderTemplate& shaderTemplate = *each;
        ShaderAssetWriter writer;
        // Only the entries matter here, so the returned text is dropped.
        EmitShaderTemplate(shaderTemplate, writer);
        const EntryReader reader(writer);
        // Steps over one variant's group of four, in the order the first test checks: index + 1 is
        // the Metal vertex entry and index + 3 the Metal fragment entry. With 8 entries the pairs
        // are 1 and 3, then 5 and 7.
        for (int32_t index = 0; index + 3 < writer.GetEntryCount(); index += 4)
        {
            SCOPED_TRACE(std::string(shaderTemplate.name) + " entry " + std::to_string(index));
            const std::unique_ptr<CompiledProgramParameters> vertex = reader.Read(index + 1), fragment = reader.Read(index + 3);
            ASSERT_TRUE(vertex && fragment);
            std::string error;
            // Each stage gets its own library, which lets both entry functions carry the same
            // name.
            std::shared_ptr<MetalLibrary> vertexLibrary = device->NewLibraryWithSource(Code(*vertex), error);
            ASSERT_TRUE(vertexLibrary) << error << "\n" << Code(*vertex);
            std::shared_ptr<MetalLibrary> fragmentLibrary = device->NewLibraryWithSource(Code(*fragment), error);
            ASSERT_TRUE(fragmentLibrary) << error << "\n" << Code(*fragment);
            MetalRenderPipelineDescriptor descriptor;
            descriptor.vertexFunction = vertexLibrary->NewFunctionWithName("xlatMtlMain");
            descriptor.fragmentFunction = fragmentLibrary->NewFunctionWithName("xlatMtlMain");
            ASSERT_TRUE(descriptor.vertexFunction && descriptor.fragmentFunction);
            descriptor.colorAttachments[0].pixelFormat = MetalPixelFormat::RGBA8Unorm;
            // Counts the bindings and also gives the next one its offset.
            uint32_t attributes = 0;
            for (const GpuChannelBinding& binding : vertex->channelBindings)
            {
                // The subtraction below is unsigned, so a smaller target would wrap to a huge
                // attribute index.
                ASSERT_GE(binding.target, uint32_t(kVertexInputGeneric0));
                // The slot comes from the binding's target, the offset from its place in the list.
                // Three bindings land at offsets 0, 16 and 32 of buffer 1, whose stride then
                // becomes 48.
                descriptor.vertexDescriptor.attributes[binding.target - kVertexInputGeneric0] = {MetalVertexFormat::Float4, 16 * attributes++, 1};
            }
            // One binding per declared input; a pass that pulls its vertices from a buffer has none.
            const std::string code = Code(*vertex);
            uint32_t declared = 0;
            // Restarts one character past each match, so every declaration is counted once.
            for (size_t at = code.find(") in vec4 in_"); at != std::string::npos; at = code.find(") in vec4 in_", at + 1))
                ++declared;
            EXPECT_EQ(attributes, declared);
            descriptor.vertexDescriptor.layouts[1].stride = 16 * attributes;
            EXPECT_TRUE(device->NewRenderPipelineState(descriptor, error)) << error;
        }
    }
}

// The canvas materials' shaders: alpha blended, no depth writes, both faces drawn, the depth test
// from "vorna_GUIZTestMode", the tint, main texture and stencil settings as properties, and the
// ETC1 variant taking its alpha from "_AlphaTex".
TEST(ShaderContent, TheUIShadersBlendWithoutDepthWritesOrCullingAndTheETC1OneReadsItsAlphaTexture)
{
    struct Case
    {
        const ShaderTemplate& shaderTemplate;
        bool alphaTexture;
    };
    const Case cases[] = {{UIDefaultShaderTemplate(), false}, {UIDefaultETC1ShaderTemplate(), true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.shaderTemplate.name);
        ShaderAssetWriter writer;
        const core::string text = EmitShaderTemplate(c.shaderTemplate, writer);
        Lumisyn::ShaderErrors errors;
        Lumisyn::ParsedShader* parsed = Lumisyn::ParseShader(text.data(), text.size(), kNullRenderer, errors);
        ASSERT_NE(nullptr, parsed) << text;
        // A set makes the comparison independent of declaration order, while a missing or an extra
        // property still fails it.
        std::set<std::string> properties;
        for (const Lumisyn::ParsedProperty& property : parsed->properties)
            properties.insert(property.name.c_str());
        // The tint, the texture, and the stencil settings and alpha-clip toggle masks set.
        std::set<std::string> expected = {"_MainTex", "_Color", "_Stencil", "_StencilComp", "_StencilOp", "_StencilReadMask",
                                          "_StencilWriteMask", "_ColorMask", "_UIAlphaClip"};
        if (c.alphaTexture)
            expected.insert("_AlphaTex");
        EXPECT_EQ(expected, properties);
        ASSERT_EQ(1u, parsed->subShaders.size());
        ASSERT_EQ(1u, parsed->subShaders[0]->passes.size());
        const Lumisyn::ParseState& state = static_cast<const Lumisyn::ParserPass*>(parsed->subShaders[0]->passes[0])->state;
        EXPECT_EQ(0.0f, state.cull.value);
        // Culling is expected as a fixed value with no property behind it, unlike the depth test
        // below, which must name its property.
        EXPECT_EQ(-1, state.cull.property);
        EXPECT_EQ(0.0f, state.depthWrite.value);
        EXPECT_EQ(ShaderPropertyName::Find("vorna_GUIZTestMode"), state.depthTest.property);
        // SrcAlpha, OneMinusSrcAlpha for colour and alpha.
        EXPECT_EQ(5.0f, state.srcBlend.value);
        EXPECT_EQ(10.0f, state.dstBlend.value);
        EXPECT_EQ(5.0f, state.srcBlendAlpha.value);
        EXPECT_EQ(10.0f, state.dstBlendAlpha.value);
        Lumisyn::DestroyParsedShader(parsed);

        // The fragment stage reads the sheet values batching sets; the ETC1 one samples its alpha.
        const std::string program = MakeGlesProgramText(c.shaderTemplate.passes[0], {});
        for (const char* uniform : {"_TextureSampleAdd", "_ClipRect", "_UseClipRect", "_MainTex", "_Color"})
            EXPECT_NE(std::string::npos, program.find(uniform)) << uniform;
        // Checked in both directions: the ETC1 shader must sample the texture and the default one
        // must not. Searching for the sampling call keeps a mere declaration of the name from
        // counting.
        EXPECT_EQ(c.alphaTexture, program.find("texture(_AlphaTex") != std::string::npos);
    }
}
}
