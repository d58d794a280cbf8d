// GLSL programs and the draw path on llvmpipe: 64 x 64 render textures drawn through
// DrawFromBuffers and read back with glReadPixels; GL uniform traffic counted at call level.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/ShaderPropertyReader.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDrawTargetFixture.h"

namespace
{
using glestest::Texel;

// Draws small GLSL programs into a 64 x 64 target and checks the pixels, the draw statistics and
// the number of uniform calls. A test creates a program, binds it with the parameters found at
// creation and a property sheet, draws a quad through the input bindings of the same creation, and
// reads pixels back. Binding comes before drawing, and values changed in the sheet after the bind
// don't reach that draw. The last test works on source text alone and needs no device.
const char kTexturedQuadSource[] =
    GLES_TEST_PROGRAM(GLES_TEST_UV_VERTEX,
        "uniform sampler2D _MainTex;\nin vec2 uv;\nout vec4 color;\n"
        "void main() { color = texture(_MainTex, uv); }\n");

// The matrix sits in a std140 block instead of being a loose uniform. As first member it has
// offset 0, which the block test expects as its location. The block stands outside the stage
// sections, so both stages declare it alike.
const char kBlockSource[] =
    "#version 300 es\n"
    "layout(std140) uniform VornaDrawBlock { mat4 glstate_matrix_mvp; };\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "out vec4 color;\nvoid main() { color = vec4(0.0, 1.0, 0.0, 1.0); }\n"
    "#endif\n";

// Indexing _Long by vertex id keeps the whole array in use, so the GLSL compiler can't drop it.
// With 1.0 in every x the term adds 1.0 - 1.0 = 0 to w, and the quad stays where it is.
const char kGlobalsSource[] =
    "#version 300 es\n"
    "uniform vec4 _Tint;\nuniform vec4 _Long[17];\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0 + vec4(0.0, 0.0, 0.0, _Long[gl_VertexID % 17].x - 1.0); }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "out vec4 color;\nvoid main() { color = _Tint; }\n"
    "#endif\n";

// A sheet of one texture and any number of vectors, by property name.
class TestSheet : public ShaderPropertyReader
{
public:
    // Holds a single texture: a second call replaces the first, whatever its name.
    void SetTexture(const char* name, TextureID texture)
    {
        m_TextureId = InternShaderPropertyName(name);
        m_Texture = texture;
    }
    // Appends without looking for an earlier entry. FindValue returns the first match, so a second
    // set under the same name is stored but not found.
    void SetVectors(const char* name, std::vector<float> values)
    {
        m_VectorIds.push_back(InternShaderPropertyName(name));
        m_Vectors.push_back(std::move(values));
    }
    // Searches the ids in the order they were added and matches only the vector kind. The returned
    // pointer refers to the sheet's own storage, so the sheet has to outlive its use. On a miss
    // the outputs are left untouched.
    bool FindValue(int32_t nameId, ShaderValueKind kind, const float** values, int32_t* count, int32_t*) const override
    {
        for (size_t i = 0; i < m_VectorIds.size(); ++i)
            if (m_VectorIds[i] == nameId && kind == kShaderValueVector)
            {
                *values = m_Vectors[i].data();
                *count = (int32_t)m_Vectors[i].size() / 4;
                return true;
            }
        return false;
    }
    // Answers for one name only and reports a 2D texture every time; the last output is not
    // written.
    bool FindTexture(int32_t nameId, TextureID* texture, int32_t* dimension, int32_t*) const override
    {
        if (nameId != m_TextureId)
            return false;
        *texture = m_Texture;
        *dimension = kTexDim2D;
        return true;
    }
    // The sheet never supplies buffers, so a lookup of one fails for every name.
    bool FindBuffer(int32_t, int32_t*, int32_t*) const override { return false; }

private:
    int32_t m_TextureId = -2;
    TextureID m_Texture = 0;
    // Runs parallel to m_Vectors: the id at index i names the values at index i, so both have to
    // grow together.
    std::vector<int32_t> m_VectorIds;
    std::vector<std::vector<float>> m_Vectors;
};

// Counts calls, not vectors: an array of 17 sent in one call adds one.
int g_Uniform4fvCalls = 0;
decltype(&::glUniform4fv) g_RealUniform4fv = nullptr;
// Stands in for glUniform4fv and passes everything on, so the program still gets its values.
// g_RealUniform4fv has to be set before this is installed.
void CountedUniform4fv(GLint location, GLsizei count, const GLfloat* values)
{
    ++g_Uniform4fvCalls;
    g_RealUniform4fv(location, count, values);
}

// Adds programs with property sheets, buffers and a quad to the draw target fixture. Buffers made
// through it belong to m_Buffers and live until TearDown.
class GLESDrawTest : public GLESDrawTargetTest
{
protected:
    void SetUp() override
    {
        GLESDrawTargetTest::SetUp();
        // Programs and sheets name their properties through the property-name table, which
        // starts itself from its own file: this reference is what links that file into the
        // program when every source is compiled alone (nothing else here names it).
        ASSERT_TRUE(ShaderPropertyName::IsInitialized());
    }
    // Buffers are freed while the device still exists, before the base class tears down.
    void TearDown() override
    {
        for (GfxBuffer* buffer : m_Buffers)
            Device().FreeBuffer(buffer);
        GLESDrawTargetTest::TearDown();
    }
    // The outputs belong to the caller, because binding and drawing need the parameters and input
    // bindings in them later. A program that fails to compile still comes back non-null, so
    // callers check IsSupported as well.
    GpuProgram* Program(GpuProgramType type, const char* source, GpuProgramCreationOutputs& outputs)
    {
        GpuProgram* program = Device().NewGpuProgram(type, source, outputs);
        if (program != nullptr)
            m_Programs.push_back(program);
        return program;
    }
    // The parameter set has to come from the creation of the same program. The sheet may be null
    // when the program needs no properties.
    void Bind(GpuProgram* program, const ProgramParameterSet& set, const ShaderPropertyReader* sheet)
    {
        BindProgram(program, set, sheet, nullptr);
    }
    // Fills the buffer at once and hands it to m_Buffers, so the caller must not free it.
    GfxBuffer* Buffer(bool index, const void* data, uint32_t size)
    {
        GfxBuffer* buffer = index ? Device().NewIndexBuffer() : Device().NewVertexBuffer();
        Device().WriteBufferData(buffer, GfxBufferMode::Static, 0, size, data);
        m_Buffers.push_back(buffer);
        return buffer;
    }
    // A quad over the target: position xyz and uv per vertex, two triangles.
    void DrawQuad(const VertexInputBindings& bindings, int32_t indexCount = 6)
    {
        // Five floats per vertex make the stride of 20 bytes passed below.
        const float vertices[] = {-1, -1, 0, 0, 0, 1, -1, 0, 1, 0, 1, 1, 0, 1, 1, -1, 1, 0, 0, 1};
        // Six indices make the two triangles. The seventh is there for the test that draws with a
        // count that isn't a multiple of three.
        const uint16_t indices[] = {0, 1, 2, 0, 2, 3, 0};
        VertexStreamSource stream{Buffer(false, vertices, sizeof(vertices)), 20, 0};
        GfxBuffer* indexBuffer = Buffer(true, indices, sizeof(indices));
        VertexChannelLayout layout;
        // Channels that aren't set below stay at dimension 0 and so describe no data.
        std::memset(&layout, 0, sizeof(layout));
        layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, 0, 3};
        // The uv pair starts at byte 12, after the three position floats.
        layout.channels[kVertexChannelTexCoord0] = ChannelInfo{0, 12, 0, 2};
        // Value initialisation zeroes the fields not set here, so the draw starts at the beginning
        // of both buffers.
        DrawBuffersRange range{};
        range.topology = kPrimitiveTriangles;
        range.indexCount = (uint32_t)indexCount;
        range.vertexCount = 4;
        // The declaration describes where each channel lies in the buffer, and the bindings say
        // which channel feeds which program input.
        Device().DrawFromBuffers(indexBuffer, &stream, 1, &range, 1, Device().LookupVertexDeclaration(layout), bindings);
    }

