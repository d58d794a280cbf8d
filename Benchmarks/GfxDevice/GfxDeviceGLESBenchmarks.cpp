// The OpenGL ES device's hot paths on llvmpipe against plain GL in the same run: a cached
// texture bind that finds the texture already bound against a raw glBindTexture, and a
// steady-state pool acquire and release of a 4 KiB buffer against creating and deleting one,
// uploading a 256 x 256 RGBA32 texture with its mips against the raw glTexImage2D calls, and
// switching to a cached render target and preparing it against glBindFramebuffer and glViewport,
// 1,000 DrawFromBuffers of a small indexed mesh with one bound program and unchanged state
// against raw glDrawElements with the same program and buffers, re-applying unchanged
// globals through the program's value cache against raw glUniform4fv, and the upload step of
// 16 queued 256 x 256 RGBA32 textures whose reads have finished against reading and uploading
// each synchronously, and transform-feedback skinning of 10,000 two-bone vertices against the CPU
// skinning kernel.
// The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/AsyncUploadQueue.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/NativeTextureMap.h"
#include "Runtime/GfxDevice/opengles/BufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DrawBufferGLES.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/VertexInputBindings.h"
#include "Runtime/GfxDevice/opengles/FramebufferGLES.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"
#include "Runtime/Graphics/DeviceTextureCodec.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Mesh/SkinMeshInfo.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
bool QuietConsole(int, const char*, va_list)
{
    return false;
}

// One device for the whole run, on the shell's headless context.
GfxDeviceGLES& BenchDevice()
{
    // Built by the first caller and never destroyed, so the GL context outlives every fixture. The
    // raw GL calls in this file need that context too, so each benchmark must reach this function
    // before its first GL call.
    static GfxDeviceGLES* s_Device = []() {
        // The hook covers only the creation of the device and is taken out right after it, so
        // later messages are printed as usual.
        SetPrintConsoleHook(&QuietConsole);
        SetRenderingAPIFromShell(3);
        GfxDevice* device = CreateBackendGfxDevice(GfxDeviceRenderer::OpenGLES3x);
        SetPrintConsoleHook(nullptr);
        CreateNativeTextureMap();
        InstallDeviceTextureCodec();
        return static_cast<GfxDeviceGLES*>(device);
    }();
    return *s_Device;
}

constexpr int kBindsPerIteration = 1000;
constexpr GLsizeiptr kBufferSize = 4096;

struct BindFixture
{
    ApiGLES& api = BenchDevice().GetApi();
    GLuint texture = 0;
    BindFixture()
    {
        api.glGenTextures(1, &texture);
        // This first bind puts the texture on unit 0 and into the api's record, so every bind in
        // Cached asks for what is already there.
        api.BindTextureOnUnit(0, texture, kTexDim2D);
    }
    // Deleted through the api and not with glDeleteTextures, because GL may hand the same name out
    // again and a record of the old binding would then be wrong.
    ~BindFixture() { api.DeleteTexture(texture); }
    void Cached()
    {
        for (int i = 0; i < kBindsPerIteration; ++i)
            api.BindTextureOnUnit(0, texture, kTexDim2D);
    }
    // Goes round the api's record, but binds the same texture again and so leaves nothing
    // different for the record to miss. That lets Cached and Raw run in turn on one fixture.
    void Raw()
    {
        for (int i = 0; i < kBindsPerIteration; ++i)
            glBindTexture(GL_TEXTURE_2D, texture);
    }
};

static void BM_CachedBindOfTheBoundTexture(benchmark::State& state)
{
    BindFixture fixture;
    for (auto _ : state)
        fixture.Cached();
    state.SetItemsProcessed(state.iterations() * kBindsPerIteration);
    ReportSpeedup(state, [&] { fixture.Cached(); }, [&] { fixture.Raw(); }, 2000);
}
BENCHMARK(BM_CachedBindOfTheBoundTexture);

static void BM_RawBindTexture(benchmark::State& state)
{
    BindFixture fixture;
    for (auto _ : state)
        fixture.Raw();
    state.SetItemsProcessed(state.iterations() * kBindsPerIteration);
}
BENCHMARK(BM_RawBindTexture);

