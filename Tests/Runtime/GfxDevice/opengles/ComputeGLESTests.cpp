// Compute on llvmpipe at context level 3 (shell code 4): programs reflected and dispatched
// directly and indirectly, uniforms of the wrong size, hidden counters sharing one slot, images
// written by a dispatch and sampled by a draw, and the barriers issued for them (counted calls).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

namespace
{
// Runs small compute shaders and checks both the results they leave in buffers and images and the
// memory barriers they cost. Program compiles and reflects a shader into the fixture's members,
// Buffer creates storage, BindWritten binds it where the reflection says, and after a dispatch
// Read fetches the words. Global and BindWritten use the reflection of the latest Program call, so
// that call has to come first. The fixture replaces the device's barrier entry point with a
// recording one, which lets tests compare the exact calls.
const char kInvocationIds[] =
    "#version 310 es\n"
    "layout(local_size_x = 8) in;\n"
    "layout(std430, binding = 2) buffer _Out { uint values[]; };\n"
    "uniform uint _Base;\n"
    "void main() { values[gl_GlobalInvocationID.x] = gl_GlobalInvocationID.x + _Base; }\n";

// Copies both array elements out, so the buffer shows which of the eight floats were really set.
const char kVectorArray[] =
    "#version 310 es\n"
    "layout(local_size_x = 1) in;\n"
    "layout(std430, binding = 0) buffer _Out { vec4 values[]; };\n"
    "uniform vec4 _Vectors[2];\n"
    "void main() { values[0] = _Vectors[0]; values[1] = _Vectors[1]; }\n";

// Under std140 _Add sits at byte 0 and _Scale at byte 4. With 10 and 3 the four invocations write
// 10, 13, 16 and 19.
const char kConstants[] =
    "#version 310 es\n"
    "layout(local_size_x = 4) in;\n"
    "layout(std430, binding = 0) buffer _Out { uint values[]; };\n"
    "layout(std140) uniform _Params { uint _Add; uint _Scale; };\n"
    "void main() { values[gl_GlobalInvocationID.x] = gl_GlobalInvocationID.x * _Scale + _Add; }\n";

// The increment returns the value before adding. A counter starting at 5 makes the four
// invocations fill items 5 to 8 and ends at 9.
const char kAppend[] =
    "#version 310 es\n"
    "layout(local_size_x = 4) in;\n"
    "layout(std430, binding = 0) buffer _Items { uint items[]; };\n"
    "layout(binding = 0, offset = 0) uniform atomic_uint _Items_counter;\n"
    "void main() { uint i = atomicCounterIncrement(_Items_counter); items[i] = 7u; }\n";

// Red grows with the column from 0 at x = 0 to 1 at x = 63, so reading one texel near each edge
// shows that the full width was written.
const char kImageWrite[] =
    "#version 310 es\n"
    "layout(local_size_x = 8, local_size_y = 8) in;\n"
    "layout(rgba8, binding = 1) writeonly uniform highp image2D _Image;\n"
    "void main() { ivec2 p = ivec2(gl_GlobalInvocationID.xy);\n"
    "  imageStore(_Image, p, vec4(float(p.x) / 63.0, 0.5, 0.0, 1.0)); }\n";

// glMemoryBarrier counted with the bits of each call.
struct BarrierCalls
{
    std::vector<GLbitfield> bits;
    // The entry point that the counting function forwards to; it has to be set before that
    // function is installed.
    decltype(&::glMemoryBarrier) real = nullptr;
};
// One shared record, because a plain GL function pointer carries no context through which the
// counting function could find its fixture.
BarrierCalls& Barriers()
{
    static BarrierCalls s_Calls;
    return s_Calls;
}
// Forwards after recording, so the GPU still synchronizes and the values read back by the tests
// stay meaningful.
void CountedMemoryBarrier(GLbitfield bits)
{
    Barriers().bits.push_back(bits);
    Barriers().real(bits);
}

// Owns the programs and buffers made through its helpers and deletes them after each test.
// Surfaces and constant buffers that a test creates directly are deleted by that test.
class GLESComputeTest : public GLESTextureTest
{
protected:
    int32_t ShellAPI() const override { return 4; }
    void SetUp() override
    {
        GLESTextureTest::SetUp();
        m_Compute = Device().GetCompute();
        ASSERT_NE(nullptr, m_Compute);
        // The reset also clears the saved entry point, so it must come before the real function is
        // stored, and that before the replacement is installed.
        Barriers() = BarrierCalls{};
        Barriers().real = Api().glMemoryBarrier;
        Api().glMemoryBarrier = &CountedMemoryBarrier;
    }
    void TearDown() override
    {
        // The deletions need the compute device, so they run before the base class tears down.
        for (void* program : m_Programs)
            m_Compute->DeleteComputeProgram(program);
        for (uint32_t id : m_Buffers)
            m_Compute->DeleteComputeBuffer(id);
        Api().glMemoryBarrier = Barriers().real;
        GLESTextureTest::TearDown();
    }
    // A program with its reflection.
    void* Program(const char* source)
    {
        void* program = m_Compute->NewComputeProgram(reinterpret_cast<const uint8_t*>(source), uint32_t(std::strlen(source)));
        EXPECT_NE(nullptr, program) << source;
        // The expectation above does not stop the test, so a null program is returned and the
        // caller asserts on it.
        if (program == nullptr)
            return nullptr;
        m_Programs.push_back(program);
        // Without the update flag, reflection adds entries, so kernel and globals are emptied
        // first; otherwise a previous program's first storage block would still be the one
        // BindWritten uses.
        m_Kernel = ComputeKernelInfo();
        m_Globals.clear();
        m_Compute->ReflectComputeProgram(program, &m_Kernel, &m_ConstantBuffers, &m_Globals, false);
        return program;
    }
    // Creates count elements of 4 bytes without initial data and records the id for TearDown.
    uint32_t Buffer(uint32_t count, uint32_t type = 0)
    {
        const uint32_t id = Device().NewComputeBufferId();
        m_Compute->NewComputeBuffer(id, count, 4, nullptr, type);
        m_Buffers.push_back(id);
        return id;
    }
    // The reference points into m_Globals, so it holds only until the next Program call clears
    // that array.
    const ComputeValueInfo& Global(const char* name)
    {
        for (const ComputeValueInfo& value : m_Globals)
            if (value.nameId == InternShaderPropertyName(name))
                return value;
        // Gives the reference something that outlives the call when the name is missing; the
        // recorded failure does not end the test.
        static const ComputeValueInfo s_None;
        ADD_FAILURE() << name << " is not reflected";
        return s_None;
    }
    // The buffer as the written buffer of the kernel's first storage block, with its counter.
    void BindWritten(uint32_t id, int32_t counterOffset = -1)
    {
        // A failed assertion leaves only this helper; the calling test carries on.
        ASSERT_FALSE(m_Kernel.buffers.empty());
        ComputeResourceBindings bindings;
        bindings.targetCount = 1;
        // The leading 0 means that the target has no texture. A counterOffset of -1 keeps the
        // reflected offset, while zero or more replaces it.
        bindings.targets[0] = {0, id, m_Kernel.buffers[0].binding, m_Kernel.buffers[0].counterBinding,
                               counterOffset >= 0 ? counterOffset : m_Kernel.buffers[0].counterOffset};
        m_Compute->BindComputeResources(bindings);
    }
    std::vector<uint32_t> Read(uint32_t id, uint32_t count)
    {
        // Prefilled with a marker, so a read that delivers nothing is not mistaken for zeros.
        std::vector<uint32_t> values(count, 0xDEAD);
        m_Compute->ReadComputeBuffer(id, values.data(), count * 4);
        return values;
    }

