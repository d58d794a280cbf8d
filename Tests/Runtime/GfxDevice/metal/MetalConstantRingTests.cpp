// The constant ring on lavapipe buffers: block layout, copy-forward across buffers, growth while
// the GPU is behind and shrinking afterwards; and the values written into a block.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Platform/Metal/MetalBuffer.h"
#include "Runtime/GfxDevice/BuiltinLightingParams.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/metal/MetalConstantBufferRing.h"
#include "Runtime/GfxDevice/metal/MetalConstantValues.h"
#include "Runtime/Shaders/DynamicPropertyHolder.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/GfxDevice/metal/MetalDeviceFixture.h"

namespace
{
struct LayoutCase
{
    int32_t vertexSize;
    int32_t fragmentSize;
    int32_t fragmentOffset;
    int32_t blockSize;
};

class MetalConstantRingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Display = MetalHeadlessDisplay::Create(4, 4);
        ASSERT_TRUE(m_Display);
        m_Ring = std::make_unique<MetalConstantBufferRing>(m_Display->GetDevice());
        m_Ring->StartFrame(1, 0);
    }
    std::unique_ptr<MetalHeadlessDisplay> m_Display;
    std::unique_ptr<MetalConstantBufferRing> m_Ring;
};
}

TEST_F(MetalConstantRingTest, StagesGetAlignedRegionsOfTheBlock)
{
    const LayoutCase cases[] = {
        {64, 16, 256, 512},
        {256, 4, 256, 512},
        {300, 0, 512, 512},
        {0, 64, 0, 256},
    };
    for (const LayoutCase& c : cases)
    {
        SCOPED_TRACE(c.vertexSize);
        const int32_t before = m_Ring->GetWriteOffset() + m_Ring->GetBlockSize();
        m_Ring->BeginBlock();
        m_Ring->ReserveStage(1, c.vertexSize);
        m_Ring->ReserveStage(2, c.fragmentSize);
        m_Ring->FinishLayout(1, 0);
        EXPECT_EQ(m_Ring->GetWriteOffset(), before);
        EXPECT_EQ(m_Ring->GetStageOffset(1), 0);
        EXPECT_EQ(m_Ring->GetStageOffset(2), c.fragmentOffset);
        EXPECT_EQ(m_Ring->GetBlockSize(), c.blockSize);
    }
    const std::shared_ptr<MetalBuffer>& buffer = m_Ring->GetSlotBuffer(m_Ring->GetCurrentSlot());
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->GetLength(), size_t(MetalConstantBufferRing::kBufferSize));
    EXPECT_EQ(buffer->GetLabel(), "ConstBuffer_1");
}