// Each call gives its buffer back before returning, so from the second call on the pool has a
// released buffer of this size to offer. That is the steady state being measured.
void PoolAcquireRelease()
{
    DataBufferGLES* buffer = BufferManagerGLES::Get().AcquireBuffer((int32_t)kBufferSize, 1, false);
    buffer->EnsureStorage((int32_t)kBufferSize);
    buffer->Release();
}

// Uses the copy-write target, which no draw reads from, so the vertex and index bindings stay as
// they were. The null pointer allocates storage without copying, and deleting the bound buffer
// resets the binding to 0.
void CreateAndDeleteBuffer()
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, kBufferSize, nullptr, GL_DYNAMIC_DRAW);
    glDeleteBuffers(1, &name);
}

static void BM_PoolAcquireAndRelease4KiB(benchmark::State& state)
{
    // The result is not needed, but the call makes sure the device and its context exist before
    // the pool or GL is used.
    BenchDevice();
    for (auto _ : state)
        PoolAcquireRelease();
    ReportSpeedup(state, &PoolAcquireRelease, &CreateAndDeleteBuffer, 20000);
}
BENCHMARK(BM_PoolAcquireAndRelease4KiB);

static void BM_GenBufferDataDelete4KiB(benchmark::State& state)
{
    BenchDevice();
    for (auto _ : state)
        CreateAndDeleteBuffer();
}
BENCHMARK(BM_GenBufferDataDelete4KiB);

constexpr int32_t kUploadSize = 256;
// The full chain from 256 down to 1: 256 >> 8 is 1, which makes nine levels.
constexpr int32_t kUploadMips = 9;

struct UploadFixture
{
    GfxDeviceGLES& device = BenchDevice();
    std::vector<uint8_t> pixels;
    TextureID id = device.NewTextureId();
    GLuint raw = 0;
    UploadFixture()
    {
        size_t bytes = 0;
        // Adds up the levels at 4 bytes a pixel: 87,381 pixels, or 349,524 bytes. The levels lie
        // back to back with the largest first, the order in which Raw steps through them.
        for (int32_t level = 0; level < kUploadMips; ++level)
            bytes += (size_t)(kUploadSize >> level) * (size_t)(kUploadSize >> level) * 4;
        pixels.assign(bytes, 0x5A);
        glGenTextures(1, &raw);
    }
    ~UploadFixture()
    {
        device.DestroyTexture(id);
        device.GetApi().DeleteTexture(raw);
    }
    void Engine()
    {
        // The texture object is looked up by id on each run, so after the first run the upload
        // goes to an object that already exists.
        TextureGLES& texture = *GLES::GetOrCreateTexture(id, kTexDim2D);
        GLES::UploadTexture(device.GetApi(), device.GetState(), texture, 4, pixels.data(), 0, kUploadSize, kUploadSize,
                            1, kUploadMips, false);
    }
    void Raw()
    {
        glBindTexture(GL_TEXTURE_2D, raw);
        const uint8_t* level = pixels.data();
        for (int32_t m = 0; m < kUploadMips; ++m)
        {
            const int32_t size = kUploadSize >> m;
            glTexImage2D(GL_TEXTURE_2D, m, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
            // Moves on by the bytes of the level just sent: level 1 starts at byte 262,144, level
            // 2 at 327,680.
            level += (size_t)size * (size_t)size * 4;
        }
        // The bind above bypassed the device, so its cached state may no longer match GL. Without
        // the reset a later engine call could skip a bind it needs. It runs once per call and
        // counts towards the baseline's time.
        device.ResetCachedState();
    }
};

static void BM_UploadTexture256WithMips(benchmark::State& state)
{
    UploadFixture fixture;
    for (auto _ : state)
        fixture.Engine();
    ReportSpeedup(state, [&] { fixture.Engine(); }, [&] { fixture.Raw(); }, 50);
}
BENCHMARK(BM_UploadTexture256WithMips);

static void BM_RawTexImage256WithMips(benchmark::State& state)
{
    UploadFixture fixture;
    for (auto _ : state)
        fixture.Raw();
}
BENCHMARK(BM_RawTexImage256WithMips);

constexpr int kSwitchesPerIteration = 100;

struct TargetFixture
{
    GfxDeviceGLES& device = BenchDevice();
    RenderSurfaceBase* surfaces[2] = {};
    RenderSurfaceSetup setups[2] = {};
    GLuint framebuffers[2] = {};
    // Each setup is set and prepared once here, so its framebuffer exists before timing starts.
    // The GL name can be read only after Prepare, while that target is the current one; Raw then
    // binds the same two names.
    TargetFixture()
    {
        for (int i = 0; i < 2; ++i)
        {
            surfaces[i] =
                device.NewColorSurface(device.NewTextureId(), 64, 64, 1, 1, TextureDimension::Tex2D, GfxRenderTextureFormat::ARGB32, RenderSurfaceFlags::None);
            setups[i].color[0] = surfaces[i];
            setups[i].colorCount = 1;
            setups[i].cubemapFace = -1;
            setups[i].depthSlice = -1;
            device.SetRenderTargets(setups[i]);
            device.GetFramebuffer().Prepare();
            framebuffers[i] = device.GetFramebuffer().GetCurrentFramebuffer();
        }
    }
    ~TargetFixture()
    {
        // Moves to the default target first, so that neither surface is the current render target
        // when it is deleted.
        device.GetFramebuffer().MakeTargetCurrent(FramebufferGLES::kTargetDefault, false);
        for (RenderSurfaceBase*& surface : surfaces)
            device.DeleteSurface(&surface);
    }
    // The lowest bit of the counter alternates the two setups, so each step is a real switch. The
    // count of 100 is even: a run ends on setup 1 and the next begins with setup 0, which is a
    // switch as well.
    void Engine()
    {
        for (int i = 0; i < kSwitchesPerIteration; ++i)
        {
            device.SetRenderTargets(setups[i & 1]);
            device.GetFramebuffer().Prepare();
        }
    }
    void Raw()
    {
        for (int i = 0; i < kSwitchesPerIteration; ++i)
        {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i & 1]);
            // Matches the 64 x 64 size the surfaces were created with.
            glViewport(0, 0, 64, 64);
        }
        // The framebuffer and viewport were changed behind the device's back, so it must forget
        // what it had cached before Engine runs again.
        device.ResetCachedState();
    }
};