    std::vector<GfxBuffer*> m_Buffers;
};

TEST_F(GLESDrawTest, ATexturedQuadFromAKind4ProgramReadsBackTexelForTexel)
{
    GpuProgramCreationOutputs outputs;
    GpuProgram* program = Program(GpuProgramType::GlslES30, kTexturedQuadSource, outputs);
    ASSERT_NE(nullptr, program);
    ASSERT_TRUE(program->IsSupported()) << glestest::Console();
    EXPECT_EQ(GpuProgramKind::CombinedGlsl, program->GetKind());
    ASSERT_TRUE(outputs.parametersFilled && outputs.inputBindingsFilled);
    EXPECT_EQ(1u, outputs.parameters->GetTextures().size());
    // The matrix is a loose uniform in this program, and GL reports a found uniform with a
    // location of 0 or more.
    EXPECT_GE(outputs.parameters->GetInstanceMatrix(0).location, 0);
    EXPECT_EQ(kVertexChannelPosition, outputs.inputBindings->channels[kVertexInputPosition]);
    EXPECT_EQ(kVertexChannelTexCoord0, outputs.inputBindings->channels[kVertexInputTexCoord0]);

    // Red follows x and green follows y, so every texel is different and a flip or shift would
    // show. Nothing overflows a byte: 63 * 4 = 252 and 63 * 3 = 189.
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            uint8_t* p = &pixels[(size_t)(y * 64 + x) * 4];
            p[0] = (uint8_t)(x * 4);
            p[1] = (uint8_t)(y * 4);
            p[2] = (uint8_t)((x ^ y) * 3);
            p[3] = 255;
        }
    const TextureID texture = NewTexture();
    Device().CreateTexture2DWithData(texture, pixels.data(), (uint32_t)pixels.size(), 64, 64, GfxTextureFormat(kTexFormatRGBA32), 1, GfxTextureUploadFlags::None);
    // The quad maps 64 texels onto 64 pixels, and nearest filtering gives each pixel one unblended
    // texel.
    Device().SetSamplerState(texture, TextureFilterMode::Nearest, TextureWrapMode::Clamp, 0, 0.0f);
    TestSheet sheet;
    sheet.SetTexture("_MainTex", texture);
    Bind(program, *outputs.parameters, &sheet);
    // Reset just before the draw, so the counters hold this draw alone.
    Device().GetStats().Reset();
    DrawQuad(*outputs.inputBindings);
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());
    // Steps of 7 and 5 sample 10 rows and 13 columns, 130 pixels spread over the target.
    for (int y = 0; y < 64; y += 7)
        for (int x = 0; x < 64; x += 5)
        {
            const uint8_t* p = &pixels[(size_t)(y * 64 + x) * 4];
            EXPECT_EQ((Texel{p[0], p[1], p[2], 255}), Read(x, y)) << x << ", " << y;
        }
    EXPECT_EQ(1, Device().GetStats().Counters().drawCalls);
    // Six indices as a triangle list make two primitives.
    EXPECT_EQ(2, Device().GetStats().Counters().drawPrimitives);
}

