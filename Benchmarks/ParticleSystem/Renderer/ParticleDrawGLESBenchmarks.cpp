// One camera's billboard draw on llvmpipe: 10 systems of 1,000 particles each, their quads in one
// dynamic-buffer chunk (written by the billboard generator and the quad-index writer), drawn by
// the renderer's node draw, against raw glDrawElements of the same index count per system on the
// state that draw left (same program, buffers and attributes). "speedup" is raw / engine time.
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Camera/Cameras/RendererScene/RenderNode.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Mesh/VertexFormat.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/Renderer/ParticleGeometryJob.h"
#include "Runtime/ParticleSystem/Renderer/ParticleSystemRenderer.h"
#include "Runtime/ParticleSystem/XorShift128.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/GfxDevice/opengles/VertexColorSource.h"

namespace
{
constexpr uint32_t kDrawSystems = 10;
constexpr uint32_t kDrawParticles = 1000;

bool ParticleBenchQuietConsole(int, const char*, va_list)
{
    return false;
}

// Owns the device, the program and the filled chunk for the whole benchmark, so the timed code
// issues draws and nothing else. Construction order matters: the device is installed before the
// vertex formats and program are made, and the program is bound before the chunk is filled. The
// destructor unbinds first and deletes the device last.
struct ParticleDrawFixture
{
    GfxDeviceGLES* device = nullptr;
    GpuProgramCreationOutputs outputs;
    GpuProgram* program = nullptr;
    dynamic_array<uint8_t> parameters{kMemTempAlloc};
    std::vector<RenderNode> nodes = std::vector<RenderNode>(kDrawSystems);
    // Each node points at its entry here, so this vector is sized up front and must not grow once
    // the nodes are filled.
    std::vector<ParticleNodeData> data = std::vector<ParticleNodeData>(kDrawSystems);
    std::vector<uint32_t> indices;

    ParticleDrawFixture()
    {
        // Console output is silenced just while the device is created; the hook is removed
        // straight afterwards.
        SetPrintConsoleHook(&ParticleBenchQuietConsole);
        SetRenderingAPIFromShell(3);
        device = static_cast<GfxDeviceGLES*>(CreateBackendGfxDevice(GfxDeviceRenderer::OpenGLES3x));
        SetPrintConsoleHook(nullptr);
        InstallGfxDevice(device);
        InitializeMeshVertexFormatManager();
        StaticVertexFormat::InitializeAll();
        program = device->NewGpuProgram(GpuProgramType::GlslES30, kVertexColorSource, outputs);
        // The parameter bytes are prepared before the bindings take a pointer to them, and they
        // live in the fixture so that the pointer stays valid.
        ApplyGpuProgramParameters(*outputs.parameters, nullptr, nullptr, device->GetBuiltinParamValues(), parameters, 0, nullptr,
                                  nullptr);
        GpuProgramStageBindings bindings{};
        bindings.programs[0] = program;
        bindings.parameterBuffers[0] = parameters.data();
        device->BindProgramsOnDeviceThread(bindings);
        FillChunk();
    }
    ~ParticleDrawFixture()
    {
        // The program is unbound before it is deleted, so the device is not left with a binding to
        // a deleted program.
        device->BindProgramsOnDeviceThread(GpuProgramStageBindings{});
        device->DeleteGpuProgram(program);
        CleanupMeshVertexFormatManager();
        // The global device is cleared before the object is destroyed, so nothing can reach it
        // through a stale pointer.
        InstallGfxDevice(nullptr);
        GfxDevice* owned = device;
        VORNA_DELETE(owned, kMemGfxDevice);
    }
    // The systems' billboards and the shared quad indices in one chunk, as the jobs leave it.
    void FillChunk()
    {
        const uint32_t total = kDrawSystems * kDrawParticles;
        ParticleArrays particles;
        particles.Reserve(total);
        particles.Resize(total);
        XorShift128 random(9);
        for (uint32_t i = 0; i < total; ++i)
        {
            // The positions spread over -0.9 to 0.9 on each axis.
            for (int axis = 0; axis < 3; ++axis)
                particles.position[axis][i] = random.NextFraction() * 1.8f - 0.9f;
            particles.rotation[2][i] = 0.0f;
            particles.size[0][i] = 0.02f;
            particles.color[i] = ColorRGBA32(255, 128, 64, 255);
        }
        ParticleRenderData render;
        render.Allocate(total, false, false);
        for (uint32_t i = 0; i < total; ++i)
        {
            render.color[i] = particles.color[i];
            render.sizeX[i] = particles.size[0][i];
        }
        ParticleRenderParams params;
        params.maxSizeOffset = 1e30f;
        ParticleRendererSettings settings;
        DynamicVBO& vbo = device->GetDynamicVBO();
        DynamicVBOChunkHandle chunk;
        // The chunk holds vertices for all ten systems, 40000, but indices for one, 6000. Each
        // system draws with the same indices 0 to 3999 and differs in where its vertices start.
        vbo.GetChunk(kParticleVertexStride, 4 * total, 6 * kDrawParticles, kPrimitiveTriangles, &chunk);
        GenerateParticleBillboards(params, settings, particles, render, static_cast<ParticleVertex*>(chunk.vertexPointer));
        WriteParticleQuadIndices(static_cast<uint16_t*>(chunk.indexPointer), kDrawParticles);
        // Both writes come before this call, since the chunk's pointers are for filling it and
        // releasing it ends that; the counts state how much was written.
        vbo.ReleaseChunk(chunk, 4 * total, 6 * kDrawParticles);
        render.Free();
        for (uint32_t s = 0; s < kDrawSystems; ++s)
        {
            data[s] = ParticleNodeData{};
            data[s].chunk = chunk;
            // System 3 starts after 3000 particles, which is vertex 12000.
            data[s].vertexByteOffset = s * kDrawParticles * kParticleBytesPerBillboard;
            data[s].particleCount = kDrawParticles;
            data[s].renderMode = kParticleRenderBillboard;
            nodes[s].rendererData = &data[s];
            indices.push_back(s);
        }
    }
    void Engine()
    {
        ParticleSystemRenderer::DrawNodes(nodes.data(), indices.data(), int32_t(indices.size()), *outputs.inputBindings);
        // Waiting for the draws to finish puts the rasterising into the measured time, not just
        // the submission.
        glFinish();
    }
    // Sets up no state of its own, so Engine must have run first. The null pointer is a byte
    // offset into the bound index buffer, so every call draws the first 6000 indices.
    void Raw()
    {
        for (uint32_t s = 0; s < kDrawSystems; ++s)
            glDrawElements(GL_TRIANGLES, GLsizei(6 * kDrawParticles), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
};
}

static void BM_ParticleCameraDraw(benchmark::State& state)
{
    ParticleDrawFixture fixture;
    for (auto _ : state)
        fixture.Engine();
    // Each iteration counts 10 * 1000 = 10000 particles; the product is widened to 64 bits first,
    // so many iterations do not overflow it.
    state.SetItemsProcessed(int64_t(state.iterations()) * kDrawSystems * kDrawParticles);
    // The timed loop has already drawn through the engine by now, which leaves the state that the
    // raw draws depend on.
    ReportSpeedup(state, [&] { fixture.Engine(); }, [&] { fixture.Raw(); }, 50);
}
BENCHMARK(BM_ParticleCameraDraw);