    // Obtained from the device and not deleted here.
    GfxDeviceCompute* m_Compute = nullptr;
    ComputeKernelInfo m_Kernel;
    dynamic_array<ComputeConstantBufferInfo> m_ConstantBuffers{kMemShader};
    dynamic_array<ComputeValueInfo> m_Globals{kMemShader};
    std::vector<void*> m_Programs;
    std::vector<uint32_t> m_Buffers;
};
} // namespace

TEST_F(GLESContextTest, ComputeExistsFromContextLevelThreeOnly)
{
    const struct
    {
        int32_t shellAPI;
        bool compute;
    } kCases[] = {{3, false}, {4, true}};
    for (const auto& c : kCases)
    {
        GfxDevice* device = glestest::CreateDevice(GfxDeviceRenderer::OpenGLES3x, c.shellAPI);
        ASSERT_NE(nullptr, device);
        EXPECT_EQ(c.compute, device->GetCompute() != nullptr) << "shell code " << c.shellAPI;
        // Each device is destroyed before the next is created, so the two shell codes are tested
        // separately.
        glestest::DestroyDevice(device);
    }
}

TEST_F(GLESComputeTest, DispatchesWriteTheirInvocationIdsDirectlyAndIndirectly)
{
    void* program = Program(kInvocationIds);
    ASSERT_NE(nullptr, program);
    // The shader declares only local_size_x = 8; the undeclared y size reflects as 1.
    EXPECT_EQ(8, m_Kernel.threadGroupSize[0]);
    EXPECT_EQ(1, m_Kernel.threadGroupSize[1]);
    ASSERT_EQ(1u, m_Kernel.buffers.size());
    EXPECT_EQ(InternShaderPropertyName("_Out"), m_Kernel.buffers[0].nameId);
    EXPECT_EQ(2, m_Kernel.buffers[0].binding);
    // Reflected again with the update flag, the entries take the values instead of repeating.
    m_Kernel.buffers[0].binding = 7;
    // The binding was overwritten with 7 just before, so getting 2 back shows that the entry was
    // refreshed, and the size of 1 that it was not added twice.
    m_Compute->ReflectComputeProgram(program, &m_Kernel, &m_ConstantBuffers, &m_Globals, true);
    ASSERT_EQ(1u, m_Kernel.buffers.size());
    EXPECT_EQ(2, m_Kernel.buffers[0].binding);

    const uint32_t out = Buffer(32);
    const uint32_t base = 100;
    m_Compute->SetComputeUniform(program, Global("_Base"), 4, &base);
    BindWritten(out);
    m_Compute->DispatchDirect(program, 2, 1, 1);
    // Two groups of 8 fill words 0 to 15 with 100 to 115; the other 16 must still be zero.
    std::vector<uint32_t> expected(32, 0);
    for (uint32_t i = 0; i < 16; ++i)
        expected[i] = 100 + i;
    EXPECT_EQ(expected, Read(out, 32));

    // Three groups from an argument buffer, written after a leading word.
    const uint32_t arguments = Buffer(4, 0x100);
    // Byte offset 4 skips the leading 0 and leaves 3, 1, 1 as the group counts.
    const uint32_t words[4] = {0, 3, 1, 1};
    m_Compute->WriteComputeBuffer(arguments, words, sizeof(words));
    const uint32_t second = 200;
    m_Compute->SetComputeUniform(program, Global("_Base"), 4, &second);
    BindWritten(out);
    m_Compute->DispatchIndirect(program, arguments, 4);
    // Three groups of 8 overwrite words 0 to 23 with 200 to 223, and the last 8 words remain zero.
    for (uint32_t i = 0; i < 24; ++i)
        expected[i] = 200 + i;
    EXPECT_EQ(expected, Read(out, 32));
}