// Every draw starts from the previous draw's values, also when the next block starts a new buffer;
// a layout that does not fit in the rest of the buffer starts the next one.
TEST_F(MetalConstantRingTest, CopyForwardKeepsTheValuesAcrossBuffers)
{
    m_Ring->BeginBlock();
    m_Ring->ReserveStage(1, 64);
    m_Ring->ReserveStage(2, 64);
    m_Ring->FinishLayout(1, 0);
    std::vector<uint8_t> pattern(512);
    for (size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = uint8_t(i * 7 + 3);
    std::memcpy(m_Ring->GetStageData(1), pattern.data(), pattern.size());
    const MetalBuffer* first = m_Ring->GetSlotBuffer(m_Ring->GetCurrentSlot()).get();
    int32_t draws = 0;
    while (m_Ring->GetSlotBuffer(m_Ring->GetCurrentSlot()).get() == first && draws < 2000)
    {
        m_Ring->CopyForward(1, 0);
        ++draws;
    }
    EXPECT_EQ(draws, MetalConstantBufferRing::kBufferSize / 512);
    EXPECT_EQ(m_Ring->GetWriteOffset(), 0);
    EXPECT_EQ(std::memcmp(m_Ring->GetStageData(1), pattern.data(), pattern.size()), 0);

    m_Ring->BeginBlock();
    m_Ring->ReserveStage(1, MetalConstantBufferRing::kBufferSize - 256);
    m_Ring->FinishLayout(1, 0);
    EXPECT_EQ(m_Ring->GetWriteOffset(), 0);
    EXPECT_NE(m_Ring->GetSlotBuffer(m_Ring->GetCurrentSlot()).get(), first);
}

// The ring never waits: while the GPU is frames behind it inserts buffers, and it gives spare
// ones back after a period in which they stayed spare.
TEST_F(MetalDeviceTest, TheConstantRingGrowsWhileTheGpuIsBehindAndShrinksLater)
{
    MetalConstantBufferRing& ring = m_Device->GetConstantRing();
    EXPECT_EQ(ring.GetRingSize(), MetalConstantBufferRing::kStartSlots);
    m_Device->GetDisplay().GetCommandQueue()->HoldCompletionsForTests(6);
    for (int frame = 0; frame < 12; ++frame)
    {
        m_Device->PresentToScreen();
        m_Device->BeginFrame();
    }
    const int32_t grown = ring.GetRingSize();
    EXPECT_GT(grown, MetalConstantBufferRing::kStartSlots);
    // Every slot holds a distinct buffer.
    for (int32_t a = 0; a < grown; ++a)
        for (int32_t b = a + 1; b < grown; ++b)
            EXPECT_NE(ring.GetSlotBuffer(a), ring.GetSlotBuffer(b));
    m_Device->GetDisplay().GetCommandQueue()->HoldCompletionsForTests(0);
    for (int frame = 0; frame < 2 * MetalConstantBufferRing::kShrinkPeriod; ++frame)
    {
        const int32_t number = int32_t(m_Device->GetFrameNumber());
        m_Device->PresentToScreen();
        for (int i = 0; i < 2000 && m_Device->GetLastCompletedFrame() < number; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_Device->BeginFrame();
    }
    EXPECT_LT(ring.GetRingSize(), grown);
    EXPECT_GE(ring.GetRingSize(), 2);
}

namespace
{
ShaderValueParameter Parameter(int32_t location, int32_t type, int32_t columns, int32_t arraySize = 0, uint8_t flags = 0)
{
    return ShaderValueParameter{0, location, arraySize, type, uint8_t(flags ? 4 : 1), uint8_t(columns), flags};
}

void AppendWord(std::vector<uint8_t>& out, uint32_t word)
{
    out.insert(out.end(), reinterpret_cast<uint8_t*>(&word), reinterpret_cast<uint8_t*>(&word) + 4);
}
void AppendFloats(std::vector<uint8_t>& out, std::initializer_list<float> floats)
{
    for (float f : floats)
        AppendWord(out, *reinterpret_cast<const uint32_t*>(&f));
}
}

TEST(MetalConstantValues, ValuesAreConvertedToTheDeclaredTypes)
{
    struct Case
    {
        int32_t type;
        float value;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {kShaderParamHalf, 1.0f, {0x00, 0x3C}},
        {kShaderParamHalf, -2.0f, {0x00, 0xC0}},
        {kShaderParamBool, 0.5f, {1}},
        {kShaderParamBool, 0.0f, {0}},
        {kShaderParamInt, -1.7f, {0xFF, 0xFF, 0xFF, 0xFF}},
        {kShaderParamUInt, 3.9f, {3, 0, 0, 0}},
        {kShaderParamShort, -1.7f, {0xFF, 0xFF}},
        {kShaderParamFloat, 1.0f, {0, 0, 0x80, 0x3F}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.value);
        uint8_t out[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        ASSERT_EQ(ConvertConstantValues(&c.value, 1, c.type, out), c.bytes.size());
        EXPECT_EQ(std::vector<uint8_t>(out, out + c.bytes.size()), c.bytes);
        EXPECT_EQ(out[c.bytes.size()], 0xAA);
    }
    // Half conversion truncates the mantissa: the float just below 1.0 is not rounded up.
    const float below = std::nextafter(1.0f, 0.0f);
    uint16_t half = 0;
    ConvertFloatsToHalf(&below, 1, &half);
    EXPECT_EQ(half, 0x3BFF);
}

// A value block lands at each parameter's offset: a scalar, a half4, an array of two float2 at a
// 16-byte stride, a matrix; an entry leaving the region is skipped, the next still written.
TEST(MetalConstantValues, ABlockIsWrittenAtTheParameterOffsets)
{
    ShaderConstantBuffer buffer;
    buffer.values.params.push_back(Parameter(0, kShaderParamInt, 1));
    buffer.values.params.push_back(Parameter(200, kShaderParamFloat, 4));
    buffer.values.params.push_back(Parameter(8, kShaderParamHalf, 4));
    buffer.values.params.push_back(Parameter(32, kShaderParamFloat, 2, 2));
    buffer.values.params.push_back(Parameter(64, kShaderParamFloat, 4, 0, kShaderParamFlagMatrix));
    buffer.values.scalarCount = 1;
    buffer.values.vectorCount = 3;
    buffer.values.matrixCount = 1;

    std::vector<uint8_t> block;
    AppendWord(block, (1u << 16) | 0);
    AppendFloats(block, {-1.7f});
    AppendWord(block, (1u << 16) | 1);
    AppendFloats(block, {9, 9, 9, 9});
    AppendWord(block, (1u << 16) | 2);
    AppendFloats(block, {1, 2, 0.5f, 0});
    AppendWord(block, (2u << 16) | 3);
    AppendFloats(block, {1, 2, 7, 7, 3, 4, 7, 7});
    AppendWord(block, (1u << 16) | 4);
    std::vector<float> matrix(16);
    for (int i = 0; i < 16; ++i)
        matrix[size_t(i)] = float(i);
    for (float f : matrix)
        AppendFloats(block, {f});
    AppendWord(block, 0xffffu);
    AppendWord(block, 0x12345678u);

    std::vector<uint8_t> region(192, 0);
    LogRecorderForTests log;
    const uint8_t* end = WriteMetalValueBlock(buffer.values, block.data(), region.data(), region.size());
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(*reinterpret_cast<const uint32_t*>(end), 0x12345678u);
    int32_t integer;
    std::memcpy(&integer, region.data(), 4);
    EXPECT_EQ(integer, -1);
    const uint16_t halves[4] = {0x3C00, 0x4000, 0x3800, 0};
    EXPECT_EQ(std::memcmp(region.data() + 8, halves, 8), 0);
    float pairs[8];
    std::memcpy(pairs, region.data() + 32, sizeof(pairs));
    EXPECT_EQ(pairs[0], 1.0f);
    EXPECT_EQ(pairs[1], 2.0f);
    EXPECT_EQ(pairs[2], 0.0f);
    EXPECT_EQ(pairs[4], 3.0f);
    EXPECT_EQ(pairs[5], 4.0f);
    EXPECT_EQ(std::memcmp(region.data() + 64, matrix.data(), 64), 0);

    // Without a region the block is only stepped over; an unknown parameter stops the walk.
    EXPECT_EQ(WriteMetalValueBlock(buffer.values, block.data(), nullptr, 0), end);
    std::vector<uint8_t> bad;
    AppendWord(bad, (1u << 16) | 9);
    AppendWord(bad, 0xffffu);
    EXPECT_EQ(WriteMetalValueBlock(buffer.values, bad.data(), region.data(), region.size()), nullptr);
    ASSERT_EQ(log.entries.size(), 2u);
    EXPECT_NE(log.entries[0].message.find("leaves its 192-byte constant buffer"), std::string::npos);
    EXPECT_NE(log.entries[1].message.find("names parameter 9 of 5"), std::string::npos);
}

// A stage's region reaches past its furthest value and per-object matrix: a float4 and the
// model-view-projection matrix make the 64-byte vertex buffer of the layout test.
TEST(MetalConstantValues, AStageRegionCoversItsValuesAndMatrices)
{
    ProgramParameterSet set;
    EXPECT_EQ(GetMetalStageConstantSize(set), 0);
    const int32_t buffer = set.AddConstantBuffer("VertexValues", 0, false);
    set.AddValueParam("_Tint", 48, 0, kShaderParamFloat, 4, buffer, nullptr);
    EXPECT_EQ(GetMetalStageConstantSize(set), 64);
    set.AddMatrixParam("glstate_matrix_mvp", 64, 0, kShaderParamFloat, 4, 4, buffer, nullptr);
    set.MakeReady();
    EXPECT_EQ(GetMetalStageConstantSize(set), 128);
}

namespace
{
inline const char* kConstantVertexSource = R"(
#pragma vorna_function xlatMtlMain vertex
layout(location = 0) in vec3 position;
layout(set = 0, binding = 0) uniform VertexValues { mat4 glstate_matrix_mvp; };
void main() { gl_Position = glstate_matrix_mvp * vec4(position, 1.0); }
)";
inline const char* kConstantFragmentSource = R"(
#pragma vorna_function xlatMtlMain fragment
layout(set = 0, binding = 1) uniform FragmentValues { vec4 _Tint; };
layout(location = 0) out vec4 colour;
void main() { colour = _Tint; }
)";

// The value buffer of a set with one constant buffer: no globals, the buffer's entries, no
// textures, no buffers.
std::vector<uint8_t> ConstantBufferValues(const std::vector<std::pair<uint32_t, std::vector<float>>>& entries)
{
    std::vector<uint8_t> out;
    AppendWord(out, 0xffffu);
    for (const auto& entry : entries)
    {
        AppendWord(out, (1u << 16) | entry.first);
        for (float f : entry.second)
            AppendFloats(out, {f});
    }
    AppendWord(out, 0xffffu);
    AppendWord(out, 0);
    AppendWord(out, 0xffffffffu);
    return out;
}

class MetalDeviceConstantsTest : public MetalDeviceTest
{
protected:
    void SetUp() override
    {
        MetalDeviceTest::SetUp();
        GpuProgramCreationOutputs vertexOutputs, fragmentOutputs;
        m_ConstantVertex = m_Device->NewGpuProgram(GpuProgramType::MetalVertex, kConstantVertexSource, vertexOutputs);
        m_ConstantFragment = m_Device->NewGpuProgram(GpuProgramType::MetalFragment, kConstantFragmentSource, fragmentOutputs);
        ASSERT_TRUE(m_ConstantVertex && m_ConstantVertex->IsSupported() && m_ConstantFragment && m_ConstantFragment->IsSupported());
        const int32_t vertexBuffer = m_VertexSet.AddConstantBuffer("VertexValues", 0, false);
        m_VertexSet.AddMatrixParam("glstate_matrix_mvp", 0, 0, kShaderParamFloat, 4, 4, vertexBuffer, nullptr);
        m_VertexSet.MakeReady();
        const int32_t fragmentBuffer = m_FragmentSet.AddConstantBuffer("FragmentValues", 1, false);
        m_FragmentSet.AddValueParam("_Tint", 0, 0, kShaderParamFloat, 4, fragmentBuffer, nullptr);
        m_FragmentSet.MakeReady();
        Matrix4x4f identity;
        identity.SetIdentity();
        m_Device->SetProjectionMatrix(identity);
        m_Device->SetViewMatrix(identity);
    }
    void TearDown() override
    {
        if (m_Device)
        {
            m_Device->DeleteGpuProgram(m_ConstantVertex);
            m_Device->DeleteGpuProgram(m_ConstantFragment);
        }
        MetalDeviceTest::TearDown();
    }
    void BindWithTint(std::initializer_list<float> tint)
    {
        const std::vector<uint8_t> vertexValues = ConstantBufferValues({});
        const std::vector<uint8_t> fragmentValues = ConstantBufferValues({{0, tint}});
        GpuProgramStageBindings bindings = {};
        bindings.programs[0] = m_ConstantVertex;
        bindings.programs[1] = m_ConstantFragment;
        bindings.parameterSets[0] = &m_VertexSet;
        bindings.parameterSets[1] = &m_FragmentSet;
        bindings.parameterBuffers[0] = vertexValues.data();
        bindings.parameterBuffers[1] = fragmentValues.data();
        m_Device->BindProgramsOnDeviceThread(bindings);
    }
    void DrawAt(GfxBuffer* quad, float x, float y)
    {
        Matrix4x4f world;
        world.SetTranslate(Vector3f(x, y, 0));
        m_Device->SetWorldMatrix(world);
        Draw(quad, 4, kPrimitiveTriangleStrip);
    }

    GpuProgram* m_ConstantVertex = nullptr;
    GpuProgram* m_ConstantFragment = nullptr;
    ProgramParameterSet m_VertexSet;
    ProgramParameterSet m_FragmentSet;
};
}

// Constants reach the programs through the ring: each draw sees its own model-view-projection
// matrix, a draw without a rebind keeps the previous draw's tint (copied forward), and a rebind
// starts a block with the new values; a clear quad in between gives the block back. Four
// quarter-screen quads: red, red, green over black.
TEST_F(MetalDeviceConstantsTest, EachDrawReadsItsMatricesAndTheValuesCopiedForward)
{
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
    GfxBuffer* quad = VertexBuffer({{-0.5f, -0.5f, 0.5f, {}}, {0.5f, -0.5f, 0.5f, {}}, {-0.5f, 0.5f, 0.5f, {}}, {0.5f, 0.5f, 0.5f, {}}});
    BindWithTint({1, 0, 0, 1});
    m_Device->Clear(GfxClearFlags::Color, black, 1.0f, 0);
    DrawAt(quad, -0.5f, 0.5f);
    DrawAt(quad, 0.5f, 0.5f);
    BindWithTint({0, 1, 0, 1});
    DrawAt(quad, -0.5f, -0.5f);
    std::vector<uint8_t> pixels = PresentAndRead("MetalDeviceConstantQuads");
    // Rows come top first: the upper quads are red, the lower left green, the lower right empty.
    EXPECT_EQ(Pixel(pixels, kSize / 4, kSize / 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 3 * kSize / 4, kSize / 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(pixels, kSize / 4, 3 * kSize / 4), (std::vector<int>{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(pixels, 3 * kSize / 4, 3 * kSize / 4), (std::vector<int>{0, 0, 0, 255}));
}

// Per-renderer built-ins set after one binding (as the render loops set a renderer's lightmap
// scale-offset for each draw of a shared material) come with the property sheet copied before each
// draw: two draws of one binding read their own "vorna_LightmapST". Magenta left, cyan right.
TEST_F(MetalDeviceConstantsTest, EachDrawReadsTheBuiltInsOfTheSheetCopiedBeforeIt)
{
    ProgramParameterSet builtinSet;
    const int32_t buffer = builtinSet.AddConstantBuffer("FragmentValues", 1, false);
    builtinSet.AddValueParam("vorna_LightmapST", 0, 0, kShaderParamFloat, 4, buffer, nullptr);
    builtinSet.MakeReady();
    const float black[4] = {0, 0, 0, 1};
    m_Device->Clear(GfxClearFlags::All, black, 1.0f, 0);
    GfxBuffer* quad = VertexBuffer({{-0.5f, -0.5f, 0.5f, {}}, {0.5f, -0.5f, 0.5f, {}}, {-0.5f, 0.5f, 0.5f, {}}, {0.5f, 0.5f, 0.5f, {}}});
    const std::vector<uint8_t> vertexValues = ConstantBufferValues({});
    const std::vector<uint8_t> fragmentValues = ConstantBufferValues({{0, {0, 0, 0, 1}}});
    GpuProgramStageBindings bindings = {};
    bindings.programs[0] = m_ConstantVertex;
    bindings.programs[1] = m_ConstantFragment;
    bindings.parameterSets[0] = &m_VertexSet;
    bindings.parameterSets[1] = &builtinSet;
    bindings.parameterBuffers[0] = vertexValues.data();
    bindings.parameterBuffers[1] = fragmentValues.data();
    m_Device->BindProgramsOnDeviceThread(bindings);
    const struct
    {
        float x;
        Vector4f scaleOffset;
    } kDraws[] = {{-0.5f, Vector4f(1, 0, 1, 1)}, {0.5f, Vector4f(0, 1, 1, 1)}};
    for (const auto& draw : kDraws)
    {
        DynamicPropertyHolder holder(*m_Device);
        holder.AddBuiltinVector(kShaderVecLightmapST, draw.scaleOffset);
        holder.Apply();
        DrawAt(quad, draw.x, 0.0f);
    }
    std::vector<uint8_t> pixels = PresentAndRead("MetalDevicePerDrawBuiltins");
    EXPECT_EQ(Pixel(pixels, kSize / 4, kSize / 2), (std::vector<int>{255, 0, 255, 255}));
    EXPECT_EQ(Pixel(pixels, 3 * kSize / 4, kSize / 2), (std::vector<int>{0, 255, 255, 255}));
}