TEST_F(GLESDrawTest, ABlockProgramDrawsWithTheMatrixPrepareDrawWroteIntoItsBlock)
{
    GpuProgramCreationOutputs outputs;
    GpuProgram* program = Program(GpuProgramType::GlslES30, kBlockSource, outputs);
    ASSERT_NE(nullptr, program);
    ASSERT_TRUE(program->IsSupported()) << glestest::Console();
    ASSERT_EQ(1u, outputs.parameters->GetConstantBuffers().size());
    EXPECT_EQ(0, outputs.parameters->GetInstanceMatrix(0).location);
    // Half size: the quad covers the middle 32 x 32 pixels.
    Matrix4x4f half;
    half.SetScale(Vector3f(0.5f, 0.5f, 1.0f));
    // Set before the draw, which takes the matrix from the device state; no sheet is involved.
    Device().SetWorldMatrix(half);
    Bind(program, *outputs.parameters, nullptr);
    // Seven indices: the seventh makes no triangle.
    Device().GetStats().Reset();
    DrawQuad(*outputs.inputBindings, 7);
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());
    // Scaled by 0.5, the quad runs from -0.5 to 0.5, which is pixels 16 to 47. (17, 46) lies just
    // inside a corner; (8, 8) and (50, 32) lie outside and keep the black background.
    EXPECT_EQ((Texel{0, 255, 0, 255}), Read(32, 32));
    EXPECT_EQ((Texel{0, 255, 0, 255}), Read(17, 46));
    EXPECT_EQ((Texel{0, 0, 0, 255}), Read(8, 8));
    EXPECT_EQ((Texel{0, 0, 0, 255}), Read(50, 32));
    // 7 / 3 rounds down to 2, so the extra index isn't counted either.
    EXPECT_EQ(2, Device().GetStats().Counters().drawPrimitives);
}