TEST_F(GLESComputeTest, ConstantBuffersTakeOnlyTheirDirtyBytesAndReachTheDispatch)
{
    void* program = Program(kConstants);
    ASSERT_NE(nullptr, program);
    ASSERT_EQ(1u, m_ConstantBuffers.size());
    EXPECT_EQ(InternShaderPropertyName("_Params"), m_ConstantBuffers[0].nameId);
    ASSERT_EQ(2u, m_ConstantBuffers[0].fields.size());
    // Fields are looked up by name, so the check does not depend on the order in which they are
    // reflected.
    for (const ComputeValueInfo& field : m_ConstantBuffers[0].fields)
        EXPECT_EQ(field.nameId == InternShaderPropertyName("_Scale") ? 4 : 0, field.location) << "byte offsets";
    ASSERT_EQ(1u, m_Kernel.constantBufferBindings.size());
    const uint32_t size = uint32_t(m_ConstantBuffers[0].size);
    uint32_t id = 0;
    m_Compute->NewComputeConstantBuffers(1, &size, &id);
    ASSERT_NE(0u, id);
    const uint32_t out = Buffer(4);
    // {add, scale} after 8 bytes that are not the buffer's.
    const uint32_t data[4] = {0xFFFF, 0xFFFF, 10, 3};
    ComputeConstantUpload upload;
    upload.count = 1;
    upload.ids[0] = id;
    // Size and offset are in bytes: 8 bytes starting at byte 8 select data[2] and data[3], the
    // values 10 and 3.
    upload.sizes[0] = 8;
    upload.offsets[0] = 8;
    upload.bindings[0] = m_Kernel.constantBufferBindings[0].binding;
    // The second upload passes 50 with a dirty mask of 0. The results must still start at 10,
    // since a buffer whose bit is clear keeps its old bytes and is only bound.
    const struct
    {
        uint32_t dirty;
        uint32_t add;
    } kUploads[] = {{1, 10}, {0, 10}};
    for (const auto& u : kUploads)
    {
        const uint32_t changed[4] = {0xFFFF, 0xFFFF, 50, 3};
        // Bit 0 belongs to the upload's entry 0, the only one here.
        upload.dirtyMask = u.dirty;
        m_Compute->UploadComputeConstants(program, upload, u.dirty != 0 ? data : changed);
        BindWritten(out);
        m_Compute->DispatchDirect(program, 1, 1, 1);
        // Add 10 and scale 3 give 10, 13, 16 and 19 in both rounds.
        EXPECT_EQ((std::vector<uint32_t>{u.add, u.add + 3, u.add + 6, u.add + 9}), Read(out, 4)) << "dirty " << u.dirty;
    }
    m_Compute->DeleteComputeConstantBuffers(1, &id);
}