static void BM_SwitchToCachedRenderTarget(benchmark::State& state)
{
    TargetFixture fixture;
    for (auto _ : state)
        fixture.Engine();
    state.SetItemsProcessed(state.iterations() * kSwitchesPerIteration);
    ReportSpeedup(state, [&] { fixture.Engine(); }, [&] { fixture.Raw(); }, 2000);
}
BENCHMARK(BM_SwitchToCachedRenderTarget);

static void BM_RawBindFramebufferAndViewport(benchmark::State& state)
{
    TargetFixture fixture;
    for (auto _ : state)
        fixture.Raw();
    state.SetItemsProcessed(state.iterations() * kSwitchesPerIteration);
}
BENCHMARK(BM_RawBindFramebufferAndViewport);
}

namespace
{
// One text serves both stages: the VERTEX and FRAGMENT macros choose which main is compiled. GLSL
// ES wants the version line first, so a stage macro has to be inserted after it. The tint is
// declared outside both blocks, but only the fragment stage reads it.
const char kBenchProgramSource[] =
    "#version 300 es\n"
    "uniform vec4 _Tint;\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "out vec4 color;\nvoid main() { color = _Tint; }\n"
    "#endif\n";

constexpr int kDrawsPerIteration = 1000;

// A small quad with the program bound and its parameters applied once.
struct DrawFixture
{
    GfxDeviceGLES& device = BenchDevice();
    GpuProgramCreationOutputs outputs;
    GlslGpuProgramGLES* program = nullptr;
    GfxBuffer* vertices = nullptr;
    GfxBuffer* indices = nullptr;
    VertexDeclaration* declaration = nullptr;
    dynamic_array<uint8_t> parameters{kMemTempAlloc};
    DrawBuffersRange range{};
    // GL uses -1 for a uniform that does not exist, and glUniform4fv ignores that location without
    // raising an error.
    GLint tintLocation = -1;