TEST_F(GLESDrawTest, EqualGlobalsSentTwiceCostNoSecondCallWhileALongRunIsAlwaysSent)
{
    GpuProgramCreationOutputs outputs;
    GpuProgram* program = Program(GpuProgramType::GlslES30, kGlobalsSource, outputs);
    ASSERT_NE(nullptr, program);
    ASSERT_TRUE(program->IsSupported()) << glestest::Console();
    TestSheet sheet;
    sheet.SetVectors("_Tint", {0.25f, 0.5f, 0.75f, 1.0f});
    // 68 floats fill the 17 vectors of _Long exactly.
    sheet.SetVectors("_Long", std::vector<float>(68, 1.0f));
    // The real function is saved before the swap; the other way round the counter would call
    // itself.
    g_RealUniform4fv = Api().glUniform4fv;
    Api().glUniform4fv = &CountedUniform4fv;
    g_Uniform4fvCalls = 0;
    Bind(program, *outputs.parameters, &sheet);
    const int first = g_Uniform4fvCalls;
    // Same program and same values, so the only calls to expect are those that skip the comparison
    // with earlier values.
    Bind(program, *outputs.parameters, &sheet);
    const int second = g_Uniform4fvCalls - first;
    // Changed after the last bind, so the draw below still has to show the first tint.
    sheet.SetVectors("_Tint", {1.0f, 0.0f, 0.0f, 1.0f});
    Api().glUniform4fv = g_RealUniform4fv;
    // The tint and the 68-float run the first time; only the run the second time.
    EXPECT_EQ(2, first);
    EXPECT_EQ(1, second);
    DrawQuad(*outputs.inputBindings);
    // 0.25 * 255 = 63.75 rounds to 64, 0.5 gives 128 and 0.75 gives 191.
    EXPECT_EQ((Texel{64, 128, 191, 255}), Read(20, 20));
}

TEST_F(GLESDrawTest, ACompileFailurePrintsTheSourceDumpAndTheNoteAndStaysUnsupported)
{
    // Only the vertex stage is broken, by an undeclared name; the fragment stage is valid.
    const char broken[] = "#version 300 es\n#ifdef VERTEX\nvoid main() { gl_Position = nothing; }\n#endif\n"
                          "#ifdef FRAGMENT\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n#endif\n";
    // Emptied first, so the searches below can only match text printed by this compile.
    glestest::Console().clear();
    SetPrintConsoleHook(&glestest::CaptureConsole);
    glestest::LogLines logs;
    GpuProgramCreationOutputs outputs;
    GpuProgram* program = Program(GpuProgramType::GlslES30, broken, outputs);
    // The hook is removed right after creation, so output from later steps isn't captured.
    SetPrintConsoleHook(nullptr);
    ASSERT_NE(nullptr, program);
    EXPECT_FALSE(program->IsSupported());
    // Nothing was reflected from the failed program, so the outputs must not claim parameters.
    EXPECT_FALSE(outputs.parametersFilled);
    EXPECT_NE(std::string::npos, glestest::Console().find("-------- Shader compilation failed"));
    EXPECT_NE(std::string::npos, glestest::Console().find("gl_Position = nothing"));
    EXPECT_NE(std::string::npos,
              glestest::Console().find("Note: Creation of internal variant of shader '<unknown>' failed."));
    // An unsupported program binds nothing.
    Bind(program, *outputs.parameters, nullptr);
    EXPECT_FALSE(Device().HasProgramAtStage(ShaderStage::Vertex));

    // With the shader's name known, the note names it.
    glestest::Console().clear();
    SetPrintConsoleHook(&glestest::CaptureConsole);
    GpuProgramCreationOutputs named;
    // An input, although it sits in the outputs: it has to be set before the program is created
    // for the note to use it.
    named.shaderName = "Custom/Broken";
    GpuProgram* namedProgram = Program(GpuProgramType::GlslES30, broken, named);
    SetPrintConsoleHook(nullptr);
    ASSERT_NE(nullptr, namedProgram);
    EXPECT_NE(std::string::npos, glestest::Console().find("Note: Creation of internal variant of shader 'Custom/Broken' failed."));
}