TEST_F(GLESComputeTest, AUniformGivenTooMuchIsCutAndOneGivenTooLittleIsNotSet)
{
    void* program = Program(kVectorArray);
    ASSERT_NE(nullptr, program);
    // Two elements of 4 rows and 1 column make 8 floats, the expected count in both messages.
    const ComputeValueInfo& vectors = Global("_Vectors");
    EXPECT_EQ(2, vectors.arraySize);
    EXPECT_EQ(4, vectors.rows);
    EXPECT_EQ(1, vectors.columns);
    const float values[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // 40 bytes are 10 floats, of which the first 8 are kept, so the last one reads 8. 24 bytes are
    // 6 floats, fewer than 8, so none is set and the last one reads 0.
    const struct
    {
        uint32_t bytes;
        const char* message;
        float lastSet;
    } kCases[] = {
        {40, "ComputeShader: Trying to set uniform with 10 elements whereas only 8 were expected. The excess data is being discarded.", 8},
        {24, "ComputeShader: Trying to set uniform with 6 elements whereas 8 were expected. Could not set uniform.", 0},
    };
    for (const auto& c : kCases)
    {
        const uint32_t out = Buffer(8);
        const float zeros[8] = {};
        // Uniforms persist in the program, so without this reset the second case would read the
        // values of the first. It runs before the log capture, which must hold only the message of
        // the call under test.
        m_Compute->SetComputeUniform(program, vectors, sizeof(zeros), zeros);
        glestest::LogLines log;
        m_Compute->SetComputeUniform(program, vectors, c.bytes, values);
        EXPECT_EQ(std::vector<std::string>{c.message}, log.lines);
        BindWritten(out);
        m_Compute->DispatchDirect(program, 1, 1, 1);
        float read[8] = {};
        m_Compute->ReadComputeBuffer(out, read, sizeof(read));
        EXPECT_EQ(c.lastSet, read[7]) << c.bytes << " bytes";
        // Reading 0 in the short case shows that not even the 6 floats supplied were written.
        EXPECT_EQ(c.lastSet == 0 ? 0.0f : 1.0f, read[0]) << c.bytes << " bytes";
    }
}

TEST_F(GLESComputeTest, CountersSharingASlotAreSavedBackAndAnOffsetPastTheSharedBufferBindsNone)
{
    void* program = Program(kAppend);
    ASSERT_NE(nullptr, program);
    ASSERT_EQ(1u, m_Kernel.buffers.size());
    EXPECT_EQ(0, m_Kernel.buffers[0].counterBinding);
    EXPECT_EQ(0, m_Kernel.buffers[0].counterOffset);
    const uint32_t first = Buffer(16, 0x2);
    const uint32_t second = Buffer(16, 0x2);
    // Starts at 5; one group of 4 invocations brings the counter to 9.
    m_Compute->SetComputeBufferCounter(first, 5);
    BindWritten(first);
    m_Compute->DispatchDirect(program, 1, 1, 1);
    m_Compute->SetComputeBufferCounter(second, 100);
    // This buffer takes over the counter slot of the first one, whose 9 has to be saved before the
    // slot is overwritten with 100. Two groups then raise it to 108.
    BindWritten(second);
    m_Compute->DispatchDirect(program, 2, 1, 1);
    const uint32_t counts = Buffer(2);
    // The last argument is a byte offset, so the two counts land in words 0 and 1.
    m_Compute->CopyComputeBufferCounter(first, counts, 0);
    m_Compute->CopyComputeBufferCounter(second, counts, 4);
    EXPECT_EQ((std::vector<uint32_t>{9, 108}), Read(counts, 2));
    // Starting at 5, the four increments wrote items 5 to 8, so index 8 is the last one filled.
    EXPECT_EQ(7u, Read(first, 9)[8]);

    const uint32_t third = Buffer(16, 0x2);
    // With offset 1024 the third buffer gets no slot, shown as -1, and the second must keep slot 0
    // instead of being evicted.
    BindWritten(third, 1024);
    EXPECT_EQ(-1, Device().GetComputeGLES().FindBuffer(third)->counterSlot);
    EXPECT_EQ(0, Device().GetComputeGLES().FindBuffer(second)->counterSlot);
}

TEST_F(GLESComputeTest, AnImageWrittenByADispatchCostsOneTextureFetchBarrierBeforeTheDrawThatSamplesIt)
{
    void* program = Program(kImageWrite);
    ASSERT_NE(nullptr, program);
    ASSERT_EQ(1u, m_Kernel.randomWriteTextures.size());
    EXPECT_EQ(1, m_Kernel.randomWriteTextures[0].binding);
    RenderSurfaceBase* image = Device().NewColorSurface(NewTexture(), 64, 64, 1, 1, TextureDimension::Tex2D,
                                                        GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::RandomWrite);
    ASSERT_NE(nullptr, image);
    ComputeResourceBindings bindings;
    bindings.targetCount = 1;
    // Here the texture is set and the buffer id is 0. The flag bit marks binding 1 as an image
    // binding, and the two -1 values mean no counter.
    bindings.targets[0] = {image->textureID, 0, kComputeRandomWriteTextureBit | 1, -1, -1};
    m_Compute->BindComputeResources(bindings);
    // 8 by 8 groups of 8 by 8 invocations cover the 64 by 64 image exactly once.
    m_Compute->DispatchDirect(program, 8, 8, 1);
    EXPECT_TRUE(Barriers().bits.empty()) << "nothing was written before the dispatch";

    const GfxTextureBinding sampled = {0, 0, image->textureID};
    // The first draw issues the barrier and the second finds nothing pending, so two draws cost
    // one call.
    for (size_t draw = 0; draw < 2; ++draw)
    {
        Device().BindTexture(ShaderStage::Fragment, 1, &sampled);
        Device().PrepareDraw();
    }
    ASSERT_EQ(1u, Barriers().bits.size());
    // Masked, because the same call may carry other pending bits too.
    EXPECT_EQ(GLbitfield(GL_TEXTURE_FETCH_BARRIER_BIT), Barriers().bits[0] & GL_TEXTURE_FETCH_BARRIER_BIT);
    const glestest::Texel right = glestest::ReadTexel(NameOf(image->textureID), kTexDim2D, -1, 63, 5);
    // At x = 63 red is 63/63, stored as 255; green 0.5 becomes 128; at x = 0 red is 0.
    EXPECT_EQ(255, right[0]);
    EXPECT_EQ(128, right[1]);
    EXPECT_EQ(0, glestest::ReadTexel(NameOf(image->textureID), kTexDim2D, -1, 0, 5)[0]);

    // Uploading into what the dispatch wrote waits for it, once.
    Barriers().bits.clear();
    const uint8_t texel[4] = {1, 2, 3, 4};
    // Only the first upload has dispatch writes to wait for; a second barrier would make the
    // recorded list longer.
    for (int32_t upload = 0; upload < 2; ++upload)
        Device().UpdateTextureRegion2D(image->textureID, 0, 0, 0, 1, 1, texel, sizeof(texel), GfxTextureFormat(kTexFormatRGBA32));
    EXPECT_EQ(std::vector<GLbitfield>{GL_TEXTURE_UPDATE_BARRIER_BIT}, Barriers().bits);
    Device().DeleteSurface(&image);
}

TEST_F(GLESComputeTest, BarriersWaitForTheAccessThatNeedsThem)
{
    void* program = Program(kInvocationIds);
    ASSERT_NE(nullptr, program);
    const uint32_t out = Buffer(8);
    BindWritten(out);
    m_Compute->DispatchDirect(program, 1, 1, 1);
    // Tracks which barriers are owed. Its pending bits show what a later access will issue, while
    // Barriers() shows what was really issued.
    MemoryBarriersGLES& clock = Device().GetState().GetBarriers();

    // Reading what the dispatch wrote is a storage barrier of the next dispatch, none for an
    // unknown argument buffer.
    BindWritten(out);
    // Binding only notes the need; the barrier goes out with the next dispatch that really runs.
    EXPECT_EQ(uint32_t(GL_SHADER_STORAGE_BARRIER_BIT), clock.GetPendingBits());
    // No buffer has id 999, so the call returns before issuing the barrier, which stays pending
    // for the direct dispatch below.
    m_Compute->DispatchIndirect(program, 999, 0);
    EXPECT_TRUE(Barriers().bits.empty());
    EXPECT_EQ(uint32_t(GL_SHADER_STORAGE_BARRIER_BIT), clock.GetPendingBits());
    m_Compute->DispatchDirect(program, 1, 1, 1);
    EXPECT_EQ(std::vector<GLbitfield>{GL_SHADER_STORAGE_BARRIER_BIT}, Barriers().bits);

    // Writing over what the dispatch wrote waits for it at once; the write itself is a
    // buffer-update barrier that draws leave pending and a read issues.
    Barriers().bits.clear();
    const uint32_t words[8] = {};
    m_Compute->WriteComputeBuffer(out, words, sizeof(words));
    EXPECT_EQ(std::vector<GLbitfield>{GL_BUFFER_UPDATE_BARRIER_BIT}, Barriers().bits);
    Barriers().bits.clear();
    Device().PrepareDraw();
    Device().PrepareDraw();
    EXPECT_TRUE(Barriers().bits.empty());
    EXPECT_EQ(uint32_t(GL_BUFFER_UPDATE_BARRIER_BIT), clock.GetPendingBits());
    // The read consumes the pending bit, so afterwards nothing is owed.
    Read(out, 8);
    EXPECT_EQ(std::vector<GLbitfield>{GL_BUFFER_UPDATE_BARRIER_BIT}, Barriers().bits);
    EXPECT_EQ(0u, clock.GetPendingBits());
}

TEST_F(GLESComputeTest, RandomWriteSlotsOutsideZeroToSevenWarnAndChangeNothing)
{
    RenderSurfaceBase* image = Device().NewColorSurface(NewTexture(), 8, 8, 1, 1, TextureDimension::Tex2D,
                                                        GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::RandomWrite);
    const TextureID texture = image->textureID;
    // Each case gives a sequence of calls, whether a target must be active afterwards, and whether
    // a warning is expected. The lambdas capture nothing, which lets them convert to the plain
    // function pointer.
    const struct
    {
        const char* what;
        void (*set)(GfxDeviceCompute&, TextureID);
        bool active;
        bool warned;
    } kCases[] = {
        {"texture in slot 8", [](GfxDeviceCompute& c, TextureID t) { c.SetRandomWriteTargetTexture(8, t); }, false, true},
        {"buffer in slot -1", [](GfxDeviceCompute& c, TextureID) { c.SetRandomWriteTargetBuffer(-1, 3); }, false, true},
        {"slots 1 and 5 cleared",
         [](GfxDeviceCompute& c, TextureID t) {
             c.SetRandomWriteTargetTexture(1, t);
             c.SetRandomWriteTargetBuffer(5, 3);
             // Both slots must be emptied, since one target left over would still count as active.
             c.ClearRandomWriteTargets();
         },
         false, false},
        {"texture then buffer in slot 3",
         [](GfxDeviceCompute& c, TextureID t) {
             c.SetRandomWriteTargetTexture(3, t);
             // The buffer replaces the texture in the same slot; the draws after the loop rely on
             // this being the last case.
             c.SetRandomWriteTargetBuffer(3, 3);
         },
         true, false},
    };
    for (const auto& c : kCases)
    {
        // Clears the previous case's targets, so the active flag reflects this case alone.
        m_Compute->ClearRandomWriteTargets();
        glestest::LogLines log;
        c.set(*m_Compute, texture);
        EXPECT_EQ(c.active, m_Compute->HasActiveRandomWriteTargets()) << c.what;
        EXPECT_EQ(c.warned, log.Contains("Random write target index out of bounds")) << c.what;
    }
    // Slot 3 holds the buffer only: draws bind no image, so none waits for another's writes.
    Device().PrepareDraw();
    Device().PrepareDraw();
    EXPECT_TRUE(Barriers().bits.empty());
    // With the image in slot 3 the second draw waits for the first one's writes.
    m_Compute->SetRandomWriteTargetTexture(3, texture);
    Device().PrepareDraw();
    Device().PrepareDraw();
    // The first draw has no earlier image writes to wait for, so two draws give exactly one
    // barrier.
    EXPECT_EQ(std::vector<GLbitfield>{GL_SHADER_IMAGE_ACCESS_BARRIER_BIT}, Barriers().bits);
    // The slot is emptied before the surface is deleted, so no random write target still names its
    // texture.
    m_Compute->ClearRandomWriteTargets();
    Device().DeleteSurface(&image);
}