    DrawFixture()
    {
        // Creation also fills outputs: its parameters are used below to build the buffer, and its
        // input bindings are passed with every draw, so outputs must live as long as the fixture.
        program = static_cast<GlslGpuProgramGLES*>(
            device.NewGpuProgram(GpuProgramType::GlslES30, kBenchProgramSource, outputs));
        // Four corners of three floats each, which gives the 12-byte stride that Engine passes.
        // The shader's position is a vec4, and GL supplies 1 for the missing w.
        const float quad[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
        const uint16_t triangles[] = {0, 1, 2, 0, 2, 3};
        vertices = device.NewVertexBuffer();
        device.WriteBufferData(vertices, GfxBufferMode::Static, 0, sizeof(quad), quad);
        indices = device.NewIndexBuffer();
        device.WriteBufferData(indices, GfxBufferMode::Static, 0, sizeof(triangles), triangles);
        VertexChannelLayout layout{};
        layout.channels[kVertexChannelPosition] = ChannelInfo{0, 0, 0, 3};
        declaration = device.LookupVertexDeclaration(layout);
        range.topology = kPrimitiveTriangles;
        range.indexCount = 6;
        range.vertexCount = 4;
        // Builds the parameter bytes once, without a property sheet. The bind below and
        // ApplyUnchanged both read this same buffer, so it must not be refilled or resized in
        // between.
        ApplyGpuProgramParameters(*outputs.parameters, nullptr, nullptr, device.GetBuiltinParamValues(), parameters, 0,
                                  nullptr, nullptr);
        GpuProgramStageBindings bindings{};
        bindings.programs[0] = program;
        bindings.parameterBuffers[0] = parameters.data();
        device.BindProgramsOnDeviceThread(bindings);
        tintLocation = device.GetApi().glGetUniformLocation(program->GetProgram(), "_Tint");
        // One run of the engine's draws sets up the vertex attributes and the index buffer. Raw
        // sets none of these itself, so without this call it would have nothing to draw from.
        Engine();
    }
    ~DrawFixture()
    {
        // Empty bindings take the program out of use before it is deleted, so the device is not
        // left with a deleted program bound.
        device.BindProgramsOnDeviceThread(GpuProgramStageBindings{});
        device.DeleteGpuProgram(program);
        device.FreeBuffer(vertices);
        device.FreeBuffer(indices);
    }
    void Engine()
    {
        const VertexStreamSource stream{vertices, 12, 0};
        // Nothing changes from one draw to the next, so the loop measures what the device spends
        // on finding that out, plus the draw itself.
        for (int i = 0; i < kDrawsPerIteration; ++i)
            device.DrawFromBuffers(indices, &stream, 1, &range, 1, declaration, *outputs.inputBindings);
        // Waits for the queued draws to complete, so their cost falls inside this run and not in
        // whichever one comes next. Raw ends the same way to keep the two comparable.
        glFinish();
    }
    // The state the engine's draws left: the same program, attributes and index buffer.
    void Raw()
    {
        // With an index buffer bound, the null pointer is a byte offset of 0 into that buffer, not
        // an address.
        for (int i = 0; i < kDrawsPerIteration; ++i)
            glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    void ApplyUnchanged()
    {
        // The same bytes go in every time, so after the first call each value equals the one the
        // program applied last.
        for (int i = 0; i < kDrawsPerIteration; ++i)
            program->Apply(device, parameters.data());
    }
    // glUniform4fv writes to the program currently in use, so this relies on the bind made in the
    // constructor.
    void RawUniform()
    {
        const float tint[4] = {};
        for (int i = 0; i < kDrawsPerIteration; ++i)
            glUniform4fv(tintLocation, 1, tint);
    }
};
}

static void BM_DrawFromBuffersSmallMesh(benchmark::State& state)
{
    DrawFixture fixture;
    for (auto _ : state)
        fixture.Engine();
    state.SetItemsProcessed(state.iterations() * kDrawsPerIteration);
    ReportSpeedup(state, [&] { fixture.Engine(); }, [&] { fixture.Raw(); }, 50);
}
BENCHMARK(BM_DrawFromBuffersSmallMesh);

static void BM_RawDrawElementsSmallMesh(benchmark::State& state)
{
    DrawFixture fixture;
    for (auto _ : state)
        fixture.Raw();
    state.SetItemsProcessed(state.iterations() * kDrawsPerIteration);
}
BENCHMARK(BM_RawDrawElementsSmallMesh);

static void BM_ReapplyUnchangedGlobals(benchmark::State& state)
{
    DrawFixture fixture;
    for (auto _ : state)
        fixture.ApplyUnchanged();
    state.SetItemsProcessed(state.iterations() * kDrawsPerIteration);
    ReportSpeedup(state, [&] { fixture.ApplyUnchanged(); }, [&] { fixture.RawUniform(); }, 200);
}
BENCHMARK(BM_ReapplyUnchangedGlobals);

static void BM_RawUniform4fv(benchmark::State& state)
{
    DrawFixture fixture;
    for (auto _ : state)
        fixture.RawUniform();
    state.SetItemsProcessed(state.iterations() * kDrawsPerIteration);
}
BENCHMARK(BM_RawUniform4fv);

constexpr int32_t kQueuedTextures = 16;
constexpr int64_t kQueuedTextureBytes = 256 * 256 * 4;

// One file holding 16 textures' pixels back to back. The frame pays for the upload step
// only: the reads run on the read manager's thread before it.
struct AsyncUploadFixture
{
    GfxDeviceGLES& device = BenchDevice();
    // Every queued command keeps a bare pointer into this string, so it must not change while
    // commands are pending. The name is fixed, so two fixtures alive at once would share the file;
    // the benchmarks hold one each.
    std::string path = (std::filesystem::temp_directory_path() / "vorna-async-upload-bench").string();
    TextureID ids[kQueuedTextures];
    std::vector<uint8_t> scratch = std::vector<uint8_t>(size_t(kQueuedTextureBytes));
    AsyncUploadQueue queue;