TEST_F(GLESDrawTest, AnImmediateModeTriangleDrawsThroughTheDynamicVertexBuffer)
{
    GpuProgramCreationOutputs outputs;
    GpuProgram* program = Program(GpuProgramType::GlslES30, kBlockSource, outputs);
    ASSERT_NE(nullptr, program);
    ASSERT_TRUE(program->IsSupported());
    Bind(program, *outputs.parameters, nullptr);
    Device().GetStats().Reset();
    // The lower-left half of the target.
    Device().ImmediateStart(GfxPrimitiveType::Triangles, outputs.inputBindings);
    // Three corners at (-1, -1), (1, -1) and (-1, 1) cover the pixels below the falling diagonal.
    // (10, 10) is under it and (54, 54) is above it.
    Device().ImmediateAddVertex(-1.0f, -1.0f, 0.0f);
    Device().ImmediateAddVertex(1.0f, -1.0f, 0.0f);
    Device().ImmediateAddVertex(-1.0f, 1.0f, 0.0f);
    Device().ImmediateFinish();
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());
    EXPECT_EQ((Texel{0, 255, 0, 255}), Read(10, 10));
    EXPECT_EQ((Texel{0, 0, 0, 255}), Read(54, 54));
    // The three vertices are gathered first and cost a single draw when finished.
    EXPECT_EQ(1, Device().GetStats().Counters().drawCalls);
}

// A plain TEST without the fixture, since both functions are static and only transform text.
TEST(GlslGpuProgramGLESText, StagesSplitAndFragmentsArePatchedAfterTheirHeader)
{
    GlslStageSources stages;
    GlslGpuProgramGLES::SplitStages("#version 300 es\nshared;\n#ifdef VERTEX\nv;\n#endif\n#ifdef FRAGMENT\nf;\n#endif\n"
                                    "#ifdef GEOMETRY\n\n#endif\n",
                                    stages);
    // Shared text first, the stage's own section last, nothing of the other stages.
    const std::string vertex(stages.vertex.c_str()), fragment(stages.fragment.c_str());
    EXPECT_EQ(0u, vertex.find("#version 300 es\nshared;\n"));
    // The section's last two characters end the string, so neither the #endif nor a newline
    // follows them.
    EXPECT_EQ(vertex.size() - 2, vertex.rfind("v;"));
    EXPECT_EQ(std::string::npos, vertex.find("f;"));
    EXPECT_EQ(0u, fragment.find("#version 300 es\nshared;\n"));
    EXPECT_EQ(fragment.size() - 2, fragment.rfind("f;"));
    // A section holding only a blank line counts as no stage, even though there is shared text
    // that could have been put in front.
    EXPECT_TRUE(stages.geometry.empty());

    const core::string text("#version 300 es\n#extension GL_EXT_x : enable\nvoid main() {}\n");
    // The precision line goes in below the #extension line, because GLSL ES wants extension
    // directives before any other code.
    EXPECT_EQ("#version 300 es\n#extension GL_EXT_x : enable\nprecision mediump float;\nvoid main() {}\n",
              std::string(GlslGpuProgramGLES::PatchFragment(text, true, false, false).c_str()));
    EXPECT_EQ("#version 300 es\n#extension GL_EXT_x : enable\n#define VORNA_ADRENO_ES3 1\nprecision highp float;\n"
              "void main() {}\n",
              std::string(GlslGpuProgramGLES::PatchFragment(text, true, true, true).c_str()));
    // With the first flag off the text comes back unchanged, even though the second flag is on.
    EXPECT_EQ(std::string(text.c_str()), std::string(GlslGpuProgramGLES::PatchFragment(text, false, true, false).c_str()));
}
}