    AsyncUploadFixture()
    {
        // Both services are global and are created only if they are not there yet, so a second
        // fixture reuses the first one's. The destructor leaves them running.
        if (!IsFileSystemCreated())
            CreateFileSystem();
        if (GetAsyncReadManagerPtr() == nullptr)
            CreateAsyncReadManager();
        std::vector<uint8_t> bytes(size_t(kQueuedTextureBytes * kQueuedTextures));
        // A repeating pattern, cut to a byte: place 37 holds 259 - 256 = 3.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = uint8_t(i * 7);
        FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
        for (TextureID& id : ids)
            id = device.NewTextureId();
    }
    ~AsyncUploadFixture()
    {
        for (TextureID id : ids)
            device.DestroyTexture(id);
        std::filesystem::remove(path);
    }
    // Queues the 16, issues their reads and waits until the read thread has served them.
    void QueueAndRead()
    {
        for (int32_t i = 0; i < kQueuedTextures; ++i)
        {
            AsyncUploadCommand* command = queue.GetFreeCommand();
            command->textureId = ids[i];
            command->imageBytes = kQueuedTextureBytes;
            command->width = command->height = 256;
            command->format = 4;
            // The shift binds tighter than the or, so the kind is moved into its place first and
            // the 1 is added below it.
            command->description = 1 | kAsyncUploadKind2D << kAsyncUploadKindShift;
            command->path = path.c_str();
            // Texture i starts i * 262,144 bytes into the file, so texture 2 is read from byte
            // 524,288. Synchronous seeks to the same offsets.
            command->fileOffset = kQueuedTextureBytes * i;
            queue.QueueTextureUpload(command);
        }
        // This call only gets the reads going. The upload is left to the second call, in
        // StepSeconds, which passes 1000 where this one passes 0.
        queue.AsyncResourceUpload(device, 0, 16, 0);
        // The read thread serves requests in order: one after them finishes after them.
        static uint8_t byte = 0;
        AsyncReadCommand flush;
        flush.path = path.c_str();
        flush.buffer = &byte;
        flush.size = 1;
        GetAsyncReadManager().Request(flush);
        // The command lives on this stack frame, so the function must not return before the read
        // thread has finished with it.
        GetAsyncReadManager().WaitForRequest(flush);
    }
    // The one step that uploads all 16 read textures.
    double StepSeconds()
    {
        // Queueing and reading happen before the clock starts, so the returned time holds the
        // upload step alone.
        QueueAndRead();
        const auto start = std::chrono::steady_clock::now();
        queue.AsyncResourceUpload(device, 1000, 16, 0);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Reads and uploads one texture after the other, so file access counts towards its time. The
    // one scratch buffer is overwritten for each texture.
    void Synchronous()
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        for (int32_t i = 0; i < kQueuedTextures; ++i)
        {
            std::fseek(file, long(kQueuedTextureBytes * i), SEEK_SET);
            benchmark::DoNotOptimize(std::fread(scratch.data(), 1, scratch.size(), file));
            device.CreateTexture2DWithData(ids[i], scratch.data(), uint32_t(scratch.size()), 256, 256,
                                           GfxTextureFormat(4), 1, GfxTextureUploadFlags::None);
        }
        std::fclose(file);
    }
};

static void BM_AsyncUploadStepOf16Textures(benchmark::State& state)
{
    AsyncUploadFixture fixture;
    // The loop body includes the queueing and the reads, so the time is reported by hand. It takes
    // effect only because the benchmark is registered with UseManualTime.
    for (auto _ : state)
        state.SetIterationTime(fixture.StepSeconds());
    state.SetItemsProcessed(state.iterations() * kQueuedTextures);
    constexpr int kRepetitions = 20;
    double step = 0.0;
    for (int i = 0; i < kRepetitions; ++i)
        step += fixture.StepSeconds();
    // One untimed run first, so that first-use costs of this path do not land in the baseline.
    fixture.Synchronous();
    // Worked out here instead of through ReportSpeedup, which is given whole callables and would
    // so include QueueAndRead in the step. Both sides cover 20 repetitions: if the steps sum to
    // 0.1 s and the baseline takes 0.4 s, the result is 4.
    state.counters["speedup"] = SecondsFor([&] { fixture.Synchronous(); }, kRepetitions) / step;
}
BENCHMARK(BM_AsyncUploadStepOf16Textures)->UseManualTime();

static void BM_SynchronousUploadOf16Textures(benchmark::State& state)
{
    AsyncUploadFixture fixture;
    for (auto _ : state)
        fixture.Synchronous();
    state.SetItemsProcessed(state.iterations() * kQueuedTextures);
}
BENCHMARK(BM_SynchronousUploadOf16Textures);

// Skinning 10,000 vertices (positions, normals and tangents) on two bones each: the device's
// transform feedback (pose upload, the queued job flushed, the GPU finished) against the CPU
// kernel deforming the same vertices with the same matrices.
class GpuSkinningFixture
{
public:
    static constexpr int32_t kVertices = 10000;
    // Ten floats: position at byte 0, normal at 12 and a four-float tangent at 24. Cpu passes the
    // same offsets to the kernel, so a change to the layout must reach both.
    static constexpr int32_t kStride = 40;
    static constexpr uint32_t kChannels = 0x83;

    // The CPU output is sized from m_Source, which works only because m_Source is declared before
    // m_Cpu: members are initialised in declaration order, whatever the order of this list.
    GpuSkinningFixture() : m_Device(BenchDevice()), m_Source(size_t(kVertices) * 10), m_Skin(size_t(kVertices) * 16), m_Cpu(m_Source.size())
    {
        for (int32_t v = 0; v < kVertices; ++v)
        {
            float* vertex = &m_Source[size_t(v) * 10];
            const float t = float(v) * 0.01f;
            const float values[10] = {std::cos(t), float(v) * 0.001f, std::sin(t), std::cos(t), 0.0f, std::sin(t), -std::sin(t), 0.0f, std::cos(t), 1.0f};
            std::memcpy(vertex, values, sizeof(values));
            // A skin record is 16 bytes: two float weights, then two 32-bit bone indices from byte
            // 8. The weights add up to 1, so blending does not scale the vertex.
            const float weights[2] = {0.75f, 0.25f};
            const int32_t indices[2] = {0, 1};
            std::memcpy(&m_Skin[size_t(v) * 16], weights, sizeof(weights));
            std::memcpy(&m_Skin[size_t(v) * 16 + 8], indices, sizeof(indices));
        }
        // Bone 0 leaves vertices where they are while bone 1 moves and turns them, so a swapped
        // weight or index would change the positions that SameResult compares.
        m_Poses[0].SetTRS(Vector3f(0, 0, 0), Quaternionf::identity, Vector3f(1, 1, 1));
        m_Poses[1].SetTRS(Vector3f(0, 1, 0), EulerToQuaternion(Vector3f(0.0f, 0.0f, 0.5f)), Vector3f(1, 1, 1));
        m_Vertices = NewBuffer(m_Source.data(), uint32_t(m_Source.size() * sizeof(float)), GfxBufferMode::Static);
        m_SkinBuffer = NewBuffer(m_Skin.data(), uint32_t(m_Skin.size()), GfxBufferMode::Static);
        // Created without data, since the skinning fills it; it has room for all 10,000 vertices
        // at the source stride.
        m_Destination = NewBuffer(nullptr, uint32_t(kVertices * kStride), GfxBufferMode::Dynamic);
        m_PoseBuffer = m_Device.CreateGPUSkinPoseBuffer();
        m_Info = AllocateSkinMeshInfo(2, 0, false);
    }
    ~GpuSkinningFixture()
    {
        FreeSkinMeshInfo(m_Info);
        m_Device.DeleteGPUSkinPoseBuffer(m_PoseBuffer);
        for (GfxBuffer* buffer : {m_Vertices, m_SkinBuffer, m_Destination})
            m_Device.FreeBuffer(buffer);
    }
    void Gpu()
    {
        // The poses are uploaded on every run, as a moving character would need, and before the
        // job that reads them is queued.
        m_Device.SetGpuSkinPoses(m_PoseBuffer, m_Poses, 2);
        m_Device.QueueGpuSkinning(VertexStreamSource{m_Vertices, kStride, 0}, m_SkinBuffer, m_PoseBuffer, m_Destination, kVertices, 2,
                                  kChannels, true);
        // Waits for the GPU, so the time covers the skinning itself and not only the queueing, and
        // SameResult finds finished data when it maps the buffer.
        glFinish();
    }
    void Cpu()
    {
        // The info only borrows the fixture's vectors through raw pointers, while the matrices are
        // copied into storage it already has. All fields are set on each call, so a run does not
        // depend on what the last one left there.
        SkinMeshInfo& info = *m_Info;
        info.bonesPerVertex = 2;
        info.skinData = m_Skin.data();
        info.boneCount = 2;
        info.source = reinterpret_cast<const uint8_t*>(m_Source.data());
        info.destination = reinterpret_cast<uint8_t*>(m_Cpu.data());
        info.sourceStride = info.destinationStride = kStride;
        info.normalOffset = 12;
        info.tangentOffset = 24;
        info.hasNormals = info.hasTangents = true;
        info.vertexCount = kVertices;
        std::memcpy(info.skinMatrices, m_Poses, sizeof(m_Poses));
        DeformSkinnedMesh(info);
        benchmark::DoNotOptimize(m_Cpu.data());
    }
    // Both forms put every vertex at the same position (the device renormalises the blended
    // normals and tangents, the kernel does not, so only positions are compared).
    bool SameResult()
    {
        Gpu();
        Cpu();
        DataBufferGLES* data = static_cast<DrawBufferGLES*>(m_Destination)->GetDataBuffer();
        const auto* mapped = static_cast<const float*>(data->Map(0, kVertices * kStride, GL_MAP_READ_BIT));
        // A failed map returns null, which counts as a difference and keeps the loop below from
        // reading through it.
        bool same = mapped != nullptr;
        for (int32_t v = 0; same && v < kVertices; ++v)
            for (int32_t k = 0; k < 3; ++k)
                same &= std::fabs(mapped[size_t(v) * 10 + size_t(k)] - m_Cpu[size_t(v) * 10 + size_t(k)]) < 1e-4f;
        data->Unmap();
        return same;
    }

private:
    GfxBuffer* NewBuffer(const void* data, uint32_t size, GfxBufferMode mode)
    {
        GfxBuffer* buffer = m_Device.NewVertexBuffer();
        m_Device.WriteBufferData(buffer, mode, 0, size, data);
        return buffer;
    }

    GfxDeviceGLES& m_Device;
    std::vector<float> m_Source;
    std::vector<uint8_t> m_Skin;
    std::vector<float> m_Cpu;
    Matrix4x4f m_Poses[2];
    GfxBuffer* m_Vertices = nullptr;
    GfxBuffer* m_SkinBuffer = nullptr;
    GfxBuffer* m_Destination = nullptr;
    void* m_PoseBuffer = nullptr;
    SkinMeshInfo* m_Info = nullptr;
};

static void BM_TransformFeedbackSkinning10000TwoBoneVertices(benchmark::State& state)
{
    GpuSkinningFixture fixture;
    // Stops before any timing if the two sides disagree, since a speedup over different work would
    // mean nothing.
    if (!fixture.SameResult())
    {
        state.SkipWithError("the device's skinned positions differ from the CPU kernel's");
        return;
    }
    for (auto _ : state)
        fixture.Gpu();
    state.SetItemsProcessed(state.iterations() * GpuSkinningFixture::kVertices);
    ReportSpeedup(state, [&] { fixture.Gpu(); }, [&] { fixture.Cpu(); }, 50);
}
BENCHMARK(BM_TransformFeedbackSkinning10000TwoBoneVertices)->Unit(benchmark::kMicrosecond);
